/*
 * Tests the process launcher. It covers argument passing without a shell, exit codes and start
 * failures, descriptors not reaching children, output collection with its size cap, and detached
 * starts. Each test gets a scratch folder named after the process id and the test name, recreated
 * in SetUp and removed in TearDown. The children are mostly /bin/sh scripts that write what they
 * observe into files. Tests that wait on a detached child poll for a marker file or for its /proc
 * entry.
 */
#include "app/platform/process_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tastrel {
namespace {

namespace fs = std::filesystem;

class ProcessLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test name keep parallel runs and separate tests out of each other's
        // folders; remove_all clears anything already under that name.
        folder_ = fs::temp_directory_path() / ("tastrel-launcher-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A detached child reports back through a file; this waits for the file's complete content.
    static std::string WaitForReport(const fs::path& path) {
        // Polls every 10 ms for at most 500 rounds, about 5 s. The child touches .done only after
        // writing its report, so once .done exists the report is complete. On timeout the file is
        // read anyway and the caller's expectations fail.
        const fs::path done = path.string() + ".done";
        for (int i = 0; i < 500 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(path);
    }

    fs::path folder_;
};

TEST_F(ProcessLauncherTest, ArgumentsReachTheProgramVerbatimWithoutAShell) {
    const fs::path out = folder_ / "args.txt";
    // Under sh -c, $0 is the first argument after the script (the output path) and "$@" is the
    // rest, one per line. Any shell expansion by the launcher would show as changed text or a
    // created pwned file. The final empty argument must survive as an empty line.
    const ArgumentVector argv = {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out.string(),
                                 "two words", "$(touch pwned)", "a;b|c", "'quoted'", "*", ""};
    ASSERT_EQ(RunProcessAndWait(argv), 0);
    EXPECT_EQ(ReadFile(out), "two words\n$(touch pwned)\na;b|c\n'quoted'\n*\n\n");
    // Checked in the current directory, where an injected touch would have run.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ProcessLauncherTest, ExitCodesAndStartFailures) {
    const fs::path not_executable = folder_ / "plain.txt";
    std::ofstream(not_executable) << "just text\n";
    struct Case {
        const char* what;
        ArgumentVector argv;
        int expected;
    };
    // -1 covers both a child killed by a signal and a program that never started.
    const Case cases[] = {
        {"name found in PATH", {"true"}, 0},
        {"exit code passed on", {"/bin/sh", "-c", "exit 3"}, 3},
        {"killed by a signal", {"/bin/sh", "-c", "kill -9 $$"}, -1},
        {"missing program", {(folder_ / "missing").string()}, -1},
        {"missing name in PATH", {"tastrel-no-such-program"}, -1},
        {"file without execute permission", {not_executable.string()}, -1},
        {"empty argument vector", {}, -1},
        {"empty program name", {""}, -1},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(RunProcessAndWait(c.argv, &error), c.expected) << c.what;
        // Only single-argument cases that fail to start must give a reason. The signal case also
        // returns -1 but has three arguments, and the empty vector has none.
        if (c.expected == -1 && c.argv.size() == 1) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST_F(ProcessLauncherTest, DetachedStartReportsWhetherTheProgramStarted) {
    std::string error;
    EXPECT_FALSE(StartDetachedProcess({(folder_ / "missing").string()}, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(StartDetachedProcess({}));
    EXPECT_TRUE(StartDetachedProcess({"true"}));
}

TEST_F(ProcessLauncherTest, OurOpenFilesAreNotInherited) {
    // The descriptor is left inheritable, so only the launcher itself can keep it from the child.
    const int fd = open((folder_ / "held.txt").c_str(), O_CREAT | O_WRONLY, 0600);  // deliberately no O_CLOEXEC
    ASSERT_GE(fd, 0);
    // $0 is the descriptor number. test -e exits 1 when /proc/self/fd/N is absent in the child,
    // showing the descriptor did not reach it.
    EXPECT_EQ(RunProcessAndWait({"/bin/sh", "-c", "test -e /proc/self/fd/$0", std::to_string(fd)}), 1);
    close(fd);
}

TEST_F(ProcessLauncherTest, OutputIsCollectedWithTheExitCode) {
    struct Case {
        const char* what;
        ArgumentVector argv;
        int exitCode;
        std::string output;
    };
    // Only standard output is collected, and output written before a kill is kept.
    const Case cases[] = {
        {"path and line end", {"/bin/sh", "-c", "printf '/home/someone/a b.xml\\n'"}, 0, "/home/someone/a b.xml\n"},
        {"cancelled, nothing written", {"/bin/sh", "-c", "exit 1"}, 1, ""},
        {"standard error is not collected", {"/bin/sh", "-c", "echo noise >&2; printf ok"}, 0, "ok"},
        {"killed", {"/bin/sh", "-c", "printf part; kill -9 $$"}, -1, "part"},
    };
    for (const Case& c : cases) {
        const std::optional<ProcessOutput> result = RunProcessForOutput(c.argv);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result->output, c.output) << c.what;
    }
}

TEST_F(ProcessLauncherTest, OutputOfAProgramThatCannotStartIsNothing) {
    std::string error;
    EXPECT_FALSE(RunProcessForOutput({(folder_ / "missing").string()}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RunProcessForOutput({}));
}

// A program that writes more than we keep must still run to its end instead of blocking on a full pipe.
TEST_F(ProcessLauncherTest, OutputPastTheLimitIsDroppedWithoutBlockingTheProgram) {
    // head writes 3000000 bytes. Exit code 7 arriving shows the program ran to its end, and the
    // output stops at exactly kMaxProcessOutput.
    const std::optional<ProcessOutput> result =
        RunProcessForOutput({"/bin/sh", "-c", "head -c 3000000 /dev/zero; exit 7"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 7);
    EXPECT_EQ(result->output.size(), kMaxProcessOutput);
}

// The detached child runs in its own session, reads nothing from our terminal, and is collected when it
// ends instead of lingering as a zombie for as long as we run.
TEST_F(ProcessLauncherTest, DetachedProgramRunsInItsOwnSessionAndIsCollected) {
    const fs::path out = folder_ / "child.txt";
    // The sixth field of /proc/PID/stat is the session id. The script reports its pid, that
    // session and the target of fd 0. A session equal to the pid means it leads a session of its
    // own.
    const char* script =
        "read -r _ _ _ _ _ sid _ < /proc/$$/stat; "
        "printf '%s %s %s\\n' $$ \"$sid\" \"$(readlink /proc/$$/fd/0)\" > \"$0\"; touch \"$0.done\"";
    ASSERT_TRUE(StartDetachedProcess({"/bin/sh", "-c", script, out.string()}));

    std::istringstream report(WaitForReport(out));
    int pid = 0;
    int session = 0;
    std::string input;
    report >> pid >> session >> input;
    ASSERT_GT(pid, 0);
    EXPECT_EQ(session, pid);
    EXPECT_EQ(input, "/dev/null");

    const fs::path proc = "/proc/" + std::to_string(pid);
    // Waits up to about 5 s for /proc/PID to disappear; a zombie keeps the entry, so its removal
    // shows the child was reaped.
    for (int i = 0; i < 500 && fs::exists(proc); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(proc)) << "the ended child was not collected";
}

}  // namespace
}  // namespace tastrel
