/*
 * Tests TextEditor, the text model used without a window. It covers caret stops on whole on-screen
 * characters, word boundaries, filtering and limits on inserted text, grouping and limits of undo,
 * and single-line handling of program-set text. Positions passed in and returned are byte offsets
 * into the UTF-8 text. The exceptions are ByteOfChar and CharOfByte, which convert between
 * character counts and byte offsets.
 */
#include <gtest/gtest.h>

#include "quorviui/controls/text_editor.h"

namespace quorvi {
namespace {

// "e" with a combining acute accent: two code points, one character on screen.
const std::string kAccented = "e\xCC\x81";
// A family emoji: four people joined by zero-width joiners, one character on screen.
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6";

// Builds an editor holding text with the caret at its end, so typing and Backspace act there.
TextEditor Editing(const std::string& text, bool multi_line = false) {
    TextEditor editor;
    editor.SetMultiLine(multi_line);
    editor.SetText(text);
    editor.MoveCaret(editor.Text().size(), false);
    return editor;
}

TEST(TextEditorTest, CaretAndDeletionTakeWholeCharacters) {
    const std::string text = "a" + kAccented + kFamily + "b";
    TextEditor editor = Editing(text);
    // Stops are the byte offsets where each character starts, plus the end; the accent and the
    // parts of the emoji add no stops of their own.
    const std::vector<std::size_t> stops{0, 1, 1 + kAccented.size(), 1 + kAccented.size() + kFamily.size(), text.size()};
    EXPECT_EQ(editor.CursorStops(), stops);
    // Positions inside a character snap back to its start.
    editor.MoveCaret(2, false);
    EXPECT_EQ(editor.Caret(), 1u);
    editor.MoveCaret(text.size(), false);
    EXPECT_TRUE(editor.DeleteBackward());
    EXPECT_EQ(editor.Text(), "a" + kAccented + kFamily);
    EXPECT_TRUE(editor.DeleteBackward());
    EXPECT_EQ(editor.Text(), "a" + kAccented) << "the whole emoji sequence goes at once";
    editor.MoveCaret(0, false);
    // From the start, two forward deletes remove "a" and then the accented e together with its
    // accent.
    EXPECT_TRUE(editor.DeleteForward());
    EXPECT_TRUE(editor.DeleteForward());
    EXPECT_EQ(editor.Text(), "");
    // Both directions report false when there is nothing to delete.
    EXPECT_FALSE(editor.DeleteForward());
    EXPECT_FALSE(editor.DeleteBackward());
}

TEST(TextEditorTest, WordsForControlMovesAndDeletes) {
    TextEditor editor = Editing("alpha beta  gamma");
    // In "alpha beta  gamma" the words start at 0, 6 and 12; from the end, 17, the previous start
    // is 12, and from 12 it is 6.
    EXPECT_EQ(editor.PreviousWordStart(editor.Caret()), 12u);
    EXPECT_EQ(editor.PreviousWordStart(12), 6u);
    EXPECT_EQ(editor.NextWordEnd(0), 5u);
    // From 5 the next word end skips the space and "beta", giving 10.
    EXPECT_EQ(editor.NextWordEnd(5), 10u);
    // Index 7 lies inside "beta", which covers bytes 6 to 10.
    EXPECT_EQ(editor.WordAt(7), (std::pair<std::size_t, std::size_t>{6, 10}));
    // Passing true deletes a whole word backward: "gamma" goes, but the two spaces before it stay.
    EXPECT_TRUE(editor.DeleteBackward(true));
    EXPECT_EQ(editor.Text(), "alpha beta  ");
}

struct InsertCase {
    const char* name;
    bool multi_line;
    bool number_only;
    std::size_t limit;
    std::string typed;
    std::string expected;
};

TEST(TextEditorTest, InsertedTextIsFilteredAndLimited) {
    // Each case starts from "x" with the caret after it. In the limit-3 case, "x", "a" and the "e"
    // fill the three places, leaving no room for the accent, so the accented character is dropped
    // whole rather than kept as a bare e.
    const InsertCase cases[] = {
        {"digits only", false, true, 0, "a1b2-3", "x123"},
        {"nothing left of the input", false, true, 0, "abc", "x"},
        {"single line takes the first line", false, false, 0, "one\r\ntwo", "xone"},
        {"line breaks made uniform", true, false, 0, "1\r\n2\r3\n4", "x1\n2\n3\n4"},
        {"control characters dropped", false, false, 0, "a\x08\x1B" "b\tc", "xab\tc"},
        {"limit counts characters", false, false, 4, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "x\xC3\xA4\xC3\xB6\xC3\xBC"},
        {"limit never splits a character", false, false, 3, "a" + kAccented, "xa"},
        {"invalid bytes become replacement characters", false, false, 0, "a\xFF", "xa\xEF\xBF\xBD"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditor editor;
        editor.SetMultiLine(c.multi_line);
        editor.SetNumberOnly(c.number_only);
        editor.SetLimit(c.limit);
        editor.SetText("x");
        editor.MoveCaret(1, false);
        editor.Insert(c.typed);
        EXPECT_EQ(editor.Text(), c.expected);
        // After each insert the caret sits after the inserted text, which here is the end.
        EXPECT_EQ(editor.Caret(), editor.Text().size());
    }
}

TEST(TextEditorTest, AFullFieldStillTakesTypingOverASelection) {
    TextEditor editor = Editing("abcde");
    editor.SetLimit(5);
    // At the limit of 5 a plain insert is refused.
    EXPECT_FALSE(editor.Insert("f"));
    editor.SetSelection(1, 3);
    // The selected "bc" is replaced, and its two characters make room for only "XY".
    EXPECT_TRUE(editor.Insert("XYZ"));
    EXPECT_EQ(editor.Text(), "aXYde") << "the selection's two characters make room for two";
    // Text set by the program is not cut.
    editor.SetText("much longer than five");
    EXPECT_EQ(editor.Text(), "much longer than five");
    // Program-set text is not marked as modified.
    EXPECT_FALSE(editor.IsModified());
}

TEST(TextEditorTest, UndoTakesTypingAsOneStepAndRedoRestores) {
    TextEditor editor = Editing("start");
    // true marks the insert as typing, so consecutive characters merge into one undo step; the
    // delete below is a step of its own.
    for (char c : std::string(" more")) editor.Insert(std::string(1, c), true);
    editor.DeleteBackward();
    EXPECT_EQ(editor.Text(), "start mor");
    // The first undo puts back the deleted "e".
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), "start more");
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), "start") << "consecutive typing is one step";
    EXPECT_FALSE(editor.Undo());
    EXPECT_TRUE(editor.Redo());
    EXPECT_EQ(editor.Text(), "start more");
    // Redo leaves the caret after the restored text.
    EXPECT_EQ(editor.Caret(), editor.Text().size());
    // Moving the caret ends a typing step.
    editor.Insert("!", true);
    editor.MoveCaret(0, false);
    editor.Insert(">", true);
    // Only ">" is undone, because "!" belongs to the earlier step.
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), "start more!");
    // A new edit drops what could be redone.
    editor.Insert("#");
    EXPECT_FALSE(editor.CanRedo());
}

TEST(TextEditorTest, TheUndoLimitForgetsOldSteps) {
    TextEditor editor = Editing("");
    // With a limit of 2, only the last two of the three inserts can be undone, leaving "a".
    editor.SetUndoLimit(2);
    for (const char* word : {"a", "b", "c"}) editor.Insert(word);
    EXPECT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(editor.Text(), "a");
    editor.SetUndoLimit(0);
    editor.Insert("z");
    EXPECT_FALSE(editor.CanUndo()) << "a limit of 0 keeps no history";
}

TEST(TextEditorTest, ProgramTextForASingleLineKeepsItsLineBreaksAsSpaces) {
    TextEditor editor;
    // Both "\r\n" and "\n" become one space each.
    editor.SetText("one\r\ntwo\nthree");
    EXPECT_EQ(editor.Text(), "one two three");
    // The text is all ASCII, so character 4 is byte 4.
    EXPECT_EQ(editor.ByteOfChar(4), 4u);
    editor.SetText("\xC3\xA4x");
    // The first character takes two bytes, so character 1 starts at byte 2 and byte 3, the end, is
    // character 2; character 9 lies past the end and gives the byte length 3.
    EXPECT_EQ(editor.ByteOfChar(1), 2u);
    EXPECT_EQ(editor.CharOfByte(3), 2u);
    EXPECT_EQ(editor.ByteOfChar(9), 3u);
}

}  // namespace
}  // namespace quorvi
