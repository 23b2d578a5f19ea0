/*
 * Tests KeyboardEmulator, which stands in for HID keyboards: units are added by model, plugged per
 * connection mode, enumerated as interfaces, opened by path and sent feature and output reports
 * that change each unit's firmware state. Listeners hear the arrival and removal of interfaces,
 * state observers hear the unit number of each change, and a bounded trace logs reports with their
 * times. Two fixtures cover the output-family and feature-family firmware, and a last test drives
 * the emulator from several threads at once.
 */
#include "emulator/keyboard_emulator.h"

#include "tests/emulator/raw_reports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "generated/product_models.h"

namespace tastrel {
namespace {

using testing::Bytes;
using testing::Feature;
using testing::OpenInterface;
using testing::Output;
using testing::PathOf;
using testing::SlotBlockReports;
using testing::kK0Cable;
using testing::kK1Bluetooth;
using testing::kK1Cable;
using testing::kK1Receiver;
using testing::NamePrefix;

// One expected row of Enumerate: connection, interface number, usage page, usage and output report
// length.
struct PresentedInterface {
    product::Connection connection;
    int interface_number;
    std::uint16_t usage_page;
    std::uint16_t usage;
    std::size_t output_report_length;
};

TEST(KeyboardEmulator, PresentsTheInterfacesOfEveryPluggedIdentity) {
    auto emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model(), 0x0105);
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    // Modes 0, 1 and 2 plug k1 by cable, receiver and Bluetooth, matching the order of the
    // connections below.
    for (int mode : {0, 1, 2}) ASSERT_TRUE(emulator->Plug(k1, mode));
    ASSERT_TRUE(emulator->Plug(k0, 0));

    // Enumerate lists units in order, each plugged mode in order, and four interfaces per mode;
    // the output family differs in its vendor usage page and usage.
    const PresentedInterface expected[] = {
        {kK1Cable, 0, 0x0001, 0x06, 2}, {kK1Cable, 1, 0xFF02, 2, 65},
        {kK1Cable, 2, 0x000C, 1, 0}, {kK1Cable, 3, 0xFF02, 2, 65},
        {kK1Receiver, 0, 0x0001, 0x06, 2}, {kK1Receiver, 1, 0xFF02, 2, 65},
        {kK1Receiver, 2, 0x000C, 1, 0}, {kK1Receiver, 3, 0xFF02, 2, 65},
        {kK1Bluetooth, 0, 0x0001, 0x06, 2}, {kK1Bluetooth, 1, 0xFF02, 2, 65},
        {kK1Bluetooth, 2, 0x000C, 1, 0}, {kK1Bluetooth, 3, 0xFF02, 2, 65},
        {kK0Cable, 0, 0x0001, 0x06, 2}, {kK0Cable, 1, 0xFF01, 1, 65},
        {kK0Cable, 2, 0x000C, 1, 0}, {kK0Cable, 3, 0xFF01, 1, 65},
    };
    const auto interfaces = emulator->Enumerate();
    ASSERT_EQ(interfaces.size(), std::size(expected));
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        const auto& info = interfaces[i];
        const auto& want = expected[i];
        // Only the path's prefix is checked; the rest of the path is not.
        EXPECT_EQ(info.path.rfind(NamePrefix(want.connection, want.interface_number), 0), 0u) << info.path;
        EXPECT_EQ(info.vendor_id, want.connection.vendor_id) << i;
        EXPECT_EQ(info.product_id, want.connection.product_id) << i;
        EXPECT_EQ(info.interface_number, want.interface_number) << i;
        EXPECT_EQ(info.usage_page, want.usage_page) << i;
        EXPECT_EQ(info.usage, want.usage) << i;
        EXPECT_EQ(info.output_report_length, want.output_report_length) << i;
        // The first 12 rows belong to k1, added with version 0x0105; k0 was given no version and
        // shows the default.
        EXPECT_EQ(info.release_number, i < 12 ? 0x0105 : kDefaultEmulatedFirmwareVersion) << i;
    }
}

TEST(KeyboardEmulator, DefaultUnitIsTheTriModeKeyboardOnItsCable) {
    auto emulator = KeyboardEmulator::CreateWithDefaultUnit();
    // The default unit is number 1 and is plugged only in mode 0.
    EXPECT_TRUE(emulator->IsPlugged(1, 0));
    EXPECT_FALSE(emulator->IsPlugged(1, 1));
    EXPECT_EQ(emulator->State(1).device_type, 201);
    // Four interfaces: those of the one plugged connection.
    EXPECT_EQ(emulator->Enumerate().size(), 4u);
}

TEST(KeyboardEmulator, PlugAndUnplugNotifyEveryInterface) {
    auto emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    std::vector<std::pair<DeviceChange, std::string>> seen;
    const int listener = emulator->AddListener([&](DeviceChange change, const std::string& name) { seen.emplace_back(change, name); });

    EXPECT_TRUE(emulator->Plug(k1, 2));
    // Each refused plug or unplug returns false and notifies no one, so seen holds only the four
    // arrivals of the first plug.
    EXPECT_FALSE(emulator->Plug(k1, 2)) << "already plugged";
    EXPECT_FALSE(emulator->Plug(k0, 1)) << "the earlier model has no receiver";
    EXPECT_FALSE(emulator->Plug(7, 0)) << "no such unit";
    EXPECT_FALSE(emulator->Unplug(k1, 0)) << "not plugged";
    ASSERT_EQ(seen.size(), 4u);
    for (int mi = 0; mi < 4; ++mi) {
        EXPECT_EQ(seen[mi].first, DeviceChange::Arrival);
        // Arrivals come in interface order, 0 to 3.
        EXPECT_EQ(seen[mi].second.rfind(NamePrefix(kK1Bluetooth, mi), 0), 0u) << seen[mi].second;
    }
    const auto arrived = seen;

    EXPECT_TRUE(emulator->Unplug(k1, 2));
    ASSERT_EQ(seen.size(), 8u);
    for (int mi = 0; mi < 4; ++mi) {
        // Removals use the exact names that arrived, in the same order.
        EXPECT_EQ(seen[4 + mi], std::make_pair(DeviceChange::RemoveComplete, arrived[mi].second)) << "the names that arrived leave";
    }

    emulator->RemoveListener(listener);
    emulator->Plug(k1, 0);
    // After RemoveListener the plug adds nothing to seen.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(KeyboardEmulator, StateObserversHearOfEveryChangeAndOnlyOfChanges) {
    auto emulator = KeyboardEmulator::Create();
    std::vector<int> heard;
    const int observer = emulator->AddStateObserver([&](int unit) { heard.push_back(unit); });
    // heard_since returns only the units heard since its last call, so each check looks at one
    // step.
    auto heard_since = [&, seen = std::size_t(0)]() mutable {
        std::vector<int> fresh(heard.begin() + seen, heard.end());
        seen = heard.size();
        return fresh;
    };
    using Units = std::vector<int>;

    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    // Adding a unit is itself a change.
    EXPECT_EQ(heard_since(), (Units{k1, k0})) << "new units";
    emulator->Plug(k1, 0);
    emulator->Plug(k0, 0);
    emulator->Plug(k0, 1);  // no receiver
    EXPECT_EQ(heard_since(), (Units{k1, k0})) << "plugs, not a refused one";

    auto command = OpenInterface(*emulator, testing::kK1Cable, 1);
    auto led = OpenInterface(*emulator, testing::kK1Cable, 0);
    command->SendFeatureReport(Feature({7, 0xF7, 2, 5, 1, 2, 0, 1}));
    led->Write(Bytes{0, 0x02});
    Bytes reply = Feature({7});
    command->GetFeatureReport(reply);
    command->SendFeatureReport(Feature({5, 0xF7}));
    // The feature report and the write to interface 0 each count once; the get and the report with
    // the unknown id 5 do not.
    EXPECT_EQ(heard_since(), (Units{k1, k1})) << "reports taken; not a get, nor a refused report";

    emulator->SetFirmwareVersion(k0, 0x0200);
    // There is no unit 9, so nothing is heard for it.
    emulator->SetFirmwareVersion(9, 0x0200);
    emulator->Unplug(k1, 0);
    // command still belongs to the unplugged cable, so this report changes nothing.
    command->SendFeatureReport(Feature({7, 0xF7, 2, 5, 1, 2, 0, 1}));
    EXPECT_EQ(heard_since(), (Units{k0, k1})) << "a new version and an unplug; not a dead interface";

    emulator->RemoveStateObserver(observer);
    emulator->Plug(k1, 0);
    EXPECT_TRUE(heard_since().empty());
}

// Observers change the observer list from inside a call; the notification in progress must carry
// on correctly.
TEST(KeyboardEmulator, StateObserversMayAddAndRemoveObserversWhileCalled) {
    auto emulator = KeyboardEmulator::Create();
    int once_calls = 0;
    int added_calls = 0;
    int once = 0;
    // once is set after AddStateObserver returns; the lambda reads it by reference only when
    // called, by then set.
    once = emulator->AddStateObserver([&](int) {
        ++once_calls;
        emulator->RemoveStateObserver(once);
        emulator->AddStateObserver([&](int) { ++added_calls; });
    });
    int later_calls = 0;
    emulator->AddStateObserver([&](int) { ++later_calls; });

    // AddKeyboard notifies first: once runs, removes itself and adds an observer that is called in
    // the same round; Plug then calls the two left, giving 1, 2 and 2.
    const int unit = emulator->AddKeyboard(TastrelK0Model());
    emulator->Plug(unit, 0);
    EXPECT_EQ(once_calls, 1);
    EXPECT_EQ(later_calls, 2) << "the others keep being called";
    EXPECT_EQ(added_calls, 2) << "one added during a notification is called in it";
}

TEST(KeyboardEmulator, InterfacesDieWithTheirPlug) {
    auto emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    emulator->Plug(k1, 0);
    const std::string old_path = PathOf(*emulator, kK1Cable, 1);
    auto device = emulator->Open(old_path);
    ASSERT_TRUE(device);
    // A taken report returns its length, 8 here.
    EXPECT_EQ(device->SendFeatureReport(Feature({7, 0x23, 0x45, 0x67, 0x89, 1, 2, 3})), 8);

    emulator->Unplug(k1, 0);
    // After the unplug the old handle fails with -1 and its path can no longer be opened.
    EXPECT_EQ(device->SendFeatureReport(Feature({7, 0x23, 0x45, 0x67, 0x89, 1, 2, 4})), -1);
    EXPECT_EQ(device->LastError(), "Device not connected");
    EXPECT_EQ(emulator->Open(old_path), nullptr);

    emulator->Plug(k1, 0);
    EXPECT_NE(PathOf(*emulator, kK1Cable, 1), old_path) << "a new plug is a new device";
    EXPECT_EQ(device->Write(Output({0, 0x8B})), -1) << "handles of the old plug stay dead";
    // State outlives the unplug: the music report sent before it still shows.
    EXPECT_EQ(emulator->State(k1).music, (MusicState{1, 2, 3, 1}));
    // A made-up path with the right prefix opens nothing.
    EXPECT_EQ(emulator->Open(NamePrefix(kK1Cable, 1) + "/dev/hidraw0"), nullptr);
}

TEST(KeyboardEmulator, TraceRecordsEveryReportWithItsTimeWithinItsCapacity) {
    auto emulator = KeyboardEmulator::Create();
    const int k1 = emulator->AddKeyboard(TastrelK1Model());
    emulator->Plug(k1, 1);
    auto command = OpenInterface(*emulator, kK1Receiver, 1);
    auto lighting = OpenInterface(*emulator, kK1Receiver, 3);
    const auto before = std::chrono::steady_clock::now();

    // Four reports: a set, a get, a write on interface 3, and a feature report the lighting
    // interface refuses but which is still traced.
    command->SendFeatureReport(Feature({7, 0xFD}));
    Bytes reply = Feature({7, 0xFD});
    command->GetFeatureReport(reply);
    lighting->Write(Output({0, 0xF1}));
    lighting->SendFeatureReport(Feature({7, 0x23}));

    const auto trace = emulator->Trace();
    ASSERT_EQ(trace.size(), 4u);
    const TraceKind kinds[] = {TraceKind::SetFeature, TraceKind::GetFeature, TraceKind::Output, TraceKind::SetFeature};
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].kind, kinds[i]);
        EXPECT_EQ(trace[i].unit, k1);
        EXPECT_EQ(trace[i].mode, 1);
        // Times never go back, starting from before the first report.
        EXPECT_GE(trace[i].time, i == 0 ? before : trace[i - 1].time);
    }
    EXPECT_EQ(trace[1].bytes, Feature({7, 0x01, 0x02})) << "a get is traced with its reply";
    EXPECT_EQ(trace[2].interface_number, 3);
    EXPECT_FALSE(trace[3].delivered) << "the lighting channel has no feature reports";

    // Shrinking the capacity drops the oldest entries, leaving the output write and the refused
    // report.
    emulator->SetTraceCapacity(2);
    EXPECT_EQ(emulator->Trace().size(), 2u);
    EXPECT_EQ(emulator->Trace()[0].kind, TraceKind::Output) << "the newest entries stay";
    emulator->ClearTrace();
    EXPECT_TRUE(emulator->Trace().empty());
}

// One output-family unit on its cable with its command interface 1 and lighting interface 3 open.
class OutputFamilyFirmwareTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit = emulator->AddKeyboard(TastrelK0Model());
        emulator->Plug(unit, 0);
        command = OpenInterface(*emulator, kK0Cable, 1);
        lighting = OpenInterface(*emulator, kK0Cable, 3);
    }

    // Returns a snapshot of the unit's firmware state as it was at the call.
    FirmwareState State() const { return emulator->State(unit); }

    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    int unit = 0;
    std::unique_ptr<HidDevice> command;
    std::unique_ptr<HidDevice> lighting;
};

TEST_F(OutputFamilyFirmwareTest, MacroTransfersAreReadFromTheStoredBytes) {
    // A macro over two chunks: [repeat 2][count 20][20 events], 63 bytes announced, 62 carried.
    Bytes stream = {2, 20};
    // i / 2 makes each usage appear twice, pressed then released, so event 19 has usage 4 + 9 =
    // 13.
    for (int i = 0; i < 20; ++i) {
        const bool press = i % 2 == 0;
        stream.insert(stream.end(), {std::uint8_t(4 + i / 2), 0x2C, std::uint8_t(press ? 0x81 : 0x01)});
    }
    // Padding to 118 bytes gives two chunks of 59; the bytes past the macro are zeros.
    stream.resize(118, 0);
    // copy_n places 59 stream bytes after the six leading bytes of each report; the first chunk is
    // at offset 0 and the second at 59.
    Bytes first = Output({0, 0x8E, 59, 0, 0, 3});
    std::copy_n(stream.begin(), 59, first.begin() + 6);
    Bytes second = Output({0, 0x8E, 4, 59, 0, 3});
    std::copy_n(stream.begin() + 59, 59, second.begin() + 6);

    command->Write(first);
    EXPECT_FALSE(State().macros.contains(3)) << "not all there yet";
    command->Write(second);
    ASSERT_TRUE(State().macros.contains(3));
    const IndexedMacro macro = State().macros.at(3);
    EXPECT_EQ(macro.repeat, 2);
    ASSERT_EQ(macro.events.size(), 20u);
    EXPECT_EQ(macro.events[0], (IndexedMacroEvent{4, true, 300}));
    EXPECT_EQ(macro.events[19], (IndexedMacroEvent{13, false, 300}));

    // A function report states only its events' length but carries its header too.
    command->Write(Output({0, 0x8E, 6, 0, 0, 4, 1, 2, 0xE3, 100, 0x80, 0xE3, 100, 0x00}));
    EXPECT_EQ(State().macros.at(4), (IndexedMacro{1, {{0xE3, true, 100}, {0xE3, false, 100}}}));

    // A transfer at offset 0 starts the index afresh.
    command->Write(Output({0, 0x8E, 3, 0, 0, 3, 1, 0}));
    EXPECT_EQ(State().macros.at(3), (IndexedMacro{1, {}}));
}

TEST_F(OutputFamilyFirmwareTest, KeyMapLightsAndColours) {
    // Entries take two bytes each from byte 5 on, so offset 60 is index 30.
    Bytes map_chunk = Output({0, 0x8D, 60, 60, 0});
    map_chunk[5] = 0x2C;  // index 30
    map_chunk[6] = 0x20;
    command->Write(map_chunk);
    // Offset 180 is index 90, and byte 5 + 38 is 19 entries further on, index 109.
    Bytes last_chunk = Output({0, 0x8D, 40, 180, 0});
    last_chunk[5 + 38] = 2;  // index 109
    last_chunk[5 + 39] = 0x40;
    last_chunk[5 + 40] = 9;  // index 110: past the announced length
    last_chunk[5 + 41] = 0x20;
    command->Write(last_chunk);
    EXPECT_EQ(State().key_map[30], (KeyMapEntry{0x2C, kKeyMapRemap}));
    EXPECT_EQ(State().key_map[109], (KeyMapEntry{2, kKeyMapMacro}));

    command->Write(Output({0, 0x88, 0, 7}));
    command->Write(Output({0, 0x89, 0, 0x63, 0x10, 0x20, 0x30, 4}));
    EXPECT_EQ(State().light, (LightState{7, 0, 2, 3, 4, 0, true, {0x10, 0x20, 0x30}}));
    // The output family also takes this feature report, and it moves the light state, as the next
    // check shows.
    EXPECT_EQ(command->SendFeatureReport(Feature({7, 0xFF, 0xFF, 2, 1, 2, 0, 2})), 8);
    EXPECT_EQ(State().light, (LightState{3, 0, 2, 2, 1, 2, true, {0x10, 0x20, 0x30}}));

    command->Write(Output({0, 0x8B, 20, 0xA4, 0x01, 0x11, 0x22, 0x33, 0xFF}));  // offset 420: index 105
    EXPECT_EQ(State().key_colours[105], (Rgb{0x11, 0x22, 0x33}));
}

TEST_F(OutputFamilyFirmwareTest, StreamedColoursNeedTheSwitchAndAWholeFrame) {
    Bytes last = Output({0, 0xF1, 30, 0x2C, 0x01});
    last[5 + 27] = 0xAB;  // index 109, red
    lighting->Write(last);
    EXPECT_EQ(State().streamed_frames, 0) << "not switched to streaming";

    command->Write(Output({0, 0xF0, 0xF4, 0x01}));
    command->Write(last);
    EXPECT_EQ(State().streamed_frames, 0) << "streams only come through the lighting channel";
    // The frame counts only when the last chunk arrives on the lighting channel.
    lighting->Write(Output({0, 0xF1, 60, 0, 0, 1, 2, 3}));
    EXPECT_EQ(State().streamed_frames, 0);
    lighting->Write(last);
    EXPECT_EQ(State().streamed_frames, 1);
    EXPECT_EQ(State().streamed_colours[0], (Rgb{1, 2, 3}));
    EXPECT_EQ(State().streamed_colours[109], (Rgb{0xAB, 0, 0}));
}

TEST_F(OutputFamilyFirmwareTest, ResetAndForeignCommands) {
    command->Write(Output({0, 0x8B, 60, 0, 0, 9, 9, 9, 0xFF}));
    command->Write(Output({0, 0xF0, 0xF4, 0x01}));
    EXPECT_EQ(command->SendFeatureReport(Feature({7, 0xF7, 5, 1, 1, 1, 1, 0})), 8) << "taken, but not understood";
    EXPECT_EQ(command->SendFeatureReport(Feature({7, 0xFA, 1, 1, 0x2A, 1, 4, 1})), 8);
    // The feature reports above leave the light and remap slots of this family untouched.
    EXPECT_EQ(State().light, LightState{});
    EXPECT_EQ(State().remap_slots[0], RemapSlot{});
    EXPECT_EQ(command->SendFeatureReport(Feature({5, 0xFF})), -1) << "unknown report id";

    command->Write(Output({0, 0xFF, 0xFE, 0xAA, 0x00}));
    EXPECT_EQ(State().factory_resets, 0) << "a reset needs its whole signature";
    command->Write(Output({0, 0xFF, 0xFE, 0xAA, 0xFF}));
    EXPECT_EQ(State().factory_resets, 1);
    // The reset also clears the key colours and the streaming switch set above.
    EXPECT_EQ(State().key_colours[0], Rgb{});
    EXPECT_FALSE(State().streaming);
}

// One feature-family unit on its cable with its command interface open.
class FeatureFamilyFirmwareTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit = emulator->AddKeyboard(TastrelK1Model());
        emulator->Plug(unit, 0);
        command = OpenInterface(*emulator, kK1Cable, 1);
    }

    FirmwareState State() const { return emulator->State(unit); }

    // ASSERT inside a helper returns only from the helper, so a failing Send does not stop the
    // test.
    void Send(std::initializer_list<std::uint8_t> bytes) { ASSERT_EQ(command->SendFeatureReport(Feature(bytes)), 8); }

    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    int unit = 0;
    std::unique_ptr<HidDevice> command;
};

TEST_F(FeatureFamilyFirmwareTest, SlotBlocksCommitOnTheirLastReportDespiteInterleavedReports) {
    // SlotBlockReports gives the 28 reports of one slot block; slot 2 lands in macro_slots[1], so
    // slots count from 1.
    const auto block = SlotBlockReports(2, 0x2A);
    for (int i = 0; i < 27; ++i) {
        command->SendFeatureReport(block[i]);
        Send({7, 0x23, 0x45, 0x67, 0x89, 1, 0, std::uint8_t(i)});  // the audio thread's level in between
    }
    EXPECT_EQ(State().macro_slots[1].key, 0) << "not committed before the 28th report";
    command->SendFeatureReport(block[27]);
    EXPECT_EQ(State().macro_slots[1], (MacroSlot{0x2A, 1, {{0x04, 0x01}, {0x04, 0x81}}}));
    // Each of the 27 music reports sent between block reports is counted.
    EXPECT_EQ(State().music.reports, 27);

    // An unfinished block is dropped by the next start, and by an unplug.
    const auto other = SlotBlockReports(3, 0x33);
    for (int i = 0; i < 10; ++i) command->SendFeatureReport(other[i]);
    // A whole block for slot 4 starts in the middle of slot 3's, so the rest of slot 3's block
    // commits nothing.
    for (const auto& report : SlotBlockReports(4, 0x44)) command->SendFeatureReport(report);
    for (int i = 10; i < 28; ++i) command->SendFeatureReport(other[i]);
    EXPECT_EQ(State().macro_slots[2].key, 0);
    EXPECT_EQ(State().macro_slots[3].key, 0x44);

    for (int i = 0; i < 20; ++i) command->SendFeatureReport(other[i]);
    // The unplug drops the 20 reports already sent, so the last 8 after the new plug cannot
    // complete the block.
    emulator->Unplug(unit, 0);
    emulator->Plug(unit, 0);
    // The old handle died with the unplug, so a new one is opened.
    command = OpenInterface(*emulator, kK1Cable, 1);
    for (int i = 20; i < 28; ++i) command->SendFeatureReport(other[i]);
    EXPECT_EQ(State().macro_slots[2].key, 0);

    // A block without a key frees its slot.
    for (const auto& report : SlotBlockReports(4, 0)) command->SendFeatureReport(report);
    EXPECT_EQ(State().macro_slots[3], MacroSlot{});
}

TEST_F(FeatureFamilyFirmwareTest, RemapSlotsAndTheSlotTableQuery) {
    // Remap slots also count from 1: slot 1 fills remap_slots[0] and slot 10 remap_slots[9]; slots
    // 11 and 0 change nothing though the reports are taken.
    Send({7, 0xFA, 1, 1, 0x2A, 1, 0x05, 1});
    Send({7, 0xFA, 1, 10, 0x2B, 1, 0x06, 1});
    Send({7, 0xFA, 1, 11, 0x2C, 1, 0x07, 1});  // no slot 11
    Send({7, 0xFA, 1, 0, 0x2C, 1, 0x07, 1});
    for (const auto& report : SlotBlockReports(13, 0x3C)) command->SendFeatureReport(report);
    EXPECT_EQ(State().remap_slots[0], (RemapSlot{0x2A, 0x05}));
    EXPECT_EQ(State().remap_slots[9], (RemapSlot{0x2B, 0x06}));

    Bytes reply = Feature({7});
    EXPECT_EQ(command->GetFeatureReport(reply), 8);
    EXPECT_EQ(reply, Feature({7})) << "nothing asked, nothing answered";

    Send({7, 0xFB, 1});
    std::vector<std::uint8_t> table;
    // The table comes back in four gets of seven bytes after the report id, 28 in all.
    for (int part = 0; part < 4; ++part) {
        reply = Feature({7, 0xFB, 1});
        ASSERT_EQ(command->GetFeatureReport(reply), 8);
        EXPECT_EQ(reply[0], 7);
        table.insert(table.end(), reply.begin() + 1, reply.end());
    }
    // Slot 13's key 0x3C appears at table byte 13, and the remap keys of slots 1 and 10 at bytes
    // 14 and 23.
    Bytes expected(28, 0);
    expected[13] = 0x3C;
    expected[14] = 0x2A;
    expected[23] = 0x2B;
    EXPECT_EQ(table, expected);
    reply = Feature({7, 0xFB, 1});
    command->GetFeatureReport(reply);
    EXPECT_EQ(Bytes(reply.begin() + 1, reply.end()), Bytes(expected.begin(), expected.begin() + 7)) << "a fifth get starts over";

    Send({7, 0xFA, 1, 1, 0x2A, 1, 0x00, 1});
    EXPECT_EQ(State().remap_slots[0], RemapSlot{}) << "value 0 frees";
}

TEST_F(FeatureFamilyFirmwareTest, LightModesByFeatureAndFrame) {
    Send({7, 0xF7, 2, 5, 1, 2, 0, 1});
    // The first light report sets mode 3 and the fields shown while the colour keeps its default.
    EXPECT_EQ(State().light, (LightState{3, 5, 1, 2, 0, 1, true, LightState{}.colour}));
    Send({7, 0xF7, 3, 6, 0x10, 0x20, 3, 0x30});
    EXPECT_EQ(State().light, (LightState{4, 6, 1, 2, 3, 1, true, {0x10, 0x20, 0x30}})) << "mode 4 keeps the rest";

    // An output frame with these leading bytes sets the light on this family and is taken whole,
    // 65 bytes.
    Bytes frame = Output({0, 0xBB, 0xAA, 0x99, 0x88, 0xAA, 6, 2, 0, 3, 2, 1});
    EXPECT_EQ(command->Write(frame), 65);
    EXPECT_EQ(State().light, (LightState{7, 2, 0, 3, 2, 1, true, {0x10, 0x20, 0x30}}));
    command->Write(Output({0, 0x88, 0, 9}));
    EXPECT_EQ(State().light.mode, 7) << "the output family's mode select means nothing here";
}

TEST_F(FeatureFamilyFirmwareTest, ResetsVersionAndMusic) {
    for (const auto& report : SlotBlockReports(1, 0x2A)) command->SendFeatureReport(report);
    // A reset needs the exact second byte; 0xAB is ignored.
    Send({7, 0xF0, 0xAB});
    EXPECT_EQ(State().factory_resets, 0);
    Send({7, 0xF0, 0xAA});
    EXPECT_EQ(State().factory_resets, 1);
    // The reset cleared the macro slot set at the start of the test.
    EXPECT_EQ(State().macro_slots[0], MacroSlot{});

    // Together these two frames add exactly one reset.
    command->Write(Output({0, 0xBB, 0xAA, 0x99, 0x88, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    command->Write(Output({0, 0xBB, 0xAA, 0x99, 0x88}));
    EXPECT_EQ(State().factory_resets, 2);

    emulator->SetFirmwareVersion(unit, 0x0203);
    Send({7, 0xFD});
    Bytes reply = Feature({7, 0xFD});
    command->GetFeatureReport(reply);
    // 0x0203 comes back as the bytes 0x02, 0x03 in reply to the 0xFD request.
    EXPECT_EQ(reply, Feature({7, 0x02, 0x03}));

    Send({7, 0x23, 0x45, 0x67, 0x00, 2, 3, 200});
    EXPECT_EQ(State().music.reports, 0) << "only with its signature";
    Send({7, 0x23, 0x45, 0x67, 0x89, 2, 3, 200});
    EXPECT_EQ(State().music, (MusicState{2, 3, 200, 1}));
}

// Runs reports, plug cycles and reads at once; the counts at the end must still add up.
TEST(KeyboardEmulatorThreads, ReportsPlugsAndReadsFromSeveralThreads) {
    auto emulator = KeyboardEmulator::Create();
    const int unit = emulator->AddKeyboard(TastrelK1Model());
    emulator->Plug(unit, 0);
    emulator->SetTraceCapacity(500);
    std::atomic<int> notifications{0};
    emulator->AddListener([&](DeviceChange, const std::string&) { ++notifications; });
    auto device = OpenInterface(*emulator, kK1Cable, 1);

    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread writer([&] {
        for (std::uint8_t level = 0; !stop; ++level) {
            device->SendFeatureReport(Feature({7, 0x23, 0x45, 0x67, 0x89, 1, 1, level}));
            ++sent;
        }
    });
    std::thread plugger([&] {
        for (int i = 0; i < 200; ++i) {
            emulator->Plug(unit, 1);
            emulator->Unplug(unit, 1);
        }
    });
    std::thread reader([&] {
        while (!stop) {
            emulator->State(unit);
            emulator->Trace();
            emulator->Enumerate();
        }
    });
    plugger.join();
    // The plugs may all be done before the writer's first report: it gets that far at least.
    while (sent == 0) std::this_thread::yield();
    stop = true;
    writer.join();
    reader.join();

    // Each plug and each unplug reaches all four interfaces: 200 cycles times 8 notifications.
    EXPECT_EQ(notifications, 200 * 8);
    EXPECT_GT(emulator->State(unit).music.reports, 0);
    // The trace never grows past its capacity, however many reports arrive.
    EXPECT_LE(emulator->Trace().size(), 500u);
}

}  // namespace
}  // namespace tastrel
