/*
 * Tests the autostart entry with XDG_CONFIG_HOME pointed at a scratch folder, reading the file
 * back the way a session would: keys through GLib's key-file parser and the Exec line split by
 * GLib's shell parser. It covers where the entry goes and what it holds, quoting of any program
 * path, refused paths and device names, and which existing entries count as enabled.
 */
#include "app/platform/autostart.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

namespace fs = std::filesystem;

// Reads a key of the entry the way a session manager does.
std::string EntryValue(const std::string& path, const char* key) {
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> entry(g_key_file_new(), g_key_file_free);
    if (!g_key_file_load_from_file(entry.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) return "<unreadable>";
    gchar* value = g_key_file_get_string(entry.get(), "Desktop Entry", key, nullptr);
    std::string text = value ? value : "<missing>";
    g_free(value);
    return text;
}

// The program the session would start: the Exec line split by the desktop-entry quoting, which
// reads like a shell's double quotes for everything but "%".
std::vector<std::string> ExecArguments(const std::string& exec) {
    gchar** argv = nullptr;
    std::vector<std::string> arguments;
    // When GLib cannot split the line, for instance an empty or badly quoted one, the result is an
    // empty vector; otherwise each word is copied before g_strfreev frees the array and its
    // strings.
    if (g_shell_parse_argv(exec.c_str(), nullptr, &argv, nullptr)) {
        for (gchar** arg = argv; *arg; ++arg) arguments.emplace_back(*arg);
        g_strfreev(argv);
    }
    return arguments;
}

class AutostartTest : public ::testing::Test {
protected:
    std::string EntryPath(const std::string& name = "Tastrel") const {
        return folder_.Path() + "/config/autostart/" + name + ".desktop";
    }

    ScratchFolder folder_;
    // Declared after folder_, so the scratch folder exists before XDG_CONFIG_HOME is pointed at
    // its config folder; every Autostart built in a test writes below it.
    ScopedEnv config_{"XDG_CONFIG_HOME", folder_.Path() + "/config"};
};

TEST_F(AutostartTest, EnableWritesAnEntryThatRunsTheProgramAndDisableRemovesIt) {
    const Autostart autostart = Autostart::ForDevice("Tastrel");
    // The entry lives at XDG_CONFIG_HOME/autostart/<device name>.desktop, so here at the scratch
    // folder's config/autostart/Tastrel.desktop.
    EXPECT_EQ(autostart.EntryPath(), EntryPath());
    EXPECT_FALSE(autostart.IsEnabled());

    ASSERT_TRUE(autostart.Enable("/opt/Tastrel/tastrel"));
    EXPECT_TRUE(autostart.IsEnabled());
    EXPECT_EQ(EntryValue(EntryPath(), "Type"), "Application");
    EXPECT_EQ(EntryValue(EntryPath(), "Name"), "Tastrel");
    EXPECT_EQ(EntryValue(EntryPath(), "Exec"), "/opt/Tastrel/tastrel");

    EXPECT_TRUE(autostart.Disable());
    EXPECT_FALSE(autostart.IsEnabled());
    EXPECT_FALSE(fs::exists(EntryPath()));
    // Disable on an entry that is already gone still reports success.
    EXPECT_TRUE(autostart.Disable()) << "nothing left to remove is still success";
}

TEST_F(AutostartTest, EnablingTwiceLeavesOneEntryWithTheSameContent) {
    const Autostart autostart = Autostart::ForDevice("Tastrel");
    ASSERT_TRUE(autostart.Enable("/opt/Tastrel/tastrel"));
    const std::string first = folder_.Read("config/autostart/Tastrel.desktop");
    // A second Enable with the same path must rewrite the same bytes, and the folder must hold
    // exactly one file afterwards, with no second entry or leftover file beside it.
    ASSERT_TRUE(autostart.Enable("/opt/Tastrel/tastrel"));
    EXPECT_EQ(folder_.Read("config/autostart/Tastrel.desktop"), first);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path() + "/config/autostart"), fs::directory_iterator()),
              1);
}

TEST_F(AutostartTest, ExecStartsExactlyTheProgramWhateverItsPathHolds) {
    // Paths with spaces, quotes, a backslash, shell expansions, shell operators and non-ASCII
    // letters; each must come back from the Exec line as exactly one argument equal to the path,
    // whatever quoting it needed.
    const char* paths[] = {
        "/opt/Tastrel/tastrel",
        "/opt/My Programs/tastrel",
        "/home/o'brien/bin/tastrel",
        "/opt/\"quoted\"/tastrel",
        "/opt/back\\slash/tastrel",
        "/opt/$HOME/`id`/tastrel",
        "/opt/a;b|c&d*e?/tastrel",
        "/opt/Ünïcödé/tastrel",
    };
    const Autostart autostart = Autostart::ForDevice("Tastrel");
    // Each Enable overwrites the entry left by the path before, so every check reads the entry for
    // its own path.
    for (const char* path : paths) {
        ASSERT_TRUE(autostart.Enable(path)) << path;
        EXPECT_EQ(ExecArguments(EntryValue(EntryPath(), "Exec")), std::vector<std::string>{path}) << path;
    }
}

TEST_F(AutostartTest, ExecQuotingFollowsTheDesktopEntryRules) {
    // A plain path stays bare; a space makes the whole argument quoted; "%" is doubled even
    // without quotes; inside quotes the double quote, backtick, dollar and backslash each get a
    // backslash; a single quote needs only the surrounding quotes; an empty argument becomes "" so
    // it is not lost.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/tastrel", "/usr/bin/tastrel"},
        {"/opt/My Apps/tastrel", "\"/opt/My Apps/tastrel\""},
        {"/opt/100%/tastrel", "/opt/100%%/tastrel"},
        {"/opt/100% sure/tastrel", "\"/opt/100%% sure/tastrel\""},
        {"/a\"b`c$d\\e", "\"/a\\\"b\\`c\\$d\\\\e\""},
        {"/opt/it's", "\"/opt/it's\""},
        {"", "\"\""},
    };
    for (const auto& [argument, quoted] : cases) EXPECT_EQ(QuoteExecArgument(argument), quoted) << argument;
}

TEST_F(AutostartTest, RefusedProgramPathsAndDeviceNamesWriteNothing) {
    const Autostart autostart = Autostart::ForDevice("Tastrel");
    // Empty and relative paths are refused, as are paths holding a line break or a tab, and none
    // of them leaves an entry behind.
    for (const char* path : {"", "tastrel", "bin/tastrel", "/opt/line\nbreak/tastrel", "/opt/tab\t/tastrel"}) {
        EXPECT_FALSE(autostart.Enable(path)) << path;
    }
    EXPECT_FALSE(fs::exists(EntryPath()));

    // Names that are empty, ".." or that hold a "/" make all three calls fail, Disable included,
    // unlike the success Disable gives for a missing entry; the last check shows "../escape" wrote
    // nothing one folder above autostart.
    for (const char* name : {"", "..", "../escape", "sub/dir"}) {
        const Autostart outside = Autostart::ForDevice(name);
        EXPECT_FALSE(outside.Enable("/opt/Tastrel/tastrel")) << name;
        EXPECT_FALSE(outside.IsEnabled()) << name;
        EXPECT_FALSE(outside.Disable()) << name;
    }
    EXPECT_FALSE(fs::exists(folder_.Path() + "/config/escape.desktop"));
}

TEST_F(AutostartTest, AnEntryTheSessionSwitchedOffDoesNotCountAsEnabled) {
    struct Case {
        const char* what;
        const char* content;
        bool enabled;
    };
    // Hidden=true and X-GNOME-Autostart-enabled=false count as switched off, while a file that is
    // no key file at all still counts as enabled because it exists.
    const Case cases[] = {
        {"plain entry", "[Desktop Entry]\nType=Application\nExec=/opt/other\n", true},
        {"hidden", "[Desktop Entry]\nType=Application\nExec=/x\nHidden=true\n", false},
        {"switched off in GNOME", "[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=false\n", false},
        {"unreadable content still exists", "not a key file at all", true},
    };
    const Autostart autostart = Autostart::ForDevice("Tastrel");
    for (const Case& c : cases) {
        folder_.Write("config/autostart/Tastrel.desktop", c.content);
        EXPECT_EQ(autostart.IsEnabled(), c.enabled) << c.what;
    }
    // Enabling again replaces the switched-off entry with one that runs.
    folder_.Write("config/autostart/Tastrel.desktop", "[Desktop Entry]\nExec=/x\nHidden=true\n");
    ASSERT_TRUE(autostart.Enable("/opt/Tastrel/tastrel"));
    EXPECT_TRUE(autostart.IsEnabled());

    // A folder standing where the entry file would be does not count as an enabled entry.
    fs::remove(EntryPath());
    fs::create_directories(EntryPath());
    EXPECT_FALSE(autostart.IsEnabled()) << "a folder of that name is no entry";
}

}  // namespace
}  // namespace tastrel
