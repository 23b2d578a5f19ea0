// The worker, the audio thread and device refreshes all use the one manager at once, as in the program.

#include "app/device/device_presence.h"
#include "app/device/key_sync.h"
#include "app/device/light_commands.h"

#include "tests/app/device/emulated_keyboard_fixture.h"
#include "tests/app/device/store_rows.h"

#include <atomic>
#include <thread>

namespace tastrel {
namespace {

// Sleeper whose pauses return at once, so the manager's paced sends cost no time while three
// threads loop over it.
class NoPause : public Sleeper {
public:
    void SleepMs(int) override {}
};

TEST(DeviceConcurrency, WorkerAudioAndRefreshShareTheManager) {
    auto emulator = KeyboardEmulator::Create();
    const int unit = emulator->AddKeyboard(TastrelK1Model());
    // Bounds the emulator's trace while three threads keep writing; the last check expects it
    // never to exceed 1000 entries.
    emulator->SetTraceCapacity(1000);
    emulator->Plug(unit, 0);
    NoPause no_pause;
    HidDeviceManager manager(emulator, &no_pause);
    testing::AddProductFilters(manager);
    manager.Refresh();
    manager.SelectDeviceType(201);

    MacroContents macros;
    // Macro 1 holds two recorded events, a key down and a key up; the final checks expect each
    // macro slot to carry both.
    macros[1] = MacroContent{2, {{0, 1, kRecordKeyDown, 0, 65, 30, ""}, {0, 1, kRecordKeyUp, 1, 65, 30, ""}}};
    std::vector<KeyAssignmentRecord> rows;
    // Four rows keyed 0x10 to 0x13 and three keyed 0x40 to 0x42; the end checks expect the first
    // four in macro slots 0 to 3 and the last three in remap slots 0 to 2, mapping 0x40+i to 4+i.
    for (int i = 0; i < 4; ++i) rows.push_back(testing::Row(0x10 + i, 3, 1));
    for (int i = 0; i < 3; ++i) rows.push_back(testing::Row(0x40 + i, 2, 4 + i));

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        // Steps the level by 7 modulo 256 (0, 7, …, 252, 3, …), so every value sent stays within 0
        // to 255.
        for (int level = 0; !stop; level = (level + 7) % 256) SendMusicLevel(manager, 1, 2, level);
    });
    std::thread presence([&] {
        const ConnectionIdentity cable = testing::ConnectionOf(TastrelK1Model(), 0);
        const ConnectionIdentity receiver = testing::ConnectionOf(TastrelK1Model(), 1);
        std::vector<ConnectionEntry> entries = {
            {"", 201, 0, cable.vendor_id, cable.product_id, testing::HidInterfaceText(cable), false},
            {"", 201, 1, receiver.vendor_id, receiver.product_id, testing::HidInterfaceText(receiver), false}};
        for (int i = 0; !stop; ++i) {
            // Even passes plug the receiver and odd passes unplug it, so refreshes see one or two
            // connections while the main thread syncs.
            if (i % 2 == 0) emulator->Plug(unit, 1);
            else emulator->Unplug(unit, 1);
            UpdateConnection(manager, RefreshDevices(manager, entries));
            // Reads the emulator's state and trace from this thread too, alongside the other
            // threads' writes.
            emulator->State(unit);
            emulator->Trace();
        }
        // The loop may stop just after a plug, so the receiver is unplugged here and only the
        // cable stays for the final sync.
        emulator->Unplug(unit, 1);
    });
    for (int pass = 0; pass < 30; ++pass) {
        SyncLayerFeatureFamily(manager, no_pause, rows, macros);
        LightRecord light;
        // Cycles the light mode through 1 to 9 over the 30 passes.
        light.mode = 1 + pass % 9;
        SendLightUpdate(manager, 201, manager.ConnectionMode(), light, 0, false);
    }
    // Both threads must be joined before the manager is refreshed for the final sync.
    stop = true;
    audio.join();
    presence.join();

    // With the audio thread still sending between the block's reports, a last sync lands whole.
    manager.Refresh();
    manager.SelectDeviceType(201);
    stop = false;
    std::thread more_audio([&] {
        // do-while sends at least once, so level 99 reaches the unit even if the sync finishes
        // first.
        do SendMusicLevel(manager, 1, 2, 99);
        while (!stop);
    });
    EXPECT_TRUE(SyncLayerFeatureFamily(manager, no_pause, rows, macros));
    stop = true;
    more_audio.join();

    const FirmwareState state = emulator->State(unit);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(state.macro_slots[slot].key, 0x10 + slot);
        EXPECT_EQ(state.macro_slots[slot].repeat, 2);
        EXPECT_EQ(state.macro_slots[slot].events.size(), 2u);
    }
    // Only four macro rows were given, so slot 4 stays empty.
    EXPECT_EQ(state.macro_slots[4].key, 0);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(state.remap_slots[slot], (RemapSlot{std::uint8_t(0x40 + slot), std::uint8_t(4 + slot)}));
    EXPECT_EQ(state.music.level, 99);
    EXPECT_LE(emulator->Trace().size(), 1000u);
}

}  // namespace
}  // namespace tastrel
