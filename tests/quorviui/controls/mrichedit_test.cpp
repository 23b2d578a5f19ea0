/*
 * Exercises MRichEdit inside a headless dialog. It covers text and selection calls counted in
 * characters rather than UTF-8 bytes, line layout and wrapping, keyboard editing with undo and
 * redo, the right-click menu, streaming and file round trips, zoom, formatting, link drawing,
 * dropped files and scrolling. Each test opens a fresh dialog through the fixture's Open, which
 * stores the created editor in rich. Tests that type call Focus first so their keys reach the
 * editor. Rendering tests count coloured pixels in ui.Render output instead of comparing whole
 * images.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "quorviui/controls/mrich_edit.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/clipboard.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "tests/quorviui/support/add_control.h"

namespace quorvi {
namespace {

using testing::Create;
using testing::HeadlessUi;
using testing::RecordingDialog;

// Control ID given to the editor; recorded notifications and menu messages are matched against it.
constexpr UINT kId = 21;
constexpr KeyModifiers kControl{.control = true};

class MRichEditTest : public ::testing::Test {
protected:
    // The lambda captures text, rect and this by copy and runs while the dialog is built, so rich
    // is filled before Open returns the dialog.
    RecordingDialog& Open(const char* text = "", CRect rect = {10, 10, 310, 190}) {
        return ui.OpenDialog({0, 0, 400, 260}, [=, this](RecordingDialog& d, CRect) {
            rich = Create<MRichEdit>(d, "MRichEdit", kId, rect, text);
            ASSERT_NE(rich, nullptr);
        });
    }
    // Gives the editor the keyboard with a click at its end.
    void Focus(RecordingDialog& dlg) {
        ui.Click(dlg, rich->TextBox().BottomRight() - CPoint(2, 2));
        // Clearing drops the press and click reports from the focusing click, so later counts see
        // only what the test's own input produced.
        dlg.ClearNotifications();
    }

    HeadlessUi ui;
    MRichEdit* rich = nullptr;
};

TEST_F(MRichEditTest, TextOperationsCountCharacters) {
    Open("gr\xC3\xBC\xC3\x9F");  // "grüß": 4 characters, 6 bytes
    EXPECT_EQ(rich->GetTextLength(), 4);
    rich->AppendText(" dich");
    rich->InsertText(0, ">");
    EXPECT_EQ(rich->GetTitle(), ">gr\xC3\xBC\xC3\x9F dich");
    // ">grüß dich" has the characters > g r ü ß, space, d i c h at indices 0 to 9, so the range 3
    // to 5 is the two non-ASCII characters, four bytes.
    EXPECT_EQ(rich->GetTextRange(3, 5), "\xC3\xBC\xC3\x9F");
    // An end of -1 runs to the end of the text: starting from index 6, the "d", this gives "dich".
    EXPECT_EQ(rich->GetTextRange(6, -1), "dich");
    rich->SetSel(1, 5);
    EXPECT_EQ(rich->GetSelText(), "gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(rich->GetSelectionType(), MRichEdit::SEL_TEXT | MRichEdit::SEL_MULTICHAR);
    // Replacing characters 1 to 5 with "hi" leaves ">hi dich" and an empty selection just after
    // the insertion, at 1 + 2 = 3.
    rich->ReplaceSel("hi");
    long start = 0, end = 0;
    rich->GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(rich->GetSelectionType(), MRichEdit::SEL_EMPTY);
    rich->SetSelAll();
    rich->GetSel(start, end);
    EXPECT_EQ(end - start, rich->GetTextLength());
    rich->SetSelNone();
    EXPECT_EQ(rich->GetSelectionType(), MRichEdit::SEL_EMPTY);
}

TEST_F(MRichEditTest, LineOperationsFollowTheLaidOutLines) {
    Open("first\nsecond\nthird");
    rich->SetWordWrap(false);
    // With wrapping off, only the newline characters break lines.
    EXPECT_EQ(rich->GetLineCount(), 3);
    const struct {
        int line;
        long index;
        long length;
        std::string text;
    } lines[] = {{0, 0, 5, "first"}, {1, 6, 6, "second"}, {2, 13, 5, "third"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        EXPECT_EQ(rich->LineIndex(l.line), l.index);
        // LineLength and LineFromChar take a character index, not a line number; index + 1 lands
        // inside the line.
        EXPECT_EQ(rich->LineLength(l.index + 1), l.length);
        EXPECT_EQ(rich->LineFromChar(l.index + 1), l.line);
        EXPECT_EQ(rich->GetLine(l.line), l.text);
    }
    // Past the last line, LineIndex gives -1 and GetLine gives an empty string.
    EXPECT_EQ(rich->LineIndex(3), -1);
    EXPECT_EQ(rich->GetLine(7), "");
    // A caret at index 8 sits inside "second", so the calls with the default argument report that
    // line's start, 6, and its length, 6.
    rich->SetSel(8, 8);
    EXPECT_EQ(rich->LineIndex(), 6) << "-1 is the caret's line";
    EXPECT_EQ(rich->LineLength(), 6);
    // Character positions and points map onto each other.
    for (long index : {0L, 3L, 9L, 16L}) EXPECT_EQ(rich->CharFromPos(rich->PosFromChar(index)), index);
    // Index 6 starts the second line, so its point lies lower than the point of index 0.
    EXPECT_GT(rich->PosFromChar(6).y, rich->PosFromChar(0).y);
}

TEST_F(MRichEditTest, LongLinesWrapAtTheTextBox) {
    // An editor 80 pixels wide forces the sentence onto more than two lines.
    Open("", {10, 10, 90, 190});
    const std::string text = "one two three four five six seven eight nine ten";
    rich->SetTitle(text.c_str());
    ASSERT_GT(rich->GetLineCount(), 2);
    std::string joined;
    for (int line = 0; line < rich->GetLineCount(); ++line) joined += rich->GetLine(line);
    std::string without_spaces = text;
    std::erase(without_spaces, ' ');
    // Spaces are removed from both sides because a break may drop or keep the space where it
    // falls; comparing the rest shows every other character survives.
    std::erase(joined, ' ');
    EXPECT_EQ(joined, without_spaces) << "wrapping loses nothing";
}

TEST_F(MRichEditTest, TypingUndoAndRedo) {
    auto& dlg = Open("base");
    // Change notifications are sent only once ENM_CHANGE is in the event mask.
    rich->SetEventMask(MRichEdit::ENM_CHANGE);
    Focus(dlg);
    ui.Type(dlg, " text");
    EXPECT_EQ(rich->GetTitle(), "base text");
    EXPECT_EQ(dlg.CodesFrom(kId).size(), 5u) << "one change report per character";
    EXPECT_TRUE(rich->GetModify());
    ui.Key(dlg, VK_RETURN);
    // " text", the Return and "more" become three undo steps, as the undos below take them back
    // one at a time.
    ui.Type(dlg, "more");
    EXPECT_EQ(rich->GetTitle(), "base text\nmore");
    EXPECT_TRUE(rich->CanUndo());
    EXPECT_TRUE(rich->Undo());
    EXPECT_EQ(rich->GetTitle(), "base text\n");
    // The two Control+Z presses take back the Return and then " text".
    ui.Key(dlg, 'Z', kControl);
    ui.Key(dlg, 'Z', kControl);
    EXPECT_EQ(rich->GetTitle(), "base");
    EXPECT_TRUE(rich->CanRedo());
    // Control+Y redoes the earliest undone step, " text"; Redo() then redoes the Return.
    ui.Key(dlg, 'Y', kControl);
    EXPECT_EQ(rich->GetTitle(), "base text");
    EXPECT_TRUE(rich->Redo());
    EXPECT_EQ(rich->GetTitle(), "base text\n");
    // Replacing without undo forgets the history, as the rich edit box does.
    rich->ReplaceSel("!", false);
    EXPECT_FALSE(rich->CanUndo());
    // Passing true records the replacement, so there is something to undo again.
    rich->ReplaceSel("?", true);
    EXPECT_TRUE(rich->CanUndo());
    rich->EmptyUndoBuffer();
    EXPECT_FALSE(rich->CanUndo());
}

TEST_F(MRichEditTest, ReturnTabAndReadOnlyFollowTheStyle) {
    auto& dlg = Open("x");
    Focus(dlg);
    // By default Control+Return inserts nothing.
    ui.Key(dlg, VK_RETURN, kControl);
    EXPECT_EQ(rich->GetTitle(), "x") << "Control+Return is not wanted";
    rich->SetWantCtrlReturn(true);
    ui.Key(dlg, VK_RETURN, kControl);
    EXPECT_EQ(rich->GetTitle(), "x\n");
    // With want-return off, a plain Return no longer inserts a line break either.
    rich->SetWantReturn(false);
    ui.Key(dlg, VK_RETURN);
    EXPECT_EQ(rich->GetTitle(), "x\n");
    // Read-only blocks both typed characters and Backspace.
    rich->SetReadOnly(true);
    ui.Type(dlg, "abc");
    ui.Key(dlg, VK_BACK);
    EXPECT_EQ(rich->GetTitle(), "x\n");
    // The setters are mirrored in the window style bits: ES_READONLY set, ES_WANTRETURN cleared.
    EXPECT_NE(rich->GetWinStyle() & MRichEdit::ES_READONLY, 0u);
    EXPECT_EQ(rich->GetWinStyle() & MRichEdit::ES_WANTRETURN, 0u);
}

TEST_F(MRichEditTest, PressAndReleaseAreReported) {
    auto& dlg = Open("text");
    ui.Click(dlg, {50, 50});
    // A left click reports the press and then the click, in that order, under the editor's ID.
    EXPECT_EQ(dlg.CodesFrom(kId), (std::vector<UINT>{QN_PRESSED, QN_CLICKED}));
    EXPECT_TRUE(rich->IsFocused());
    // The paint manager tracks which object owns the caret; the click makes that the editor and
    // shows the caret.
    EXPECT_EQ(dlg.GetPaintManager().GetCurrentCaretObject(), rich);
    EXPECT_TRUE(dlg.GetPaintManager().IsCaretShown());
}

TEST_F(MRichEditTest, TheContextMenuRunsEditingCommands) {
    auto& dlg = Open("alpha beta");
    // The window count is taken before the right click so the menu's own window can be seen
    // appearing.
    const std::size_t windows = WindowSystem::Instance().GetWindows().size();
    ui.Click(dlg, {50, 50}, MouseButton::Right);
    EXPECT_TRUE(rich->IsMenuShown());
    EXPECT_EQ(WindowSystem::Instance().GetWindows().size(), windows + 1) << "the menu window";
    // The chosen entry comes back as the menu's message.
    dlg.SendMessage(MRichEdit::kMenuMessage, kId, MRichEdit::kSelectAll);
    EXPECT_EQ(rich->GetSelText(), "alpha beta");
    EXPECT_FALSE(rich->IsMenuShown());
    const struct {
        MRichEdit::MenuCommand command;
        std::string text_after;
    } steps[] = {{MRichEdit::kCopy, "alpha beta"}, {MRichEdit::kCut, ""}, {MRichEdit::kUndo, "alpha beta"},
                 {MRichEdit::kClear, ""},          {MRichEdit::kPaste, "alpha beta"}, {MRichEdit::kUndo, ""},
                 {MRichEdit::kRedo, "alpha beta"}};
    for (const auto& step : steps) {
        ui.Click(dlg, {50, 50}, MouseButton::Right);
        // Clear and Copy act on the selection, so the whole text is selected for them; the other
        // steps work on the state the previous step left.
        if (step.command == MRichEdit::kClear || step.command == MRichEdit::kCopy) rich->SetSelAll();
        dlg.SendMessage(MRichEdit::kMenuMessage, kId, step.command);
        EXPECT_EQ(rich->GetTitle(), step.text_after) << step.command;
    }
    EXPECT_EQ(clipboard::GetText(), "alpha beta");
    // A menu message for another control is not this editor's.
    rich->SetTitle("keep");
    ui.Click(dlg, {50, 50}, MouseButton::Right);
    // kId + 1 names another control, so Select All is not carried out and the selection stays
    // empty.
    dlg.SendMessage(MRichEdit::kMenuMessage, kId + 1, MRichEdit::kSelectAll);
    EXPECT_EQ(rich->GetSelText(), "");
}

TEST_F(MRichEditTest, StreamsAndFilesCarryPlainText) {
    Open("line one\nline two");
    std::string out;
    // SF_TEXT writes the plain text through the callback and returns the count written: 8 + 1
    // newline + 8 = 17.
    EXPECT_EQ(rich->StreamOut(MRichEdit::SF_TEXT, [&](const char* data, std::size_t size) { out.append(data, size); }), 17);
    EXPECT_EQ(out, "line one\nline two");
    const std::string source = "in\xC3\xA4";
    std::size_t offset = 0;
    // Characters 5 to 8 are "one", which SFF_SELECTION replaces instead of the whole text.
    rich->SetSel(5, 8);
    // The reader copies up to size bytes from source and returns how many; once offset reaches the
    // end it returns 0, which ends the stream.
    const long read = rich->StreamIn(MRichEdit::SF_TEXT | MRichEdit::SFF_SELECTION, [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, source.size() - offset);
        std::memcpy(buffer, source.data() + offset, n);
        offset += n;
        return n;
    });
    EXPECT_EQ(read, 3);
    EXPECT_EQ(rich->GetTitle(), "line in\xC3\xA4\nline two");
    const std::string path = ui.ProgramFolder() + "notes.txt";
    // The round trip through the file keeps the plain text as it was.
    ASSERT_TRUE(rich->SaveRtf(path));
    rich->SetTitle("");
    ASSERT_TRUE(rich->LoadRtf(path));
    EXPECT_EQ(rich->GetTitle(), "line in\xC3\xA4\nline two");
    // Loading a missing file fails and leaves the current text alone.
    EXPECT_FALSE(rich->LoadRtf(ui.ProgramFolder() + "missing.txt"));
    EXPECT_EQ(rich->GetTitle(), "line in\xC3\xA4\nline two");
}

TEST_F(MRichEditTest, ZoomScalesTheFontWithinLimits) {
    Open("zoom");
    const double size = rich->GetEditBox().GetFont().size_px;
    // Zoom is a ratio: 3/2 makes the font one and a half times its size.
    EXPECT_TRUE(rich->SetZoom(3, 2));
    EXPECT_DOUBLE_EQ(rich->GetEditBox().GetFont().size_px, size * 3 / 2);
    int numerator = 0, denominator = 0;
    rich->GetZoom(numerator, denominator);
    EXPECT_EQ(numerator, 3);
    EXPECT_EQ(denominator, 2);
    // A numerator or denominator of 65, a negative value, or a zero denominator is refused.
    for (auto [n, d] : {std::pair{65, 1}, std::pair{1, 65}, std::pair{-1, 2}, std::pair{2, 0}}) EXPECT_FALSE(rich->SetZoom(n, d));
    // Turning zoom off goes back to the unzoomed font size.
    rich->SetZoomOff();
    EXPECT_DOUBLE_EQ(rich->GetEditBox().GetFont().size_px, size);
}

TEST_F(MRichEditTest, FormatAppliesToTheWholeText) {
    Open("formatted");
    CharFormat format = rich->GetDefaultCharFormat();
    format.size = 20;
    format.bold = true;
    format.colour = ColorRef::FromRgb(10, 20, 30);
    // The format reaches the whole text: its colour becomes the control's text colour, and bold
    // shows in the edit box font style.
    rich->SetSelectionCharFormat(format);
    const CharFormat back = rich->GetSelectionCharFormat();
    EXPECT_EQ(back.size, 20);
    EXPECT_TRUE(back.bold);
    EXPECT_EQ(rich->GetTextColor(), ColorRef::FromRgb(10, 20, 30));
    EXPECT_EQ(rich->GetEditBox().GetFont().style & kFontBold, kFontBold);
    // Paragraph formatting is reflected in the alignment style bits; this value turns on
    // ES_CENTER.
    rich->SetParaFormat(ParaFormat{1});
    EXPECT_NE(rich->GetWinStyle() & MRichEdit::ES_CENTER, 0u);
}

TEST_F(MRichEditTest, WebAddressesAreDrawnAsLinks) {
    auto& dlg = Open("see https://example.org/page now");
    // White text makes link-coloured pixels stand out: only pixels with strong blue and little red
    // are counted.
    rich->SetTextColor(Argb(0xFFFFFFFF));
    auto link_pixels = [&] {
        const Surface shown = ui.Render(dlg);
        // Characters 4 to 28 span the 24-character address after "see ", and only the first line's
        // height is scanned.
        const CPoint from = rich->PosFromChar(4), to = rich->PosFromChar(28);
        int count = 0;
        for (int x = from.x; x < to.x; ++x)
            for (int y = from.y; y < from.y + rich->GetEditBox().LineHeight(); ++y) {
                const Argb p = shown.GetPixel(x, y);
                if (p.B() > 200 && p.R() < 140) ++count;
            }
        return count;
    };
    EXPECT_EQ(link_pixels(), 0);
    rich->SetAutoURLDetect(true);
    // More than 20 such pixels show the address is drawn in a link colour once detection is on.
    EXPECT_GT(link_pixels(), 20);
}

TEST_F(MRichEditTest, DroppedFilesGoIntoTheTextWhenAccepted) {
    auto& dlg = Open("");
    // The pointer is placed over the editor so the drop lands on it.
    ui.MoveTo(dlg, {50, 50});
    input::DropFiles(dlg.GetSafeHwnd(), {"/tmp/a.txt", "/tmp/b.txt"});
    // Pump delivers the queued drop; without acceptance the editor ignores it.
    ui.Pump();
    EXPECT_EQ(rich->GetTitle(), "");
    rich->SetDropAcceptFile(true);
    input::DropFiles(dlg.GetSafeHwnd(), {"/tmp/a.txt", "/tmp/b.txt"});
    ui.Pump();
    // Accepted file paths are inserted one per line.
    EXPECT_EQ(rich->GetTitle(), "/tmp/a.txt\n/tmp/b.txt");
}

TEST_F(MRichEditTest, TheWheelAndScrollCommandsMoveTheView) {
    // An editor 50 pixels tall holding 30 lines has room to scroll.
    Open("", {10, 10, 310, 60});
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    rich->SetTitle(text.c_str());
    EXPECT_EQ(rich->GetScrollPos().y, 0);
    rich->LineDown();
    // One LineDown moves by one line, and this offset is reused as the size of a line step.
    const int line = rich->GetScrollPos().y;
    EXPECT_GT(line, 0);
    rich->PageDown();
    EXPECT_GT(rich->GetScrollPos().y, line);
    rich->EndDown();
    const int bottom = rich->GetScrollPos().y;
    rich->LineDown();
    // Scrolling further at the bottom is clamped.
    EXPECT_EQ(rich->GetScrollPos().y, bottom) << "clamped at the end";
    rich->HomeUp();
    EXPECT_EQ(rich->GetScrollPos().y, 0);
    rich->LineScroll(2);
    // LineScroll counts lines, so two lines move twice as far as one LineDown.
    EXPECT_EQ(rich->GetScrollPos().y, 2 * line);
}

}  // namespace
}  // namespace quorvi
