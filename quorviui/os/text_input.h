#pragma once
// Text entry with the desktop's input methods: where the caret of the text being edited is, so the
// input method can place its candidate list beside it. Calls belong on the UI thread.

#include "quorviui/os/messages.h"

namespace quorvi::text_input {

// Text entry goes to `hwnd`'s caret at `caret` (client coordinates).
void Begin(HWND hwnd, CRect caret);
// The caret moved.
void MoveCaret(HWND hwnd, CRect caret);
// Input methods may drop their composition: nothing is being edited.
void End();

}  // namespace quorvi::text_input
