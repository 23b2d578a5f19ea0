/*
 * Turns keys, characters, composition and mouse input into calls on the TextEditor in editor_, and
 * keeps an EditLayout of the displayed text for geometry and drawing. The displayed string differs
 * from the editor's text when a password mask replaces each character or an input method's
 * composition is spliced in at the caret, so ToDisplay and FromDisplay map byte offsets between
 * the two. Relayout rebuilds that string on every geometry query, but reapplies font, wrap width
 * and alignment only after a setter has cleared layout_valid_. Edits and moves end in Edited or
 * Move, which drop the vertical goal column and scroll the caret into view.
 */
#include "quorviui/controls/text_edit_box.h"

#include <algorithm>

#include "quorviui/os/clipboard.h"
#include "quorviui/os/virtual_keys.h"

namespace quorvi {

// Encodes as UTF-8: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, otherwise 4. For example,
// U+00E9 gives 0xC3 0xA9.
std::string TextEditBox::EncodeCharacter(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

namespace {

// C0 controls, DEL and 0x80 to 0x9F count as control characters, so typing and composition drop
// them.
bool IsControlCharacter(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// Compares field by field, with lengths included, so Relayout can skip SetSpans when nothing has
// changed.
bool SameSpans(const std::vector<TextSpan>& a, const std::vector<TextSpan>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TextSpan& x, const TextSpan& y) {
        return x.start == y.start && x.end == y.end && x.colour == y.colour && x.underline == y.underline;
    });
}

// Control shortcuts are matched by the virtual key codes of letters, which equal their uppercase
// ASCII values.
constexpr UINT kKeyA = 'A', kKeyC = 'C', kKeyV = 'V', kKeyX = 'X', kKeyY = 'Y', kKeyZ = 'Z';

}  // namespace

TextEditBox::TextEditBox() = default;

void TextEditBox::SetText(const std::string& text) {
    editor_.SetText(text);
    preedit_.clear();
    scroll_ = CPoint();
    // Without a goal column, the next Up or Down starts from the caret's own x.
    goal_x_.reset();
}

void TextEditBox::SetFont(const Font& font) {
    font_ = font;
    layout_valid_ = false;
}

void TextEditBox::SetMultiLine(bool multi_line) {
    editor_.SetMultiLine(multi_line);
    layout_valid_ = false;
}

void TextEditBox::SetWordWrap(bool wrap) {
    word_wrap_ = wrap;
    layout_valid_ = false;
}

void TextEditBox::SetAlignment(unsigned h_align) {
    h_align_ = h_align;
    layout_valid_ = false;
}

// No layout reset is needed, because Relayout rebuilds the displayed string on every call.
void TextEditBox::SetPasswordChar(char32_t mask) { password_char_ = mask; }

void TextEditBox::SetBox(CRect box) {
    // Only a change of width invalidates the layout, since wrapping depends on width; a move or a
    // change of height only changes where it is drawn.
    if (box.Width() != box_.Width()) layout_valid_ = false;
    box_ = box;
}

// ---- the displayed text ----

std::size_t TextEditBox::ToDisplay(std::size_t index) const {
    std::size_t display = index;
    const std::size_t caret = editor_.Caret();
    if (password_char_) {
        const auto& stops = editor_.CursorStops();
        // Counts the cursor stops before index, so each character before it becomes one mask. For
        // example, with a 3-byte mask, an index at the third stop (position 2) maps to byte 6.
        const auto position = std::size_t(std::lower_bound(stops.begin(), stops.end(), index) - stops.begin());
        display = position * EncodeCharacter(password_char_).size();
    }
    // The composition sits at the caret, ahead of what follows it.
    if (!preedit_.empty() && index > caret) display += preedit_.size();
    return display;
}

std::size_t TextEditBox::FromDisplay(std::size_t display) const {
    if (!preedit_.empty()) {
        const std::size_t caret_display = ToDisplay(editor_.Caret());
        // Offsets inside the composition, or at its end, have no place in the editor's text and
        // map to the caret; offsets after it shift back by its length.
        if (display > caret_display && display <= caret_display + preedit_.size()) return editor_.Caret();
        if (display > caret_display) display -= preedit_.size();
    }
    if (!password_char_) return editor_.Snap(display);
    const auto& stops = editor_.CursorStops();
    // A masked offset is divided by the mask's byte length to count characters and is looked up in
    // the stops; past the last stop it gives the end of the text.
    const std::size_t position = display / EncodeCharacter(password_char_).size();
    return position < stops.size() ? stops[position] : editor_.Text().size();
}

void TextEditBox::Relayout() const {
    std::string display;
    if (password_char_) {
        const std::string mask = EncodeCharacter(password_char_);
        // Emits one mask fewer than there are cursor stops.
        for (std::size_t i = 1; i < editor_.CursorStops().size(); ++i) display += mask;
    } else {
        display = editor_.Text();
    }
    std::vector<TextSpan> spans;
    // Spans are byte ranges of the real text, so they are dropped when masked and otherwise moved
    // past the composition.
    if (!password_char_) {
        for (const TextSpan& span : spans_) spans.push_back({ToDisplay(span.start), ToDisplay(span.end), span.colour, span.underline});
    }
    if (!preedit_.empty()) {
        const std::size_t at = ToDisplay(editor_.Caret());
        display.insert(at, preedit_);
        // The composition is shown underlined with a default colour.
        spans.push_back({at, at + preedit_.size(), Argb(), true});
    }
    // applied_spans_ is emptied so the spans are set again on the reconfigured layout.
    if (!layout_valid_) {
        layout_.SetFont(font_);
        // A value of -1 turns wrapping off; single-line boxes never wrap and align left here,
        // because Origin places them instead.
        layout_.SetWrapWidth(editor_.IsMultiLine() && word_wrap_ ? box_.Width() : -1);
        layout_.SetAlignment(editor_.IsMultiLine() ? h_align_ : 0);
        applied_spans_.clear();
        layout_valid_ = true;
    }
    layout_.SetText(display);
    if (!SameSpans(spans, applied_spans_)) {
        layout_.SetSpans(spans);
        applied_spans_ = std::move(spans);
    }
}

CPoint TextEditBox::Origin() const {
    Relayout();
    CPoint origin = box_.TopLeft() - scroll_;
    if (!editor_.IsMultiLine()) {
        const CSize size = layout_.Size();
        // A short single line sits by its alignment; a long one scrolls.
        if (size.cx < box_.Width()) {
            // For example, a box 200 wide with text 150 wide: centred (1) starts 25 in, right (2)
            // starts 49 in, and any other code starts at 0. The horizontal scroll is ignored here.
            origin.x = box_.left + (h_align_ == 1 ? (box_.Width() - size.cx) / 2 : h_align_ == 2 ? box_.Width() - size.cx - 1 : 0);
        }
        // A single line is always centred vertically, whatever scroll_.y holds.
        origin.y = box_.top + (box_.Height() - layout_.LineHeight()) / 2;
    }
    return origin;
}

// ---- geometry ----

CRect TextEditBox::CaretRect() const {
    Relayout();
    std::size_t display = ToDisplay(editor_.Caret());
    if (!preedit_.empty()) {
        // The caret stands where the input method puts it inside its composition.
        display += Utf8Offset(preedit_, preedit_cursor_);
    }
    return layout_.CaretRect(display).Offset(Origin());
}

int TextEditBox::LineCount() const {
    Relayout();
    return layout_.LineCount();
}

int TextEditBox::LineHeight() const {
    Relayout();
    return layout_.LineHeight();
}

std::size_t TextEditBox::LineStart(int line) const {
    Relayout();
    return FromDisplay(layout_.LineStart(line));
}

std::size_t TextEditBox::LineEnd(int line) const {
    Relayout();
    return FromDisplay(layout_.LineEnd(line));
}

int TextEditBox::LineFromIndex(std::size_t index) const {
    Relayout();
    return layout_.LineFromIndex(ToDisplay(index));
}

CPoint TextEditBox::PointFromIndex(std::size_t index) const {
    Relayout();
    return layout_.CaretRect(ToDisplay(index)).Offset(Origin()).TopLeft();
}

std::size_t TextEditBox::IndexFromPoint(CPoint point) const {
    // Origin has already run Relayout, so layout_ is current for the hit test.
    const CPoint origin = Origin();
    return FromDisplay(layout_.IndexFromPoint(point - origin));
}

CSize TextEditBox::ContentSize() const {
    Relayout();
    return layout_.Size();
}

void TextEditBox::ScrollTo(CPoint offset) {
    const CSize content = ContentSize();
    // The horizontal range ends one pixel beyond content minus width. For example, content 300 and
    // box 200 allow 0 to 101.
    scroll_.x = std::clamp(offset.x, 0, std::max(0, content.cx - box_.Width() + 1));
    scroll_.y = std::clamp(offset.y, 0, std::max(0, content.cy - box_.Height()));
}

void TextEditBox::ScrollToCaret() {
    // Works in text coordinates, with the unscrolled text's top-left at 0,0, and moves the view
    // only as far as needed to contain the caret; single-line boxes keep their vertical offset.
    const CRect caret = CaretRect().Offset(scroll_ - box_.TopLeft());
    CPoint target = scroll_;
    if (caret.left < target.x) target.x = caret.left;
    if (caret.right > target.x + box_.Width()) target.x = caret.right - box_.Width();
    if (editor_.IsMultiLine()) {
        if (caret.top < target.y) target.y = caret.top;
        if (caret.bottom > target.y + box_.Height()) target.y = caret.bottom - box_.Height();
    }
    ScrollTo(target);
}

// ---- input ----

TextEditBox::Result TextEditBox::Move(std::size_t index, bool extend) {
    editor_.MoveCaret(index, extend);
    goal_x_.reset();
    ScrollToCaret();
    return {true, false};
}

TextEditBox::Result TextEditBox::Edited(bool changed) {
    goal_x_.reset();
    ScrollToCaret();
    return {true, changed};
}

TextEditBox::Result TextEditBox::VerticalMove(int lines, bool extend) {
    Relayout();
    const CRect caret = CaretRect();
    // A goal column kept from earlier Up or Down presses keeps the x when passing a shorter line;
    // it is measured from Origin.
    const int x = goal_x_ ? *goal_x_ : caret.left - Origin().x;
    const int line = layout_.LineFromIndex(ToDisplay(editor_.Caret()));
    const int target = std::clamp(line + lines, 0, layout_.LineCount() - 1);
    std::size_t index = FromDisplay(layout_.IndexFromLineX(target, x));
    // Past the first or last line the caret goes to the text's start or end, as text fields do.
    if (target == line) index = lines < 0 ? 0 : editor_.Text().size();
    editor_.MoveCaret(index, extend);
    // Set after MoveCaret, because this path bypasses Move, which would clear it.
    goal_x_ = x;
    ScrollToCaret();
    return {true, false};
}

TextEditBox::Result TextEditBox::OnKeyDown(UINT vkey, bool shift, bool control) {
    // While an input method composes, the keys are its own.
    if (IsComposing()) return {true, false};
    const bool multi = editor_.IsMultiLine();
    const auto [start, end] = editor_.Selection();
    const std::size_t caret = editor_.Caret();
    // A bare Left or Right with a selection collapses it to its start or end instead of stepping
    // from the caret.
    const bool collapse = editor_.HasSelection() && !shift && !control;
    switch (vkey) {
        case VK_LEFT:
            return Move(collapse ? start : control ? editor_.PreviousWordStart(caret) : editor_.PreviousStop(caret), shift);
        case VK_RIGHT:
            return Move(collapse ? end : control ? editor_.NextWordEnd(caret) : editor_.NextStop(caret), shift);
        case VK_UP:
        case VK_DOWN:
            // An empty Result leaves the key unhandled for the host.
            if (!multi) return {};
            return VerticalMove(vkey == VK_UP ? -1 : 1, shift);
        case VK_PRIOR:
        case VK_NEXT: {
            if (!multi) return {};
            const int page = std::max(1, box_.Height() / std::max(1, LineHeight()) - 1);
            return VerticalMove(vkey == VK_PRIOR ? -page : page, shift);
        }
        case VK_HOME:
            return Move(control || !multi ? 0 : LineStart(LineFromIndex(caret)), shift);
        case VK_END:
            return Move(control || !multi ? editor_.Text().size() : LineEnd(LineFromIndex(caret)), shift);
        case VK_BACK:
            if (!character_input_ || read_only_) return {true, false};
            return Edited(editor_.DeleteBackward(control));
        case VK_DELETE:
            // Shift+Delete cuts even in a read-only box's call path; Cut itself refuses there.
            if (shift) return {true, Cut()};
            if (read_only_) return {true, false};
            return Edited(editor_.DeleteForward(control));
        case VK_INSERT:
            if (shift) return {true, Paste()};
            if (control) Copy();
            return {true, false};
        case VK_RETURN: {
            // Control+Return and Return are wanted separately; an unwanted Return is left
            // unhandled.
            const bool wanted = multi && (control ? want_ctrl_return_ : want_return_);
            if (!wanted) return {};
            if (!character_input_ || read_only_) return {true, false};
            return Edited(editor_.Insert("\n"));
        }
        case VK_TAB:
            if (!multi || !want_tab_ || control) return {};
            if (!character_input_ || read_only_) return {true, false};
            return Edited(editor_.Insert("\t"));
        default:
            break;
    }
    // Letter shortcuts apply only with Control; without it the key is unhandled.
    if (!control) return {};
    switch (vkey) {
        case kKeyA:
            editor_.SelectAll();
            return {true, false};
        case kKeyC:
            Copy();
            return {true, false};
        case kKeyX:
            return {true, Cut()};
        case kKeyV:
            return {true, Paste()};
        case kKeyZ:
            // Control+Shift+Z redoes, the same as Control+Y.
            return {true, shift ? Redo() : Undo()};
        case kKeyY:
            return {true, Redo()};
        default:
            return {};
    }
}

TextEditBox::Result TextEditBox::OnChar(char32_t code_point) {
    if (!character_input_ || read_only_ || IsControlCharacter(code_point)) return {true, false};
    return Edited(editor_.Insert(EncodeCharacter(code_point), true));
}

void TextEditBox::OnCompositionStart(std::size_t cursor) {
    preedit_.clear();
    // preedit_cursor_ counts characters; CaretRect converts it to bytes with Utf8Offset.
    preedit_cursor_ = cursor;
}

void TextEditBox::OnCompositionChar(char32_t code_point) {
    if (!character_input_ || read_only_ || IsControlCharacter(code_point)) return;
    // The composition stays out of editor_'s text and is only spliced into the display by
    // Relayout.
    preedit_ += EncodeCharacter(code_point);
    ScrollToCaret();
}

void TextEditBox::OnMouseDown(CPoint point, bool extend) {
    // A click does not scroll, unlike a drag.
    editor_.MoveCaret(IndexFromPoint(point), extend);
    goal_x_.reset();
}

void TextEditBox::OnMouseDrag(CPoint point) {
    editor_.MoveCaret(IndexFromPoint(point), true);
    ScrollToCaret();
}

void TextEditBox::OnDoubleClick(CPoint point) {
    const auto [start, end] = editor_.WordAt(IndexFromPoint(point));
    editor_.SetSelection(start, end);
}

// ---- commands ----

bool TextEditBox::Copy() const {
    // What is typed into a password box never leaves it.
    if (password_char_ || !editor_.HasSelection()) return false;
    return clipboard::SetText(editor_.SelectedText());
}

bool TextEditBox::Cut() {
    // The selection is deleted only after the copy succeeds, so a failed copy loses nothing.
    if (read_only_ || !Copy()) return false;
    return Edited(editor_.DeleteSelection()).changed;
}

bool TextEditBox::CanPaste() const { return !read_only_ && clipboard::HasText(); }

bool TextEditBox::Paste() {
    if (read_only_) return false;
    const std::string text = clipboard::GetText();
    // An empty string from the clipboard changes nothing and never reaches Insert.
    return !text.empty() && Edited(editor_.Insert(text)).changed;
}

bool TextEditBox::ReplaceSelection(const std::string& text) {
    // Empty text deletes the selection; read_only_ is not checked here.
    const bool changed = text.empty() ? editor_.DeleteSelection() : editor_.Insert(text);
    return Edited(changed).changed;
}

// Both Undo and Redo report false in a read-only box without touching the history.
bool TextEditBox::Undo() { return !read_only_ && Edited(editor_.Undo()).changed; }

bool TextEditBox::Redo() { return !read_only_ && Edited(editor_.Redo()).changed; }

// ---- drawing ----

void TextEditBox::Draw(DrawContext& dc, bool caret, CPoint shift) const {
    if (box_.IsRectEmpty()) return;
    const CRect box = box_.Offset(shift);
    const CPoint origin = Origin() + shift;
    ClipScope clip(dc, box);
    // An alpha of 0 skips the fill.
    if (background_.A() != 0) dc.FillRect(box, background_);
    if (editor_.HasSelection() && !hide_selection_) {
        const auto [start, end] = editor_.Selection();
        // Origin has just refreshed layout_; the rectangles are in display offsets and are moved
        // to host coordinates.
        for (const CRect& r : layout_.RangeRects(ToDisplay(start), ToDisplay(end))) dc.FillRect(r.Offset(origin), selection_colour_);
    }
    layout_.Draw(dc, origin, text_colour_);
    // CaretRect is in unshifted host coordinates, so it gets the shift on its own.
    if (caret) dc.FillRect(CaretRect().Offset(shift), text_colour_);
}

}  // namespace quorvi
