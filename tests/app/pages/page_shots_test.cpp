// Pictures of every page for a person to look at: `make page-shots` sets TASTREL_PAGE_SHOTS to the folder
// they go to and runs this test, which writes <scene>-<language>.png for each scene below in English and
// Brazilian Portuguese with the emulated keyboard connected. Without the variable the pictures go to the
// test's scratch folder, so the scenes are exercised by every test run. Every text drawn in a scene must
// fit its place in both languages.

#include "tests/app/pages/page_fixture.h"

#include <cstdlib>
#include <functional>

#include "app/core/language_text.h"
#include "app/keys/assignment_types.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/profile_link_panel.h"
#include "app/pages/profile_list_panel.h"
#include "app/store/app_links.h"
#include "app/pages/settings_page.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/upgrade_button.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/popup/menu_item.h"
#include "quorviui/popup/menu_wnd.h"
#include "quorviui/render/draw_context.h"
#include "tests/app/pages/key_assignment_scenes.h"
#include "tests/app/pages/lighting_page_fixture.h"
#include "tests/app/pages/macro_page_fixture.h"
#include "tests/app/pages/text_fit_check.h"

namespace tastrel::testing {
namespace {

class PageShotsTest;

struct Scene {
    const char* name;
    // The keyboard unit and connection mode plugged for the scene.
    int unit;
    int mode;
    // Brings the window into the state the picture shows, once the keyboard is connected.
    std::function<void(PageShotsTest&)> set_up;
    // Windows open over the main window (menus, dialogs) that the picture shows too; they are closed
    // after it.
    std::function<std::vector<quorvi::MDialog*>(PageTest&)> popups = nullptr;
};

// The main window with the popups over it where they stand on the screen.
quorvi::Surface Picture(quorvi::testing::HeadlessUi& ui, KeyboardDlg& window, const std::vector<quorvi::MDialog*>& popups,
                        quorvi::TextObserver& observer) {
    quorvi::Surface picture = ui.Render(window, &observer);
    quorvi::DrawContext dc(picture);
    quorvi::CRect own;
    window.GetWindowRect(own);
    for (quorvi::MDialog* popup : popups) {
        quorvi::CRect screen;
        if (!popup->GetWindowRect(screen)) continue;
        const quorvi::Surface pixels = ui.Render(*popup, &observer);
        dc.Blend(quorvi::CRect(screen.TopLeft() - own.TopLeft(), screen.Size()), pixels, quorvi::CPoint());
    }
    return picture;
}

// Two macros made on the macro page, the second recorded from a few keys (still recording, or stopped with
// a record selected).
void RecordMacroScene(PageTest& t, bool still_recording) {
    t.ShowPage(kNavMacros);
    // The scenes share one database: each starts from an empty macro list.
    while (t.FindAs<quorvi::DListBox>(kMacroListId)->GetItemCount() > 0) t.ClickOn(kDeleteMacroId);
    t.ClickOn(kNewMacroId);
    t.ClickOn(kNewMacroId);
    auto grab = std::make_shared<ScriptedGrab::State>();
    t.make_keyboard_grab = ScriptedGrab::Maker(grab);
    t.ClickOn(kStartRecordingId);
    const std::pair<int, std::uint32_t> keys[] = {{162, 1000}, {'C', 1045}, {-'C', 1130}, {-162, 1190},
                                                  {'V', 1600}, {-'V', 1680}, {13, 2400}, {-13, 2470}};
    for (const auto& [key, time] : keys) grab->Key(key > 0, key > 0 ? key : -key, time);
    if (still_recording) return;
    t.ClickOn(kStopRecordingId);
    t.ClickOn(kRecordListId, {20, 45});
}

// The first profile follows two applications; the line below the list names them.
void LinkedProfileScene(PageTest& t) {
    t.ShowPage(kNavKeyAssignment);
    const int first = t.Database().GetProfiles().front().id;
    LinkApplication(t.Database(), first, "firefox-esr");
    LinkApplication(t.Database(), first, "Steam");
    // The links went in behind the list's back: it is filled again as after a job.
    t.MainWindow().PostMessage(kMsgProfileApplied, 0, 0);
    t.Ui().Pump();
}

// The list's menu on the linked profile, with the applications to link to open beside it.
std::vector<quorvi::MDialog*> OpenProfileLinkMenuForShot(PageTest& t) {
    auto& page = dynamic_cast<KeyAssignmentPage&>(*t.MainWindow().FindPage(kKeyAssignmentPageId));
    quorvi::MenuWnd* menu = page.Profiles().OpenMenu(0);
    if (!menu) return {};
    quorvi::MenuItem* link = menu->GetItem(ProfileLinkPanel::kMenuLinkSubMenu);
    if (!link || !link->ShowPopupMenu(1)) return {menu};
    return {menu, link->GetPopupMenu()};
}

// A window of the program's own over the main window, opened without running it modally.
template <typename Dialog>
std::vector<quorvi::MDialog*> OpenForShot(PageTest& t, std::unique_ptr<Dialog> dialog, bool opened) {
    if (!opened) return {};
    dialog->ShowWindow(quorvi::SW_SHOW);
    t.Ui().Pump();
    quorvi::MDialog* shown = dialog.get();
    t.Ui().Adopt(std::move(dialog));
    return {shown};
}

std::vector<quorvi::MDialog*> OpenCloseQuestionForShot(PageTest& t) {
    KeyboardDlg& window = t.MainWindow();
    auto question = std::make_unique<CloseWindowTipDlg>(window.Settings(), [&window](int number) { return window.Text(number); });
    const bool opened = question->Open(window);
    return OpenForShot(t, std::move(question), opened);
}

// The message box with one of the longest messages the program shows.
std::vector<quorvi::MDialog*> OpenMessageForShot(PageTest& t, int text, int caption, int layout) {
    KeyboardDlg& window = t.MainWindow();
    auto box = std::make_unique<CUIMessageBox>(window.Text(caption), window.Text(text), layout,
                                               [&window](int number) { return window.Text(number); });
    const bool opened = box->Open(&window);
    return OpenForShot(t, std::move(box), opened);
}

class PageShotsTest : public PageTest {
protected:
    static const std::vector<Scene>& Scenes();
    // The custom-key dialog opened for one assignment type.
    static Scene KeyDialogScene(const char* name, int mode);
};

Scene PageShotsTest::KeyDialogScene(const char* name, int mode) {
    // The page as the earlier scenes left it: assigning the keys again would add one more macro each time.
    return {name, kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavKeyAssignment); }, [mode](PageTest& t) { return OpenKeyDialogForShot(t, mode); }};
}

const std::vector<Scene>& PageShotsTest::Scenes() {
    static const std::vector<Scene> scenes = {
        {"key-assignment", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavKeyAssignment); }},
        {"key-assignment-keys", kK1, kModeCable, ShowAssignedKeys},
        {"key-assignment-menu", kK1, kModeCable, ShowAssignedKeys, OpenKeyMenuForShot},
        {"key-assignment-dialog", kK1, kModeCable, ShowAssignedKeys, OpenCombinationDialogForShot},
        KeyDialogScene("key-dialog-macro", kAssignmentMacro),
        KeyDialogScene("key-dialog-mouse", kAssignmentMouseButton),
        KeyDialogScene("key-dialog-function", kAssignmentBuiltinFunction),
        KeyDialogScene("key-dialog-program", kAssignmentLaunchProgram),
        KeyDialogScene("key-dialog-web-page", kAssignmentOpenWebPage),
        KeyDialogScene("key-dialog-text", kAssignmentPasteText),
        KeyDialogScene("key-dialog-profile", kAssignmentSwitchProfile),
        {"close-question", kK1, kModeCable, [](PageShotsTest&) {}, OpenCloseQuestionForShot},
        // The two longest messages, the second with two buttons.
        {"message-keyboard-taken", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavMacros); },
         [](PageTest& t) { return OpenMessageForShot(t, 900, 52, kMessageBoxOneButton); }},
        {"message-factory-reset", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavSettings); },
         [](PageTest& t) { return OpenMessageForShot(t, 167, 168, kMessageBoxTwoButtons); }},
        {"macros", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavMacros); }},
        {"macros-recorded", kK1, kModeCable, [](PageShotsTest& t) { RecordMacroScene(t, false); }},
        {"macros-recording", kK1, kModeCable, [](PageShotsTest& t) { RecordMacroScene(t, true); }},
        {"lighting", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavLighting); }},
        {"lighting-single-colour-receiver", kK1, kModeReceiver,
         [](PageShotsTest& t) {
             t.ShowPage(kNavLighting);
             ChooseLightMode(t, 4);
         }},
        {"lighting-areas-older-model", kK0, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavLighting);
             ChooseLightMode(t, 6);
         }},
        {"lighting-painted-older-model", kK0, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavLighting);
             ChooseLightMode(t, 7);
             // The second language's pass finds the first one's strokes stored: a stroke on a painted key
             // wipes it, so the set starts empty.
             t.ClickOn(lighting::kClearAllId);
             t.SettleJobs();
             PaintKeys(t, 1, {0x57, 0x41, 0x53, 0x44});                  // red W A S D
             PaintKeys(t, 4, {0x25, 0x26, 0x27, 0x28, 0x20});            // yellow arrows and space
             PaintKeys(t, 3, {0x70, 0x71, 0x72, 0x73, 0x1B, 0x0D, 0x08});  // blue F1-F4, Esc, Enter, Backspace
         }},
        {"lighting-music-older-model", kK0, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavLighting);
             ChooseLightMode(t, 8);
         }},
        {"lighting-music-own-effect", kK1, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavLighting);
             ChooseLightMode(t, 11);
         }},
        {"settings", kK1, kModeCable, [](PageShotsTest& t) { t.ShowPage(kNavSettings); }},
        {"profile-link-menu", kK1, kModeCable, LinkedProfileScene, OpenProfileLinkMenuForShot},
        {"profile-rename", kK1, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavKeyAssignment);
             t.ClickOn(ProfileListPanel::kNewId);
             t.SettleJobs();
             t.ClickOn(ProfileListPanel::kRenameId);
             t.ui.Type(*t.window, "Gaming");
         }},
        {"settings-update", kK1, kModeCable,
         [](PageShotsTest& t) {
             t.ShowPage(kNavSettings);
             // The badge as a check leaves it, and a download under way.
             t.FindAs<quorvi::UpgradeButton>(SettingsPage::kSoftwareUpdateId)->SetUpgradeStatus(1);
             t.FindAs<quorvi::UpgradeButton>(SettingsPage::kFirmwareUpdateId)->SetUpgradeStatus(1);
             t.window->PostMessage(kMsgUpdateProgress, 0, 42);
         }},
    };
    return scenes;
}

TEST_F(PageShotsTest, EveryPageInBothLanguages) {
    const char* shots = std::getenv("TASTREL_PAGE_SHOTS");
    const std::string out = shots ? shots : folder.Path();
    struct Language {
        int id;
        const char* suffix;
    };
    const Language languages[] = {{kLanguageEnglish, "en"}, {1046, "pt-BR"}};
    for (const Scene& scene : Scenes()) {
        for (const Language& language : languages) {
            SCOPED_TRACE(std::string(scene.name) + "-" + language.suffix);
            ProcessState::Instance().SetLanguageId(language.id);
            OpenConnected(scene.unit, scene.mode);
            scene.set_up(*this);
            ui.Pump();
            const std::vector<quorvi::MDialog*> popups = scene.popups ? scene.popups(*this) : std::vector<quorvi::MDialog*>();
            TextFitCheck fit;
            EXPECT_TRUE(Picture(ui, *window, popups, fit).WritePng(out + "/" + scene.name + "-" + language.suffix + ".png"));
            for (const std::string& misfit : fit.Misfits()) ADD_FAILURE() << misfit;
            // Sub-menus first: a menu takes its sub-menus with it.
            for (auto popup = popups.rbegin(); popup != popups.rend(); ++popup) (*popup)->DestroyWindow();
            window.reset();
            ui.Pump();
            ASSERT_TRUE(emulator->Unplug(scene.unit, scene.mode));
        }
    }
}

}  // namespace
}  // namespace tastrel::testing
