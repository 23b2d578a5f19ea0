/*
 * Remembers whether the field is capturing and, while it is, stores each reported virtual key and
 * names it through the layout.
 */
#include "app/keys/single_key_capture.h"

#include "app/keys/key_names.h"

namespace tastrel {

void SingleKeyCapture::Start() {
    active_ = true;
    // Starting again forgets the last capture, so CapturedKey reads 0 until a key arrives.
    captured_key_ = 0;
}

void SingleKeyCapture::Stop() { active_ = false; }

std::optional<std::string> SingleKeyCapture::OnKeyEvent(int virtual_key) {
    if (!active_) return std::nullopt;
    captured_key_ = virtual_key;
    return RawInputKeyName(virtual_key, layout_);
}

}  // namespace tastrel
