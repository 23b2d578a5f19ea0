#pragma once
// The desktop clipboard as text, for pasting an assignment's text. On X11 it is x11_clipboard.h.

#include <optional>
#include <string>

namespace tastrel {

class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    // The clipboard's text; nothing when it holds none (empty, not text, or its owner did not answer).
    virtual std::optional<std::string> GetText() = 0;
    // Makes the text the clipboard's content; false when that failed.
    virtual bool SetText(const std::string& text) = 0;
    // Empties the clipboard when the content is ours.
    virtual void Clear() = 0;
    // How often a program has fetched our content so far.
    virtual int TransferCount() const = 0;
    // Waits until a program fetched our content more often than `transfers_before`; false when the time
    // ran out first.
    virtual bool WaitForTransfer(int transfers_before, int timeout_ms) = 0;
};

}  // namespace tastrel
