/*
 * Tests how connection entries from the product description are matched against the emulated bus:
 * RefreshDevices marks present entries and reports presence, UpdateConnection turns that into a
 * view, a connection mode and jobs, and OnDeviceChange turns an arrival or removal name into a
 * notice while updating the entries' present flags. Managers are built over emulated K1 and K0
 * units with the product's identities as filters, and every pause is recorded instead of waited
 * for.
 */
#include "app/device/device_presence.h"

#include <cctype>
#include <cstdio>

#include "app/device/interface_name.h"
#include "emulator/emulator_monitor.h"
#include "tests/app/device/emulated_keyboard_fixture.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using testing::EmulatedKeyboardTest;

const ProductDescription& Product() {
    // Loaded on first use only and shared by every test in this file.
    static const ProductDescription product = LoadProductDescription(TASTREL_PROGRAM_DIR);
    return product;
}

// The connection modes of the product description: the three paths of the K1, then the K0's cable.
std::vector<ConnectionEntry> ProductEntries(const std::string& product_name = "") {
    std::vector<ConnectionEntry> entries = ConnectionEntriesOf(Product().connection_modes);
    // Every entry gets the same name; the name "Tastrel K1" makes a Bluetooth-only unit come out
    // as WirelessUnlisted with no present entry.
    for (auto& entry : entries) entry.product_name = product_name;
    return entries;
}

// Compares the description and the models as ordered lists of (type, mode, vendor, product), so
// the two lists must also agree in order.
TEST(ProductIdentities, TheDescriptionListsWhatTheEmulatedModelsPresent) {
    std::vector<std::tuple<int, int, int, int>> described;
    for (const auto& mode : Product().connection_modes) {
        described.emplace_back(mode.device_type, mode.mode_value, mode.vendor_id, mode.product_id);
        char text[32];
        // Expected interface text from the ids, four upper-case hex digits each, e.g. vendor
        // 0x1209 and product 0x0001 give "VID_1209&PID_0001".
        std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", mode.vendor_id, mode.product_id);
        EXPECT_EQ(mode.hid_interface, text);
        EXPECT_TRUE(mode.name.empty()) << "a product name would match no interface";
    }
    std::vector<std::tuple<int, int, int, int>> emulated;
    for (const KeyboardModel& model : {TastrelK1Model(), TastrelK0Model()}) {
        for (const auto& c : model.connections) emulated.emplace_back(model.device_type, c.mode, c.vendor_id, c.product_id);
    }
    EXPECT_EQ(described, emulated);
}

TEST(ProductIdentities, TheDefaultEmulatedUnitConnectsByCable) {
    auto emulator = KeyboardEmulator::CreateWithDefaultUnit();
    RecordingSleeper sleeper;
    HidDeviceManager manager(emulator, &sleeper);
    AddConnectionFilters(manager, Product().connection_modes);
    auto entries = ConnectionEntriesOf(Product().connection_modes);

    const PresenceState presence = RefreshDevices(manager, entries);
    // The cable alone gives a presence of type 201 and a Connected decision in mode 0 that queues
    // the firmware-version and apply-profile jobs.
    EXPECT_EQ(presence, (PresenceState{true, true, {201}}));
    EXPECT_EQ(UpdateConnection(manager, presence),
              (ConnectionDecision{ConnectionView::Connected, 0, {kJobFirmwareVersion, kJobApplyProfile}}));
    EXPECT_TRUE(manager.HasLightingChannel());
}

// One device-change case: the change and interface name, the four entries' present flags before
// and after, and the notice expected, if any.
struct NoticeCase {
    const char* name;
    DeviceChange change;
    std::string interface_name;
    std::vector<bool> present_before;
    std::optional<DeviceNotice> notice;
    std::vector<bool> present_after;
};

std::string Lower(std::string text) {
    // Casts to unsigned char first, since std::tolower on a negative char value is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(OnDeviceChange, MatchesInterfaceNamesAgainstTheEntries) {
    const ConnectionIdentity k1_receiver = testing::ConnectionOf(TastrelK1Model(), 1);
    const ConnectionIdentity k1_bluetooth = testing::ConnectionOf(TastrelK1Model(), 2);
    const ConnectionIdentity k0_cable = testing::ConnectionOf(TastrelK0Model(), 0);
    char bluetooth_device[64];
    // Builds the Bluetooth device part of an interface name, carrying the vendor and product ids
    // as four hex digits each.
    std::snprintf(bluetooth_device, sizeof bluetooth_device, "_DEV_VID&02%04X_PID&%04X#", k1_bluetooth.vendor_id,
                  k1_bluetooth.product_id);
    const std::string receiver = MakeInterfaceName(k1_receiver.vendor_id, k1_receiver.product_id, 1, "/dev/hidraw4");
    // One flag per entry in ProductEntries order: K1 cable, receiver, Bluetooth, then K0 cable.
    const std::vector<bool> none = {false, false, false, false};
    const std::vector<bool> receiver_present = {false, true, false, false};
    // Arrivals of a listed interface give notice {2, 1, type} without setting flags, even for a
    // lower-case name behind a "\\?\" prefix; removal of a present entry gives {3, 2, 1} and
    // clears its flag; names under the Bluetooth HID service give nothing and leave the flags as
    // they were.
    const NoticeCase cases[] = {
        {"arrival of the receiver", DeviceChange::Arrival, receiver, none, DeviceNotice{2, 1, 201}, none},
        {"arrival named in lower case", DeviceChange::Arrival,
         "\\\\?\\" + Lower(MakeInterfaceName(k0_cable.vendor_id, k0_cable.product_id, 0, "8&2f")), none,
         DeviceNotice{2, 1, 101}, none},
        {"arrival of something else", DeviceChange::Arrival, "HID#VID_046D&PID_C52B&MI_00#/dev/hidraw1", none,
         std::nullopt, none},
        {"Bluetooth HID service", DeviceChange::Arrival,
         "HID#{00001812-0000-1000-8000-00805f9b34fb}" + std::string(bluetooth_device) +
             testing::HidInterfaceText(k1_bluetooth),
         none, std::nullopt, none},
        {"removal of a present entry", DeviceChange::RemoveComplete, receiver, receiver_present, DeviceNotice{3, 2, 1},
         none},
        {"removal of an entry not present", DeviceChange::RemoveComplete, receiver, none, std::nullopt, none},
        {"Bluetooth HID service removal", DeviceChange::RemoveComplete,
         "HID#{00001812-0000-1000-8000-00805F9B34FB}_" + testing::HidInterfaceText(k1_receiver), receiver_present,
         std::nullopt, receiver_present},
    };
    for (const auto& c : cases) {
        auto entries = ProductEntries();
        // Fresh entries per case, so flags changed by one case never reach the next.
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i].present = c.present_before[i];
        EXPECT_EQ(OnDeviceChange(c.change, c.interface_name, entries), c.notice) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].present, c.present_after[i]) << c.name << ", entry " << i;
        }
    }
}

// An entry with empty interface text matches nothing, even when it is marked present and the ids
// agree.
TEST(OnDeviceChange, EntriesWithoutInterfaceTextNeverMatch) {
    const ConnectionIdentity cable = testing::ConnectionOf(TastrelK1Model(), 0);
    std::vector<ConnectionEntry> entries = {{"", 201, 0, cable.vendor_id, cable.product_id, "", true}};
    const std::string name = MakeInterfaceName(cable.vendor_id, cable.product_id, 1, "x");
    EXPECT_FALSE(OnDeviceChange(DeviceChange::Arrival, name, entries));
    EXPECT_FALSE(OnDeviceChange(DeviceChange::RemoveComplete, name, entries));
}

// One refresh case: which units are plugged in which mode, the name put on the entries, and the
// presence, decision and present flags expected.
struct ConnectionCase {
    const char* name;
    std::vector<std::pair<bool, int>> plugged;  // (earlier model, mode)
    std::string product_name;
    PresenceState presence;
    ConnectionDecision decision;
    std::vector<bool> present;
};

class PresenceTest : public EmulatedKeyboardTest {};

TEST_F(PresenceTest, RefreshAndConnectionDecision) {
    const std::vector<int> connected_jobs = {kJobFirmwareVersion, kJobApplyProfile};
    // With cable and receiver in, the decision stays on mode 0; receiver plus Bluetooth gives mode
    // 2; the earlier model alone connects with connection mode -1.
    const ConnectionCase cases[] = {
        {"nothing plugged", {}, "", {false, false, {}}, {ConnectionView::NoDevice, -1, {}}, {false, false, false, false}},
        {"cable", {{false, 0}}, "", {true, true, {201}}, {ConnectionView::Connected, 0, connected_jobs},
         {true, false, false, false}},
        {"receiver while the cable is in: commands stay on the cable", {{false, 0}, {false, 1}}, "",
         {true, true, {201, 201}}, {ConnectionView::Connected, 0, connected_jobs}, {true, true, false, false}},
        {"receiver and Bluetooth", {{false, 1}, {false, 2}}, "", {true, true, {201, 201}},
         {ConnectionView::Connected, 2, connected_jobs}, {false, true, true, false}},
        {"Bluetooth interface open but no entry matches it", {{false, 2}}, "Tastrel K1", {true, false, {}},
         {ConnectionView::WirelessUnlisted, 2, {}}, {false, false, false, false}},
        {"only the earlier model", {{true, 0}}, "", {true, true, {101}}, {ConnectionView::Connected, -1, connected_jobs},
         {false, false, false, true}},
    };
    for (const auto& c : cases) {
        // A new bus and local manager per case, so plug states never carry over; only the
        // fixture's sleeper is shared.
        auto bus = KeyboardEmulator::Create();
        const int k1_unit = bus->AddKeyboard(TastrelK1Model());
        const int k0_unit = bus->AddKeyboard(TastrelK0Model());
        for (const auto& [earlier, mode] : c.plugged) bus->Plug(earlier ? k0_unit : k1_unit, mode);
        HidDeviceManager local(bus, &sleeper);
        testing::AddProductFilters(local);
        auto entries = ProductEntries(c.product_name);

        const PresenceState presence = RefreshDevices(local, entries);
        EXPECT_EQ(presence, c.presence) << c.name;
        EXPECT_EQ(UpdateConnection(local, presence), c.decision) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].present, c.present[i]) << c.name << " " << i;
        // A mode-0 decision must also leave the command handle on the cable.
        if (c.decision.connection_mode == 0) {
            EXPECT_EQ(local.CommandHandle()->mode, 0) << c.name;
        }
    }
}

TEST_F(PresenceTest, EmulatedPlugAndUnplugDriveTheSameNotificationHandling) {
    auto entries = ProductEntries();
    std::vector<DeviceNotice> notices;
    std::vector<std::string> names;
    EmulatorMonitor monitor(emulator);
    // Records every name and turns each through OnDeviceChange, as the program's notification
    // handling does.
    ASSERT_TRUE(monitor.Start([&](DeviceChange change, const std::string& name) {
        names.push_back(name);
        if (auto notice = OnDeviceChange(change, name, entries)) notices.push_back(*notice);
    }));
    // A second Start fails while the monitor is running.
    EXPECT_FALSE(monitor.Start([](DeviceChange, const std::string&) {})) << "already running";

    emulator->Plug(k1, 1);
    // Plugging the receiver raises one arrival per interface, four in all, each giving the same
    // arrival notice because all four share the receiver's ids.
    ASSERT_EQ(names.size(), 4u) << "one arrival per interface";
    const ConnectionIdentity receiver = testing::ConnectionOf(TastrelK1Model(), 1);
    // rfind at position 0 returning 0 means the name begins with the receiver's interface-0 name
    // with an empty tail.
    EXPECT_EQ(names[0].rfind(MakeInterfaceName(receiver.vendor_id, receiver.product_id, 0, ""), 0), 0u) << names[0];
    EXPECT_NE(names[3].find("&MI_03#"), std::string::npos);
    EXPECT_EQ(notices, std::vector<DeviceNotice>(4, DeviceNotice{2, 1, 201}));

    // The worker's refresh marks the receiver present; its removal then asks for one refresh.
    RefreshDevices(manager, entries);
    notices.clear();
    emulator->Unplug(k1, 1);
    // The unplug raises four removals, bringing the names to eight.
    EXPECT_EQ(names.size(), 8u);
    // Only the first removal finds the receiver present and clears it, so the other three give no
    // notice.
    EXPECT_EQ(notices, std::vector<DeviceNotice>{(DeviceNotice{3, 2, 1})});

    monitor.Stop();
    emulator->Plug(k1, 0);
    // Plugging the cable after Stop reaches the callback no more.
    EXPECT_EQ(names.size(), 8u) << "no notifications after Stop";
}

}  // namespace
}  // namespace tastrel
