#include "app/platform/desktop_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/app/platform/fake_bus_service.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScratchFolder;
using testing::WaitUntil;

namespace fs = std::filesystem;

// A stand-in for xdg-open (or a program to run) that writes its arguments, one per line, to a report
// file and then marks the report complete.
class RecordingProgram {
public:
    // The script prints each argument on its own line into a ".part" file and then renames it to
    // the report, so the report only exists once complete; the paths are put inside single quotes
    // in the script, so the scratch paths must hold none.
    RecordingProgram(const ScratchFolder& folder, const std::string& name)
        : path_(folder.File(name)), report_(folder.File(name + ".args")) {
        folder.Write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + report_ + ".part'\nmv '" + report_ + ".part' '" +
                               report_ + "'\n");
        ::chmod(path_.c_str(), 0755);
    }
    const std::string& Path() const { return path_; }

    // The arguments of the one run, once it has finished; nothing when it did not run in time.
    std::optional<std::string> Arguments() const {
        // WaitUntil keeps checking for the report; nullopt means it never appeared in time.
        if (!WaitUntil([&] { return fs::exists(report_); })) return std::nullopt;
        std::ifstream in(report_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A run still writing its ".part" file also counts as a run.
    bool Ran() const { return fs::exists(report_) || fs::exists(report_ + ".part"); }

private:
    std::string path_;
    std::string report_;
};

class DesktopOpenerTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    RecordingProgram opener_{folder_, "opener"};
    // Declared after opener_, so the recording script already exists when the opener's path is
    // handed to DesktopOpener.
    DesktopOpener desktop_{opener_.Path()};
};

TEST_F(DesktopOpenerTest, TargetsThatCouldBeReadAsOptionsAreRefused) {
    // Empty, a lone dash, texts starting with a dash, and a string with an embedded NUL, built
    // with an explicit length of 3 so the NUL is kept; Open, OpenWebAddress and IsSafeOpenTarget
    // must all reject each one, and the opener must never run.
    const std::string refused[] = {"", "-", "--help", "-e /bin/sh", std::string("a\0b", 3)};
    for (const std::string& target : refused) {
        EXPECT_EQ(desktop_.Open(target), OpenResult::Refused) << target;
        EXPECT_EQ(desktop_.OpenWebAddress(target), OpenResult::Refused) << target;
        EXPECT_FALSE(IsSafeOpenTarget(target)) << target;
    }
    EXPECT_FALSE(opener_.Ran());
}

TEST_F(DesktopOpenerTest, TheOpenerGetsTheTargetAsOneUntouchedArgument) {
    // The target holds a space, "&", "$( )" and backticks; the report must equal it exactly plus
    // printf's newline, and no "pwned" file appearing in the working folder shows that no shell
    // read it.
    const std::string target = "https://example.com/a b?x=1&y=$(touch pwned);`id`";
    ASSERT_EQ(desktop_.Open(target), OpenResult::Started);
    EXPECT_EQ(opener_.Arguments(), target + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopOpenerTest, WebAddressesWithoutSchemeOpenAsHttp) {
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"www.example.com:8080/page", "http://www.example.com:8080/page"},
        {"https://shop.example.com/keyboards", "https://shop.example.com/keyboards"},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
    };
    for (const auto& [address, opened] : cases) {
        ScratchFolder folder;
        RecordingProgram opener(folder, "opener");
        ASSERT_EQ(DesktopOpener(opener.Path()).OpenWebAddress(address), OpenResult::Started) << address;
        EXPECT_EQ(opener.Arguments(), std::string(opened) + "\n") << address;
    }
}

TEST_F(DesktopOpenerTest, ProgramsRunThemselvesAndDocumentsGoToTheOpener) {
    // An executable file is run directly, with no arguments: printf with no arguments prints its
    // format once, which gives the lone "\n"; the opener is never started for it.
    RecordingProgram program(folder_, "game launcher");
    ASSERT_EQ(desktop_.Open(program.Path()), OpenResult::Started);
    EXPECT_EQ(program.Arguments(), "\n") << "run without arguments";
    EXPECT_FALSE(opener_.Ran());

    const std::string document = folder_.Write("notes.txt", "text");
    ASSERT_EQ(desktop_.Open(document), OpenResult::Started);
    EXPECT_EQ(opener_.Arguments(), document + "\n");
}

TEST_F(DesktopOpenerTest, AnExecutableDocumentThatCannotRunStillOpens) {
    // Files on some mounts carry the execute bit; this one is no program at all.
    const std::string document = folder_.Write("report.odt", std::string("PK\x03\x04", 4));
    ::chmod(document.c_str(), 0755);
    // The file carries the execute bit but cannot run as a program, so Open still reports Started
    // and hands it to the opener.
    ASSERT_EQ(desktop_.Open(document), OpenResult::Started);
    EXPECT_EQ(opener_.Arguments(), document + "\n");
}

TEST_F(DesktopOpenerTest, AMissingOpenerIsReported) {
    // An opener path that does not exist gives CouldNotStart instead of Started.
    EXPECT_EQ(DesktopOpener(folder_.File("no-such-opener")).Open("https://example.com"), OpenResult::CouldNotStart);
}

}  // namespace
}  // namespace tastrel
