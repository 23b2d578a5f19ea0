/*
 * Remembers the last key map, button byte and consumer usage it saw, and turns each report into
 * the differences from them. Keys and buttons are compared bit by bit, with all releases gathered
 * in a first pass and presses in a second. The consumer usage is a single value, so a change
 * releases the old usage before pressing the new one.
 */
#include "app/keys/virtual_report_decoder.h"

#include <algorithm>

namespace tastrel {
namespace {

// Where a sub-report's data starts in the 64-byte report: after the report id and the sub-report id.
constexpr std::size_t kDataOffset = 2;
// The keyboard sub-report's first data byte is always 0; the key map follows it.
constexpr std::size_t kKeyMapOffset = kDataOffset + 1;

// With before 0b0101, after 0b0110 and first_code 8, the release pass yields code 8 and the press
// pass yields code 9.
void AddBitChanges(std::uint8_t before, std::uint8_t after, int first_code, VirtualInputChange::Kind kind,
                   bool pressed, std::vector<VirtualInputChange>& changes) {
    const std::uint8_t changed = pressed ? (after & ~before) : (before & ~after);
    for (int bit = 0; bit < 8; ++bit) {
        if (changed & (1u << bit)) changes.push_back({kind, first_code + bit, pressed});
    }
}

}  // namespace

bool VirtualReportDecoder::Decode(VirtualReport report, std::vector<VirtualInputChange>& changes) {
    if (report[0] != kVirtualReportId) return false;
    switch (report[1]) {
        case kKeyboardSubReport: {
            std::array<std::uint8_t, 32> keys{};
            // The key map starts at report byte 3, after the report id, the sub-report id and the
            // zero byte.
            std::copy_n(report.begin() + kKeyMapOffset, keys.size(), keys.begin());
            for (bool pressed : {false, true}) {
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    AddBitChanges(keys_[i], keys[i], static_cast<int>(i * 8), VirtualInputChange::Kind::Key,
                                  pressed, changes);
                }
            }
            // The held state is replaced only after both passes have compared against it.
            keys_ = keys;
            return true;
        }
        case kMouseSubReport: {
            const std::uint8_t buttons = report[kDataOffset];
            for (bool pressed : {false, true}) {
                AddBitChanges(buttons_, buttons, 0, VirtualInputChange::Kind::MouseButton, pressed, changes);
            }
            buttons_ = buttons;
            return true;
        }
        case kConsumerSubReport: {
            const auto usage = static_cast<std::uint16_t>(report[kDataOffset] | report[kDataOffset + 1] << 8);
            // Repeating the held usage yields nothing; going from 0x10 to 0x20 yields a release of
            // 0x10, then a press of 0x20.
            if (usage == consumer_) return true;
            if (consumer_ != 0) changes.push_back({VirtualInputChange::Kind::Consumer, consumer_, false});
            if (usage != 0) changes.push_back({VirtualInputChange::Kind::Consumer, usage, true});
            consumer_ = usage;
            return true;
        }
        // Accepted without any change.
        case kReservedSubReport:
            return true;
        default:
            return false;
    }
}

}  // namespace tastrel
