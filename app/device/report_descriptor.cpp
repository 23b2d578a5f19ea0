/*
 * Walks a HID report descriptor item by item, keeping the Report Size, Report Count and Report ID
 * globals, including Push and Pop. It adds each Output item's size × count bits to its report ID,
 * then turns the largest total into bytes plus one for the report-id byte.
 * HidrawOutputReportLength supplies the descriptor by reading the sysfs file of a hidraw node.
 */
#include "app/device/report_descriptor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace tastrel {
namespace {

// A short item's prefix holds the data size in bits 0-1, the type in bits 2-3 and the tag in bits
// 4-7.
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
constexpr std::uint8_t kMainOutput = 0x9;
constexpr std::uint8_t kGlobalReportSize = 0x7;
constexpr std::uint8_t kGlobalReportId = 0x8;
constexpr std::uint8_t kGlobalReportCount = 0x9;
constexpr std::uint8_t kGlobalPush = 0xA;
constexpr std::uint8_t kGlobalPop = 0xB;
constexpr std::uint8_t kLongItemPrefix = 0xFE;

struct GlobalState {
    std::uint64_t report_size = 0;
    std::uint64_t report_count = 0;
    std::uint32_t report_id = 0;
};

// Keeps a hostile descriptor from overflowing the bit counts.
constexpr std::uint64_t kMaxFieldBits = std::uint64_t(1) << 32;

}  // namespace

std::size_t LongestOutputReportLength(std::span<const std::uint8_t> descriptor) {
    GlobalState state;
    std::vector<GlobalState> stack;
    std::map<std::uint32_t, std::uint64_t> output_bits_by_id;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos++];
        // A long item is followed by a data-size byte, a tag byte and that much data. All of it is
        // skipped, and a missing size byte ends the walk.
        if (prefix == kLongItemPrefix) {
            if (pos >= descriptor.size()) break;
            pos += 2 + std::size_t(descriptor[pos]);  // data size byte, long tag byte, data
            continue;
        }
        // Size code 3 means four data bytes, not three.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + size > descriptor.size()) break;
        std::uint32_t value = 0;
        // Data is read as an unsigned little-endian number with no sign extension.
        for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t(descriptor[pos + i]) << (8 * i);
        pos += size;

        const std::uint8_t type = (prefix >> 2) & 3;
        const std::uint8_t tag = prefix >> 4;
        if (type == kMain && tag == kMainOutput) {
            // Descriptors without Report ID items total under ID 0. Both the product and the
            // running sum are capped at 2^32 bits.
            auto& bits = output_bits_by_id[state.report_id];
            bits = std::min(kMaxFieldBits, bits + std::min(kMaxFieldBits, state.report_size * state.report_count));
        } else if (type == kGlobal) {
            switch (tag) {
                case kGlobalReportSize: state.report_size = value; break;
                case kGlobalReportCount: state.report_count = value; break;
                case kGlobalReportId: state.report_id = value; break;
                case kGlobalPush: stack.push_back(state); break;
                // A Pop with nothing pushed is ignored and the current state is kept.
                case kGlobalPop:
                    if (!stack.empty()) {
                        state = stack.back();
                        stack.pop_back();
                    }
                    break;
                default: break;
            }
        }
    }

    std::uint64_t longest_bits = 0;
    bool any_output = false;
    for (const auto& [id, bits] : output_bits_by_id) {
        any_output = true;
        longest_bits = std::max(longest_bits, bits);
    }
    if (!any_output) return 0;
    // Rounds bits up to bytes and adds the report-id byte. For example, 512 bits give 64 + 1 = 65.
    return static_cast<std::size_t>((longest_bits + 7) / 8 + 1);
}

std::size_t HidrawOutputReportLength(const std::string& node) {
    const auto name = std::filesystem::path(node).filename();
    // For "/dev/hidraw3", this reads /sys/class/hidraw/hidraw3/device/report_descriptor.
    const auto sysfs = std::filesystem::path("/sys/class/hidraw") / name / "device" / "report_descriptor";
    std::ifstream file(sysfs, std::ios::binary);
    if (!file) return 0;
    const std::vector<std::uint8_t> descriptor{std::istreambuf_iterator<char>(file), {}};
    return LongestOutputReportLength(descriptor);
}

}  // namespace tastrel
