#pragma once
// The system cursors a control may show, by the names controls use for them.

#include <optional>
#include <string_view>

struct SDL_Cursor;

namespace quorvi {

enum class CursorKind { Arrow, Wait, Cross, SizeWE, SizeNS, Hand, Help };

// "arrow", "wait", "cross", "sizewe", "sizens", "hand", "help"; any other name has no cursor.
std::optional<CursorKind> CursorFromName(std::string_view name);
// The system cursors, created on first use; Show runs on the UI thread.
class SystemCursors {
public:
    SystemCursors() = default;
    ~SystemCursors();
    SystemCursors(const SystemCursors&) = delete;
    SystemCursors& operator=(const SystemCursors&) = delete;

    void Show(CursorKind kind);
    CursorKind Current() const { return current_; }

private:
    SDL_Cursor* cursors_[7] = {};
    CursorKind current_ = CursorKind::Arrow;
};

}  // namespace quorvi
