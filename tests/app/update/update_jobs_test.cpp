/*
 * Drives the update jobs end to end against a real HttpTestServer on loopback, with archives built
 * per test and a ScratchFolder as the data folder. The fixture's UpdateContext records progress
 * values and turns program start and exit into entries in events_, so tests can check what would
 * have been launched, and in what order, without leaving the test process. Each test then inspects
 * the paths the server was asked for, the temp folder's contents and those events.
 */
#include "app/update/update_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/app/update/support/http_test_server.h"
#include "tests/app/update/support/scratch_folder.h"
#include "tests/app/update/support/zip_builder.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::TestResponse;
using testing::WriteZip;
using testing::ZipEntrySpec;

const char* const kInstallerScript = "#!/bin/sh\necho installing\n";

class UpdateJobsTest : public ::testing::Test {
protected:
    // context_ is declared last, so client_ and scratch_ already exist when it is built; its
    // progress callback appends each reported value. start_program reads start_succeeds_ only when
    // called, so a test can change the outcome after construction.
    UpdateJobsTest() : context_{client_, scratch_ / "Tastrel Files", [this](int p) { progress_.push_back(p); }, {}} {
        context_.hand_off.start_program = [this](const std::vector<std::string>& argv) {
            events_.push_back("start " + argv.at(0));
            return start_succeeds_;
        };
        context_.hand_off.exit_program = [this](int code) { events_.push_back("exit " + std::to_string(code)); };
    }

    // Same layout as UpdateTempFolder gives: a temp folder inside the data folder.
    fs::path Temp() const { return scratch_ / "Tastrel Files" / "temp"; }
    // The program unpacked from its archive: in a folder of its own below the temp folder, named after
    // it; empty when there is none.
    fs::path Unpacked(const std::string& program) const {
        // With an error code, a missing temp folder gives an empty loop instead of an exception,
        // so the result is then empty.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(Temp(), error)) {
            const fs::path candidate = entry.path() / program;
            // A folder counts only if its name is the program name plus '-' and it holds a file of
            // that name: "Keyboard-Software-1.0.2-AAAAAA" holding only "stale" does not match.
            if (entry.path().filename().string().starts_with(program + "-") && fs::exists(candidate)) return candidate;
        }
        return {};
    }
    std::string Base() const { return server_.BaseUrl() + "upgrade/"; }

    void ServeArchive(const std::string& name, const std::vector<ZipEntrySpec>& entries) {
        // Built in the scratch folder rather than in temp, so temp holds only what the jobs
        // themselves write; a failed ASSERT here ends only this helper.
        const fs::path built = scratch_ / ("built-" + name);
        ASSERT_TRUE(WriteZip(built, entries));
        server_.Serve("upgrade/" + name, {.body = ReadWholeFile(built)});
    }

    bool Requested(const std::string& name) const {
        const std::vector<std::string> paths = server_.RequestedPaths();
        return std::find(paths.begin(), paths.end(), "/upgrade/" + name) != paths.end();
    }

    HttpTestServer server_;
    HttpClient client_;
    ScratchFolder scratch_;
    std::vector<int> progress_;
    std::vector<std::string> events_;
    bool start_succeeds_ = true;
    UpdateContext context_;
};

TEST_F(UpdateJobsTest, ProgramCheckMarksUsableNewerVersionsAndFetchesNothingElse) {
    const struct {
        const char* local;
        const char* served;
        const char* newest;
        bool offered;
    } cases[] = {
        {"1.0.1", "", "", false},                        // empty text
        {"1.0.1", "2", "2", true},                       // one character, counted as 2.0.0
        {"1.0.1", "1.0.1.0.10", "1.0.1.0.10", true},     // ten characters
        {"1.0.1", "1.0.0.0.100", "", false},             // eleven characters
        {"1.0.1", "1.0.2\r\n", "1.0.2", true},
        {"1.0.1", "1.1", "1.1", true},                   // fewer parts, newer
        {"1.2.0", "1.1", "1.1", false},                  // fewer parts, older: never offered
        {"1.2.0", "1.2", "1.2", false},                  // the same version
        {"1.2.0", "1.1.9", "1.1.9", false},              // older
        {"1.0.1", "1.0.1", "1.0.1", false},
        {"1.0.1", "../../x", "", false},
    };
    for (const auto& c : cases) {
        // Serving the path again replaces the previous case's response. newest_version is the
        // usable served text even when it is not newer, and empty when the text is unusable.
        server_.Serve("upgrade/version", {.body = c.served});
        const VersionCheck check = CheckProgramVersion(client_, c.local, Base());
        EXPECT_EQ(check.newest_version, c.newest) << c.served;
        EXPECT_EQ(check.installed_version, c.local) << c.served;
        EXPECT_EQ(check.update_available, c.offered) << c.served;
    }
    // The check may fetch only the version text, never an archive.
    for (const std::string& path : server_.RequestedPaths()) EXPECT_EQ(path, "/upgrade/version");
    EXPECT_TRUE(events_.empty());
}

TEST_F(UpdateJobsTest, ProgramCheckWithoutServerDoesNothing) {
    // A port with nothing listening makes the connection fail; the check then reports no version
    // and no progress.
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/";
    const VersionCheck check = CheckProgramVersion(client_, "1.0.1", unreachable);
    EXPECT_EQ(check.newest_version, "");
    EXPECT_FALSE(check.update_available);
    EXPECT_TRUE(progress_.empty());
}

TEST_F(UpdateJobsTest, CompleteProgramUpdateIsUnpackedIntoAFreshFolderAndHandedOffTo) {
    // Left over from an earlier download: neither may end up beside the new installer.
    fs::create_directories(Temp() / "Keyboard-Software-1.0.2-AAAAAA");
    testing::WriteWholeFile(Temp() / "Keyboard-Software-1.0.2-AAAAAA" / "stale", "old");
    testing::WriteWholeFile(Temp() / "planted.so", "planted");
    // Entry names use backslashes: "docs\readme.txt" must land as docs/readme.txt, and
    // "..\..\x.exe" directly inside the unpack folder rather than above it.
    ServeArchive("Keyboard-Software-1.0.2.zip", {{.name = "Keyboard-Software-1.0.2", .data = kInstallerScript},
                                                 {.name = "docs\\readme.txt", .data = "read me"},
                                                 {.name = "..\\..\\x.exe", .data = "climber"}});

    EXPECT_EQ(DownloadProgramUpdate(context_, "1.0.2", Base()), UpdateDownload::kHandedOff);

    const fs::path installer = Unpacked("Keyboard-Software-1.0.2");
    ASSERT_FALSE(installer.empty());
    const fs::path folder = installer.parent_path();
    // Start comes before exit, and the started path is the installer found in the fresh folder.
    EXPECT_EQ(events_, (std::vector<std::string>{"start " + installer.string(), "exit 0"}));
    EXPECT_FALSE(fs::exists(Temp() / "Keyboard-Software-1.0.2.zip"));
    EXPECT_FALSE(fs::exists(Temp() / "Keyboard-Software-1.0.2-AAAAAA")) << "an earlier unpack folder goes";
    EXPECT_EQ(ReadWholeFile(installer), kInstallerScript);
    EXPECT_NE(fs::status(installer).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(ReadWholeFile(folder / "docs/readme.txt"), "read me");
    EXPECT_EQ(ReadWholeFile(folder / "x.exe"), "climber");
    // Exactly the installer, the docs folder and x.exe: the stale file is not carried over.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "nothing else inside";
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_EQ(progress_.back(), 100);
}

TEST_F(UpdateJobsTest, ProgramsAreFetchedOnlyOverHttpsOrFromThisMachine) {
    ServeArchive("Keyboard-Software-4.0.zip", {{.name = "Keyboard-Software-4.0", .data = kInstallerScript}});
    const std::string port = server_.BaseUrl().substr(std::string("http://127.0.0.1:").size());
    // 0.0.0.0 reaches this machine's server too, but is no loopback name: plain http from it is refused.
    const std::string elsewhere = "http://0.0.0.0:" + port + "upgrade/";
    server_.Serve("upgrade/moved/Keyboard-Software-4.0.zip",
                  {.status = 302, .location = elsewhere + "Keyboard-Software-4.0.zip"});

    EXPECT_EQ(DownloadProgramUpdate(context_, "4.0", elsewhere), UpdateDownload::kDownloadFailed);
    EXPECT_TRUE(server_.RequestedPaths().empty()) << "refused before connecting";
    EXPECT_EQ(DownloadProgramUpdate(context_, "4.0", Base() + "moved/"), UpdateDownload::kDownloadFailed)
        << "a redirect to plain http elsewhere is refused before anything is written";
    EXPECT_TRUE(fs::is_empty(Temp()));
    EXPECT_TRUE(events_.empty());

    // The same archive from the loopback address succeeds, so the refusals above came from the
    // addresses alone.
    EXPECT_EQ(DownloadProgramUpdate(context_, "4.0", Base()), UpdateDownload::kHandedOff);
}

TEST_F(UpdateJobsTest, HandOffReallyStartsTheUnpackedInstaller) {
    // The real starter replaces the recording one, so only the exit shows up in events_.
    context_.hand_off.start_program = StartProgramDetached;
    const fs::path marker = scratch_ / "installer-ran";
    // The script writes its own path, $0, to the marker, which shows which file was run.
    const std::string script = "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n";
    ServeArchive("Keyboard-Software-2.0.zip", {{.name = "Keyboard-Software-2.0", .data = script}});

    EXPECT_EQ(DownloadProgramUpdate(context_, "2.0", Base()), UpdateDownload::kHandedOff);
    EXPECT_EQ(events_, (std::vector<std::string>{"exit 0"}));
    // The installer runs detached, so the marker is polled up to 500 times at 10 ms, five seconds
    // in all.
    for (int i = 0; i < 500 && ReadWholeFile(marker).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadWholeFile(marker), Unpacked("Keyboard-Software-2.0").string() + "\n");
}

TEST_F(UpdateJobsTest, NothingIsStartedUnlessACompleteArchiveCarriesTheProgram) {
    const fs::path built = scratch_ / "real.zip";
    ASSERT_TRUE(
        WriteZip(built, {{.name = "Keyboard-Software-3.0", .data = std::string(50000, 'i'), .compress = false}}));
    const std::string real_zip = ReadWholeFile(built);
    // Overwrites the same file; real_zip already holds the first archive's bytes.
    ASSERT_TRUE(WriteZip(built, {{.name = "something-else", .data = "x"}}));
    const std::string zip_without_installer = ReadWholeFile(built);

    const struct {
        const char* what;
        std::optional<TestResponse> archive;
        UpdateDownload expected;
    } cases[] = {
        {"not on the server", std::nullopt, UpdateDownload::kDownloadFailed},
        {"closed mid-body", TestResponse{.body = real_zip, .close_after = real_zip.size() - 200},
         UpdateDownload::kDownloadFailed},
        {"not a zip", TestResponse{.body = "<html>502 Bad Gateway</html>"}, UpdateDownload::kNotUnpacked},
        {"installer missing", TestResponse{.body = zip_without_installer}, UpdateDownload::kNotStarted},
    };
    for (const auto& c : cases) {
        // Cleared per case so an earlier case's leftovers can neither satisfy nor break this one.
        fs::remove_all(Temp());
        // No archive means the request gets a 404.
        server_.Serve("upgrade/Keyboard-Software-3.0.zip", c.archive.value_or(TestResponse{.status = 404}));
        EXPECT_EQ(DownloadProgramUpdate(context_, "3.0", Base()), c.expected) << c.what;
        EXPECT_TRUE(Unpacked("Keyboard-Software-3.0").empty()) << c.what;
        // The downloaded archive is gone whatever the outcome, and a failed download leaves temp
        // empty.
        EXPECT_FALSE(fs::exists(Temp() / "Keyboard-Software-3.0.zip")) << c.what;
        if (c.expected == UpdateDownload::kDownloadFailed) {
            EXPECT_TRUE(fs::is_empty(Temp())) << c.what;
        }
    }
    EXPECT_TRUE(events_.empty());
}

TEST_F(UpdateJobsTest, AnInstallerThatWillNotStartKeepsUsRunning) {
    // start_program then returns false: the installer is unpacked and a start is attempted with
    // its path, but no exit follows and the result is kNotStarted.
    start_succeeds_ = false;
    ServeArchive("Keyboard-Software-3.1.zip", {{.name = "Keyboard-Software-3.1", .data = "not really a program"}});
    EXPECT_EQ(DownloadProgramUpdate(context_, "3.1", Base()), UpdateDownload::kNotStarted);
    EXPECT_EQ(events_, (std::vector<std::string>{"start " + Unpacked("Keyboard-Software-3.1").string()}));
}

TEST_F(UpdateJobsTest, DownloadsWithoutAUsableVersionFetchNothing) {
    // An empty text, a path climbing out and an eleven-character text are all rejected before any
    // request is made.
    for (const char* version : {"", "../x", "1.0.0.0.100"}) {
        EXPECT_EQ(DownloadProgramUpdate(context_, version, Base()), UpdateDownload::kNoVersion) << version;
        EXPECT_EQ(DownloadFirmwareTool(context_, version, Base()), UpdateDownload::kNoVersion) << version;
    }
    EXPECT_TRUE(server_.RequestedPaths().empty());
}

TEST_F(UpdateJobsTest, FirmwareCheckComparesWithTheKeyboardsVersion) {
    const struct {
        const char* served;
        int device;
        const char* newest;
        bool asks_keyboard;
        bool available;
    } cases[] = {
        {"106", 0x0105, "106", true, true},
        {"105", 0x0105, "105", true, false},
        {"106\r\n", 0x0105, "106", true, true},
        {"106", -1, "106", true, false},            // the keyboard did not answer
        {"", 0x0105, "", false, false},
        {"12345678901", 0x0105, "", false, false},  // eleven characters
    };
    // The keyboard's 0x0105 reads as version "105". The keyboard is asked only when the served
    // text is usable, and -1 leaves installed_version empty with no update available.
    for (const auto& c : cases) {
        server_.Serve("upgrade/version", {.body = c.served});
        bool asked = false;
        const VersionCheck check = CheckFirmwareVersion(client_, Base(), [&] {
            asked = true;
            return c.device;
        });
        EXPECT_EQ(check.newest_version, c.newest) << c.served;
        EXPECT_EQ(check.installed_version, c.asks_keyboard && c.device >= 0 ? "105" : "") << c.served;
        EXPECT_EQ(asked, c.asks_keyboard) << c.served;
        EXPECT_EQ(check.update_available, c.available) << c.served;
    }
}

TEST_F(UpdateJobsTest, FirmwareToolDownloadHandsOffToTheTool) {
    ServeArchive("FirmwareUpdateTool-106.zip", {{.name = "FirmwareUpdateTool-106", .data = kInstallerScript}});
    // The firmware tool goes through the same unpack and hand-off as the program installer, under
    // its own names.
    EXPECT_EQ(DownloadFirmwareTool(context_, "106", Base()), UpdateDownload::kHandedOff);
    EXPECT_EQ(events_, (std::vector<std::string>{"start " + Unpacked("FirmwareUpdateTool-106").string(), "exit 0"}));
}

TEST_F(UpdateJobsTest, LocalFirmwareHandOff) {
    const fs::path program_folder = scratch_ / "program";
    fs::create_directories(program_folder / "firmware");
    testing::WriteWholeFile(program_folder / "firmware" / "updater", kInstallerScript);
    const std::string updater = (program_folder / "firmware" / "updater").string();

    const struct {
        const char* file;
        bool starts;
        LocalFirmwareHandOff expected;
        std::vector<std::string> events;
        std::vector<int> pauses;
    } cases[] = {
        {"updater", true, LocalFirmwareHandOff::kHandedOff, {"close", "start " + updater, "exit 0"}, {}},
        {"updater", false, LocalFirmwareHandOff::kNotStarted, {"close", "start " + updater, "identify"}, {2000}},
        {"missing", true, LocalFirmwareHandOff::kNoUpdater, {}, {}},
        {"", true, LocalFirmwareHandOff::kNoUpdater, {}, {}},
        {"../firmware/updater", true, LocalFirmwareHandOff::kNoUpdater, {}, {}},  // names another folder
        {"/bin/true", true, LocalFirmwareHandOff::kNoUpdater, {}, {}},
    };
    // The device is closed before the updater starts; if the start fails, a pause of 2000 is
    // recorded and the device is identified again. A missing, empty, climbing or absolute file
    // name yields kNoUpdater with no events and no pause.
    for (const auto& c : cases) {
        events_.clear();
        // Set before the call, since the fixture's start_program reads it only when invoked.
        start_succeeds_ = c.starts;
        RecordingSleeper sleeper;
        const FirmwareDeviceAccess device{.close_all = [this] { events_.push_back("close"); },
                                          .identify_again = [this] { events_.push_back("identify"); }};
        EXPECT_EQ(HandOffToLocalFirmwareUpdater(program_folder, c.file, device, sleeper, context_.hand_off), c.expected)
            << c.file;
        EXPECT_EQ(events_, c.events) << c.file;
        EXPECT_EQ(sleeper.Pauses(), c.pauses) << c.file;
    }
}

}  // namespace
}  // namespace tastrel
