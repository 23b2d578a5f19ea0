#include "app/keys/text_paster.h"

#include <optional>

namespace tastrel {
namespace {

constexpr int kUsageLeftCtrl = 0xE0;
constexpr int kUsageV = 0x19;

}  // namespace

bool TextPaster::Paste(const std::string& text) {
    if (!vhidev_.FindVirtualDevice()) return false;
    const std::optional<std::string> previous = clipboard_.GetText();
    if (!clipboard_.SetText(text)) return false;
    const int transfers = clipboard_.TransferCount();

    vhidev_.SetKey(kUsageLeftCtrl, true);
    vhidev_.SetKey(kUsageV, true);
    sleeper_.SleepMs(kPasteKeyHoldMs);
    vhidev_.SetKey(kUsageV, false);
    vhidev_.SetKey(kUsageLeftCtrl, false);

    // Putting the old text back before the program fetched ours would paste the old text.
    clipboard_.WaitForTransfer(transfers, kPasteFetchTimeoutMs);
    if (previous) {
        clipboard_.SetText(*previous);
    } else {
        clipboard_.Clear();
    }
    return true;
}

}  // namespace tastrel
