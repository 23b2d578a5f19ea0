/*
 * Checks that EmulatorStateFile keeps a file on disk in step with a shared emulator. It writes
 * once before its constructor returns, again after state changes, and a last time in its
 * destructor. WaitUntilWritten lets a test block until pending changes are on disk, LastError
 * holds the outcome of the latest attempt, and WriteCount counts writes. Each test makes changes
 * through HID reports sent to opened interfaces or through Plug, then compares the file with
 * EmulatorStateJson of the same emulator.
 */
#include "emulator/emulator_state_file.h"

#include "emulator/emulator_state_json.h"
#include "tests/app/store/store_test_support.h"
#include "tests/emulator/python_json.h"
#include "tests/emulator/raw_reports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

namespace tastrel {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::Feature;
using testing::OpenInterface;
using testing::Output;
using testing::ReadFile;

// Upper bound for each WaitUntilWritten; a test fails here only if a write takes longer than this.
constexpr auto kPatience = 10s;

// Builds a feature report whose trailing byte is the level; each one taken alters the unit's music
// state, so it is a cheap way to cause a change.
Bytes MusicLevel(int level) {
    return Feature({7, 0x23, 0x45, 0x67, 0x89, 1, 2, std::uint8_t(level)});
}

// Lists bare file names in directory order; used to check that nothing but state.json is left in
// the folder.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Each test gets the default unit, its command interface 1 on the K1 cable and a fresh temporary
// folder; path lies inside that folder.
class EmulatorStateFileTest : public ::testing::Test {
protected:
    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::CreateWithDefaultUnit();
    std::unique_ptr<HidDevice> command = OpenInterface(*emulator, testing::kK1Cable, 1);
    testing::TempFolder folder;
    const std::string path = folder.File("state.json");
};

TEST_F(EmulatorStateFileTest, WritesAtOnceAfterChangesAndWhenDestroyed) {
    {
        EmulatorStateFile file(emulator, path);
        EXPECT_EQ(ReadFile(path), EmulatorStateJson(*emulator)) << "written before the constructor returns";
        EXPECT_EQ(file.LastError(), "");

        command->SendFeatureReport(Feature({7, 0xF7, 2, 5, 1, 2, 0, 1}));
        // Waits for the write this change triggers before reading, since the change alone does not
        // promise the file is updated yet.
        ASSERT_TRUE(file.WaitUntilWritten(kPatience));
        EXPECT_NE(ReadFile(path).find(R"("light":{"mode":3,)"), std::string::npos);

        emulator->Plug(1, 1);
        ASSERT_TRUE(file.WaitUntilWritten(kPatience));
        EXPECT_EQ(ReadFile(path), EmulatorStateJson(*emulator));

        command->SendFeatureReport(MusicLevel(77));  // and gone before its turn comes
    }
    EXPECT_EQ(ReadFile(path), EmulatorStateJson(*emulator)) << "the destructor writes the last change";
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"state.json"}) << "no temporary file left";
}

// The folder does not exist yet, so the constructor's write fails; the object stays usable and
// tries again at later changes.
TEST_F(EmulatorStateFileTest, AnUnwritablePathIsReportedAndTriedAgainAtTheNextChange) {
    const std::string missing_folder = folder.File("not-yet");
    const std::string late_path = missing_folder + "/state.json";
    EmulatorStateFile file(emulator, late_path);
    // find is used so any wording around the path and the system's message does not matter.
    EXPECT_NE(file.LastError().find("cannot write " + late_path + ": No such file or directory"), std::string::npos)
        << file.LastError();

    command->SendFeatureReport(MusicLevel(1));
    EXPECT_TRUE(file.WaitUntilWritten(kPatience)) << "a failed write counts as done";
    EXPECT_NE(file.LastError(), "");

    // Once the folder exists, the next change writes the file and clears LastError, so the error
    // describes only the latest attempt.
    std::filesystem::create_directory(missing_folder);
    command->SendFeatureReport(MusicLevel(2));
    ASSERT_TRUE(file.WaitUntilWritten(kPatience));
    EXPECT_EQ(file.LastError(), "");
    EXPECT_EQ(ReadFile(late_path), EmulatorStateJson(*emulator));
}

// Sends thousands of reports while a second thread reads the file nonstop, checking that writes
// are gathered, that readers never see a missing or partial file, and that the last write matches
// the final state.
TEST_F(EmulatorStateFileTest, ABurstIsGatheredReplacedWholeAndEndsInTheFinalState) {
    constexpr int kReports = 3000;
    const auto started = std::chrono::steady_clock::now();
    EmulatorStateFile file(emulator, path);

    // A reader beside the writer: every read finds the file, and finds a whole document.
    std::atomic<bool> burst_done{false};
    std::set<std::string> seen;
    bool always_there = true;
    // The reader keeps each distinct text it finds and runs until burst_done is set after the
    // final write.
    std::thread reader([&] {
        while (!burst_done) {
            const std::string text = ReadFile(path);
            always_there = always_there && !text.empty();
            seen.insert(text);
        }
    });
    // Long enough for the gathering to show: several writes, each covering many reports.
    int reports = 0;
    // The loop goes past kReports until at least five writes have happened, so the gathering check
    // below always sees several writes, whatever the machine's speed.
    for (; reports < kReports || file.WriteCount() < 5; ++reports) {
        command->SendFeatureReport(MusicLevel(reports % 256));
    }
    ASSERT_TRUE(file.WaitUntilWritten(kPatience));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    burst_done = true;
    reader.join();

    EXPECT_EQ(ReadFile(path), EmulatorStateJson(*emulator));
    // Each taken MusicLevel report adds one to the reports counter, so the file must show exactly
    // the number sent.
    EXPECT_NE(ReadFile(path).find(R"("reports":)" + std::to_string(reports) + "}"), std::string::npos);
    // Writes start at least the interval apart; the constructor's write may be followed by one at once.
    EXPECT_LE(file.WriteCount(), 2 + std::uint64_t(elapsed / EmulatorStateFile::kMinWriteInterval));

    EXPECT_TRUE(always_there);
    // Every distinct text goes to its own file so Python parses each one; a torn document would
    // make the round trip fail.
    std::vector<std::string> copies;
    for (const std::string& text : seen) {
        copies.push_back(folder.File("seen-" + std::to_string(copies.size()) + ".json"));
        testing::WriteFile(copies.back(), text);
    }
    const std::optional<std::string> python = testing::PythonJsonRoundTrip(copies);
    ASSERT_TRUE(python) << "python3 refused a document a reader saw";
    std::string all_seen;
    for (const std::string& text : seen) all_seen += text;
    // The round trip gives back the texts in the order of copies, which follows the set's sorted
    // order, so joining the set the same way must match.
    EXPECT_EQ(*python, all_seen);
}

// Makes changes from four threads while a second EmulatorStateFile on another path is created and
// destroyed twenty times; both files must end as whole documents.
TEST(EmulatorStateFileThreads, ChangesFromSeveralThreadsWhileFilesComeAndGo) {
    auto emulator = KeyboardEmulator::CreateWithDefaultUnit();
    const int k0 = emulator->AddKeyboard(TastrelK0Model());
    emulator->Plug(k0, 0);
    emulator->SetTraceCapacity(100);
    testing::TempFolder folder;
    EmulatorStateFile file(emulator, folder.File("state.json"));

    std::atomic<bool> stop{false};
    std::thread music([&] {
        auto command = OpenInterface(*emulator, testing::kK1Cable, 1);
        for (int level = 0; !stop; ++level) command->SendFeatureReport(MusicLevel(level % 256));
    });
    std::thread stream([&] {
        auto command = OpenInterface(*emulator, testing::kK0Cable, 1);
        auto lighting = OpenInterface(*emulator, testing::kK0Cable, 3);
        // Switches the output-family unit to streaming so the lighting writes below count as
        // colour frames.
        command->Write(Output({0, 0xF0, 0xF4, 0x01}));
        for (std::uint8_t red = 0; !stop; ++red) lighting->Write(Output({0, 0xF1, 30, 0x2C, 0x01, red}));
    });
    std::thread versions([&] {
        for (std::uint16_t version = 0; !stop; ++version) emulator->SetFirmwareVersion(k0, version);
    });
    std::thread second_file([&] {
        // Each iteration constructs and at once destroys a file object, so its constructor and
        // destructor writes race the other threads.
        for (int i = 0; i < 20; ++i) EmulatorStateFile other(emulator, folder.File("other.json"));
    });
    // Unit 1 is the default unit; plugging and unplugging its mode 1 a hundred times adds more
    // changes from the main thread.
    for (int i = 0; i < 100; ++i) {
        emulator->Plug(1, 1);
        emulator->Unplug(1, 1);
    }
    // second_file is joined before stop is set, so the other threads keep making changes through
    // all twenty of its lifetimes.
    second_file.join();
    stop = true;
    music.join();
    stream.join();
    versions.join();

    ASSERT_TRUE(file.WaitUntilWritten(kPatience));
    EXPECT_EQ(ReadFile(folder.File("state.json")), EmulatorStateJson(*emulator));
    // other.json was last written before the remaining changes, so it is only checked to begin
    // like a state document.
    EXPECT_EQ(ReadFile(folder.File("other.json")).rfind("{\"format\":1,", 0), 0u);
}

}  // namespace
}  // namespace tastrel
