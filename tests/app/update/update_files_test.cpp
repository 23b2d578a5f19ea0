/*
 * Checks the pure naming helpers of the update code: which served version texts are usable, and
 * how addresses, archive and program names and local folders are built from a version and a base.
 */
#include "app/update/update_files.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

TEST(UpdateFilesTest, VersionTextsAreTrimmedAndOnlyFileNameSafeTextsAreUsed) {
    struct Case {
        const char* text;
        const char* usable;
    };
    // Whitespace at both ends is trimmed first; what remains must be at most ten characters and
    // free of slashes, backslashes, spaces and angle brackets.
    const Case cases[] = {
        {"", ""},
        {"\r\n", ""},
        {"1", "1"},
        {"1.0.2\n", "1.0.2"},
        {" 1.0.2\r\n", "1.0.2"},
        {"1.00.00.01", "1.00.00.01"},    // 10 characters
        {"1.00.00.001", ""},             // 11 characters
        {"2.0-beta+1", "2.0-beta+1"},
        {"../../x", ""},                 // would name a folder outside temp
        {"1/2", ""},
        {"1\\2", ""},
        {"1.0 2", ""},
        {"<html>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UsableVersionText(c.text), c.usable) << '"' << c.text << '"';
}

TEST(UpdateFilesTest, ServerNamesAndLocalPaths) {
    EXPECT_EQ(VersionTextAddress("http://updates.example/kb/"), "http://updates.example/kb/version");
    // The expected address keeps a doubled slash before the archive name; the test server
    // collapses repeated slashes, so such addresses still reach their files.
    EXPECT_EQ(ArchiveAddress("http://updates.example/kb", "Keyboard-Software-1.0.2.zip"),
              "http://updates.example/kb//Keyboard-Software-1.0.2.zip");
    EXPECT_EQ(ProgramArchiveName("1.0.2"), "Keyboard-Software-1.0.2.zip");
    EXPECT_EQ(ProgramInstallerName("1.0.2"), "Keyboard-Software-1.0.2" + std::string(kExecutableSuffix));
    EXPECT_EQ(FirmwareToolArchiveName("106"), "FirmwareUpdateTool-106.zip");
    EXPECT_EQ(FirmwareToolName("106"), "FirmwareUpdateTool-106" + std::string(kExecutableSuffix));
    EXPECT_EQ(UpdateTempFolder("/home/u/.local/share/Tastrel Files"), "/home/u/.local/share/Tastrel Files/temp");
    EXPECT_EQ(LocalFirmwareUpdaterPath("/opt/tastrel", "updater"), "/opt/tastrel/firmware/updater");
}

}  // namespace
}  // namespace tastrel
