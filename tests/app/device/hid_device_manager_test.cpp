/*
 * Tests the device manager over a scripted backend that lists interfaces, records each open and
 * close and each send, get and write with its bytes, and replays per-path scripted results.
 * Refresh opens the interfaces of filtered identities, keeps vendor command interfaces as device
 * records and one lighting channel, and closes the rest; SelectDeviceType then picks the command
 * interface and connection mode among the records. The write, feature, slot-table and
 * firmware-version calls are checked for padding, retries, pauses and what they return when
 * interfaces are closed or replies fail.
 */
#include "app/device/hid_device_manager.h"
#include "app/device/report_descriptor.h"

#include "tests/app/device/scripted_hid_backend.h"
#include "tests/support/recording_sleeper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace tastrel {
namespace {

using testing::ScriptedHidBackend;
using testing::ScriptedReply;
using testing::VendorInterface;

using testing::kProductVendorId;

// The product ids config.xml gives the K1's three connections and the earlier model's cable.
constexpr std::uint16_t kCablePid = product::ConnectionOf(201, 0).product_id;
// Each id comes from the product description's connection for device type 201 or 101 in the given
// mode.
constexpr std::uint16_t kReceiverPid = product::ConnectionOf(201, 1).product_id;
constexpr std::uint16_t kBluetoothPid = product::ConnectionOf(201, 2).product_id;
constexpr std::uint16_t kEarlierModelPid = product::ConnectionOf(101, 0).product_id;

// Mode 0 gives the cable, 1 the receiver and any other value the Bluetooth id.
std::uint16_t PidOfMode(int mode) {
    return mode == 0 ? kCablePid : mode == 1 ? kReceiverPid : kBluetoothPid;
}

class HidDeviceManagerTest : public ::testing::Test {
protected:
    HidDeviceManagerTest() {
        // Filters for the K1's three modes and the earlier model's cable, each with empty name
        // fields.
        for (int mode : {0, 1, 2}) manager.AddFilter({kProductVendorId, PidOfMode(mode), "", 201, mode, ""});
        manager.AddFilter({kProductVendorId, kEarlierModelPid, "", 101, 0, ""});
    }

    // Returns the path so tests can match it against the open and close lists and script replies
    // for it.
    std::string AddInterface(HidInterfaceInfo info) {
        backend->interfaces.push_back(info);
        return info.path;
    }

    std::shared_ptr<ScriptedHidBackend> backend = std::make_shared<ScriptedHidBackend>();
    RecordingSleeper sleeper;
    HidDeviceManager manager{backend, &sleeper};
};

// Of the cable's five interfaces, only interface 1 becomes a record and interface 3 the lighting
// channel; those with other usage values are opened and closed at once, the foreign vendor's is
// never opened and the unopenable receiver leaves no record.
TEST_F(HidDeviceManagerTest, RefreshKeepsOnlyTheVendorCommandInterfacesOfListedIdentities) {
    const auto boot = AddInterface(VendorInterface(kCablePid, 0, 0x0001, 0x0006));
    const auto command = AddInterface(VendorInterface(kCablePid, 1));
    const auto consumer = AddInterface(VendorInterface(kCablePid, 2, 0x000C, 0x0001));
    const auto lighting = AddInterface(VendorInterface(kCablePid, 3));
    const auto other_vendor_page = AddInterface(VendorInterface(kCablePid, 4, 0xFF00, 1));
    auto foreign = VendorInterface(kCablePid, 1);
    foreign.vendor_id = 0x046D;
    foreign.path = "HID#VID_046D&PID_4015&MI_01#mouse";
    AddInterface(foreign);
    const auto receiver = AddInterface(VendorInterface(kReceiverPid, 1));
    backend->unopenable.insert(receiver);

    manager.Refresh();

    std::vector<HidDeviceInfo> devices;
    ASSERT_TRUE(manager.CollectDevices(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0], (HidDeviceInfo{0, kProductVendorId, kCablePid, command, "", 0, 201, 0, true}));
    EXPECT_TRUE(manager.HasLightingChannel());
    // Everything of ours is opened; what is no vendor command interface is closed again at once.
    EXPECT_EQ(backend->opened, (std::vector<std::string>{boot, command, consumer, lighting, other_vendor_page}));
    EXPECT_EQ(backend->closed, (std::vector<std::string>{boot, consumer, other_vendor_page}));
    EXPECT_EQ(manager.FindDevice(kProductVendorId, kReceiverPid, "", 1), -1);
}

TEST_F(HidDeviceManagerTest, LightingChannelMarkerIsFoundWhateverItsCase) {
    AddInterface(VendorInterface(kCablePid, 1));
    auto lower = VendorInterface(kCablePid, 3);
    // Lower-cases the whole path, marker included; the interface must still be taken as the
    // lighting channel.
    for (char& c : lower.path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    AddInterface(lower);

    manager.Refresh();

    std::vector<HidDeviceInfo> devices;
    ASSERT_TRUE(manager.CollectDevices(devices));
    // CollectDevices counts only command records.
    EXPECT_EQ(devices.size(), 1u) << "the lighting channel makes no record";
    ASSERT_TRUE(manager.WriteLightingReport(OutputReport{0, 0xF1}));
    EXPECT_EQ(backend->CallsOn(lower.path).size(), 1u);
}

TEST_F(HidDeviceManagerTest, NamedFiltersMatchNothingAndTheFirstFilterOfAnIdentityWins) {
    HidDeviceManager named(backend, &sleeper);
    // A filter carrying a product name matches no interface, since product strings are never read.
    named.AddFilter({kProductVendorId, kCablePid, "Tastrel K1", 201, 0, ""});
    AddInterface(VendorInterface(kCablePid, 1));
    named.Refresh();
    std::vector<HidDeviceInfo> devices;
    EXPECT_FALSE(named.CollectDevices(devices));

    HidDeviceManager twice(backend, &sleeper);
    // Two filters for the same ids: the record takes the first one's type 201 and mode 1, and the
    // second is ignored.
    twice.AddFilter({kProductVendorId, kCablePid, "", 201, 1, ""});
    twice.AddFilter({kProductVendorId, kCablePid, "", 202, 0, ""});
    twice.Refresh();
    ASSERT_TRUE(twice.CollectDevices(devices));
    EXPECT_EQ(devices[0].device_type, 201);
    EXPECT_EQ(devices[0].mode, 1);
    EXPECT_FALSE(devices[0].primary);
    EXPECT_EQ(twice.FindDevice(kProductVendorId, kCablePid, "", 1), 0);
    EXPECT_EQ(twice.FindDevice(kProductVendorId, kCablePid, "Tastrel K1", 1), -1) << "product strings are never read";
}

struct ModeCase {
    std::vector<int> present_modes;
    int command_mode;  // -1: no command interface
    int connection_mode;
};

// The command interface prefers cable, receiver, Bluetooth (0, 1, 2), while the connection mode
// prefers cable, Bluetooth, receiver (0, 2, 1); the order in which interfaces are listed does not
// matter, as {1, 2} and {2, 1} show, and no interface gives -1 for both.
TEST(HidDeviceManagerModes, CommandInterfaceAndConnectionModePreferDifferentOrders) {
    const ModeCase cases[] = {
        {{1, 2}, 1, 2},
        {{2, 1}, 1, 2},
        {{0, 1, 2}, 0, 0},
        {{2, 0}, 0, 0},
        {{2}, 2, 2},
        {{1}, 1, 1},
        {{}, -1, -1},
    };
    for (const auto& c : cases) {
        auto backend = std::make_shared<ScriptedHidBackend>();
        RecordingSleeper sleeper;
        HidDeviceManager manager(backend, &sleeper);
        for (int mode : {0, 1, 2}) manager.AddFilter({kProductVendorId, PidOfMode(mode), "", 201, mode, ""});
        for (int mode : c.present_modes) backend->interfaces.push_back(VendorInterface(PidOfMode(mode)));
        manager.Refresh();
        manager.SelectDeviceType(201);

        const auto command = manager.CommandHandle();
        EXPECT_EQ(command ? command->mode : -1, c.command_mode) << ::testing::PrintToString(c.present_modes);
        EXPECT_EQ(manager.ConnectionMode(), c.connection_mode) << ::testing::PrintToString(c.present_modes);
    }
}

// Before any selection all types count, so the earlier model's cable wins over the K1 receiver;
// selecting 201 moves commands to the receiver, and selecting 300, which has no record, leaves no
// command handle.
TEST_F(HidDeviceManagerTest, SelectingADeviceTypeChoosesTheCommandInterfaceAfresh) {
    AddInterface(VendorInterface(kEarlierModelPid, 1, 0xFF01, 1));
    AddInterface(VendorInterface(kReceiverPid));
    manager.Refresh();

    ASSERT_TRUE(manager.CommandHandle());
    EXPECT_EQ(manager.CommandHandle()->product_id, kEarlierModelPid);  // all types: the cable first
    manager.SelectDeviceType(201);
    EXPECT_EQ(manager.CommandHandle()->product_id, kReceiverPid);
    EXPECT_EQ(manager.ConnectionMode(), 1);

    std::vector<HidDeviceInfo> devices;
    ASSERT_TRUE(manager.CollectDevices(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].product_id, kReceiverPid);

    manager.SelectDeviceType(300);
    EXPECT_FALSE(manager.CommandHandle());
    EXPECT_FALSE(manager.WriteReport(OutputReport{}));
    // Returns true because records exist, though the list of the selected type comes back empty.
    EXPECT_TRUE(manager.CollectDevices(devices)) << "records exist, none of the selected type";
    EXPECT_TRUE(devices.empty());
}

// With no records CollectDevices returns false and leaves the caller's list as it was, index 7
// included.
TEST_F(HidDeviceManagerTest, CollectDevicesWithoutRecordsLeavesTheListAlone) {
    manager.Refresh();
    HidDeviceInfo earlier;
    earlier.index = 7;
    std::vector<HidDeviceInfo> devices = {earlier};
    EXPECT_FALSE(manager.CollectDevices(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].index, 7);
}

// Before the first refresh and after CloseAll every operation fails without touching the backend
// or pausing.
TEST_F(HidDeviceManagerTest, NothingIsSentOrWaitedForWhileClosed) {
    AddInterface(VendorInterface(kCablePid, 1));
    AddInterface(VendorInterface(kCablePid, 3));
    SlotTable table{};
    auto try_everything = [&] {
        EXPECT_FALSE(manager.WriteReport(OutputReport{}));
        EXPECT_FALSE(manager.WriteLightingReport(OutputReport{}));
        EXPECT_FALSE(manager.WritePayload(FramedPayload{}));
        EXPECT_FALSE(manager.SendFeature(FeatureReport{7}, true));
        EXPECT_FALSE(manager.QuerySlotTable(table));
        EXPECT_FALSE(manager.QueryFirmwareVersion());
    };
    try_everything();  // before the first refresh
    manager.Refresh();
    manager.CloseAll();
    EXPECT_FALSE(manager.IsOpen());
    try_everything();
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_TRUE(sleeper.Pauses().empty());
    // CloseAll closed the two interfaces Refresh kept, command and lighting.
    EXPECT_EQ(backend->closed.size(), 2u);
}

// Scripted write results are used in order: 0 writes nothing, -1 is an error, and once the script
// is empty writes succeed, so an empty list succeeds on the first attempt.
struct RetryCase {
    const char* name;
    std::deque<int> results;
    bool expected;
    std::size_t attempts;
};

TEST_F(HidDeviceManagerTest, WritesRetryOnceAfterTheirPause) {
    const auto command = AddInterface(VendorInterface(kCablePid, 1));
    const auto lighting = AddInterface(VendorInterface(kCablePid, 3));
    manager.Refresh();

    const RetryCase cases[] = {
        {"written at once", {}, true, 1},
        {"nothing written, then written", {0}, true, 2},
        {"error, then written", {-1}, true, 2},
        {"failed twice", {0, -1}, false, 2},
    };
    // The path expected to receive the calls and the pause taken before the single retry.
    struct Operation {
        const char* name;
        std::string path;
        int pause;
        std::function<bool()> run;
    };
    // The two report writes pause 10 before retrying, the payload write 32.
    const Operation operations[] = {
        {"WriteReport", command, 10, [&] { return manager.WriteReport(OutputReport{0, 0x88}); }},
        {"WriteLightingReport", lighting, 10, [&] { return manager.WriteLightingReport(OutputReport{0, 0xF1}); }},
        {"WritePayload", command, 32, [&] { return manager.WritePayload(FramedPayload{0xBB}); }},
    };
    for (const auto& operation : operations) {
        for (const auto& c : cases) {
            backend->calls.clear();
            sleeper.Clear();
            backend->scripts[operation.path].writes = c.results;
            // The lighting write reports what really happened, so a stream stops when writes fail.
            EXPECT_EQ(operation.run(), c.expected) << operation.name << ": " << c.name;
            EXPECT_EQ(backend->calls.size(), c.attempts) << operation.name << ": " << c.name;
            // A pause is expected only when a second attempt was made.
            const std::vector<int> pauses = c.attempts == 2 ? std::vector<int>{operation.pause} : std::vector<int>{};
            EXPECT_EQ(sleeper.Pauses(), pauses) << operation.name << ": " << c.name;
        }
    }
    // LastError keeps the backend's text of the last failure.
    EXPECT_EQ(manager.LastError(), "scripted write failure");
}

// Writes are zero-padded up to a longer declared length but never cut to a shorter one: the
// 129-byte command interface gets the 65 report bytes and zeros, the 64-byte lighting interface
// still gets all 65.
TEST_F(HidDeviceManagerTest, ReportsArePaddedToLongerDeclaredOutputReports) {
    auto wide = VendorInterface(kCablePid, 1);
    wide.output_report_length = 129;
    AddInterface(wide);
    auto lighting = VendorInterface(kCablePid, 3);
    lighting.output_report_length = 64;  // shorter than ours: we still write 65 bytes
    AddInterface(lighting);
    manager.Refresh();

    OutputReport report{};
    // Bytes 1 to 65 show where each report byte lands.
    for (std::size_t i = 0; i < report.size(); ++i) report[i] = std::uint8_t(i + 1);
    ASSERT_TRUE(manager.WriteReport(report));
    ASSERT_TRUE(manager.WriteLightingReport(report));
    ASSERT_TRUE(manager.WritePayload(FramedPayload{0xBB, 0xAA}));

    // Calls are in order: report write, lighting write, payload write.
    const auto& padded = backend->calls[0].bytes;
    ASSERT_EQ(padded.size(), 129u);
    EXPECT_TRUE(std::equal(report.begin(), report.end(), padded.begin()));
    EXPECT_TRUE(std::all_of(padded.begin() + 65, padded.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(backend->calls[1].bytes, std::vector<std::uint8_t>(report.begin(), report.end()));
    const auto& frame = backend->calls[2].bytes;
    ASSERT_EQ(frame.size(), 129u);
    EXPECT_EQ(frame[0], 0x00) << "the payload goes behind report id 0";
    EXPECT_EQ(frame[1], 0xBB);
    EXPECT_EQ(frame[2], 0xAA);
}

TEST_F(HidDeviceManagerTest, InterfacesDeclaringReportsBeyondTheKernelsBufferAreNotOpened) {
    // Report size 8 bits, report count 2^26, one output item: a 64 MiB report.
    const std::vector<std::uint8_t> hostile = {0x75, 0x08, 0x97, 0x00, 0x00, 0x00, 0x04, 0x91, 0x02};
    // Lengths from the hostile descriptor and one past kMaxHidReportLength are refused; exactly
    // kMaxHidReportLength is kept, so the limit is inclusive.
    struct Case {
        std::size_t declared;
        bool kept;
    } cases[] = {{LongestOutputReportLength(hostile), false}, {kMaxHidReportLength + 1, false},
                 {kMaxHidReportLength, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        // Clears the interface and open lists each case, so Refresh sees only this case's two
        // interfaces.
        backend->interfaces.clear();
        backend->opened.clear();
        auto command = VendorInterface(kCablePid, 1);
        command.output_report_length = c.declared;
        AddInterface(command);
        auto lighting = VendorInterface(kCablePid, 3);
        lighting.output_report_length = c.declared;
        AddInterface(lighting);
        manager.Refresh();

        std::vector<HidDeviceInfo> devices;
        EXPECT_EQ(manager.CollectDevices(devices), c.kept);
        EXPECT_EQ(manager.HasLightingChannel(), c.kept);
        // Interfaces declaring too long a report are never opened.
        EXPECT_EQ(backend->opened.size(), c.kept ? 2u : 0u);
        EXPECT_EQ(manager.WriteReport(OutputReport{}), c.kept);
    }
}

// A paced feature report pauses 16 before sending, an unpaced one does not, and a failed send is
// not retried, making three calls in all.
TEST_F(HidDeviceManagerTest, PacedFeatureReportsWaitFirst) {
    const auto command = AddInterface(VendorInterface(kCablePid, 1));
    manager.Refresh();

    EXPECT_TRUE(manager.SendFeature(FeatureReport{7, 0x23}, false));
    EXPECT_TRUE(sleeper.Pauses().empty());
    EXPECT_TRUE(manager.SendFeature(FeatureReport{7, 0xF7}, true));
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>{16});
    backend->scripts[command].sends = {-1};
    EXPECT_FALSE(manager.SendFeature(FeatureReport{7, 0xF7}, false));
    EXPECT_EQ(backend->calls.size(), 3u) << "feature reports are not retried";
}

// The 28-byte table is read after one query send as four gets; bytes 1 to 7 of each reply fill the
// next 7 table bytes, a failed get leaves its 7 untouched and a 4-byte reply fills only 3.
TEST_F(HidDeviceManagerTest, SlotTableIsReadInFourPartsAndFailedPartsKeepTheirBytes) {
    const auto command = AddInterface(VendorInterface(kCablePid, 1));
    manager.Refresh();
    backend->scripts[command].gets = {
        {8, {7, 1, 2, 3, 4, 5, 6, 7}},
        {-1, {}},
        {4, {7, 21, 22, 23}},  // a short reply fills only what it brought
        {8, {7, 0, 0, 0, 0, 0, 0, 0x7A}},
    };
    SlotTable table;
    // 0xEE marks bytes no reply wrote.
    table.fill(0xEE);

    // Succeeds although one of the four gets failed.
    ASSERT_TRUE(manager.QuerySlotTable(table));

    const SlotTable expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,  //
                                0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
                                21,   22,   23,   0xEE, 0xEE, 0xEE, 0xEE,  //
                                0,    0,    0,    0,    0,    0,    0x7A};
    EXPECT_EQ(table, expected);
    // Four pauses of 16 for the five calls.
    EXPECT_EQ(sleeper.Pauses(), (std::vector<int>{16, 16, 16, 16}));
    const auto calls = backend->CallsOn(command);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].operation, "send");
    EXPECT_EQ(calls[0].bytes, (std::vector<std::uint8_t>{7, 0xFB, 1, 0, 0, 0, 0, 0}));
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].operation, "get");
        // Each get goes out with the query header 7, 0xFB, 1 in its buffer.
        EXPECT_EQ(std::vector<std::uint8_t>(calls[i].bytes.begin(), calls[i].bytes.begin() + 3),
                  (std::vector<std::uint8_t>{7, 0xFB, 1}));
    }
}

struct VersionCase {
    const char* name;
    std::deque<int> sends;
    std::deque<ScriptedReply> gets;
    std::optional<std::uint16_t> version;
    std::vector<int> pauses;
};

// The version is bytes 1 and 2 of a reply starting with 7, e.g. {7, 1, 2} gives 0x0102; a reply
// starting otherwise leads to a second get, a failed send ends after one pause, and two failed
// gets give no version after three pauses.
TEST_F(HidDeviceManagerTest, FirmwareVersionExchange) {
    const auto command = AddInterface(VendorInterface(kCablePid, 1));
    manager.Refresh();
    const VersionCase cases[] = {
        {"answered", {}, {{8, {7, 0x01, 0x02}}}, 0x0102, {16, 16}},
        {"answered on the second get", {}, {{8, {0, 0x09, 0x09}}, {8, {7, 0x01, 0x02}}}, 0x0102, {16, 16, 16}},
        {"query not sent", {-1}, {}, std::nullopt, {16}},
        // The buffer of a failed get still holds the query (07 FD ...): that is no version 0xFD00.
        {"gets failed", {}, {{-1, {}}, {-1, {}}}, std::nullopt, {16, 16, 16}},
    };
    for (const auto& c : cases) {
        sleeper.Clear();
        backend->scripts[command].sends = c.sends;
        backend->scripts[command].gets = c.gets;
        EXPECT_EQ(manager.QueryFirmwareVersion(), c.version) << c.name;
        EXPECT_EQ(sleeper.Pauses(), c.pauses) << c.name;
    }
}

}  // namespace
}  // namespace tastrel
