/*
 * Checks the INI settings store. The first read creates the file and reads 0, and values read as
 * their leading integer. Writes change an existing key in place and append new keys while keeping
 * comments and other lines. A store whose path cannot be a file reads 0 for settings and 1046 for
 * the language, and refuses writes. The current device's store is placed through the config home
 * folder.
 */
#include "app/core/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/paths.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(SettingsStore, FirstReadCreatesTheStoreAndReadsZero) {
    ScratchFolder folder;
    // The Tastrel subfolder does not exist yet; reading alone must create it and the file.
    SettingsStore store(folder.File("Tastrel/settings.ini"));
    EXPECT_EQ(store.ReadSetting(kSettingExitMode), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(store.Path()));
    // A created but empty store reads 0 for the language id, unlike an unusable store.
    EXPECT_EQ(store.ReadLanguageId(), 0);
}

TEST(SettingsStore, ValuesReadAsTheirLeadingNumber) {
    ScratchFolder folder;
    struct Case {
        const char* stored;
        int read;
    } cases[] = {{"2", 2}, {"2abc", 2}, {"abc", 0}, {"", 0}, {" 1", 1}, {"-3", -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case rewrites the file with CRLF line ends, which must not change the value read.
        SettingsStore store(folder.Write("settings.ini", std::string("[settings]\r\nexit_mode=") + c.stored + "\r\n"));
        EXPECT_EQ(store.ReadSetting(kSettingExitMode), c.read);
    }
}

TEST(SettingsStore, WritesKeepOtherValuesAndComments) {
    ScratchFolder folder;
    SettingsStore store(folder.Write("settings.ini", "# kept\n[settings]\nLCID=1033\nother=x\n"));
    ASSERT_TRUE(store.WriteSetting(kSettingExitMode, "1"));
    ASSERT_TRUE(store.WriteLanguageId(1046));
    EXPECT_EQ(store.ReadSetting(kSettingExitMode), 1);
    EXPECT_EQ(store.ReadLanguageId(), 1046);
    // LCID keeps its line and is changed in place; exit_mode was absent, so it is appended at the
    // end; the comment line stays first.
    EXPECT_EQ(folder.Read("settings.ini"), "# kept\n[settings]\nLCID=1046\nother=x\nexit_mode=1\n");
}

TEST(SettingsStore, WriteCreatesAMissingStore) {
    ScratchFolder folder;
    SettingsStore store(folder.File("new/folder/settings.ini"));
    ASSERT_TRUE(store.WriteSetting(kSettingExitMode, "2"));
    EXPECT_EQ(store.ReadSetting(kSettingExitMode), 2);
}

TEST(SettingsStore, AnUnusableStoreReadsZeroAndPortugueseForTheLanguage) {
    ScratchFolder folder;
    // A plain file sits where the store's folder would have to be, so the store can be neither
    // created nor read.
    folder.Write("blocker", "a file where the settings folder should be");
    SettingsStore store(folder.File("blocker/settings.ini"));
    EXPECT_EQ(store.ReadSetting(kSettingExitMode), 0);
    EXPECT_EQ(store.ReadLanguageId(), 1046);
    EXPECT_FALSE(store.WriteSetting(kSettingExitMode, "1"));

    std::filesystem::create_directories(folder.File("dir/settings.ini"));  // a folder in place of the file
    SettingsStore folderInTheWay(folder.File("dir/settings.ini"));
    EXPECT_EQ(folderInTheWay.ReadLanguageId(), 1046);
    EXPECT_FALSE(folderInTheWay.WriteSetting(kSettingLanguage, "1033"));
    // A failed write must leave the folder in place rather than replace it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir/settings.ini")));
}

TEST(SettingsStore, TheCurrentDevicesStoreLivesInTheConfigHome) {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    // The store's path must equal what SettingsFilePath builds for the same name under the changed
    // config home.
    EXPECT_EQ(SettingsStore::ForCurrentDevice().Path(), SettingsFilePath("Tastrel"));
}

}  // namespace
}  // namespace tastrel
