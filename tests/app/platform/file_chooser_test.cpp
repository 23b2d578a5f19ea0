/*
 * Tests the file choosers. It covers the request built for each exchange operation and the zenity
 * and kdialog command lines. It checks how DialogToolFileChooser orders tools and reads their
 * answers, and how PortalFileChooser talks to a FakePortal on the session bus. It also covers when
 * DesktopFileChooser turns from the portal to the tools. ScriptedTools replaces process launching
 * with a CommandRunner that records every argv and answers from a map, so no dialog program is
 * started.
 */
#include "app/platform/desktop_file_chooser.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "tests/app/core/scoped_env.h"
#include "tests/app/platform/fake_portal.h"

namespace tastrel {
namespace {

using testing::FakePortal;
using testing::UniquePortalName;

// Stands in for zenity and kdialog: records each command line and answers from a script keyed by the
// tool's name; a tool without an answer counts as not installed.
class ScriptedTools {
public:
    // A later answer for the same tool replaces the earlier one.
    void Answer(const std::string& tool, int exitCode, std::string output) {
        answers_[tool] = ProcessOutput{exitCode, std::move(output)};
    }
    DialogToolFileChooser::CommandRunner Runner() {
        // The runner captures this, so ScriptedTools must outlive any chooser built from it. Each
        // argv is recorded before the lookup, so tools that count as missing still appear in
        // ToolsAsked.
        return [this](const ArgumentVector& argv) -> std::optional<ProcessOutput> {
            commands.push_back(argv);
            // at(0) throws on an empty argv instead of reading past its end.
            const auto answer = answers_.find(argv.at(0));
            if (answer == answers_.end()) return std::nullopt;
            return answer->second;
        };
    }
    // The fixed home folder makes kdialog's start folder predictable.
    DialogToolFileChooser Chooser(std::string desktop = "GNOME") {
        return DialogToolFileChooser(Runner(), std::move(desktop), "/home/someone");
    }
    std::vector<std::string> ToolsAsked() const {
        std::vector<std::string> tools;
        for (const ArgumentVector& argv : commands) tools.push_back(argv.at(0));
        return tools;
    }

    // Public so tests can check whether any tool was asked at all.
    std::vector<ArgumentVector> commands;

private:
    std::map<std::string, ProcessOutput> answers_;
};

TEST(ExchangeFileDialogTest, EachOperationHasItsKindAndFilter) {
    using Kind = FileDialogRequest::Kind;
    struct Case {
        ExchangeFileDialog dialog;
        Kind kind;
        const char* description;
    };
    // Every operation filters on *.xml; only the description and the dialog kind differ.
    const Case cases[] = {
        {ExchangeFileDialog::ExportProfile, Kind::Save, "Profile (*.xml)"},
        {ExchangeFileDialog::ImportProfile, Kind::Open, "Custom Key (*.xml)"},
        {ExchangeFileDialog::ExportMacro, Kind::Save, "Macro (*.xml)"},
        {ExchangeFileDialog::ImportMacros, Kind::Open, "Macros (*.xml)"},
    };
    for (const Case& c : cases) {
        const FileDialogRequest request = ExchangeFileDialogRequest(c.dialog);
        EXPECT_EQ(request.kind, c.kind) << c.description;
        EXPECT_EQ(request.filter.description, c.description);
        EXPECT_EQ(request.filter.pattern, "*.xml") << c.description;
    }
}

TEST(DialogToolFileChooserTest, CommandLinesCarryTheKindAndFilter) {
    FileDialogRequest save = ExchangeFileDialogRequest(ExchangeFileDialog::ExportProfile);
    save.title = "Export";
    // 0x2a00007 is 44040199 in decimal, the form kdialog's --attach receives. Zenity's command
    // gets no parent, and the open request below, with no parent, gets no --attach.
    save.parentWindow = 0x2a00007;
    // Save adds --save and --confirm-overwrite. Zenity's filter reads "description | pattern",
    // while kdialog's reads "pattern|description".
    EXPECT_EQ(DialogToolFileChooser::ZenityCommand(save),
              (ArgumentVector{"zenity", "--file-selection", "--title=Export", "--save", "--confirm-overwrite",
                              "--file-filter=Profile (*.xml) | *.xml"}));
    EXPECT_EQ(DialogToolFileChooser::KdialogCommand(save, "/home/someone"),
              (ArgumentVector{"kdialog", "--title", "Export", "--attach", "44040199", "--getsavefilename",
                              "/home/someone", "*.xml|Profile (*.xml)"}));

    const FileDialogRequest open = ExchangeFileDialogRequest(ExchangeFileDialog::ImportMacros);
    EXPECT_EQ(DialogToolFileChooser::ZenityCommand(open),
              (ArgumentVector{"zenity", "--file-selection", "--file-filter=Macros (*.xml) | *.xml"}));
    // With no title set, neither command carries a title option.
    EXPECT_EQ(DialogToolFileChooser::KdialogCommand(open, "/home/someone"),
              (ArgumentVector{"kdialog", "--getopenfilename", "/home/someone", "*.xml|Macros (*.xml)"}));
}

TEST(DialogToolFileChooserTest, AnswersAndTheOrderOfTools) {
    using Kind = ChooserAnswer::Kind;
    struct Tool {
        const char* name;
        int exitCode;
        const char* output;
    };
    struct Case {
        const char* what;
        std::vector<Tool> installed;
        const char* desktop;
        Kind kind;
        const char* path;
        std::vector<std::string> asked;
    };
    // Zenity is asked first unless the desktop is KDE. Exit code 1, or exit 0 with only a newline,
    // is a final cancel and stops the search. A tool with no scripted answer counts as missing and
    // moves on to the next; with neither present the answer is NoDialog after both were tried.
    const Case cases[] = {
        {"zenity picks a file", {{"zenity", 0, "/home/someone/a b.xml\n"}}, "GNOME", Kind::Chosen,
         "/home/someone/a b.xml", {"zenity"}},
        {"zenity cancelled", {{"zenity", 1, ""}, {"kdialog", 0, "/x.xml\n"}}, "GNOME", Kind::Cancelled, "",
         {"zenity"}},
        {"success without a path", {{"zenity", 0, "\n"}}, "GNOME", Kind::Cancelled, "", {"zenity"}},
        {"zenity missing, kdialog answers", {{"kdialog", 0, "/home/someone/m.xml\n"}}, "XFCE", Kind::Chosen,
         "/home/someone/m.xml", {"zenity", "kdialog"}},
        {"KDE asks kdialog first", {{"zenity", 0, "/z.xml\n"}, {"kdialog", 0, "/k.xml\n"}}, "KDE", Kind::Chosen,
         "/k.xml", {"kdialog"}},
        {"no tool at all", {}, "", Kind::NoDialog, "", {"zenity", "kdialog"}},
    };
    for (const Case& c : cases) {
        // Fresh tools for each case keep earlier commands out of ToolsAsked.
        ScriptedTools tools;
        for (const Tool& tool : c.installed) tools.Answer(tool.name, tool.exitCode, tool.output);
        const ChooserAnswer answer =
            tools.Chooser(c.desktop).Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportProfile));
        EXPECT_EQ(answer.kind, c.kind) << c.what;
        EXPECT_EQ(answer.path, c.path) << c.what;
        EXPECT_EQ(tools.ToolsAsked(), c.asked) << c.what;
    }
}

TEST(PortalFileChooserTest, TheDialogAsksThePortalWithTheOperationsFilter) {
    // Response 0 with a percent-encoded file URI; the chooser must turn %20 back into a space.
    FakePortal portal({0, {"file:///home/someone/My%20Profile.xml"}});
    ASSERT_TRUE(portal.IsReady());
    FileDialogRequest request = ExchangeFileDialogRequest(ExchangeFileDialog::ExportProfile);
    request.title = "Export profile";
    request.parentWindow = 0x2a00007;

    const ChooserAnswer answer = PortalFileChooser(portal.Name()).Choose(request);
    EXPECT_EQ(answer.kind, ChooserAnswer::Kind::Chosen);
    EXPECT_EQ(answer.path, "/home/someone/My Profile.xml");

    const std::vector<FakePortal::Call> calls = portal.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "SaveFile");
    // The parent is "x11:" plus the window id in hex; with no parentWindow set it is empty, as the
    // open case below checks.
    EXPECT_EQ(calls[0].parent, "x11:2a00007");
    EXPECT_EQ(calls[0].title, "Export profile");
    // The filter is sent as a (description, [(0, pattern)]) pair inside a list, and the same pair
    // is sent as current_filter.
    EXPECT_EQ(calls[0].filters, "[('Profile (*.xml)', [(0, '*.xml')])]");
    EXPECT_EQ(calls[0].currentFilter, "('Profile (*.xml)', [(0, '*.xml')])");
    EXPECT_TRUE(calls[0].modal);

    // A second portal with its own unique name checks that an open operation calls OpenFile.
    FakePortal open_portal({0, {"file:///tmp/m.xml"}});
    ASSERT_TRUE(open_portal.IsReady());
    PortalFileChooser(open_portal.Name()).Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportMacros));
    ASSERT_EQ(open_portal.Calls().size(), 1u);
    EXPECT_EQ(open_portal.Calls()[0].method, "OpenFile");
    EXPECT_EQ(open_portal.Calls()[0].parent, "");
}

// Whether the portal's answer stands, or the dialog tools are asked instead.
TEST(DesktopFileChooserTest, FallsBackToTheToolsOnlyWhenNoPortalDialogAnswers) {
    struct Case {
        const char* what;
        bool portal;
        FakePortal::Script script;
        std::optional<std::string> chosen;
        bool toolsAsked;
    };
    // Only response 2 or the portal leaving makes the chooser turn to the tools. Response 1 and a
    // non-file URI are final answers of nothing. With no portal, a fresh unique name has no owner
    // on the bus.
    const Case cases[] = {
        {"portal picks a file", true, {0, {"file:///home/someone/p.xml"}}, "/home/someone/p.xml", false},
        {"cancel in the portal is final", true, {1, {}}, std::nullopt, false},
        {"a remote file cannot be used", true, {0, {"sftp://host/p.xml"}}, std::nullopt, false},
        {"portal could not show its dialog", true, {2, {}}, "/from/zenity.xml", true},
        {"portal ends before answering", true, {0, {}, true}, "/from/zenity.xml", true},
        {"no portal on the bus", false, {}, "/from/zenity.xml", true},
    };
    for (const Case& c : cases) {
        // An optional, so no-portal cases build none; each portal is destroyed at the end of its
        // iteration.
        std::optional<FakePortal> portal;
        if (c.portal) {
            portal.emplace(c.script);
            ASSERT_TRUE(portal->IsReady()) << c.what;
        }
        ScriptedTools tools;
        // Zenity always answers, so whether commands is empty separates a fallback from a final
        // portal answer.
        tools.Answer("zenity", 0, "/from/zenity.xml\n");
        DesktopFileChooser chooser(PortalFileChooser(portal ? portal->Name() : UniquePortalName()), tools.Chooser());
        EXPECT_EQ(chooser.Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportProfile)), c.chosen) << c.what;
        EXPECT_EQ(!tools.commands.empty(), c.toolsAsked) << c.what;
    }
}

TEST(DesktopFileChooserTest, WithoutASessionBusTheToolsAnswer) {
    // Points the session bus address at a socket path that does not exist, so the portal cannot be
    // reached and the tools must answer.
    testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tastrel-bus");
    ScriptedTools tools;
    tools.Answer("zenity", 0, "/from/zenity.xml\n");
    DesktopFileChooser chooser(PortalFileChooser(), tools.Chooser());
    EXPECT_EQ(chooser.Choose(ExchangeFileDialogRequest(ExchangeFileDialog::ImportMacros)), "/from/zenity.xml");
}

}  // namespace
}  // namespace tastrel
