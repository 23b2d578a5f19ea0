/*
 * Tests VHidev, which keeps a key usage bitmap, a mouse button byte and a consumer usage, and on
 * each change writes the whole report, ID 5, through the device that RecordingDeviceFinder
 * supplies. FindVirtualDevice keeps a connected device and searches only when it is lost. Writes
 * fail without a device, but the state still takes each change. Changes from two threads must
 * combine into one map.
 */
#include "app/keys/vhidev.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/app/keys/engine_fakes.h"

namespace tastrel {
namespace {

using testing::Describe;
using testing::RecordingDeviceFinder;
using Strings = std::vector<std::string>;

class VHidevTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(vhidev_.FindVirtualDevice()); }
    // Takes and clears the reports written so far.
    std::vector<testing::Report> Written() { return state_.written->Take(); }

    RecordingDeviceFinder::State state_;
    VHidev vhidev_{std::make_unique<RecordingDeviceFinder>(state_)};
};

TEST_F(VHidevTest, KeyReportCarriesTheUsageBitAfterTheFixedBytes) {
    ASSERT_TRUE(vhidev_.SetKey(0x05, true));
    const auto reports = Written();
    ASSERT_EQ(reports.size(), 1u);
    const testing::Report& report = reports[0];
    EXPECT_EQ(report[0], 5);
    EXPECT_EQ(report[1], kKeyboardSubReport);
    EXPECT_EQ(report[2], 0);                 // the sub-report's first data byte
    // Usage u lands in byte 3 + u / 8 at bit u % 8.
    EXPECT_EQ(report[3], 1u << 5);           // usage 5: byte 0 of the map, bit 5
    for (std::size_t i = 4; i < report.size(); ++i) EXPECT_EQ(report[i], 0) << "byte " << i;
}

TEST_F(VHidevTest, EachChangeIsOneWriteOfTheWholeMap) {
    vhidev_.SetKey(0xE0, true);
    vhidev_.SetKey(0x06, true);
    vhidev_.SetKey(0xE0, false);
    vhidev_.SetKey(0x06, false);
    // Each SetKey writes the whole map, so letting E0 go still shows 06 held.
    EXPECT_EQ(Describe(Written()), (Strings{"keys E0", "keys 06 E0", "keys 06", "keys -"}));
}

TEST_F(VHidevTest, MouseAndConsumerReports) {
    vhidev_.SetMouseButton(0, true);
    vhidev_.SetMouseButton(4, true);
    vhidev_.SetMouseButton(0, false);
    vhidev_.SetConsumer(0xE2);
    vhidev_.SetConsumer(0);
    // Buttons 0 and 4 are bits 01 and 10, and the consumer report carries the usage itself.
    EXPECT_EQ(Describe(Written()), (Strings{"buttons 01", "buttons 11", "buttons 10", "consumer E2", "consumer 0"}));
}

TEST_F(VHidevTest, OutOfRangeBitsAreRefusedWithoutAWrite) {
    EXPECT_FALSE(vhidev_.SetKey(256, true));
    EXPECT_FALSE(vhidev_.SetKey(-1, true));
    EXPECT_FALSE(vhidev_.SetMouseButton(8, true));
    // Key usages must be 0 to 255 and buttons 0 to 7; anything else writes nothing.
    EXPECT_TRUE(Written().empty());
}

TEST_F(VHidevTest, ReleaseAllClearsAndSendsAllFourReportsInOrder) {
    vhidev_.SetKey(0x04, true);
    vhidev_.SetMouseButton(1, true);
    vhidev_.SetConsumer(0xCD);
    Written();
    vhidev_.ReleaseAll();
    EXPECT_EQ(Describe(Written()), (Strings{"keys -", "buttons 00", "consumer 0", "reserved"}));
}

TEST_F(VHidevTest, SendPlacesDataAfterTheIdOrDirectlyAfterByteZero) {
    const std::uint8_t data[70] = {0xAA, 0xBB};
    vhidev_.Send(data, 2, 9);
    vhidev_.Send(data, 2, 0);
    vhidev_.Send(data, sizeof data, 0);  // longer than a report: cut to 63 bytes
    const auto reports = Written();
    ASSERT_EQ(reports.size(), 3u);
    // With an ID the data starts at byte 2 after it; with ID 0 it starts right after byte 0.
    EXPECT_EQ((std::vector<int>{reports[0][0], reports[0][1], reports[0][2], reports[0][3], reports[0][4]}),
              (std::vector<int>{5, 9, 0xAA, 0xBB, 0}));
    EXPECT_EQ((std::vector<int>{reports[1][0], reports[1][1], reports[1][2], reports[1][3]}),
              (std::vector<int>{5, 0xAA, 0xBB, 0}));
    EXPECT_EQ(reports[2][1], 0xAA);
}

TEST_F(VHidevTest, ConnectedDeviceIsKeptAndALostOneSearchedAgain) {
    // SetUp's FindVirtualDevice made the one search so far, and a connected device is reused
    // without another.
    EXPECT_EQ(*state_.searches, 1);
    EXPECT_TRUE(vhidev_.FindVirtualDevice());
    EXPECT_EQ(*state_.searches, 1);
    *state_.connected = false;
    EXPECT_TRUE(vhidev_.FindVirtualDevice());
    EXPECT_EQ(*state_.searches, 2);
}

TEST_F(VHidevTest, WithoutTheDeviceWritesFailButTheStateIsKept) {
    *state_.connected = false;
    *state_.present = false;
    EXPECT_FALSE(vhidev_.FindVirtualDevice());
    EXPECT_FALSE(vhidev_.SetKey(0x04, true));
    *state_.present = true;
    ASSERT_TRUE(vhidev_.FindVirtualDevice());
    vhidev_.SetKey(0x05, true);
    // The 04 set while the device was gone is kept, so the next write carries both keys.
    EXPECT_EQ(Describe(Written()), Strings{"keys 04 05"});
}

// Key events and macro playback change the map from two threads; neither may lose the other's keys.
TEST_F(VHidevTest, ChangesFromTwoThreadsCombineInOneMap) {
    auto press_range = [this](int first) {
        for (int usage = first; usage < first + 100; ++usage) vhidev_.SetKey(usage, true);
    };
    std::thread a(press_range, 0);
    std::thread b(press_range, 100);
    a.join();
    b.join();
    const auto reports = Written();
    // 200 writes, and the last must hold all 200 usages, so no thread's key was lost.
    ASSERT_EQ(reports.size(), 200u);
    std::string expected = "keys";
    char hex[8];
    for (int usage = 0; usage < 200; ++usage) {
        std::snprintf(hex, sizeof hex, " %02X", usage);
        expected += hex;
    }
    EXPECT_EQ(Describe(reports.back()), expected);
}

}  // namespace
}  // namespace tastrel
