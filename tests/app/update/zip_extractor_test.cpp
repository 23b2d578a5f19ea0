/*
 * Checks the archive extraction used by updates. CleanEntryName turns each stored entry name into
 * a relative path that stays below the target folder, and Unzip writes the entries under that
 * folder. The Unzip fixture builds archives with WriteZip inside a ScratchFolder and sometimes
 * edits their raw bytes. It then runs Unzip and compares every file in the whole scratch folder,
 * so a file written outside the target shows up as an extra entry. The tests cover name cleaning,
 * restored modification times, entries that fail on their own, and archives that cannot be opened.
 */
#include "app/update/zip_extractor.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <set>

#include "tests/app/update/support/scratch_folder.h"
#include "tests/app/update/support/zip_builder.h"

namespace tastrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;
using testing::WriteZip;
using testing::ZipEntrySpec;

TEST(CleanEntryNameTest, NamesStayBelowTheTargetFolder) {
    struct Case {
        const char* name;
        const char* cleaned;
    };
    // The cases trace the cleaning rules. Backslashes become slashes, drive prefixes and leading
    // slashes are dropped, and "." parts and trailing slashes vanish. Each ".." removes the part
    // before it, or is dropped when there is none. For example, in "a/../../x" the first ".."
    // removes "a" and the second has nothing left to remove, giving "x". A name that reduces to
    // nothing gives the empty string.
    const Case cases[] = {
        {"setup.bin", "setup.bin"},
        {"docs/readme.txt", "docs/readme.txt"},
        {"docs\\readme.txt", "docs/readme.txt"},
        {"..\\..\\x.exe", "x.exe"},
        {"D:\\x.exe", "x.exe"},
        {"C:/tools/x.exe", "tools/x.exe"},
        {"/etc/x", "etc/x"},
        {"\\\\server\\share\\x", "server/share/x"},
        {"a/../../x", "x"},
        {"a\\..\\..\\x", "x"},
        {"a/b/../c", "c"},
        {"../x", "x"},
        {"./a/./b", "a/b"},
        {"C:..\\x", "x"},
        {"dir/", "dir"},
        {"..", ""},
        {"../", ""},
        {"/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanEntryName(c.name), c.cleaned) << c.name;
}

TEST(CleanEntryNameTest, NamesWithControlCharactersAreRefused) {
    using namespace std::string_view_literals;
    // A NUL, newline, tab, escape or DEL byte anywhere makes the whole name empty rather than
    // being stripped out. The sv literals are needed so that the embedded NULs count as part of
    // the name.
    for (std::string_view name : {"..\0/"sv, "a\0b.txt"sv, "dir/\0"sv, "line\nbreak.txt"sv, "tab\t.txt"sv,
                                  "esc\x1B[2J.txt"sv, "del\x7F.txt"sv}) {
        EXPECT_EQ(CleanEntryName(name), "") << ::testing::PrintToString(std::string(name));
    }
    // Bytes at or above 0x80 pass through unchanged, whether or not they form valid UTF-8.
    EXPECT_EQ(CleanEntryName("caf\xC3\xA9/na\xEFve.txt"), "caf\xC3\xA9/na\xEFve.txt") << "other bytes are kept";
}

class UnzipTest : public ::testing::Test {
protected:
    // The target sits three levels deep, so a climb out of it would land in the scratch folder.
    UnzipTest() : target_(scratch_ / "a/b/out") {}

    // Lists regular files and symbolic links under the whole scratch folder, not just the target,
    // as slash-separated paths relative to it. A write that left the target therefore shows up in
    // the set. Directories are left out, so folder entries must be checked separately.
    std::set<std::string> FilesInScratch() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(scratch_.path())) {
            if (entry.is_regular_file() || entry.is_symlink()) {
                files.insert(fs::relative(entry.path(), scratch_.path()).generic_string());
            }
        }
        return files;
    }

    ScratchFolder scratch_;
    fs::path target_;
};

TEST_F(UnzipTest, HostileAndNestedNamesLandInsideTheFolderOnly) {
    std::string deep;
    // Sixty nested folder levels check that a deep path is created in full.
    for (int level = 0; level < 60; ++level) deep += "level" + std::to_string(level) + "/";
    const fs::path archive = scratch_ / "update.zip";
    ASSERT_TRUE(WriteZip(archive, {{.name = "..\\..\\x.exe", .data = "backslash climb"},
                                   {.name = "D:\\y.exe", .data = "drive"},
                                   {.name = "/etc/z", .data = "absolute"},
                                   {.name = "a/../../w", .data = "slash climb"},
                                   {.name = "folder/", .data = ""},
                                   {.name = deep + "bottom.txt", .data = "deep"}}));

    ASSERT_TRUE(Unzip(archive, target_));

    // Every climbing or absolute name lands under a/b/out. "folder/" is absent here because
    // directories are not listed, so it is checked on its own below.
    EXPECT_EQ(FilesInScratch(), (std::set<std::string>{"update.zip", "a/b/out/x.exe", "a/b/out/y.exe",
                                                       "a/b/out/etc/z", "a/b/out/w",
                                                       "a/b/out/" + deep + "bottom.txt"}));
    EXPECT_EQ(ReadWholeFile(target_ / "x.exe"), "backslash climb");
    EXPECT_EQ(ReadWholeFile(target_ / (deep + "bottom.txt")), "deep");
    EXPECT_TRUE(fs::is_directory(target_ / "folder"));
}

TEST_F(UnzipTest, RestoresModificationTimes) {
    const fs::path archive = scratch_ / "update.zip";
    const testing::ZipEntryDate date{.year = 2020, .month = 2, .day = 29, .hour = 23, .minute = 59, .second = 58};
    ASSERT_TRUE(WriteZip(archive, {{.name = "file.txt", .data = "x", .date = date},
                                   {.name = "dir/", .data = "", .date = date}}));
    ASSERT_TRUE(Unzip(archive, target_));

    // The archive date has no time zone field, so the expected time is built as local time.
    // std::tm counts years from 1900 and months from zero, and tm_isdst = -1 lets mktime decide
    // whether daylight saving applies.
    std::tm local{};
    local.tm_year = 120;
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
    local.tm_isdst = -1;
    const std::time_t expected = std::mktime(&local);
    // The file and the directory entry must both carry the stored time.
    for (const char* name : {"file.txt", "dir"}) {
        struct stat info {};
        ASSERT_EQ(stat((target_ / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mtime, expected) << name;
    }
}

TEST_F(UnzipTest, AFailingEntryDoesNotStopTheOthersAndLeavesNothingBehind) {
    const fs::path archive = scratch_ / "update.zip";
    // "blocked" is written as a file, so "blocked/inner.txt" cannot get its folder. "damaged.txt"
    // is stored uncompressed so that its text can be found and altered in the raw archive.
    ASSERT_TRUE(WriteZip(archive, {{.name = "first.txt", .data = "first"},
                                   {.name = "blocked", .data = "a file where a folder is needed"},
                                   {.name = "blocked/inner.txt", .data = "cannot be created"},
                                   {.name = "damaged.txt", .data = "DAMAGE-ME-PLEASE", .compress = false},
                                   {.name = "link.txt", .data = "must not reach the link's target"},
                                   {.name = "last.txt", .data = "last"}}));
    // Break the stored entry's bytes so its checksum no longer matches.
    std::string bytes = ReadWholeFile(archive);
    // Overwrites six bytes in place, which keeps the entry's size, so only the checksum no longer
    // matches.
    bytes.replace(bytes.find("DAMAGE-ME-PLEASE"), 6, "BROKEN");
    WriteWholeFile(archive, bytes);
    // A symbolic link already in the folder is not followed.
    fs::create_directories(target_);
    WriteWholeFile(scratch_ / "outside.txt", "untouched");
    // link.txt already exists in the target and points outside it. The extracted entry of the same
    // name must not write through it.
    fs::create_symlink(scratch_ / "outside.txt", target_ / "link.txt");

    // Unzip still reports success even though some entries failed.
    ASSERT_TRUE(Unzip(archive, target_));

    EXPECT_EQ(ReadWholeFile(target_ / "first.txt"), "first");
    EXPECT_EQ(ReadWholeFile(target_ / "last.txt"), "last");
    // The blocking file stays a file, and the damaged entry leaves no partial file behind.
    EXPECT_TRUE(fs::is_regular_file(target_ / "blocked"));
    EXPECT_FALSE(fs::exists(target_ / "damaged.txt"));
    EXPECT_EQ(ReadWholeFile(scratch_ / "outside.txt"), "untouched");
}

TEST_F(UnzipTest, EntriesWithANulInTheirNameTouchNothingAboveTheFolder) {
    // Written as "..#/" and "a#b.txt", then the # turned into NUL in the local and central headers alike.
    const fs::path archive = scratch_ / "update.zip";
    // WriteZip takes the names as ordinary strings, so '#' marks where a NUL is written into the
    // raw bytes afterwards.
    ASSERT_TRUE(WriteZip(archive, {{.name = "..#/", .data = ""},
                                   {.name = "a#b.txt", .data = "cut short"},
                                   {.name = "kept.txt", .data = "kept"}}));
    std::string bytes = ReadWholeFile(archive);
    for (const std::string name : {"..#/", "a#b.txt"}) {
        // Every occurrence of the name is patched, covering its copies in both the local and
        // central headers. The search resumes at the patched spot, which no longer matches.
        for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at)) {
            bytes[at + name.find('#')] = '\0';
        }
    }
    WriteWholeFile(archive, bytes);
    const fs::path above = target_.parent_path();
    fs::create_directories(target_);
    // Gives the folder above the target a known old time. Creating or removing anything in that
    // folder would change its modification time.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, above.c_str(), old_times, 0), 0);

    ASSERT_TRUE(Unzip(archive, target_));

    struct stat info {};
    ASSERT_EQ(stat(above.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000) << "the folder above keeps its times";
    // Only kept.txt is extracted; both names with a NUL are refused.
    EXPECT_EQ(FilesInScratch(), (std::set<std::string>{"update.zip", "a/b/out/kept.txt"}));
}

TEST_F(UnzipTest, AnArchiveThatCannotBeOpenedFailsAndCreatesNothing) {
    // An HTML page that is not an archive, and a path that does not exist, must both fail before
    // the target folder is created.
    WriteWholeFile(scratch_ / "not-a-zip.zip", "<html>502 Bad Gateway</html>");
    EXPECT_FALSE(Unzip(scratch_ / "not-a-zip.zip", target_));
    EXPECT_FALSE(Unzip(scratch_ / "missing.zip", target_));
    EXPECT_FALSE(fs::exists(target_));
}

}  // namespace
}  // namespace tastrel
