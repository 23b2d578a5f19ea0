#pragma once
// An editor in a rectangle: the text of a TextEditor laid out and drawn (masked in password mode,
// with an input method's composition at the caret), scrolled so the caret stays in view, and driven
// by keys, typed characters and the mouse. The edit controls host one each; this class knows
// nothing of windows or notifications: every input call says whether it changed the text, and the
// host reports and repaints.
//
// Keys: arrows, Home, End, Page Up and Down move the caret (by words with Control, extending the
// selection with Shift); Backspace and Delete remove whole characters (words with Control);
// Control+A, C, X, V, Z, Y (and Control+Shift+Z, Shift+Insert, Control+Insert, Shift+Delete) select,
// copy, cut, paste, undo and redo through the desktop's clipboard. Backspace, Return and Tab count as
// typed characters: they are refused while character input is off.

#include <optional>
#include <string>
#include <vector>

#include "quorviui/base/colour.h"
#include "quorviui/controls/text_editor.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/edit_layout.h"

namespace quorvi {

class TextEditBox {
public:
    struct Result {
        bool handled = false;
        bool changed = false;  // the text changed
    };

    TextEditBox();

    // The UTF-8 bytes of one character.
    static std::string EncodeCharacter(char32_t code_point);

    TextEditor& Editor() { return editor_; }
    const TextEditor& Editor() const { return editor_; }
    // Replaces the text and forgets the composition and the scroll position.
    void SetText(const std::string& text);
    const std::string& Text() const { return editor_.Text(); }

    // Look and behaviour.
    void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    void SetMultiLine(bool multi_line);
    bool IsMultiLine() const { return editor_.IsMultiLine(); }
    void SetWordWrap(bool wrap);
    bool IsWordWrap() const { return word_wrap_; }
    void SetAlignment(unsigned h_align);
    // Characters shown in place of the text's (one per character); 0 shows the text.
    void SetPasswordChar(char32_t mask);
    char32_t GetPasswordChar() const { return password_char_; }
    void SetReadOnly(bool read_only) { read_only_ = read_only; }
    bool IsReadOnly() const { return read_only_; }
    // Typed characters (and Backspace, Return, Tab) are taken only while this is on.
    void SetCharacterInput(bool on) { character_input_ = on; }
    // Multi-line boxes: Return, Control+Return and Tab go into the text.
    void SetWantReturn(bool want) { want_return_ = want; }
    void SetWantCtrlReturn(bool want) { want_ctrl_return_ = want; }
    void SetWantTab(bool want) { want_tab_ = want; }
    void SetTextColour(Argb colour) { text_colour_ = colour; }
    // Alpha 0 leaves the background as it is.
    void SetBackground(Argb colour) { background_ = colour; }
    void SetSelectionColour(Argb colour) { selection_colour_ = colour; }
    // Extra coloured or underlined parts of the text (byte ranges of the text).
    void SetSpans(std::vector<TextSpan> spans) { spans_ = std::move(spans); }
    void SetHideSelection(bool hide) { hide_selection_ = hide; }

    // Where the box is, in the coordinates its host draws and hit-tests in.
    void SetBox(CRect box);
    CRect Box() const { return box_; }

    // Input.
    Result OnKeyDown(UINT vkey, bool shift, bool control);
    Result OnChar(char32_t code_point);
    // An input method's composition string (see WM_IME_STARTCOMPOSITION).
    void OnCompositionStart(std::size_t cursor);
    void OnCompositionChar(char32_t code_point);
    bool IsComposing() const { return !preedit_.empty(); }
    void OnMouseDown(CPoint point, bool extend);
    void OnMouseDrag(CPoint point);
    void OnDoubleClick(CPoint point);

    // Editing commands, refused when read-only (and copying out of a password box).
    bool Cut();
    bool Copy() const;
    bool Paste();
    bool CanPaste() const;
    bool Undo();
    bool Redo();
    // Replaces the selection as a program does: filtered and limited like typing, never coalesced.
    bool ReplaceSelection(const std::string& text);

    // Geometry in host coordinates.
    CRect CaretRect() const;
    int LineCount() const;
    int LineHeight() const;
    // Byte offsets of the text.
    std::size_t LineStart(int line) const;
    std::size_t LineEnd(int line) const;
    int LineFromIndex(std::size_t index) const;
    CPoint PointFromIndex(std::size_t index) const;
    std::size_t IndexFromPoint(CPoint point) const;
    // Scrolling: the offset of the text's top-left corner from the box's, in pixels.
    CPoint GetScroll() const { return scroll_; }
    void ScrollTo(CPoint offset);
    CSize ContentSize() const;
    void ScrollToCaret();

    // Draws the box's background, selection and text, and the caret when `caret` is set, moved by
    // `shift` (a host that shows the box in a window of its own draws it at that window's origin).
    void Draw(DrawContext& dc, bool caret, CPoint shift = {}) const;

private:
    std::size_t ToDisplay(std::size_t index) const;
    std::size_t FromDisplay(std::size_t display) const;
    CPoint Origin() const;
    void Relayout() const;
    Result Move(std::size_t index, bool extend);
    Result Edited(bool changed);
    Result VerticalMove(int lines, bool extend);

    TextEditor editor_;
    mutable EditLayout layout_;
    mutable bool layout_valid_ = false;
    mutable std::vector<TextSpan> applied_spans_;
    Font font_;
    CRect box_;
    CPoint scroll_;
    bool word_wrap_ = true;
    unsigned h_align_ = 0;
    char32_t password_char_ = 0;
    bool read_only_ = false;
    bool character_input_ = true;
    bool want_return_ = true;
    bool want_ctrl_return_ = false;
    bool want_tab_ = false;
    bool hide_selection_ = false;
    Argb text_colour_{0xFFFFFFFF};
    Argb background_;
    Argb selection_colour_{0x8033B5C0};
    std::vector<TextSpan> spans_;
    std::string preedit_;
    std::size_t preedit_cursor_ = 0;  // characters into the composition
    std::optional<int> goal_x_;       // the column kept while moving up and down
};

}  // namespace quorvi
