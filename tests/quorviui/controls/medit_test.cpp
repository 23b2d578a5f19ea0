/*
 * Tests MEdit and CLogonEdit, whose text is drawn in place until a click opens an editor over it.
 * Input comes as injected clicks, keys, focus changes, compositions and clipboard text. The
 * fixture opens a dialog with the field under test and an empty second field below it, optionally
 * with an extended style or as a layered window. StartEditing clicks the first field and clears
 * the reports, so each test sees only what follows. Assertions read the editor's selection and
 * caret, the stored text, window state and the ordered codes reported under the field's id.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/medit_ex.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/clipboard.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::AddTopLevel;
using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

constexpr UINT kEdit = 11;
constexpr UINT kOther = 12;
// Modifier set for the Ctrl shortcuts.
constexpr KeyModifiers kControl{.control = true};

class MEditTest : public ::testing::Test {
protected:
    // A field at (20, 20)-(220, 50) and a second one below it.
    RecordingDialog& Open(const char* text = "hello", DWORD ex_style = 0, bool layered = false) {
        return ui.OpenDialog({50, 40, 350, 240}, [=, this](RecordingDialog& d, CRect) {
            // Layering is switched on in the callback before either field is created.
            if (layered) d.SetLayeredWindow(1);
            edit = Create<MEdit>(d, "MEdit", kEdit, {20, 20, 220, 50}, text);
            other = Create<MEdit>(d, "MEdit", kOther, {20, 80, 220, 110}, "");
        }, ex_style);
    }
    // Centre of the first field, inside its text.
    CPoint Inside() const { return edit->GetRect().CenterPoint(); }
    void StartEditing(RecordingDialog& dlg) {
        ui.Click(dlg, Inside());
        dlg.ClearNotifications();
    }

    HeadlessUi ui;
    MEdit* edit = nullptr;
    MEdit* other = nullptr;
};

TEST_F(MEditTest, ClickOpensTheEditorWithAllTextSelected) {
    auto& dlg = Open();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->IsEditShown());
    ui.MoveTo(dlg, Inside());
    ui.Press(dlg, Inside());
    // The editor opens on the press, before any release.
    EXPECT_TRUE(edit->IsEditShown());
    EXPECT_TRUE(edit->IsEditFocused());
    EXPECT_TRUE(edit->GetEditBox().Editor().HasSelection());
    EXPECT_EQ(edit->GetEditBox().Editor().SelectedText(), "hello");
    // Caret 5 is the end of "hello".
    EXPECT_EQ(edit->GetEditBox().Editor().Caret(), 5u) << "selected from the end";
    ui.Release(dlg, Inside());
    // One press and release report the start, then the press, then the click.
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_EDITBEGIN, QN_PRESSED, QN_CLICKED}));
    // The text rectangle starts kTextInset in from the field's left edge at 20.
    EXPECT_EQ(edit->GetTextRect().left, 20 + MEdit::kTextInset);
}

TEST_F(MEditTest, TypingReportsEachChangeAndLeavingStoresTheText) {
    auto& dlg = Open();
    StartEditing(dlg);
    ui.Type(dlg, "ab");
    // One QN_TEXTCHANGED for each typed character.
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_TEXTCHANGED, QN_TEXTCHANGED}));
    EXPECT_EQ(edit->GetEditText(), "ab") << "the text is stored with every change";
    // Left then backspace removes the "a" before the caret, leaving "b".
    ui.Key(dlg, VK_LEFT);
    ui.Key(dlg, VK_BACK);
    EXPECT_EQ(edit->GetEditText(), "b");
    dlg.ClearNotifications();
    // Pressing the other field ends this editor and opens that one.
    ui.Click(dlg, other->GetRect().CenterPoint());
    EXPECT_FALSE(edit->IsEditShown());
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_EDITEND})) << "one end for one editing";
    EXPECT_EQ(edit->GetEditText(), "b");
    EXPECT_TRUE(other->IsEditShown());
}

TEST_F(MEditTest, PressesOnTheOpenEditorPlaceTheCaretAlsoInsideAPanel) {
    // The same checks run on an unscrolled panel and on one scrolled by 30 pixels.
    for (const int scrolled : {0, 30}) {
        SCOPED_TRACE(scrolled);
        MEdit* nested = nullptr;
        auto& dlg = ui.OpenDialog({0, 0, 300, 200}, [&](RecordingDialog& d, CRect) {
            auto* panel = testing::AddTopLevel<MPanel>(d, 40, CRect(0, 0, 300, 200));
            // Content coordinates: the field shows `scrolled` pixels higher than it is placed.
            nested = dynamic_cast<MEdit*>(panel->CreateControl("MEdit", 41, CRect(20, 20 + scrolled, 220, 50 + scrolled), "one two three"));
            panel->SetVirtualHeight(400);
            panel->GetScrollVertical()->SetScrollCurrentPos(scrolled);
        });
        ASSERT_NE(nested, nullptr);
        // shift maps a content point to the dialog point where it shows.
        const CPoint shift(0, -scrolled);
        ui.Click(dlg, CPoint(100, 35 + scrolled) + shift);
        ASSERT_TRUE(nested->IsEditShown());
        dlg.ClearNotifications();
        const CRect text = nested->GetTextRect().Offset(shift);
        // A press at the left of the open editor's text puts the caret at 0 and drops the initial
        // select-all.
        ui.Click(dlg, {text.left + 1, text.top + text.Height() / 2});
        EXPECT_TRUE(nested->IsEditShown());
        EXPECT_TRUE(dlg.Notifications().empty()) << "the editor keeps going: no end, no new start";
        EXPECT_EQ(nested->GetEditBox().Editor().Caret(), 0u);
        EXPECT_FALSE(nested->GetEditBox().Editor().HasSelection());
        // A drag selects, a double click takes a word.
        ui.MoveTo(dlg, {text.left + 1, text.top + 5});
        ui.Press(dlg, {text.left + 1, text.top + 5});
        ui.MoveTo(dlg, {text.right - 2, text.top + 5});
        ui.Release(dlg, {text.right - 2, text.top + 5});
        EXPECT_EQ(nested->GetEditBox().Editor().SelectedText(), "one two three");
        // Index 5 lies inside "two" (indices 4 to 6); the offset moves the point into the glyph.
        ui.DoubleClick(dlg, nested->GetEditBox().PointFromIndex(5) + CPoint(2, 4) + shift);
        EXPECT_EQ(nested->GetEditBox().Editor().SelectedText(), "two");
        EXPECT_TRUE(dlg.Notifications().empty());
        ui.Close(dlg);
    }
}

TEST_F(MEditTest, ReturnEndsASingleLineAndFocusLossEndsItOnce) {
    auto& dlg = Open();
    StartEditing(dlg);
    // On a single line, Return closes the editor and reports one end.
    ui.Key(dlg, VK_RETURN);
    EXPECT_FALSE(edit->IsEditShown());
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_EDITEND}));

    StartEditing(dlg);
    input::FocusChange(dlg.GetSafeHwnd(), false);
    ui.Pump();
    EXPECT_TRUE(edit->IsEditShown()) << "the editor stays while the window is away";
    EXPECT_FALSE(edit->IsEditFocused());
    // Regaining focus refocuses the still-shown editor, so the next loss ends it again.
    input::FocusChange(dlg.GetSafeHwnd(), true);
    ui.Pump();
    EXPECT_TRUE(edit->IsEditFocused());
    input::FocusChange(dlg.GetSafeHwnd(), false);
    ui.Pump();
    edit->HideEdit();
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_EDITEND, QN_EDITEND}))
        << "each loss of focus ends once; closing an unfocused editor adds nothing";
}

TEST_F(MEditTest, WithTheCharacterSwitchOffTypingDoesNotReachTheEditor) {
    auto& dlg = Open();
    // Typed characters and backspace are ignored, but Ctrl+V still replaces the selected "hello".
    edit->EnableCharMessage(0);
    StartEditing(dlg);
    ui.Type(dlg, "xyz");
    ui.Key(dlg, VK_BACK);
    EXPECT_EQ(edit->GetEditText(), "hello");
    EXPECT_TRUE(dlg.CodesFrom(kEdit).empty());
    // Clipboard keys are no characters.
    clipboard::SetText("pasted");
    ui.Key(dlg, 'V', kControl);
    EXPECT_EQ(edit->GetEditText(), "pasted");
}

TEST_F(MEditTest, TheTextLimitStopsTyping) {
    auto& dlg = Open("");
    StartEditing(dlg);
    // 130 characters against kDefaultLimit: one report for each accepted character.
    ui.Type(dlg, std::string(130, 'x'));
    EXPECT_EQ(edit->GetEditText().size(), MEdit::kDefaultLimit);
    EXPECT_EQ(dlg.CodesFrom(kEdit).size(), MEdit::kDefaultLimit) << "refused characters report nothing";
    edit->SetLimitText(3);
    // Ctrl+A selects the whole text, so "abcdef" replaces it and only three characters fit.
    ui.Key(dlg, 'A', kControl);
    ui.Type(dlg, "abcdef");
    EXPECT_EQ(edit->GetEditText(), "abc");
}

TEST_F(MEditTest, InALayeredDialogTheEditorIsAPopupOverTheTextRectangle) {
    auto& plain = Open();
    StartEditing(plain);
    EXPECT_EQ(edit->GetEditPopup(), 0u) << "drawn inside an ordinary window";
    ui.Close(plain);

    auto& dlg = Open("hello", 0, true);
    StartEditing(dlg);
    const HWND popup = edit->GetEditPopup();
    ASSERT_NE(popup, 0u);
    WindowSystem& ws = WindowSystem::Instance();
    EXPECT_TRUE(ws.IsWindowVisible(popup));
    EXPECT_EQ(ws.GetOwner(popup), dlg.GetSafeHwnd());
    EXPECT_NE(ws.GetStyle(popup) & WS_POPUP, 0u);
    const CRect text = edit->GetTextRect();
    // The popup covers the text rectangle moved by the dialog's client origin on screen.
    EXPECT_EQ(ws.GetWindowRect(popup), text.Offset(ws.ClientToScreen(dlg.GetSafeHwnd(), CPoint())));
    EXPECT_EQ(ws.GetFocus(), dlg.GetSafeHwnd()) << "the popup never takes the keyboard";
    ui.Type(dlg, "x");
    EXPECT_EQ(edit->GetEditText(), "x");
    // The popup takes the mouse for the editor.
    input::MouseButtonEvent(popup, MouseButton::Left, true, {1, text.Height() / 2});
    input::MouseButtonEvent(popup, MouseButton::Left, false, {1, text.Height() / 2});
    ui.Pump();
    EXPECT_EQ(edit->GetEditBox().Editor().Caret(), 0u);
    ui.Click(dlg, other->GetRect().CenterPoint());
    // Pressing the other field hides the popup.
    EXPECT_FALSE(ws.IsWindowVisible(popup));
}

TEST_F(MEditTest, PasswordFieldsMaskAndKeepTheirTextInside) {
    auto& dlg = Open("secret");
    edit->EnablePassWord(1);
    EXPECT_EQ(edit->GetTitleEx(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    StartEditing(dlg);
    clipboard::SetText("before");
    // Copy and cut are refused in a password field: the clipboard keeps "before" and the text
    // stays.
    ui.Key(dlg, 'C', kControl);
    ui.Key(dlg, 'X', kControl);
    EXPECT_EQ(clipboard::GetText(), "before");
    EXPECT_EQ(edit->GetEditText(), "secret");
    // A chosen mask character is shown once for each character of "secret".
    edit->SetPassWordChar('*');
    EXPECT_EQ(edit->GetTitleEx(), "******");
}

TEST_F(MEditTest, ClipboardAndUndoWork) {
    auto& dlg = Open("one two");
    StartEditing(dlg);
    // StartEditing has selected everything, so Ctrl+C copies the whole text.
    ui.Key(dlg, 'C', kControl);
    EXPECT_EQ(clipboard::GetText(), "one two");
    ui.Key(dlg, VK_END);
    ui.Type(dlg, " ");
    ui.Key(dlg, 'V', kControl);
    EXPECT_EQ(edit->GetEditText(), "one two one two");
    // Undo removes the paste as one step and keeps the typed space; Ctrl+Shift+Z redoes it.
    ui.Key(dlg, 'Z', kControl);
    EXPECT_EQ(edit->GetEditText(), "one two ");
    ui.Key(dlg, 'Z', {.shift = true, .control = true});
    EXPECT_EQ(edit->GetEditText(), "one two one two");
}

TEST_F(MEditTest, NumberOnlyFieldsTakeDigits) {
    auto& dlg = Open("");
    edit->SetNumberOnly(1);
    StartEditing(dlg);
    // Letters, spaces and the minus sign are dropped from typed and pasted text alike.
    ui.Type(dlg, "1a2-3");
    clipboard::SetText("4 5x6");
    ui.Key(dlg, 'V', kControl);
    EXPECT_EQ(edit->GetEditText(), "123456");
}

TEST_F(MEditTest, ACompositionShowsUntilItIsCommitted) {
    auto& dlg = Open("");
    StartEditing(dlg);
    input::Composition(dlg.GetSafeHwnd(), "ni", 2);
    ui.Pump();
    EXPECT_TRUE(edit->GetEditBox().IsComposing());
    EXPECT_EQ(edit->GetEditText(), "") << "a composition is not text yet";
    // An empty composition ends it, and the committed text then arrives as typed characters.
    input::Composition(dlg.GetSafeHwnd(), "", 0);
    ui.Type(dlg, "\xE4\xBD\xA0");
    EXPECT_FALSE(edit->GetEditBox().IsComposing());
    EXPECT_EQ(edit->GetEditText(), "\xE4\xBD\xA0");
}

TEST_F(MEditTest, SpaceOnTheFocusedFieldPressesIt) {
    auto& dlg = Open();
    // The field gets focus both by itself and in the paint manager before Space is pressed.
    edit->SetControlFocus(1);
    dlg.GetPaintManager().SetFocusControl(edit);
    ui.Key(dlg, VK_SPACE);
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    EXPECT_FALSE(edit->IsEditShown());
}

TEST_F(MEditTest, TheIconPartReportsItsOwnPressAndRelease) {
    // Three 12 by 12 frames, loaded as three icon states.
    ui.WriteSkin("icon.png", 12, 12, {Argb(0xFF808080), Argb(0xFFA0A0A0), Argb(0xFFC0C0C0)});
    auto& dlg = Open();
    ASSERT_EQ(edit->SetIconImage("icon.png", 3), 1);
    const CRect icon = edit->GetIconRect();
    // The icon ends kTextInset from the right edge 220 and is centred in the 30-pixel height: (30
    // - 12) / 2 = 9, so 29 to 41.
    EXPECT_EQ(icon, CRect(220 - MEdit::kTextInset - 12, 29, 220 - MEdit::kTextInset, 41));
    EXPECT_LT(edit->GetTextRect().right, icon.left);
    ui.Click(dlg, icon.CenterPoint());
    // The icon reports its own press and click, then the field's click, and opens no editor; the
    // pointer still over it leaves it hovered.
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_PARTPRESSED, QN_PARTCLICKED, QN_CLICKED}));
    EXPECT_FALSE(edit->IsEditShown());
    EXPECT_EQ(edit->GetIconState(), MEdit::kStateHover);
}

TEST_F(MEditTest, ReadOnlyAndDisabledFieldsOpenNoEditor) {
    auto& dlg = Open();
    // A read-only field reports the press and click but opens no editor.
    edit->SetReadOnly(1);
    ui.Click(dlg, Inside());
    EXPECT_FALSE(edit->IsEditShown());
    EXPECT_EQ(dlg.CodesFrom(kEdit), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    edit->SetReadOnly(0);
    StartEditing(dlg);
    // Disabling the field while it is edited closes the editor.
    edit->SetEnabled(0);
    EXPECT_FALSE(edit->IsEditShown());
    EXPECT_EQ(edit->GetEditState(), MEdit::kStateDisabled);
}

TEST_F(MEditTest, ALogonFieldKeepsItsTipWhileEmpty) {
    CLogonEdit* logon = nullptr;
    auto& dlg = ui.OpenDialog({0, 0, 300, 100}, [&](RecordingDialog& d, CRect) {
        logon = testing::AddTopLevel<CLogonEdit>(d, 3, CRect(10, 10, 210, 40));
    });
    logon->SetTipInfo("Name");
    // White background and black text, so the scan below can tell drawn pixels from white.
    logon->SetEditBKColor(ColorRef(0xFFFFFF));
    logon->SetTextColor(Argb(0xFF000000));
    // Rendered before the click, as the reference for the edited state.
    const Surface empty = ui.Render(dlg);
    ui.Click(dlg, {100, 25});
    ASSERT_TRUE(logon->IsEditShown());
    // Some tip pixel still differs from the plain field while the field is edited and empty.
    const Surface editing = ui.Render(dlg);
    const CRect text = logon->GetTextRect();
    bool tip_drawn = false;
    // The first 30 columns are scanned for a pixel that is not white and equals the same pixel
    // before editing.
    for (int x = text.left; x < text.left + 30 && !tip_drawn; ++x)
        for (int y = text.top; y < text.bottom && !tip_drawn; ++y)
            tip_drawn = editing.GetPixel(x, y) != Argb(0xFFFFFFFF) && empty.GetPixel(x, y) == editing.GetPixel(x, y);
    EXPECT_TRUE(tip_drawn);
}

}  // namespace
}  // namespace quorvi
