// The update jobs as the main window runs them: what the checks found is kept for the settings page,
// a check never fetches more than the version text, and downloads use the version the check found and
// report how they end.

#include "app/window/update_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "tests/app/update/support/http_test_server.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using testing::HttpTestServer;
using testing::TestResponse;

TestResponse Text(std::string body) {
    TestResponse response;
    response.body = std::move(body);
    return response;
}

// Fixture that wires UpdateWork to a local HTTP server, a scratch folder and recording callbacks,
// so a test can see which paths were requested, what a hand-off tried to start, how often findings
// were reported and every progress value.
class UpdateWorkTest : public ::testing::Test {
protected:
    // The installed program version is "1.0.0" and program checks read below the server's
    // "software/" path; the body runs after all members, `work` included, are built.
    UpdateWorkTest() { work.SetProduct("1.0.0", server.Url("software/")); }

    // Copies under the lock because the progress callback pushes under the same mutex.
    std::vector<int> Progress() {
        std::lock_guard lock(mutex);
        return progress;
    }

    HttpTestServer server;
    HttpClient http;
    testing::ScratchFolder folder;
    RecordingSleeper sleeper;
    // Read by the firmware check as the installed version; the tests expect it to appear as the
    // text "105".
    int device_version = 0x0105;
    int findings_reported = 0;
    std::mutex mutex;
    std::vector<int> progress;
    std::vector<std::string> started;
    // Declared after every member its context captures or refers to, so those exist when it is
    // built and are destroyed only after it.
    UpdateWork work{UpdateWorkContext{
        http,
        folder.File("program"),
        folder.File("data"),
        sleeper,
        HandOff{[this](const std::vector<std::string>& argv) {
                    // Records only the first argument and returns false, so nothing is actually
                    // started.
                    started.push_back(argv.front());
                    return false;
                },
                [](int) {}},
        [this] { return server.Url("firmware/"); },
        [] { return std::string("Updater.exe"); },
        [this] { return device_version; },
        FirmwareDeviceAccess{[] {}, [] {}},
        [this] { ++findings_reported; },
        [this](int percent) {
            std::lock_guard lock(mutex);
            progress.push_back(percent);
        }}};
};

// Remote "105" equals the installed version, so no update is offered and nothing is reported;
// "106" is newer, so firmware_update turns true and the report callback runs once.
TEST_F(UpdateWorkTest, NewerFirmwareIsMarkedWithBothVersionsAndNothingMoreIsFetched) {
    struct Case {
        const char* remote;
        bool offered;
    };
    for (const Case& c : {Case{"105", false}, Case{"106", true}}) {
        SCOPED_TRACE(c.remote);
        server.Serve("firmware/version", Text(c.remote));
        work.CheckFirmwareVersion();
        EXPECT_EQ(work.Findings().newest_firmware_version, c.remote);
        EXPECT_EQ(work.Findings().installed_firmware_version, "105");
        EXPECT_EQ(work.Findings().firmware_update, c.offered);
        EXPECT_EQ(findings_reported, c.offered ? 1 : 0);
    }
    // Two checks produce two requests, both for the version text alone.
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/firmware/version", "/firmware/version"}))
        << "the tool is fetched only when the user asks for it";
}

TEST_F(UpdateWorkTest, ProgramCheckOnlyMarksAndTheDownloadUsesTheVersionItFound) {
    server.Serve("software/version", Text("1.0.0"));
    work.CheckProgramVersion();
    // An equal version fills only newest_program_version; no update flag is set and nothing is
    // reported yet.
    EXPECT_EQ(work.Findings(), (UpdateFindings{"1.0.0", "", "", false, false}));

    server.Serve("software/version", Text("1.0.1"));
    work.CheckProgramVersion();
    EXPECT_EQ(work.Findings().newest_program_version, "1.0.1");
    EXPECT_TRUE(work.Findings().program_update);
    EXPECT_EQ(findings_reported, 1);
    EXPECT_EQ(server.RequestedPaths(), (std::vector<std::string>{"/software/version", "/software/version"}))
        << "nothing is downloaded before the user says yes";

    // The archive name is built from the version the last check found, 1.0.1; the server has no
    // archive, so the last progress value is kDownloadStopped and no program is started.
    work.DownloadProgram();
    const std::vector<std::string> paths = server.RequestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/software/Keyboard-Software-1.0.1.zip"), 1);
    EXPECT_TRUE(started.empty());
    ASSERT_FALSE(Progress().empty());
    EXPECT_EQ(Progress().back(), kDownloadStopped) << "the archive is not served: the window hears it ended";
}

// No check has run, so no version is known and both downloads return before any request.
TEST_F(UpdateWorkTest, DownloadsWithoutAKnownVersionFetchNothing) {
    work.DownloadProgram();
    work.DownloadFirmwareTool();
    EXPECT_TRUE(server.RequestedPaths().empty());
}

}  // namespace
}  // namespace tastrel
