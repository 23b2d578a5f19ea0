// The message box, the wait square and the close-behaviour question, each run modally over an owner
// window the way the program runs them.

#include <gtest/gtest.h>

#include "app/core/language_text.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/ui_message_box.h"
#include "app/window/wait_dlg.h"
#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/manager.h"
#include "tests/app/window/modal_helpers.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/quorviui/support/headless_ui.h"

namespace tastrel {
namespace {

using namespace quorvi;
using testing::ClickIn;
using testing::FindWindowTitled;
using testing::ModalWatchdog;
using testing::ScratchFolder;
using testing::WhenWindowShows;

// Looks up the numbered text in the English language files under the source tree's product folder.
// This function is passed to the dialogs as their text source.
std::string EnglishText(int number) {
    return LanguageText(std::string(TASTREL_SOURCE_DIR) + "/product/", kLanguageEnglish, number);
}

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() { Manager::SetProgramFolder(std::string(TASTREL_PROGRAM_DIR) + "/"); }

    quorvi::testing::HeadlessUi ui;
    // Each test gets an 800 x 600 owner window over which the dialogs run. It must be declared
    // after ui because it is created from it.
    quorvi::testing::RecordingDialog& owner = ui.OpenDialog({0, 0, 800, 600});
};

TEST_F(DialogsTest, MessageBoxAnswersByButtonAndTakesAnOutsideCloseAsTheSecondAnswer) {
    struct Case {
        const char* what;
        int layout;
        std::function<void(HWND)> answer;
        int expected;
    };
    // Buttons of the 380 x 200 box: one wide button, or yes and no side by side.
    const Case cases[] = {
        {"the only button", kMessageBoxOneButton, [](HWND box) { ClickIn(box, {190, 175}); }, kMessageBoxFirstButton},
        {"the first of two", kMessageBoxTwoButtons, [](HWND box) { ClickIn(box, {120, 175}); }, kMessageBoxFirstButton},
        {"the second of two", kMessageBoxTwoButtons, [](HWND box) { ClickIn(box, {260, 175}); }, kMessageBoxSecondButton},
        {"closed from outside with the cancel answer", kMessageBoxTwoButtons,
         [](HWND box) { WindowSystem::Instance().PostMessage(box, WM_CLOSE, 2, 0); }, kMessageBoxSecondButton},
        {"closed from outside without an answer", kMessageBoxTwoButtons,
         [](HWND box) { WindowSystem::Instance().PostMessage(box, WM_CLOSE, 0, 0); }, kMessageBoxSecondButton},
    };
    // For each case, the callback runs once the box appears: it records whether the owner was
    // disabled at that moment and then gives the answer. The watchdog must not have fired, which
    // shows that the box was closed by the answer itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool owner_enabled = true;
        WhenWindowShows(CUIMessageBox::kTitle, [&](HWND box) {
            owner_enabled = owner.IsWindowEnabled();
            c.answer(box);
        });
        ModalWatchdog watchdog(CUIMessageBox::kTitle);
        // Both outside closes, with 2 or with 0, yield the second answer, just like clicking the
        // right-hand button.
        EXPECT_EQ(ShowUIMessage("Delete the profile?", &owner, "Profiles", c.layout, EnglishText), c.expected);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_FALSE(owner_enabled) << "the owner waits while the box is shown";
        EXPECT_EQ(FindWindowTitled(CUIMessageBox::kTitle), 0u) << "the box is gone afterwards";
    }
}

TEST_F(DialogsTest, MessageBoxShowsItsTextsAndTheButtonsOfItsLayout) {
    struct Case {
        int layout;
        std::vector<std::string> buttons;
    };
    // A layout value other than the two named ones creates no buttons. Texts 20, 23 and 25 are the
    // expected button captions.
    const Case cases[] = {{kMessageBoxOneButton, {EnglishText(20)}},
                          {kMessageBoxTwoButtons, {EnglishText(23), EnglishText(25)}},
                          {7, {}}};
    for (const Case& c : cases) {
        CUIMessageBox box("Caption", "Message", c.layout, EnglishText);
        // The box is created without being run modally, so its controls can be inspected directly.
        ASSERT_TRUE(box.Create(owner.GetSafeHwnd(), CUIMessageBox::kTitle, 0x16020000, WS_EX_TOOLWINDOW, {0, 0, 380, 200}));
        EXPECT_EQ(dynamic_cast<MText*>(box.GetControl(CUIMessageBox::kCaptionId))->GetTitle(), "Caption");
        EXPECT_EQ(dynamic_cast<MText*>(box.GetControl(CUIMessageBox::kMessageId))->GetTitle(), "Message");
        std::vector<std::string> buttons;
        for (UINT id : {CUIMessageBox::kFirstButtonId, CUIMessageBox::kSecondButtonId}) {
            // The dynamic_cast skips a button the layout did not create, so the list holds only
            // the buttons that exist, in id order.
            if (auto* button = dynamic_cast<MControlFont*>(box.GetControl(id))) buttons.push_back(button->GetTitle());
        }
        EXPECT_EQ(buttons, c.buttons) << "layout " << c.layout;
        if (c.layout == kMessageBoxOneButton) {
            // The single button is centred: it spans 60 to 320, leaving 60 on each side of the
            // 380-wide box.
            EXPECT_EQ(box.GetControl(CUIMessageBox::kFirstButtonId)->GetRect(), CRect(60, 160, 320, 190));
        }
    }
}

TEST_F(DialogsTest, CloseQuestionPreselectsExitOnlyWhenExitWasChosen) {
    ScratchFolder folder;
    const SettingsStore settings(folder.File("settings.ini"));
    struct Case {
        const char* stored;
        UINT checked;
    };
    // No stored value, "0" and "1" all preselect hiding; only "2" preselects exit.
    const Case cases[] = {{nullptr, CloseWindowTipDlg::kHideId},
                          {"0", CloseWindowTipDlg::kHideId},
                          {"1", CloseWindowTipDlg::kHideId},
                          {"2", CloseWindowTipDlg::kExitId}};
    for (const Case& c : cases) {
        // All cases share one settings file, so each case overwrites the value of the one before.
        // The first case runs before anything has been stored.
        if (c.stored) settings.WriteSetting(kSettingExitMode, c.stored);
        CloseWindowTipDlg question(settings, EnglishText);
        ASSERT_TRUE(question.Create(owner.GetSafeHwnd(), CloseWindowTipDlg::kTitle, 0x16020000, 0, {0, 0, 360, 200}));
        const auto* hide = dynamic_cast<CRadioButton*>(question.GetControl(CloseWindowTipDlg::kHideId));
        const auto* exit = dynamic_cast<CRadioButton*>(question.GetControl(CloseWindowTipDlg::kExitId));
        ASSERT_TRUE(hide && exit);
        EXPECT_EQ(hide->GetCheck(), c.checked == CloseWindowTipDlg::kHideId) << (c.stored ? c.stored : "none");
        EXPECT_EQ(exit->GetCheck(), c.checked == CloseWindowTipDlg::kExitId) << (c.stored ? c.stored : "none");
        EXPECT_EQ(exit->GetTitle(), EnglishText(170)) << "the exit choice reads like the question";
    }
}

TEST_F(DialogsTest, CloseQuestionStoresTheChoiceWhenConfirmed) {
    ScratchFolder folder;
    const SettingsStore settings(folder.File("settings.ini"));
    struct Case {
        CPoint choice;
        int stored;
    };
    // The radio buttons' captions, then the confirm button of the 360 x 200 window.
    const Case cases[] = {{{100, 110}, kExitModeExit}, {{100, 75}, kExitModeHide}};
    // Each case clicks a radio button by its caption and then presses confirm at 290, 165. The
    // stored mode is then read back from the same file.
    for (const Case& c : cases) {
        CloseWindowTipDlg question(settings, EnglishText);
        WhenWindowShows(CloseWindowTipDlg::kTitle, [&](HWND dialog) {
            ClickIn(dialog, c.choice);
            ClickIn(dialog, {290, 165});
        });
        ModalWatchdog watchdog(CloseWindowTipDlg::kTitle);
        // Ask runs the question modally over the owner and returns only after the click handler
        // has confirmed.
        question.Ask(owner);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(settings.ReadSetting(kSettingExitMode), c.stored);
    }
}

TEST_F(DialogsTest, WaitSquareAnimatesOverItsOwnerUntilEnded) {
    WaitDlg wait;
    // CreateOver gives the wait square a fixed 102 x 102 size, centred on the owner.
    ASSERT_TRUE(wait.CreateOver(owner));
    CRect own, over;
    wait.GetWindowRect(own);
    owner.GetWindowRect(over);
    EXPECT_EQ(own.Size(), CSize(102, 102));
    EXPECT_EQ(own.CenterPoint(), over.CenterPoint());
    auto* animation = dynamic_cast<CGifPicture*>(wait.GetControl(WaitDlg::kAnimationId));
    ASSERT_NE(animation, nullptr);
    EXPECT_GT(animation->GetFrameCount(), 1) << "loading.gif has its frames";
    // Running the message loop for a while lets the animation's tick move past the first frame.
    ui.RunFor(200);
    EXPECT_GT(animation->GetCurrentFrame(), 0) << "the animation tick turns the frames";
    // The worker ends it with DoOK, from its own thread.
    std::thread worker([&] { wait.DoOK(); });
    // The worker has finished before ShowModal starts, so the ending must be remembered and make
    // ShowModal return IDOK at once instead of waiting.
    worker.join();
    ModalWatchdog watchdog(WaitDlg::kTitle);
    EXPECT_EQ(wait.ShowModal(SW_SHOW), IDOK);
    EXPECT_FALSE(watchdog.Fired());
}

}  // namespace
}  // namespace tastrel
