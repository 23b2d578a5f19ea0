// The pieces between the manager and the kernel: interface names, report descriptors, the hidapi
// backend and the udev monitor. This machine has no keyboard, so the backends are checked for what
// they do without one.

#include "app/device/hidapi_backend.h"
#include "app/device/interface_name.h"
#include "app/device/report_descriptor.h"
#include "app/device/udev_hidraw_monitor.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

// Vendor and product go out as four upper-case hex digits and the interface number as two digits.
// A negative interface number drops the MI_ part entirely, as the third call shows.
TEST(InterfaceName, IsMadeAndReadBack) {
    EXPECT_EQ(MakeInterfaceName(0x3151, 0x4015, 3, "/dev/hidraw7"), "HID#VID_3151&PID_4015&MI_03#/dev/hidraw7");
    EXPECT_EQ(MakeInterfaceName(0x046d, 0xc52b, 0, "/dev/hidraw0"), "HID#VID_046D&PID_C52B&MI_00#/dev/hidraw0");
    EXPECT_EQ(MakeInterfaceName(0x3151, 0x4017, -1, "/dev/hidraw9"), "HID#VID_3151&PID_4017#/dev/hidraw9");

    // The node is everything after the second '#'. It need not be a /dev path, so the emulator
    // path below comes back whole.
    EXPECT_EQ(NodeOfInterfaceName("HID#VID_3151&PID_4015&MI_03#/dev/hidraw7"), "/dev/hidraw7");
    EXPECT_EQ(NodeOfInterfaceName("HID#VID_3151&PID_4017#/dev/hidraw9"), "/dev/hidraw9");
    EXPECT_EQ(NodeOfInterfaceName("HID#VID_3151&PID_4015&MI_01#emulator/unit1/plug2"), "emulator/unit1/plug2");
    // Each of these gives an empty result: the empty string, a bare node path, a name with no node
    // part, a name whose node part is empty, and a lower-case prefix.
    for (const char* bad : {"", "/dev/hidraw1", "HID#VID_3151&PID_4015", "HID#VID_3151&PID_4015&MI_01#", "hid#vid_1#x"}) {
        EXPECT_FALSE(NodeOfInterfaceName(bad)) << bad;
    }
}

// One descriptor and the length expected of its longest output report. Where a descriptor has an
// output report, one byte more than the report itself is expected, so the 64-byte vendor report is
// expected as 65.
struct DescriptorCase {
    const char* name;
    std::vector<std::uint8_t> descriptor;
    std::size_t length;
};

TEST(ReportDescriptor, LongestOutputReportCountsTheReportIdByte) {
    const DescriptorCase cases[] = {
        {"boot keyboard: 5 LED bits and 3 padding bits",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
          0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
          0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
          0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0},
         2},
        {"vendor page, 64-byte output report",
         {0x06, 0x02, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
          0x95, 0x40, 0x91, 0x02, 0xC0},
         65},
        {"numbered reports: the longest counts",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0x85, 0x02, 0x75, 0x08, 0x95, 0x3F, 0x91, 0x02,
          0x85, 0x03, 0x95, 0x80, 0x81, 0x02},
         64},
        {"push and pop restore the report count",
         {0x75, 0x08, 0x95, 0x20, 0xA4, 0x95, 0x80, 0x91, 0x02, 0xB4, 0x91, 0x02},
         161},
        {"a long item is skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x02, 0x91, 0x02}, 3},
        {"input reports only", {0x75, 0x08, 0x95, 0x08, 0x81, 0x02}, 0},
        {"truncated item", {0x75, 0x08, 0x95, 0x04, 0x91, 0x02, 0x95}, 5},
        {"pop without push", {0xB4, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02}, 2},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LongestOutputReportLength(c.descriptor), c.length) << c.name;

    // Absurd sizes are held, not wrapped around.
    const std::vector<std::uint8_t> huge = {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02};
    // Only a lower bound is checked. Any held value above one full 64-byte report plus its ID byte
    // passes, while a size that wrapped around to a small number fails.
    EXPECT_GT(LongestOutputReportLength(huge), 65u);
    // A node that cannot be opened gives a length of 0 rather than an error.
    EXPECT_EQ(HidrawOutputReportLength("/dev/hidraw-that-does-not-exist"), 0u);
}

// The argument has three colon-separated hex fields, and the second and third become vendor and
// product. Case does not matter, so b023 reads as 0xB023.
TEST(ParseHidId, ReadsVendorAndProductOfTheUeventProperty) {
    EXPECT_EQ(ParseHidId("0003:00003151:00004015"), (HidIdentity{0x3151, 0x4015}));
    EXPECT_EQ(ParseHidId("0005:0000046D:0000b023"), (HidIdentity{0x046D, 0xB023}));
    // Rejected inputs: too few fields, a non-hex field, a vendor value above 16 bits, and a fourth
    // field.
    for (const char* bad : {"", "0003", "0003:00003151", "0003:xyz:00004015", "0003:00013151:00004015", "0003:3151:4015:1"}) {
        EXPECT_FALSE(ParseHidId(bad)) << bad;
    }
}

TEST(HidapiBackend, ListsHidrawNodesUnderSynthesisedNamesAndOpensNothingElse) {
    HidapiBackend backend;
    // On a machine with no keyboard this loop may run zero times. Whatever it does list must carry
    // a name of the synthesised form whose node is a hidraw device.
    for (const auto& info : backend.Enumerate()) {
        const auto node = NodeOfInterfaceName(info.path);
        ASSERT_TRUE(node) << info.path;
        EXPECT_EQ(node->rfind("/dev/hidraw", 0), 0u) << info.path;
    }
    // A well-formed name whose node does not exist fails to open and returns null.
    EXPECT_EQ(backend.Open("HID#VID_3151&PID_4015&MI_01#/dev/hidraw-that-does-not-exist"), nullptr);
    EXPECT_EQ(backend.Open("/dev/hidraw0"), nullptr) << "only names of our own form are opened";
}

TEST(UdevHidrawMonitor, StartsAndStopsCleanly) {
    UdevHidrawMonitor monitor;
    // Stop must do nothing harmful when the monitor is not running.
    monitor.Stop();  // before any start
    // Start refuses a null callback.
    EXPECT_FALSE(monitor.Start(nullptr));
    // Without a udev netlink socket the remaining checks are skipped instead of failing.
    if (!monitor.Start([](DeviceChange, const std::string&) {})) GTEST_SKIP() << "no udev netlink socket here";
    // A second Start while the monitor runs fails, and after Stop a new Start succeeds again.
    EXPECT_FALSE(monitor.Start([](DeviceChange, const std::string&) {})) << "already running";
    monitor.Stop();
    EXPECT_TRUE(monitor.Start([](DeviceChange, const std::string&) {})) << "restartable";
}

}  // namespace
}  // namespace tastrel
