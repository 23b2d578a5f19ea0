/*
 * Maps the names controls use to CursorKind values and shows them as SDL system cursors. Each
 * cursor is created on its first Show and kept in a slot indexed by the enum value until the
 * destructor frees it.
 */
#include "quorviui/os/cursors.h"

#include <SDL.h>

#include <utility>

namespace quorvi {
namespace {

constexpr std::pair<std::string_view, CursorKind> kNames[] = {
    {"arrow", CursorKind::Arrow}, {"wait", CursorKind::Wait},     {"cross", CursorKind::Cross},
    {"sizewe", CursorKind::SizeWE}, {"sizens", CursorKind::SizeNS}, {"hand", CursorKind::Hand},
    {"help", CursorKind::Help},
};

SDL_SystemCursor SdlCursor(CursorKind kind) {
    switch (kind) {
        case CursorKind::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorKind::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorKind::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorKind::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorKind::Hand: return SDL_SYSTEM_CURSOR_HAND;
        // SDL has no question-mark cursor; the arrow with its busy sign is the nearest it offers.
        case CursorKind::Help: return SDL_SYSTEM_CURSOR_WAITARROW;
        case CursorKind::Arrow: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

// A linear, case-sensitive search: "Arrow" finds nothing and returns nullopt.
std::optional<CursorKind> CursorFromName(std::string_view name) {
    for (const auto& [n, kind] : kNames)
        if (n == name) return kind;
    return std::nullopt;
}

SystemCursors::~SystemCursors() {
    for (SDL_Cursor* cursor : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

void SystemCursors::Show(CursorKind kind) {
    current_ = kind;
    // The slot is taken by reference so a newly created cursor is stored for later calls; the
    // seven slots match the seven enum values.
    SDL_Cursor*& cursor = cursors_[std::size_t(kind)];
    // When creation fails the slot stays null, so the next Show tries again, while current_
    // already records the requested kind.
    if (!cursor) cursor = SDL_CreateSystemCursor(SdlCursor(kind));
    if (cursor) SDL_SetCursor(cursor);
}

}  // namespace quorvi
