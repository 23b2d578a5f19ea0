#pragma once
// Synthesised input for a window: the events are queued exactly as the window system would deliver
// them, so they pass through the same translation into messages as real input. Tests and scripted
// demonstrations use it; coordinates are client coordinates of the window.

#include <string>
#include <vector>

#include "quorviui/os/messages.h"

namespace quorvi {

enum class MouseButton { Left, Right, Middle };

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

namespace input {

bool MouseMove(HWND hwnd, CPoint client);
// `clicks` counts the presses of a quick series: 2 makes the press a double click.
bool MouseButtonEvent(HWND hwnd, MouseButton button, bool down, CPoint client, int clicks = 1);
// Positive steps turn the wheel away from the user, negative towards the user.
bool Wheel(HWND hwnd, int steps, CPoint client);
bool Key(HWND hwnd, UINT vkey, bool down, KeyModifiers modifiers = {});
bool Text(HWND hwnd, const std::string& utf8);
// An input method's composition string with its cursor (in characters); empty text ends it.
bool Composition(HWND hwnd, const std::string& utf8, int cursor);
// Files dropped on the window, as a file manager drops them.
bool DropFiles(HWND hwnd, const std::vector<std::string>& paths);
bool PointerEnter(HWND hwnd);
bool PointerLeave(HWND hwnd);
bool FocusChange(HWND hwnd, bool gained);
bool CloseRequest(HWND hwnd);

}  // namespace input
}  // namespace quorvi
