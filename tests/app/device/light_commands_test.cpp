/*
 * Drives the light commands against emulated keyboards and checks what lands in the firmware
 * state, the reports in the trace and the recorded pauses. SendLightUpdate, UploadKeyColours,
 * ResetKeyboard, SendMusicLevel and SendUserLightSlot send through a HidDeviceManager connected
 * either to unit k1, which takes feature reports, or to k0, which takes output reports. The case
 * names give connection modes 0, 1 and 2 as cable, receiver and Bluetooth. ColourStream keeps
 * state between frames: it switches the keyboard to streaming once on interface 1, repeating the
 * switch until one gets through, and then sends each frame's chunks on interface 3. A failed
 * report ends a command after one retry.
 */
#include "app/device/colour_stream.h"
#include "app/device/light_commands.h"

#include "tests/app/device/emulated_keyboard_fixture.h"
#include "tests/app/device/store_rows.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using testing::EmulatedKeyboardTest;
using testing::Light;

constexpr int kUserLight = 0x100;

// One light update: the model family, the connection, the light and its slot, and whether the
// output family's mode is already selected. It also holds the LightState the emulator should end
// with and the pauses recorded during the send.
struct LightCase {
    const char* name;
    bool earlier_model;
    int connection_mode;
    LightRecord light;
    int slot;
    bool mode_already_selected;
    LightState expected;
    std::vector<int> pauses;
};

class LightCommandsTest : public EmulatedKeyboardTest {};

TEST(LightUpdate, LightModesLandInTheKeyboardForBothFamiliesAndEveryConnection) {
    // The colour of a fresh LightState, expected wherever the update carries no colour.
    const Rgb kFactoryColour = LightState{}.colour;
    const Rgb kColour{0x10, 0x20, 0x30};
    // Only the feature family by cable pauses, for 16 ms; over the air and in the output family
    // the updates go out unpaced.
    const LightCase cases[] = {
        {"feature family by cable", false, 0, Light(3, 4, 1, 3, 1), 0, false,
         {3, 5, 1, 2, 0, 0, true, kFactoryColour}, {16}},
        {"feature family by receiver", false, 1, Light(5, 2, 2, 4, 4), 0, false,
         {5, 2, 2, 3, 3, 0, true, kFactoryColour}, {}},
        {"feature family by Bluetooth, user light slot", false, 2, Light(7, 0, 0, 1, 3, 1, kUserLight), 2, false,
         {7, 0, 0, 0, 2, 2, true, kFactoryColour}, {}},
        {"feature family, single colour mode", false, 1, Light(4, 1, 1, 3, 4), 0, false,
         {4, 1, 0, 0, 3, 0, true, kColour}, {}},
        {"output family selects the mode", true, 0, Light(6, 0, 1, 3, 4), 0, false,
         {6, 0, 0, 0, 0, 0, true, kFactoryColour}, {}},
        {"output family then sets its parameters", true, 0, Light(6, 0, 1, 3, 4, 0), 0, true,
         {1, 0, 1, 3, 4, 0, false, kColour}, {}},
    };
    for (const auto& c : cases) {
        // A keyboard fresh from the factory for each case.
        auto bus = KeyboardEmulator::Create();
        const KeyboardModel model = c.earlier_model ? TastrelK0Model() : TastrelK1Model();
        const int unit = bus->AddKeyboard(model);
        ASSERT_TRUE(bus->Plug(unit, c.connection_mode)) << c.name;
        RecordingSleeper pauses;
        HidDeviceManager local(bus, &pauses);
        testing::AddProductFilters(local);
        local.Refresh();
        // The device type must be selected before the update is sent.
        local.SelectDeviceType(model.device_type);
        ASSERT_EQ(local.ConnectionMode(), c.connection_mode) << c.name;

        // With mode_already_selected set, the output family sends only the parameters, which is
        // why the last case expects a different state from the one before it.
        EXPECT_TRUE(SendLightUpdate(local, model.device_type, c.connection_mode, c.light, c.slot, c.mode_already_selected))
            << c.name;
        EXPECT_EQ(bus->State(unit).light, c.expected) << c.name;
        EXPECT_EQ(pauses.Pauses(), c.pauses) << c.name;
    }
}

TEST_F(LightCommandsTest, NothingGoesToModelsOfTypeThreeHundredAndAbove) {
    Connect(k1, 0);
    EXPECT_FALSE(SendLightUpdate(manager, 300, 0, Light(1, 0, 0, 1, 1), 0, false));
    // Device type 300 is refused by both calls before any report leaves, so the trace stays empty.
    EXPECT_FALSE(ResetKeyboard(manager, sleeper, 300, 0));
    EXPECT_TRUE(emulator->Trace().empty());
}

TEST_F(LightCommandsTest, PerKeyColoursReachBothFamiliesOnEveryConnection) {
    // Colour values have red in the low byte, so 0x0000FF lands as Rgb{0xFF, 0, 0} and 0xFF0000 as
    // Rgb{0, 0, 0xFF}.
    const KeyColour colours[] = {{0, quorvi::ColorRef(0x0000FF)}, {42, quorvi::ColorRef(0x00302010)}, {109, quorvi::ColorRef(0xFF0000)}};
    const std::pair<int, int> connections[] = {{k1, 0}, {k1, 1}, {k1, 2}, {k0, 0}};
    for (const auto& [unit, mode] : connections) {
        Connect(unit, mode);
        EXPECT_TRUE(UploadKeyColours(manager, sleeper, colours));
        const FirmwareState state = emulator->State(unit);
        EXPECT_EQ(state.key_colours[0], (Rgb{0xFF, 0, 0})) << unit << "/" << mode;
        EXPECT_EQ(state.key_colours[42], (Rgb{0x10, 0x20, 0x30})) << unit << "/" << mode;
        EXPECT_EQ(state.key_colours[109], (Rgb{0, 0, 0xFF})) << unit << "/" << mode;
        EXPECT_EQ(state.key_colours[1], (Rgb{})) << unit << "/" << mode;
        // Eight table chunks, each followed by a 1 ms pause.
        EXPECT_EQ(sleeper.Pauses(), std::vector<int>(8, 1));
        // Clear the colours again for the next connection.
        UploadKeyColours(manager, sleeper, {});
        emulator->Unplug(unit, mode);
    }
}

TEST_F(LightCommandsTest, PerKeyUploadStopsAtTheFirstFailedReport) {
    Connect(k0, 0);
    // Unplugged before the upload: the first report fails, is retried once after a 10 ms pause,
    // and nothing more is sent.
    emulator->Unplug(k0, 0);
    EXPECT_FALSE(UploadKeyColours(manager, sleeper, {}));
    EXPECT_EQ(emulator->Trace().size(), 2u) << "one report, tried twice";
    EXPECT_EQ(sleeper.Pauses(), (std::vector<int>{1, 10}));
}

TEST_F(LightCommandsTest, ColourStreamSwitchesTheKeyboardOnceThenSendsFrames) {
    Connect(k0, 0);
    ASSERT_TRUE(manager.HasLightingChannel());
    ColourStream stream;
    const KeyColour first[] = {{3, quorvi::ColorRef(0x00302010)}};
    const KeyColour second[] = {{3, quorvi::ColorRef(0x000000FF)}};

    EXPECT_TRUE(stream.SendFrame(manager, sleeper, BuildStreamBuffer(first)));
    EXPECT_TRUE(stream.SendFrame(manager, sleeper, BuildStreamBuffer(second)));

    const FirmwareState state = emulator->State(k0);
    EXPECT_TRUE(state.streaming);
    EXPECT_EQ(state.streamed_frames, 2);
    // Index 3 keeps the second frame's colour.
    EXPECT_EQ(state.streamed_colours[3], (Rgb{0xFF, 0, 0}));
    const auto trace = emulator->Trace();
    // One switch plus six chunks for each of two frames makes 13 reports. The switch goes unpaced,
    // while each chunk gets a 1 ms pause, 12 in all.
    ASSERT_EQ(trace.size(), 13u) << "the switch once, then six chunks per frame";
    EXPECT_EQ(trace[0].interface_number, 1);
    EXPECT_EQ(trace[0].bytes[1], 0xF0);
    EXPECT_TRUE(std::all_of(trace.begin() + 1, trace.end(), [](const TraceEntry& e) { return e.interface_number == 3; }));
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>(12, 1));
}

TEST_F(LightCommandsTest, ColourStreamTriesTheSwitchAgainUntilItGotThrough) {
    Connect(k0, 0);
    emulator->Unplug(k0, 0);
    ColourStream stream;
    // The failed switch is not remembered as done, so the next frame after reconnecting sends it
    // again. The failed frame is not counted.
    EXPECT_FALSE(stream.SendFrame(manager, sleeper, ColourBuffer{}));

    Connect(k0, 0);
    EXPECT_TRUE(stream.SendFrame(manager, sleeper, ColourBuffer{}));
    EXPECT_TRUE(emulator->State(k0).streaming);
    EXPECT_EQ(emulator->State(k0).streamed_frames, 1);
}

TEST_F(LightCommandsTest, ColourStreamStopsWhenTheLightingChannelFails) {
    Connect(k0, 0);
    ColourStream stream;
    ASSERT_TRUE(stream.SendFrame(manager, sleeper, ColourBuffer{}));
    emulator->Unplug(k0, 0);
    sleeper.Clear();
    // A failure on the lighting channel ends the frame at its first chunk.
    EXPECT_FALSE(stream.SendFrame(manager, sleeper, ColourBuffer{}));
    EXPECT_EQ(sleeper.Pauses(), (std::vector<int>{1, 10})) << "the first chunk and its retry, nothing after";
}

struct ResetCase {
    const char* name;
    bool earlier_model;
    int connection_mode;
    std::vector<int> pauses;
};

TEST_F(LightCommandsTest, ResetWipesTheKeyboardInEveryForm) {
    // By cable the feature family pauses 16 ms and then 100 ms, over the air it pauses once for
    // 1600 ms, and the output family pauses 100 ms.
    const ResetCase cases[] = {
        {"feature family by cable", false, 0, {16, 100}},
        {"feature family over the air", false, 1, {1600}},
        {"output family", true, 0, {100}},
    };
    for (const auto& c : cases) {
        const int unit = c.earlier_model ? k0 : k1;
        Connect(unit, c.connection_mode);
        // Key 5 is set to white first so the reset has a colour to wipe.
        UploadKeyColours(manager, sleeper, std::vector<KeyColour>{{5, quorvi::ColorRef(0xFFFFFF)}});
        // The reset counter before the reset, compared with the one after.
        const int resets = emulator->State(unit).factory_resets;
        sleeper.Clear();

        // The device type is taken from the emulated keyboard itself.
        EXPECT_TRUE(ResetKeyboard(manager, sleeper, emulator->State(unit).device_type, c.connection_mode)) << c.name;
        EXPECT_EQ(emulator->State(unit).factory_resets, resets + 1) << c.name;
        EXPECT_EQ(emulator->State(unit).key_colours[5], Rgb{}) << c.name;
        EXPECT_EQ(sleeper.Pauses(), c.pauses) << c.name;
        emulator->Unplug(unit, c.connection_mode);
    }
}

TEST_F(LightCommandsTest, MusicLevelAndUserLightSlot) {
    Connect(k1, 0);
    EXPECT_TRUE(SendMusicLevel(manager, 2, 6, 124));
    // The fourth field of the music state reads 1 after this single report.
    EXPECT_EQ(emulator->State(k1).music, (MusicState{2, 6, 124, 1}));
    EXPECT_TRUE(sleeper.Pauses().empty()) << "music levels go out unpaced";
    emulator->Unplug(k1, 0);

    Connect(k0, 0);
    // On the output family, the user light slot goes out as one report followed by a 16 ms pause.
    EXPECT_TRUE(SendUserLightSlot(manager, Light(8, 0, 0, 2, 4, 1, kUserLight), 1));
    const LightState light = emulator->State(k0).light;
    EXPECT_EQ(light.mode, 8);
    EXPECT_EQ(light.brightness, 4);
    EXPECT_EQ(light.speed, 2);
    EXPECT_EQ(light.slot, 1);
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>{16});
}

TEST_F(LightCommandsTest, FirmwareVersionComesFromTheKeyboard) {
    // The version is set before connecting over the receiver, then read back through the manager:
    // 0x0102 is 258.
    emulator->SetFirmwareVersion(k1, 0x0102);
    Connect(k1, 1);
    EXPECT_EQ(manager.QueryFirmwareVersion(), 258);
}

}  // namespace
}  // namespace tastrel
