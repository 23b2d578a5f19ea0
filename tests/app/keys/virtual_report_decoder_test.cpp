/*
 * Tests VirtualReportDecoder, which reads reports in the virtual device's layout and turns what
 * changed since the last report of the same sub-report into press and release changes. A report
 * with another ID or an unknown sub-report is refused and leaves the decoder's state alone. Key,
 * mouse and consumer sub-reports each keep their own previous state.
 */
#include "app/keys/virtual_report_decoder.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

using Change = VirtualInputChange;
using Kind = VirtualInputChange::Kind;

// Usage u sets bit u % 8 of byte 3 + u / 8; for 0xE1 that is bit 1 of byte 31.
std::array<std::uint8_t, kVirtualReportSize> KeyReport(std::initializer_list<int> usages) {
    std::array<std::uint8_t, kVirtualReportSize> report{};
    report[0] = kVirtualReportId;
    report[1] = kKeyboardSubReport;
    for (int usage : usages) report[3 + usage / 8] |= static_cast<std::uint8_t>(1u << (usage % 8));
    return report;
}

// Low and high bytes of the data, so consumer usage 0x227 is written as 0x27 and 0x02.
std::array<std::uint8_t, kVirtualReportSize> SubReport(std::uint8_t id, std::uint8_t low, std::uint8_t high = 0) {
    std::array<std::uint8_t, kVirtualReportSize> report{};
    report[0] = kVirtualReportId;
    report[1] = id;
    report[2] = low;
    report[3] = high;
    return report;
}

std::vector<Change> Decode(VirtualReportDecoder& decoder, const std::array<std::uint8_t, kVirtualReportSize>& report) {
    std::vector<Change> changes;
    EXPECT_TRUE(decoder.Decode(report, changes));
    return changes;
}

TEST(VirtualReportDecoder, OnlyChangesOfTheKeyMapBecomeInput) {
    VirtualReportDecoder decoder;
    EXPECT_EQ(Decode(decoder, KeyReport({0x04})), (std::vector<Change>{{Kind::Key, 0x04, true}}));
    // Repeating the same map yields no changes.
    EXPECT_EQ(Decode(decoder, KeyReport({0x04})), std::vector<Change>{});
    EXPECT_EQ(Decode(decoder, KeyReport({0x04, 0xE1})), (std::vector<Change>{{Kind::Key, 0xE1, true}}));
    // Releases come before presses, so a swap never holds both keys.
    EXPECT_EQ(Decode(decoder, KeyReport({0x05})),
              (std::vector<Change>{{Kind::Key, 0x04, false}, {Kind::Key, 0xE1, false}, {Kind::Key, 0x05, true}}));
}

TEST(VirtualReportDecoder, MouseButtonsAndConsumerUsages) {
    VirtualReportDecoder decoder;
    EXPECT_EQ(Decode(decoder, SubReport(kMouseSubReport, 0x03)),
              (std::vector<Change>{{Kind::MouseButton, 0, true}, {Kind::MouseButton, 1, true}}));
    // 0x02 keeps button 1 and lets go of button 0.
    EXPECT_EQ(Decode(decoder, SubReport(kMouseSubReport, 0x02)), (std::vector<Change>{{Kind::MouseButton, 0, false}}));
    EXPECT_EQ(Decode(decoder, SubReport(kConsumerSubReport, 0xE2)), (std::vector<Change>{{Kind::Consumer, 0xE2, true}}));
    EXPECT_EQ(Decode(decoder, SubReport(kConsumerSubReport, 0x27, 0x02)),
              (std::vector<Change>{{Kind::Consumer, 0xE2, false}, {Kind::Consumer, 0x227, true}}));
    EXPECT_EQ(Decode(decoder, SubReport(kConsumerSubReport, 0)), (std::vector<Change>{{Kind::Consumer, 0x227, false}}));
    // The reserved sub-report is accepted but never gives changes.
    EXPECT_EQ(Decode(decoder, SubReport(kReservedSubReport, 0)), std::vector<Change>{});
}

TEST(VirtualReportDecoder, ReportsThatAreNotOursChangeNothing) {
    VirtualReportDecoder decoder;
    std::vector<Change> changes;
    auto wrong_id = KeyReport({0x04});
    wrong_id[0] = 6;
    EXPECT_FALSE(decoder.Decode(wrong_id, changes));
    EXPECT_FALSE(decoder.Decode(SubReport(9, 1), changes));
    EXPECT_TRUE(changes.empty());
    // The refused reports changed nothing, so 0x04 still shows as a new press.
    EXPECT_EQ(Decode(decoder, KeyReport({0x04})), (std::vector<Change>{{Kind::Key, 0x04, true}}));
}

}  // namespace
}  // namespace tastrel
