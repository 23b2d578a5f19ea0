#pragma once
// The desktop's clipboard, as text (UTF-8). Calls belong on the UI thread.

#include <string>

namespace quorvi::clipboard {

// Replaces the clipboard's content; false when the window system refused it.
bool SetText(const std::string& utf8);
// The clipboard's text; empty when it holds none.
std::string GetText();
bool HasText();

}  // namespace quorvi::clipboard
