// tastrelctl's commands without the window program: against the emulated keyboard, with the shipped
// product files and a database of the test's own, each command is checked in the keyboard's state and the
// store. The command line's own checks (usage errors, help) are here too, since they answer before any
// program or keyboard is reached.

#include "app/program/standalone_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/lighting/light_flags.h"
#include "app/store/macro_exchange.h"
#include "emulator/keyboard_emulator.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/emulator/python_json.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel::testing {
namespace {

constexpr int kCable = 0;
constexpr int kVkEscape = 0x1B;
constexpr int kVkA = 'A';
// The TastrelK1's modes.
constexpr int kWave = 3;
constexpr int kSingleColour = 4;

class StandaloneControlTest : public ::testing::Test {
protected:
    StandaloneControlTest() {
        ProcessState::Instance().SetLanguageId(kLanguageEnglish);
        // The data folder is handed to every StandaloneControl as its data path (with a trailing
        // slash), so its db subfolder is created before any command runs.
        std::filesystem::create_directories(folder.File("data/db"));
        // With the emulator as backend, every command and every LightIndexOf call reaches the
        // emulated keyboard instead of real hardware.
        devices.SetBackend(emulator);
        unit = emulator->AddKeyboard(TastrelK1Model());
        // The keyboard is connected by cable before any test body, so commands find a keyboard
        // unless a test unplugs it.
        emulator->Plug(unit, kCable);
    }

    // A fresh StandaloneControl for each command, as each tastrelctl run has its own.
    ControlAnswer Run(std::vector<std::string> args) {
        // The devices, database and sleeper are fixture members passed to each control, so what
        // one command stores is seen by the next and by the test's own checks.
        StandaloneControl control(StandaloneSources{devices, database, sleeper, std::string(TASTREL_SOURCE_DIR) + "/product",
                                                    folder.File("data") + "/", true});
        // Open comes before Run, as in LightIndexOf; a control is never run unopened here.
        control.Open();
        return control.Run(args);
    }
    // Runs a read command with --json and checks that Python reads the output as JSON.
    void ExpectJson(std::vector<std::string> args) {
        // --json goes after the command's own arguments, e.g. {"mode", "list", "--json"}.
        args.push_back("--json");
        const ControlAnswer answer = Run(args);
        const std::string path = folder.File("out.json");
        // The temporary stream closes at the end of the statement, so out.json is complete before
        // Python reads it.
        std::ofstream(path) << answer.out;
        EXPECT_TRUE(PythonJsonRoundTrip({path})) << answer.out;
    }
    // Reads the stored settings of one mode in the shared lighting profile; a missing row fails
    // the test and yields a default-built row.
    LightRecord Row(int mode) {
        LightRecord row;
        EXPECT_TRUE(database.GetLight(kSharedLightingProfile, mode, row));
        return row;
    }
    // Opens a control of its own, as Run does, only to reach the layout; the code must have a
    // light index, since the optional is dereferenced.
    int LightIndexOf(int code) {
        StandaloneControl control(StandaloneSources{devices, database, sleeper, std::string(TASTREL_SOURCE_DIR) + "/product",
                                                    folder.File("data") + "/", true});
        control.Open();
        return *control.State().Layout()->LightIndex(code);
    }

    ScratchFolder folder;
    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    HidDeviceManager devices;
    KeyboardDB database;
    RecordingSleeper sleeper;
    // Id returned by AddKeyboard, used both to read the emulator's state and to unplug.
    int unit = 0;
};

TEST_F(StandaloneControlTest, ModeSetStoresTheModeAndItsParametersAndSelectsItOnTheKeyboard) {
    // The colour is six hex digits without a leading '#': 00ff80 reads as red 0x00, green 0xFF,
    // blue 0x80.
    const ControlAnswer answer = Run({"mode", "set", "single-color", "--brightness", "2", "--colour", "00ff80"});
    ASSERT_EQ(answer.status, kExitOk) << answer.err;
    const FirmwareState state = emulator->State(unit);
    EXPECT_EQ(state.light.mode, kSingleColour);
    EXPECT_EQ(state.light.colour, (Rgb{0x00, 0xFF, 0x80}));
    EXPECT_EQ(database.GetActiveLightMode(kSharedLightingProfile), kSingleColour);
    EXPECT_EQ(Row(kSingleColour).brightness, 2);
    // A fixed colour was given, so the mode is stored as not colourful.
    EXPECT_EQ(Row(kSingleColour).colorful, 0);

    // By number, with a direction; the speed keeps the area colour above its low nibble.
    ASSERT_EQ(Run({"mode", "set", "3", "--speed", "1", "--direction", "left"}).status, kExitOk);
    EXPECT_EQ(emulator->State(unit).light.mode, kWave);
    // Only the low nibble holds the speed, so the check masks it instead of comparing the whole
    // byte.
    EXPECT_EQ(Row(kWave).speed & 0x0F, 1);
    // The list marks the active mode with '*'; brightness was not given here, so 5 is the value
    // already stored for wave.
    EXPECT_EQ(Run({"mode", "list"}).out.find("* wave (brightness 5, speed 1, direction left)") != std::string::npos, true)
        << Run({"mode", "list"}).out;
}

TEST_F(StandaloneControlTest, ModeSetRefusesWhatTheModeOrKeyboardCannotDoAndChangesNothing) {
    // Wave is made active first so the final checks can prove no refused case changed the active
    // mode.
    ASSERT_EQ(Run({"mode", "set", "wave"}).status, kExitOk);
    const std::vector<LightRecord> before = database.GetLights(kSharedLightingProfile);
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Values that parse but the mode or keyboard cannot take are refused (e.g. brightness 99);
    // malformed lines are usage errors (e.g. -1, a named colour, --colour with --colourful, an
    // unknown option).
    const Case cases[] = {
        {{"mode", "set", "disco"}, kExitRefused},
        {{"mode", "set", "static", "--speed", "2"}, kExitRefused},       // static has no speed
        {{"mode", "set", "wave", "--direction", "up"}, kExitRefused},    // wave runs left or right
        {{"mode", "set", "wave", "--brightness", "99"}, kExitRefused},   // beyond the keyboard's maximum
        {{"mode", "set", "wave", "--brightness", "-1"}, kExitUsage},
        {{"mode", "set", "wave", "--colour", "green"}, kExitUsage},
        {{"mode", "set", "single-color", "--colour", "00ff00", "--colourful"}, kExitUsage},
        {{"mode", "set"}, kExitUsage},
        {{"mode", "set", "wave", "--frobnicate"}, kExitUsage},
        {{"mode", "dance"}, kExitUsage},
        {{"frobnicate"}, kExitUsage},
        {{}, kExitUsage},
    };
    for (const Case& c : cases) {
        std::string line;
        // The joined arguments, each followed by a space, name the failing case in the trace.
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const ControlAnswer answer = Run(c.args);
        EXPECT_EQ(answer.status, c.status);
        // Every failing case explains itself on err and prints nothing on out.
        EXPECT_FALSE(answer.err.empty());
        EXPECT_TRUE(answer.out.empty());
    }
    EXPECT_EQ(database.GetLights(kSharedLightingProfile), before);
    EXPECT_EQ(database.GetActiveLightMode(kSharedLightingProfile), kWave);
}

TEST_F(StandaloneControlTest, HelpIsAnsweredForEveryLevel) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"mode", "--help"}, {"mode", "set", "--help"},
                                                 {"paint", "-h"}, {"profile", "export", "--help"}}) {
        // The help check answers from the arguments alone, with no control or keyboard involved.
        const std::optional<ControlAnswer> answer = CheckControlArguments(args);
        ASSERT_TRUE(answer) << args.front();
        EXPECT_EQ(answer->status, kExitOk);
        // rfind with start 0 only matches at the beginning, so the answer must start with
        // "Usage:".
        EXPECT_EQ(answer->out.rfind("Usage:", 0), 0u) << answer->out;
    }
    EXPECT_NE(CheckControlArguments({"mode", "set", "--help"})->out.find("--brightness"), std::string::npos);
    // An option written as --speed=2 gets no early answer from the checker, so the line would go
    // on to a control.
    EXPECT_FALSE(CheckControlArguments({"mode", "set", "wave", "--speed=2"}));
}

TEST_F(StandaloneControlTest, PaintStoresTheKeysColoursAndUploadsThemInTheUserMode) {
    // Key names are given as "Esc" and "a", and a colour may carry '#' and capital hex digits.
    ASSERT_EQ(Run({"paint", "Esc=ff0000", "a=#0000FF"}).status, kExitOk);
    FirmwareState state = emulator->State(unit);
    // Painting turns on the user-light flag in the row of the active mode.
    EXPECT_NE(Row(database.GetActiveLightMode(kSharedLightingProfile)).config_func & LF_USER_LIGHT, 0);
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkEscape)], (Rgb{0xFF, 0, 0}));
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkA)], (Rgb{0, 0, 0xFF}));

    // A file adds to what is painted; --clear starts from dark keys.
    const std::string file = folder.File("keys.txt");
    // The comment line and the blank line are skipped; a file line gives a key and its colour
    // separated by a space.
    std::ofstream(file) << "# the build failed\n\nEsc 00ff00\n";
    ASSERT_EQ(Run({"paint", "--file", file}).status, kExitOk);
    state = emulator->State(unit);
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkEscape)], (Rgb{0, 0xFF, 0}));
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkA)], (Rgb{0, 0, 0xFF}));
    // With --clear, keys not named in the stroke go dark: 'A' becomes 0,0,0.
    ASSERT_EQ(Run({"paint", "--clear", "Esc=ffffff"}).status, kExitOk);
    state = emulator->State(unit);
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkEscape)], (Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(state.key_colours[LightIndexOf(kVkA)], (Rgb{0, 0, 0}));

    // An unknown key or a bad line refuses the whole stroke.
    const std::vector<KeyLightRecord> stored = database.GetKeyLights(PaintedSetId(0));
    // The first line is valid, but the bad second line refuses the whole file, so Esc does not
    // become 123456.
    std::ofstream(file) << "Esc 123456\nEsc red\n";
    EXPECT_EQ(Run({"paint", "--file", file}).status, kExitRefused);
    EXPECT_EQ(Run({"paint", "Esc=000000", "NoSuchKey=ff0000"}).status, kExitRefused);
    EXPECT_EQ(Run({"paint", "--file", folder.File("missing.txt")}).status, kExitRefused);
    // A key with no '=colour' is a usage error, not a refusal.
    EXPECT_EQ(Run({"paint", "Esc"}).status, kExitUsage);
    EXPECT_EQ(database.GetKeyLights(PaintedSetId(0)), stored);
}

TEST_F(StandaloneControlTest, ProfilesSwitchExportAndImport) {
    // "profile 2" selects "Profile 2", so the name is matched without regard to case.
    ASSERT_EQ(Run({"profile", "switch", "profile 2"}).status, kExitOk);
    EXPECT_EQ(database.GetActiveProfile(), 2);
    EXPECT_EQ(Run({"profile", "list"}).out, "  Profile 1\n* Profile 2\n  Profile 3\n");
    EXPECT_EQ(Run({"profile", "switch", "Profile 9"}).status, kExitRefused);

    const std::string file = folder.File("gaming.xml");
    ASSERT_EQ(Run({"profile", "export", "Profile 2", file}).status, kExitOk);
    ASSERT_TRUE(std::filesystem::exists(file));
    // The import adds a fourth profile and makes it the active one.
    const ControlAnswer imported = Run({"profile", "import", file});
    ASSERT_EQ(imported.status, kExitOk) << imported.err;
    EXPECT_EQ(database.GetProfiles().size(), 4u);
    EXPECT_EQ(database.GetActiveProfile(), database.GetProfiles().back().id);
    EXPECT_EQ(Run({"profile", "export", "Profile 1", folder.File("no/such/folder/p.xml")}).status, kExitRefused);
    EXPECT_EQ(Run({"profile", "import", folder.File("missing.xml")}).status, kExitRefused);
    // Neither failed command added a profile.
    EXPECT_EQ(database.GetProfiles().size(), 4u);
}

TEST_F(StandaloneControlTest, MacrosListExportAndImport) {
    // An empty macro list prints nothing at all, not even a newline.
    ASSERT_EQ(Run({"macro", "list"}).out, "");
    const int macro = database.AddMacro("Build");
    database.AddMacroEvent(MacroEventRecord{0, macro, 0, 0, 0x41, 20, "A"});
    EXPECT_EQ(Run({"macro", "list"}).out, "Build\n");
    const std::string file = folder.File("Deploy.xml");
    // The macro is named "build" although it is stored as "Build"; the imported copy lists as
    // "Deploy", the name of the file it came from.
    ASSERT_EQ(Run({"macro", "export", "build", file}).status, kExitOk);
    ASSERT_EQ(Run({"macro", "import", file}).status, kExitOk);
    EXPECT_EQ(Run({"macro", "list"}).out, "Build\nDeploy\n");
    EXPECT_EQ(Run({"macro", "export", "Nothing", file}).status, kExitRefused);
    std::ofstream(folder.File("junk.xml")) << "not xml";
    EXPECT_EQ(Run({"macro", "import", folder.File("junk.xml")}).status, kExitRefused);
}

TEST_F(StandaloneControlTest, StatusAndListsGiveJsonThatParses) {
    ASSERT_EQ(Run({"mode", "set", "wave"}).status, kExitOk);
    // The quote, backslash and tab must be escaped for the macro list's JSON to parse.
    database.AddMacro("Quote \" and \\ back\tslash");
    for (const auto& args : {std::vector<std::string>{"status"}, {"mode", "list"}, {"profile", "list"}, {"macro", "list"}}) {
        SCOPED_TRACE(args.front());
        ExpectJson(args);
    }
    const ControlAnswer status = Run({"status"});
    EXPECT_EQ(status.status, kExitOk);
    EXPECT_NE(status.out.find("TastrelK1 (cable, emulated)"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("firmware:   0102"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("light mode: wave"), std::string::npos) << status.out;
}

TEST_F(StandaloneControlTest, WithoutAKeyboardChangesAreRefusedWithTheirOwnStatus) {
    emulator->Unplug(unit, kCable);
    // Status also ends with the no-keyboard status, yet still prints its report.
    for (const auto& args : {std::vector<std::string>{"mode", "set", "wave"}, {"paint", "Esc=ff0000"}, {"profile", "switch", "Profile 2"}, {"status"}}) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(Run(args).status, kExitNoKeyboard);
    }
    EXPECT_NE(Run({"status"}).out.find("none connected"), std::string::npos);
    // What needs no keyboard still works.
    EXPECT_EQ(Run({"profile", "list"}).status, kExitOk);
}

}  // namespace
}  // namespace tastrel::testing
