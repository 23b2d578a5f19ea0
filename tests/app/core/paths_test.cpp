/*
 * Tests the path helpers: the program and product folders, user folders taken from the XDG
 * variables, creation of folder trees, and the check for plain file names. Several tests change
 * environment variables or the process-wide device name, which the test restores at its end.
 */
#include "app/core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/core/process_state.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

TEST(Paths, ProgramFolderOfATestIsTheExecutablesFolder) {
    // Test programs have no product files beside them.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(exe).parent_path().string());
    EXPECT_EQ(ProgramFolderSlash(), ProgramFolder() + "/");
}

// Starting from the bin folder, the folder itself is tried first and then share/tastrel under the
// same prefix. A folder counts only when it holds config.xml, and the last check shows that a
// folder of that name does not count.
TEST(Paths, ProductFilesAreFoundInTheBuildTreeOrTheInstalledShareFolder) {
    struct Case {
        const char* name;
        std::vector<const char*> files;  // below the prefix
        std::optional<std::string> found;  // below the prefix
    } cases[] = {
        {"build tree: beside the executable", {"bin/config.xml"}, "bin"},
        {"installed: share/tastrel of the same prefix", {"share/tastrel/config.xml"}, "share/tastrel"},
        {"the executable's own folder comes first", {"bin/config.xml", "share/tastrel/config.xml"}, "bin"},
        {"nothing to find", {"share/other/config.xml", "share/tastrel/layouts/x.xml"}, std::nullopt},
    };
    for (const Case& c : cases) {
        ScratchFolder prefix;
        std::filesystem::create_directories(prefix.File("bin"));
        for (const char* file : c.files) prefix.Write(file, "<config/>");
        const std::optional<std::string> found = FindProductFolder(prefix.File("bin"));
        EXPECT_EQ(found, c.found ? std::optional<std::string>(prefix.File(*c.found)) : std::nullopt) << c.name;
    }
    // A folder named config.xml is no product description.
    ScratchFolder prefix;
    std::filesystem::create_directories(prefix.File("bin/config.xml"));
    EXPECT_EQ(FindProductFolder(prefix.File("bin")), std::nullopt);
}

// The share folder is built from the parent path ("/usr/local") rather than written as "bin/..".
// At the root this gives "/share/tastrel".
TEST(Paths, ProductFolderCandidatesAreNamedWithoutDotDot) {
    EXPECT_EQ(ProductFolderCandidates("/usr/local/bin"),
              (std::vector<std::string>{"/usr/local/bin", "/usr/local/share/tastrel"}));
    EXPECT_EQ(ProductFolderCandidates("/"), (std::vector<std::string>{"/", "/share/tastrel"}));
}

// A trailing slash on the variable is not doubled. The data folder adds " Files" to the name,
// while settings go into a folder named after the program.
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

// The form without arguments takes the name set in ProcessState.
TEST(Paths, UserDataFolderUsesTheProcessWideDeviceName) {
    ScopedEnv data("XDG_DATA_HOME", "/d");
    ProcessState::Instance().SetDeviceName("Varnok");
    EXPECT_EQ(UserDataFolder(), "/d/Varnok Files/");
    // Resets the process-wide name so that later tests see the default.
    ProcessState::Instance().SetDeviceName(kDefaultDeviceName);
    EXPECT_EQ(UserDataFolder(), "/d/Tastrel Files/");
}

// Every missing parent is created, an existing folder counts as success and a trailing slash is
// accepted.
TEST(Paths, CreateFolderTreeCreatesEveryMissingLevel) {
    ScratchFolder scratch;
    const std::string deep = scratch.File("a/b/c/db");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CreateFolderTree(deep)) << "an existing folder is success";
    EXPECT_TRUE(CreateFolderTree(scratch.File("a/x/")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.File("a/x")));
}

// Fails when the path itself or one of its parents is a file, and for the empty path.
TEST(Paths, CreateFolderTreeFailsWhereAFileIsInTheWay) {
    ScratchFolder scratch;
    scratch.Write("file", "x");
    EXPECT_FALSE(CreateFolderTree(scratch.File("file")));
    EXPECT_FALSE(CreateFolderTree(scratch.File("file/db")));
    EXPECT_FALSE(CreateFolderTree(""));
}

// A plain name is not empty, "." or "..", has no slash and holds no control character. Names that
// only start with dots, such as "..a", pass.
TEST(Paths, PlainFileNamesStayInsideTheirFolder) {
    for (const char* good : {"TastrelK1", "tastrel k1", "a.b", "..a", "Perfil 1"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "a\nb", "\x7F"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace tastrel
