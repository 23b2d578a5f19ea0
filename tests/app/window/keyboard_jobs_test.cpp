// The keyboard jobs of the worker against the emulated keyboards: what each job reads from the store
// reaches the keyboard of the model in use, in that model's command family and connection.

#include "app/window/keyboard_jobs.h"

#include <gtest/gtest.h>

#include "app/core/product_description.h"
#include "app/device/device_presence.h"
#include "app/keys/assignment_types.h"
#include "app/keys/trigger_table.h"
#include "emulator/keyboard_emulator.h"
#include "tests/app/keys/engine_fakes.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using testing::FakeFilterDevice;
using testing::RecordingDeviceFinder;

// The emulator's unit numbers for the two models registered in the fixture.
constexpr int kK1 = 1;
constexpr int kK0 = 2;
constexpr int kKeyQ = 0x51;
constexpr int kUsageB = 0x05;
constexpr int kLightIndexOfQ = 42;  // its key_index in both layouts

class KeyboardJobsTest : public ::testing::Test {
protected:
    // Both models are registered, but neither is plugged until Use is called. The macro engine is
    // started here, once, for every test.
    KeyboardJobsTest() {
        emulator->AddKeyboard(TastrelK1Model());
        emulator->AddKeyboard(TastrelK0Model());
        AddConnectionFilters(devices, product.connection_modes);
        engine.Start();
    }

    // The model on a connection, as the window has it after identifying it.
    void Use(int unit, int mode, int device_type) {
        // Plugs the unit, rescans devices, loads the layout for device_type into the window state,
        // and opens the database named after the loaded keyboard. The trace is cleared last, so
        // tests see only the traffic of the job they run.
        ASSERT_TRUE(emulator->Plug(unit, mode));
        devices.Refresh();
        auto layout = std::make_shared<LayoutState>();
        const LayoutLoadResult loaded = LoadLayout(kProductFolder, product.keyboards, device_type, *layout);
        ASSERT_TRUE(loaded.file_loaded);
        state.device_type = device_type;
        state.SetLayout(layout);
        // The db folder is created before OpenFor, which is given only its parent folder.
        std::filesystem::create_directories(folder.File("db"));
        ASSERT_TRUE(database.OpenFor(folder.Path() + "/", loaded.keyboard_name));
        emulator->ClearTrace();
    }
    FirmwareState Keyboard(int unit) const { return emulator->State(unit); }
    void AssignRemap(int profile, int key, int usage) {
        KeyAssignmentRecord row;
        row.profile = profile;
        row.key_code = key;
        row.macro_type = kAssignmentKey;
        row.macro_value = usage;
        ASSERT_GT(database.SetKeyAssignment(row), 0);
    }
    void StoreLight(int mode, int colorindex, int direction, int speed, int brightness) {
        LightRecord light;
        light.profile = kSharedLightingProfile;
        light.mode = mode;
        light.colorindex = colorindex;
        light.direction = direction;
        light.speed = speed;
        light.brightness = brightness;
        light.colorful = 1;
        light.color_value = 0x0000FF;
        ASSERT_GT(database.AddLight(light), 0);
        // SendLighting looks up current_light_mode in the store. A mode with no stored row sends
        // nothing, as a later test shows.
        state.current_light_mode = mode;
    }

    inline static const std::string kProductFolder = std::string(TASTREL_SOURCE_DIR) + "/product";
    const ProductDescription product = LoadProductDescription(kProductFolder);
    testing::ScratchFolder folder;
    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    RecordingSleeper sleeper;
    HidDeviceManager devices{emulator, &sleeper};
    KeyboardDB database;
    WindowState state;
    RecordingDeviceFinder::State virtual_keyboard;
    VHidev vhidev{std::make_unique<RecordingDeviceFinder>(virtual_keyboard)};
    std::shared_ptr<FakeFilterDevice::State> filter = std::make_shared<FakeFilterDevice::State>();
    SoftwareMacroEngine engine{vhidev, database, [this] { return std::make_unique<FakeFilterDevice>(filter); }, sleeper};
    ScreenLight screen{[] { return std::unique_ptr<ScreenGrabber>(); }};
    LiveLightStream live{devices, sleeper};
    // Members are built in declaration order. The emulator comes before devices, and the database
    // and sleeper before the engine. jobs is built last because it holds all of them.
    KeyboardJobs jobs{{devices, database, sleeper, state, engine, screen, live, [] { return std::string("Profile"); }}};
};

TEST_F(KeyboardJobsTest, LightingGoesOutInTheFamilyAndFormOfTheConnection) {
    struct Case {
        const char* what;
        int connection;
        int mode, colorindex, direction, speed, brightness;
    };
    const Case cases[] = {{"by cable, a feature report", kModeCable, 3, 2, 1, 3, 4},
                          {"over the air, a framed payload", kModeReceiver, 6, 1, 2, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(kK1, c.connection, 201);
        StoreLight(c.mode, c.colorindex, c.direction, c.speed, c.brightness);
        jobs.SendLighting();
        const LightState light = Keyboard(kK1).light;
        EXPECT_EQ(light.mode, c.mode);
        EXPECT_EQ(light.colour_index, c.colorindex);
        EXPECT_EQ(light.direction, c.direction);
        // Speed and brightness are stored one higher than the keyboard's value, so a stored speed
        // of 3 arrives as 2.
        EXPECT_EQ(light.speed, c.speed - 1) << "sent one below the stored speed";
        EXPECT_EQ(light.brightness, c.brightness - 1);
        // Unplugged so the next case can plug the same unit on the other connection.
        ASSERT_TRUE(emulator->Unplug(kK1, c.connection));
    }
}

TEST_F(KeyboardJobsTest, OutputFamilySelectsTheModeFirstAndThenSendsItsParameters) {
    Use(kK0, kModeCable, 101);
    StoreLight(5, 0, 1, 3, 4);
    // For this family, the first SendLighting only selects mode 5 and sets light_mode_sent. The
    // parameters go out on the second call.
    jobs.SendLighting();
    EXPECT_TRUE(state.light_mode_sent);
    EXPECT_EQ(Keyboard(kK0).light.mode, 5);
    EXPECT_NE(Keyboard(kK0).light.brightness, 4) << "the select carries no parameters";
    jobs.SendLighting();
    EXPECT_EQ(Keyboard(kK0).light.brightness, 4);
    EXPECT_EQ(Keyboard(kK0).light.speed, 3);
    EXPECT_EQ(Keyboard(kK0).light.direction, 1);
}

TEST_F(KeyboardJobsTest, LightingWithoutAStoredModeSendsNothing) {
    Use(kK1, kModeCable, 201);
    // Mode 7 has no stored light row, so no report reaches the emulator.
    state.current_light_mode = 7;
    jobs.SendLighting();
    EXPECT_TRUE(emulator->Trace().empty());
}

TEST_F(KeyboardJobsTest, KeyAssignmentsReachTheKeyboardOfEachFamily) {
    Use(kK0, kModeCable, 101);
    AssignRemap(state.active_profile, kKeyQ, kUsageB);
    jobs.SendKeyAssignments();
    // This family writes into key_map at the key's light index, marked as a remap.
    EXPECT_EQ(Keyboard(kK0).key_map[kLightIndexOfQ], (KeyMapEntry{kUsageB, kKeyMapRemap}));

    // The feature family takes the whole layer, or just the key that changed.
    ASSERT_TRUE(emulator->Unplug(kK0, kModeCable));
    Use(kK1, kModeCable, 201);
    AssignRemap(state.active_profile, kKeyQ, kUsageB);
    jobs.SendKeyAssignments();
    // The first call sends the whole layer, which puts Q into slot 0. Setting single_key_code
    // makes the next call send only key 0x57, into slot 1, and the job resets single_key_code to 0
    // afterwards.
    EXPECT_EQ(Keyboard(kK1).remap_slots[0], (RemapSlot{kKeyQ, kUsageB}));
    AssignRemap(state.active_profile, 0x57, kUsageB);
    state.single_key_code = 0x57;
    jobs.SendKeyAssignments();
    EXPECT_EQ(Keyboard(kK1).remap_slots[1], (RemapSlot{0x57, kUsageB}));
    EXPECT_EQ(state.single_key_code, 0) << "the single key was sent";
}

TEST_F(KeyboardJobsTest, PaintedColoursGoToTheKeysLightIndices) {
    Use(kK1, kModeCable, 201);
    // The second row's key code, 0x9999, is not in the layout, and only Q's colour is checked. The
    // stored 0x0000FF arrives as red 0xFF, so the stored value keeps red in its low byte.
    ASSERT_EQ(database.AddKeyLights({{0, kSharedLightingProfile, kCustomLightId, kKeyQ, 0x0000FF},
                                     {0, kSharedLightingProfile, kCustomLightId, 0x9999, 0x00FF00}}),
              2);
    jobs.SendKeyColours();
    EXPECT_EQ(Keyboard(kK1).key_colours[kLightIndexOfQ], (Rgb{0xFF, 0, 0}));
}

TEST_F(KeyboardJobsTest, ProfileJobMakesTheDefaultProfilesAndWithholdsTheActiveProfilesKeys) {
    Use(kK1, kModeCable, 201);
    // With an empty store, the profile job creates three profiles and makes the first one active.
    jobs.SendProfile();
    const std::vector<ProfileRecord> profiles = database.GetProfiles();
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0].name, "Profile 1");
    EXPECT_EQ(state.active_profile, profiles[0].id);

    AssignRemap(profiles[0].id, kKeyQ, kUsageB);
    state.key_layer = 1;
    // Sending again after a remap on the active profile resets key_layer. It also passes the
    // profile's remapped keys to the filter's trigger table, and the last such request is the one
    // checked.
    jobs.SendProfile();
    EXPECT_EQ(state.key_layer, 0) << "a profile starts on its first layer";
    std::vector<int> withheld;
    for (const auto& request : filter->Requests()) {
        if (request.code == HidUsbFilter::kSetTriggerTable) withheld = WithheldKeyCodes(request.input);
    }
    EXPECT_EQ(withheld, std::vector<int>{kKeyQ});
}

TEST_F(KeyboardJobsTest, FactoryResetClearsTheKeyboardAndStartsTheModeSelectAfresh) {
    // Both families are reset in turn. light_mode_sent is set beforehand to show that the reset
    // clears it, and the profiles must still exist afterwards.
    for (const auto& [unit, type] : {std::pair{kK1, 201}, std::pair{kK0, 101}}) {
        Use(unit, kModeCable, type);
        state.light_mode_sent = true;
        jobs.FactoryResetKeyboard();
        EXPECT_EQ(Keyboard(unit).factory_resets, 1) << type;
        EXPECT_FALSE(state.light_mode_sent);
        EXPECT_FALSE(database.GetProfiles().empty());
        ASSERT_TRUE(emulator->Unplug(unit, kModeCable));
    }
}

}  // namespace
}  // namespace tastrel
