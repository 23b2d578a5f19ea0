#pragma once
// Pasting an assignment's text into the focused program: the text goes to the clipboard, Ctrl + V is
// typed on the virtual keyboard, and once the program has fetched the text the user's own clipboard text
// comes back (an empty or non-text clipboard is emptied again). Blocks for the paste's pauses and the
// fetch (at most about a second); call it away from the UI thread.

#include <string>

#include "app/core/sleeper.h"
#include "app/keys/clipboard_text.h"
#include "app/keys/vhidev.h"

namespace tastrel {

inline constexpr int kPasteKeyHoldMs = 100;
inline constexpr int kPasteFetchTimeoutMs = 1000;

class TextPaster {
public:
    TextPaster(ClipboardText& clipboard, VHidev& vhidev, Sleeper& sleeper)
        : clipboard_(clipboard), vhidev_(vhidev), sleeper_(sleeper) {}

    // False when the text could not be put on the clipboard or there is no virtual keyboard; the user's
    // clipboard is then as it was.
    bool Paste(const std::string& text);

private:
    ClipboardText& clipboard_;
    VHidev& vhidev_;
    Sleeper& sleeper_;
};

}  // namespace tastrel
