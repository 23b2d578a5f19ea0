/*
 * Confines the pointer by turning a window handle into its SDL window, through the window system's
 * native id, and then setting or clearing that window's mouse rectangle in SDL.
 */
#include "quorviui/os/pointer_confinement.h"

#include <SDL.h>

#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

SDL_Window* NativeWindow(HWND hwnd) {
    const std::uint32_t id = WindowSystem::Instance().GetNativeId(hwnd);
    return id ? SDL_GetWindowFromID(id) : nullptr;
}

}  // namespace

bool ConfinePointer(HWND hwnd, CRect client) {
    SDL_Window* window = NativeWindow(hwnd);
    if (!window || client.IsRectEmpty()) return false;
    const SDL_Rect rect{client.left, client.top, client.Width(), client.Height()};
    // SDL reports success as zero.
    return SDL_SetWindowMouseRect(window, &rect) == 0;
}

void ReleasePointer(HWND hwnd) {
    if (SDL_Window* window = NativeWindow(hwnd)) SDL_SetWindowMouseRect(window, nullptr);
}

}  // namespace quorvi
