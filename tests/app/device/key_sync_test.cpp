/*
 * Checks that key assignments reach an emulated keyboard through two families of reports. In the
 * feature family, SyncLayerFeatureFamily writes a whole layer and SyncKeyFeatureFamily writes one
 * changed row; both fill fixed tables of 13 macro slots and 10 remap slots, which the tests read
 * back through the emulator's FirmwareState. In the output family, SyncKeysOutputFamily uploads
 * indexed macros and then a key map placed by a hardware index map. Each test checks the slot
 * contents, the reports in the emulator trace and the exact sequence of pauses recorded by the
 * sleeper. The unplug tests install a Sleeper on the manager that pulls the cable at a chosen
 * pause, so the failure lands at a known point of the transfer.
 */
#include "app/device/key_sync.h"

#include "app/keys/key_codes.h"
#include "tests/app/device/emulated_keyboard_fixture.h"
#include "tests/app/device/scripted_hid_backend.h"
#include "tests/app/device/store_rows.h"
#include "tests/support/recording_sleeper.h"

#include <future>

namespace tastrel {
namespace {

using testing::EmulatedKeyboardTest;
using testing::Row;
using testing::Typing;

// Returns the slot keys in slot order. An empty slot reads as 0, which is how the expected vectors
// below mark free slots.
std::vector<int> MacroSlotKeys(const FirmwareState& state) {
    std::vector<int> keys;
    for (const auto& slot : state.macro_slots) keys.push_back(slot.key);
    return keys;
}

std::vector<int> RemapSlotKeys(const FirmwareState& state) {
    std::vector<int> keys;
    for (const auto& slot : state.remap_slots) keys.push_back(slot.key);
    return keys;
}

// Pads the given keys with zeros to a table size: 13 for macro slots, 10 for remap slots. For
// example, Keys({0x20}, 13) is 0x20 followed by twelve zeros.
std::vector<int> Keys(std::initializer_list<int> first, std::size_t size) {
    std::vector<int> keys(first);
    keys.resize(size, 0);
    return keys;
}

// Appends count copies of value to a copy of pauses, so nested calls build an expected pause
// sequence step by step.
std::vector<int> Repeat(std::vector<int> pauses, int value, int count) {
    pauses.insert(pauses.end(), count, value);
    return pauses;
}

class FeatureKeySyncTest : public EmulatedKeyboardTest {
protected:
    void SetUp() override {
        // Unit k1 on connection mode 0 is the feature-family keyboard by cable.
        Connect(k1, 0);
        // Macro ids 1 to 20 all exist, more than the 13 macro slots, so any test can name any id.
        // Macro n starts from virtual key 65 + n.
        for (int id = 1; id <= 20; ++id) macros[id] = Typing(65 + id, 4);
    }

    MacroContents macros;
};

TEST_F(FeatureKeySyncTest, WholeLayerFillsThirteenMacroAndTenRemapSlotsInRowOrder) {
    std::vector<KeyAssignmentRecord> rows = {Row(0x60, 8, 3)};  // a launch assignment takes no slot
    // For i from 0 to 13, every third row (i = 2, 5, 8, 11) is a built-in function and the others
    // are macros, giving 14 rows that need a macro slot. The first 11 iterations also add a remap
    // row, one more than the 10 remap slots.
    for (int i = 0; i < 14; ++i) {
        rows.push_back(i % 3 == 2 ? Row(0x10 + i, kAssignmentBuiltinFunction, i % 15 + 1)
                                  : Row(0x10 + i, kAssignmentMacro, i + 1));
        if (i < 11) rows.push_back(Row(0x40 + i, kAssignmentKey, 4 + i));
    }

    EXPECT_TRUE(SyncLayerFeatureFamily(manager, sleeper, rows, macros));

    const FirmwareState state = emulator->State(k1);
    // Functions and macros share the macro table in row order, so slot n holds key 0x10 + n
    // whichever kind it is.
    for (int slot = 0; slot < 13; ++slot) {
        EXPECT_EQ(state.macro_slots[slot].key, 0x10 + slot) << "macro slot " << slot + 1;
    }
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(state.remap_slots[slot], (RemapSlot{std::uint8_t(0x40 + slot), std::uint8_t(4 + slot)}))
            << "remap slot " << slot + 1;
    }
    // The 14th macro row and the 11th remap row never went out.
    for (const TraceEntry& entry : emulator->Trace()) {
        // Byte 1 tells the report kind and byte 4 the key. The 14th macro row is key 0x10 + 13 =
        // 0x1D, and the 11th remap row is key 0x40 + 10 = 0x4A.
        if (entry.kind != TraceKind::SetFeature) continue;
        EXPECT_FALSE(entry.bytes[1] == 0xF1 && entry.bytes[4] == 0x1D) << "block for the 14th macro row";
        EXPECT_FALSE(entry.bytes[1] == 0xFA && entry.bytes[4] == 0x4A) << "remap for the 11th remap row";
        EXPECT_FALSE(entry.bytes[1] == 0xFA && entry.bytes[4] == 0x60) << "remap for the launch row";
    }
    // Macro 1 types B: press and release B, then C, 20 ms apart.
    EXPECT_EQ(state.macro_slots[0].repeat, 1);
    EXPECT_EQ(state.macro_slots[0].events,
              (std::vector<SlotEvent>{{0x05, 0x02}, {0x05, 0x82}, {0x06, 0x02}, {0x06, 0x82}}));
    // Function 3 (cut) on the third row.
    EXPECT_EQ(state.macro_slots[2].events,
              (std::vector<SlotEvent>{{0xE0, 0x01}, {0x1B, 0x01}, {0x1B, 0x81}, {0xE0, 0x81}}));

    // A smaller layer afterwards leaves nothing of the old one behind.
    const std::vector<KeyAssignmentRecord> smaller = {Row(0x20, kAssignmentMacro, 5), Row(0x50, kAssignmentDisabled, 1)};
    // Every slot past the first must read 0 afterwards, so this second sync has to free what the
    // first one wrote.
    EXPECT_TRUE(SyncLayerFeatureFamily(manager, sleeper, smaller, macros));
    EXPECT_EQ(MacroSlotKeys(emulator->State(k1)), Keys({0x20}, 13));
    EXPECT_EQ(RemapSlotKeys(emulator->State(k1)), Keys({0x50}, 10));
    // A disabled row still takes a remap slot, holding the row's value of 1.
    EXPECT_EQ(emulator->State(k1).remap_slots[0].value, 1);
}

TEST_F(FeatureKeySyncTest, WholeLayerPacing) {
    // This first sync fills macro slot 1 and remap slot 1 so the measured sync below has something
    // to free. Its pauses are discarded by the Clear.
    SyncLayerFeatureFamily(manager, sleeper, std::vector{Row(5, kAssignmentMacro, 1), Row(6, kAssignmentKey, 4)}, macros);
    sleeper.Clear();

    SyncLayerFeatureFamily(manager, sleeper, std::vector{Row(7, kAssignmentMacro, 2), Row(8, kAssignmentKey, 5)}, macros);

    // The total is 4 + 29 + 2 + 29 + 2 = 66 pauses. Both old slots are freed before the new ones
    // are written, and freeing a macro slot costs as many pauses as writing a macro.
    std::vector<int> expected = {16, 16, 16, 16};   // slot table gets
    expected = Repeat(Repeat(expected, 16, 1), 16, 28);  // free macro slot 1
    expected = Repeat(Repeat(expected, 16, 1), 16, 1);   // free remap slot 1
    expected = Repeat(Repeat(expected, 16, 1), 16, 28);  // the macro
    expected = Repeat(Repeat(expected, 16, 1), 16, 1);   // the remap
    EXPECT_EQ(sleeper.Pauses(), expected);
}

// A layer to start from, one row synced alone on top of it, and the keys both tables must hold
// afterwards.
struct SingleKeyCase {
    const char* name;
    std::vector<KeyAssignmentRecord> layer;
    KeyAssignmentRecord changed;
    std::vector<int> macro_slot_keys;
    std::vector<int> remap_slot_keys;
};

TEST_F(FeatureKeySyncTest, SingleKeyChoosesAndFreesSlots) {
    std::vector<KeyAssignmentRecord> thirteen;
    // Thirteen distinct keys take every macro slot, so a fourteenth key finds no free slot.
    for (int i = 0; i < 13; ++i) thirteen.push_back(Row(0x10 + i, kAssignmentMacro, 1));
    const SingleKeyCase cases[] = {
        {"a new macro key takes the first free slot", {Row(0x10, 3, 1), Row(0x11, 3, 2)}, Row(0x12, 3, 3),
         Keys({0x10, 0x11, 0x12}, 13), Keys({}, 10)},
        {"a key keeps the slot it holds", {Row(0x10, 3, 1), Row(0x11, 3, 2)}, Row(0x11, 7, 4),
         Keys({0x10, 0x11}, 13), Keys({}, 10)},
        {"every slot taken by other keys: slot 1", thirteen, Row(0x30, 3, 1),
         Keys({0x30, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C}, 13), Keys({}, 10)},
        {"a new remap takes the first free remap slot", {Row(0x40, 2, 4)}, Row(0x41, 2, 5),
         Keys({}, 13), Keys({0x40, 0x41}, 10)},
        {"a key without a value frees its remap slot", {Row(0x40, 2, 4), Row(0x41, 2, 5)}, Row(0x40, 2, 0),
         Keys({}, 13), Keys({0, 0x41}, 10)},
        {"a removed assignment frees its macro slot", {Row(0x10, 3, 1), Row(0x11, 3, 2)}, Row(0x10, 0, 0),
         Keys({0, 0x11}, 13), Keys({}, 10)},
        {"a remap that becomes a macro gives up its remap slot", {Row(0x40, 2, 4)}, Row(0x40, 3, 1),
         Keys({0x40}, 13), Keys({}, 10)},
        {"a macro that becomes a remap gives up its macro slot", {Row(0x10, 3, 1)}, Row(0x10, 2, 9),
         Keys({}, 13), Keys({0x10}, 10)},
        {"a launch assignment frees the slot instead of sending its row id", {Row(0x40, 2, 4)}, Row(0x40, 8, 5),
         Keys({}, 13), Keys({}, 10)},
    };
    for (const auto& c : cases) {
        // Each case first writes its whole layer, replacing what the previous case left, so the
        // cases do not depend on their order.
        ASSERT_TRUE(SyncLayerFeatureFamily(manager, sleeper, c.layer, macros)) << c.name;
        EXPECT_TRUE(SyncKeyFeatureFamily(manager, sleeper, c.changed, macros)) << c.name;
        const FirmwareState state = emulator->State(k1);
        EXPECT_EQ(MacroSlotKeys(state), c.macro_slot_keys) << c.name;
        EXPECT_EQ(RemapSlotKeys(state), c.remap_slot_keys) << c.name;
    }
    // The table never grows, even after a key was placed while every slot was taken.
    EXPECT_EQ(emulator->State(k1).macro_slots.size(), 13u);
}

TEST_F(FeatureKeySyncTest, SingleKeyPacing) {
    SyncKeyFeatureFamily(manager, sleeper, Row(0x10, kAssignmentMacro, 1), macros);
    // Syncing a single macro key takes four table gets, then a 100 ms pause instead of the layer
    // sync's 16, then 28 pauses for the block: 33 pauses in all.
    EXPECT_EQ(sleeper.Pauses(), Repeat({16, 16, 16, 16, 100}, 16, 28));
    sleeper.Clear();
    SyncKeyFeatureFamily(manager, sleeper, Row(0x40, kAssignmentKey, 4), macros);
    // A remap needs only one report after the same 100 ms pause, six pauses in all.
    EXPECT_EQ(sleeper.Pauses(), (std::vector<int>{16, 16, 16, 16, 100, 16}));
}

class OutputKeySyncTest : public EmulatedKeyboardTest {
protected:
    // Unit k0 is the output-family keyboard.
    void SetUp() override { Connect(k0, 0); }
};

// Builds the events the firmware should hold for a macro: each record's virtual key converted to a
// usage, whether it is a key-down, and its delay.
std::vector<IndexedMacroEvent> ExpectedEvents(const MacroContent& macro) {
    std::vector<IndexedMacroEvent> events;
    for (const auto& record : macro.records) {
        events.push_back({std::uint8_t(VirtualKeyToUsage(record.value)), record.type == kRecordKeyDown, record.delay_time});
    }
    return events;
}

TEST_F(OutputKeySyncTest, MacrosFunctionsAndKeyMapReachTheKeyboard) {
    const MacroContents macros = {{1, Typing(65, 19, 3)}, {2, Typing(70, 2)}};
    const std::vector<KeyAssignmentRecord> rows = {
        Row(10, kAssignmentMacro, 1), Row(11, kAssignmentKey, 0x2C), Row(12, kAssignmentBuiltinFunction, 2),
        Row(13, kAssignmentMacro, 2), Row(14, kAssignmentDisabled, 1), Row(15, 8, 3),
    };
    // Maps each row key to its position in the keyboard's key map.
    const KeyIndexMap hardware = {{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}};

    const OutputKeySyncResult result = SyncKeysOutputFamily(manager, sleeper, rows, macros, hardware);

    EXPECT_TRUE(result.all_sent);
    // Macros get firmware indices first, in row order, so rows 10 and 13 become 0 and 1. The
    // built-in function on row 12 comes after them as 2.
    EXPECT_EQ(result.macro_indices, (KeyIndexMap{{10, 0}, {13, 1}, {12, 2}}));
    const FirmwareState state = emulator->State(k0);
    ASSERT_EQ(state.macros.size(), 3u);
    // Typing(65, 19, 3) shows up with a repeat count of 3, while macro 2, made without a third
    // argument, repeats once.
    EXPECT_EQ(state.macros.at(0), (IndexedMacro{3, ExpectedEvents(macros.at(1))}));
    EXPECT_EQ(state.macros.at(1), (IndexedMacro{1, ExpectedEvents(macros.at(2))}));
    EXPECT_EQ(state.macros.at(2), (IndexedMacro{1, {{0xE0, true, 100}, {0x06, true, 100}, {0x06, false, 100}, {0xE0, false, 100}}}));
    // For each map position: a macro entry carries its firmware index and a remap carries its
    // usage. The disabled row becomes a remap of 0, and the launch row stays default.
    const KeyMapEntry expected_map[] = {{0, kKeyMapMacro}, {0x2C, kKeyMapRemap}, {2, kKeyMapMacro},
                                        {1, kKeyMapMacro}, {0, kKeyMapRemap},    {0, kKeyMapDefault}};
    for (int index = 0; index < 6; ++index) EXPECT_EQ(state.key_map[index], expected_map[index]) << index;

    const std::vector<int> pauses = {10, 100, 100,    // macro 1 in two chunks
                                     10, 100,         // macro 2
                                     10,              // the function
                                     20, 10, 10, 10, 10};  // key map
    EXPECT_EQ(sleeper.Pauses(), pauses);
}

TEST(OutputKeySyncFailure, AFailedMacroChunkEndsTheTransfersButTheKeyMapStillGoes) {
    // A scripted backend replaces the emulator so that single writes can be made to fail.
    auto backend = std::make_shared<testing::ScriptedHidBackend>();
    constexpr product::Connection k0_cable = product::ConnectionOf(101, 0);
    const auto command = testing::VendorInterface(k0_cable.product_id, 1, 0xFF01, 1);
    backend->interfaces.push_back(command);
    // Each entry answers one write in turn. The first chunk succeeds with 65 bytes; the second
    // chunk and its one retry both fail.
    backend->scripts[command.path].writes = {65, -1, -1};  // the second chunk of the first macro fails
    RecordingSleeper sleeper;
    HidDeviceManager manager(backend, &sleeper);
    manager.AddFilter({k0_cable.vendor_id, k0_cable.product_id, "", 101, 0, ""});
    manager.Refresh();

    const MacroContents macros = {{1, Typing(65, 19)}, {2, Typing(70, 2)}};
    const std::vector<KeyAssignmentRecord> rows = {Row(10, kAssignmentMacro, 1), Row(12, kAssignmentBuiltinFunction, 2),
                                                   Row(13, kAssignmentMacro, 2), Row(11, kAssignmentKey, 0x2C)};
    const auto result = SyncKeysOutputFamily(manager, sleeper, rows, macros, {{10, 0}, {11, 1}, {12, 2}, {13, 3}});

    EXPECT_FALSE(result.all_sent);
    EXPECT_TRUE(result.macro_indices.empty());
    // Three calls for the failed macro, followed by four key-map chunks.
    ASSERT_EQ(backend->calls.size(), 3u + 4u) << "two chunks (one retried), then the key map";
    const auto& first_map_chunk = backend->calls[3].bytes;
    EXPECT_EQ(first_map_chunk[1], 0x8D);
    // Eight bytes from offset 5 hold the first four map positions, two bytes each. Only the remap
    // of row 11 (0x2C) is set; rows 10, 12 and 13, whose macro and function were never sent, are
    // zero.
    EXPECT_EQ(std::vector<std::uint8_t>(first_map_chunk.begin() + 5, first_map_chunk.begin() + 13),
              (std::vector<std::uint8_t>{0, 0, 0x2C, 0x20, 0, 0, 0, 0}))
        << "keys whose macros did not arrive keep their default";
}

// Unplugs a connection of the emulated unit when the sequence asks for its n-th pause.
class UnplugOnPause : public Sleeper {
public:
    UnplugOnPause(KeyboardEmulator& emulator, int unit, int mode, int pause) : emulator_(emulator), unit_(unit), mode_(mode), pause_(pause) {}
    // Counts every pause without sleeping and unplugs only on the pause-th one; later pauses do
    // nothing.
    void SleepMs(int) override {
        if (++count_ == pause_) emulator_.Unplug(unit_, mode_);
    }

private:
    KeyboardEmulator& emulator_;
    int unit_, mode_, pause_, count_ = 0;
};

TEST_F(FeatureKeySyncTest, UnplugInTheMiddleOfASlotBlockEndsTheSyncWithAFailure) {
    const std::vector<KeyAssignmentRecord> rows = {Row(0x10, 3, 1), Row(0x11, 3, 2), Row(0x40, 2, 4)};
    // The manager's pacing pauses of the first block: the 4 slot-table gets, the slot pause, ten reports.
    UnplugOnPause unplug(*emulator, k1, 0, 4 + 10);
    // The same instance paces both the manager and the sync, so both kinds of pause count toward
    // the unplug.
    manager.SetSleeper(unplug);

    EXPECT_FALSE(SyncLayerFeatureFamily(manager, unplug, rows, macros));

    const FirmwareState state = emulator->State(k1);
    EXPECT_EQ(MacroSlotKeys(state), Keys({}, 13)) << "half a block is never taken";
    EXPECT_EQ(RemapSlotKeys(state), Keys({}, 10));
    const auto trace = emulator->Trace();
    // At least one report in the trace was sent after the keyboard was gone.
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const TraceEntry& e) { return !e.delivered; }));
    // After the unplug, the manager refuses new reports and keeps an error text.
    EXPECT_FALSE(manager.SendFeature(FeatureReport{7, 0x23}, false));
    EXPECT_FALSE(manager.LastError().empty());

    // Only a refresh drops the command handle of the missing keyboard.
    manager.Refresh();
    EXPECT_FALSE(manager.CommandHandle()) << "the unplugged keyboard is gone after the refresh";
}

TEST_F(OutputKeySyncTest, UnplugInTheMiddleOfAMacroTransferEndsItWithAFailure) {
    // Forty records need three chunks, so unplugging at the third pause cuts the transfer after
    // the first chunk.
    const MacroContents macros = {{1, Typing(65, 40)}};
    UnplugOnPause unplug(*emulator, k0, 0, 3);  // before the second of three chunks
    manager.SetSleeper(unplug);

    const auto result = SyncKeysOutputFamily(manager, unplug, std::vector{Row(10, 3, 1)}, macros, {{10, 0}});

    EXPECT_FALSE(result.all_sent);
    EXPECT_TRUE(result.macro_indices.empty());
    EXPECT_TRUE(emulator->State(k0).macros.empty()) << "the first chunk alone is not a macro";
}

// The same in real time: the sequence runs on its own thread with real pauses while the cable is pulled.
TEST_F(FeatureKeySyncTest, UnplugFromAnotherThreadDoesNotHangTheTransfer) {
    // Real pauses make the sync run in wall-clock time, and the unplug comes 150 ms after the sync
    // thread starts.
    manager.SetSleeper(RealSleeper::Instance());
    const std::vector<KeyAssignmentRecord> rows = {Row(0x10, 3, 1), Row(0x11, 3, 2)};
    auto sync = std::async(std::launch::async, [&] {
        return SyncLayerFeatureFamily(manager, RealSleeper::Instance(), rows, macros);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    emulator->Unplug(k1, 0);

    // The 20-second bound turns a hang into a test failure instead of a stuck run.
    ASSERT_EQ(sync.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(sync.get());
    // Index 1 is the second macro slot.
    EXPECT_EQ(MacroSlotKeys(emulator->State(k1))[1], 0) << "the second block never completed";
}

}  // namespace
}  // namespace tastrel
