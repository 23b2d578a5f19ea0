#include "app/core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/process_state.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(Paths, ProgramFolderIsTheExecutablesFolder) {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(exe).parent_path().string());
    EXPECT_EQ(ProgramFolderSlash(), ProgramFolder() + "/");
}

TEST(Paths, UserFoldersFollowTheXdgVariables) {
    ScopedEnv home("HOME", "/home/ana");
    {
        ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
        ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(UserDataFolder("Tastrel"), "/xdg/data/Tastrel Files/");
        EXPECT_EQ(SettingsFilePath("Tastrel"), "/xdg/config/Tastrel/settings.ini");
        EXPECT_EQ(AutostartEntryPath("Tastrel"), "/xdg/config/autostart/Tastrel.desktop");
    }
    // Unset, empty and relative values all fall back to the folders below the home folder.
    for (std::optional<std::string> value : {std::optional<std::string>(), std::optional<std::string>(""),
                                             std::optional<std::string>("relative/data")}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        ScopedEnv config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(UserDataFolder("Tastrel"), "/home/ana/.local/share/Tastrel Files/");
        EXPECT_EQ(SettingsFilePath("Tastrel"), "/home/ana/.config/Tastrel/settings.ini");
    }
}

TEST(Paths, UserDataFolderUsesTheProcessWideDeviceName) {
    ScopedEnv data("XDG_DATA_HOME", "/d");
    ProcessState::Instance().SetDeviceName("Varnok");
    EXPECT_EQ(UserDataFolder(), "/d/Varnok Files/");
    ProcessState::Instance().SetDeviceName(kDefaultDeviceName);
    EXPECT_EQ(UserDataFolder(), "/d/Tastrel Files/");
}

TEST(Paths, CreateFolderTreeCreatesEveryMissingLevel) {
    ScratchFolder scratch;
    const std::string deep = scratch.File("a/b/c/db");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CreateFolderTree(deep)) << "an existing folder is success";
    EXPECT_TRUE(CreateFolderTree(scratch.File("a/x/")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.File("a/x")));
}

TEST(Paths, CreateFolderTreeFailsWhereAFileIsInTheWay) {
    ScratchFolder scratch;
    scratch.Write("file", "x");
    EXPECT_FALSE(CreateFolderTree(scratch.File("file")));
    EXPECT_FALSE(CreateFolderTree(scratch.File("file/db")));
    EXPECT_FALSE(CreateFolderTree(""));
}

TEST(Paths, PlainFileNamesStayInsideTheirFolder) {
    for (const char* good : {"TastrelK1", "tastrel k1", "a.b", "..a", "Perfil 1"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "a\nb", "\x7F"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace tastrel
