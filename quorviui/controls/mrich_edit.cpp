// MRichEdit: its text, selection, format, scrolling, stream and option operations. Input, drawing
// and the context menu are in mrich_edit_input.cpp.

#include "quorviui/controls/mrich_edit.h"

#include <algorithm>
#include <fstream>

#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/text_input.h"

namespace quorvi {
namespace {

constexpr Argb kLinkColour{0xFF4AA3FF};
// SetZoom refuses any ratio more than this many times larger or smaller than 1.
constexpr int kMaxZoom = 64;
// Where web addresses start; they run to the next white space.
constexpr const char* kUrlStarts[] = {"https://", "http://", "ftp://", "file://", "mailto:", "www."};

// A character from this set ends an address, and one must come directly before an address start
// unless the start opens the text.
bool IsUrlEnd(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '"' || c == '<' || c == '>'; }

}  // namespace

// The character format is seeded from the control's font name, size and colour before the first
// ApplyFormat, so the box starts with the control's look.
MRichEdit::MRichEdit(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    m_bTabStop = 1;
    m_bDblClk = 1;
    m_box.SetMultiLine(true);
    m_box.SetWantReturn(m_bWantReturn);
    m_box.Editor().SetLimit(kDefaultLimit);
    m_format.face = m_strFontName;
    m_format.size = m_nFontSize;
    m_format.colour = m_textColor.ToColorRef();
    if (text && *text) m_box.SetText(text);
    ApplyFormat();
}

MRichEdit::~MRichEdit() {
    // A control destroyed while focused closes the text input session it holds.
    if (m_bFocused) text_input::End();
}

void MRichEdit::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The format is applied again once attached, because the font family can only be resolved
    // through the manager.
    ApplyFormat();
}

std::size_t MRichEdit::ToByte(long position) const {
    // Public positions count characters while the box stores bytes; a negative position means the
    // end of the text.
    if (position < 0) return m_box.Text().size();
    return m_box.Editor().ByteOfChar(std::size_t(position));
}

void MRichEdit::ApplyFormat() {
    std::string family = m_format.face;
    if (m_pManager) family = m_pManager->ResolveFontFamily(family);
    // A zoom ratio scales the point size: 12 at 3/2 gives 18. With zoom off (0/0), the size is
    // used as set, and it is never below 1.
    double size = std::max(1, m_format.size);
    if (m_zoomNumerator > 0 && m_zoomDenominator > 0) size = size * m_zoomNumerator / m_zoomDenominator;
    const int style = (m_format.bold ? kFontBold : 0) | (m_format.italic ? kFontItalic : 0) | (m_format.underline ? kFontUnderline : 0);
    m_box.SetFont(Font{family, size, style});
    // The format's colour has no alpha, so the control's own alpha is kept.
    m_box.SetTextColour(Argb::FromColorRef(m_format.colour, m_textColor.A()));
    m_box.SetAlignment(m_para.alignment);
    m_box.SetBox(TextBox());
    UpdateUrlSpans();
}

// Each pass takes the earliest address start at or after `i` that begins a word, and runs it to
// the next end character. The scan then resumes at that end, so spans never overlap. With auto
// detection off, an empty list clears any old links.
void MRichEdit::UpdateUrlSpans() {
    std::vector<TextSpan> spans;
    if (m_bAutoUrl) {
        const std::string& text = m_box.Text();
        for (std::size_t i = 0; i < text.size();) {
            std::size_t found = std::string::npos;
            for (const char* start : kUrlStarts) {
                // An address starts a word.
                const std::size_t at = text.find(start, i);
                if (at != std::string::npos && (at == 0 || IsUrlEnd(text[at - 1])) && at < found) found = at;
            }
            if (found == std::string::npos) break;
            std::size_t end = found;
            while (end < text.size() && !IsUrlEnd(text[end])) ++end;
            spans.push_back({found, end, kLinkColour, true});
            i = end;
        }
    }
    m_box.SetSpans(std::move(spans));
}

void MRichEdit::Changed(bool text_changed) {
    // Links are recomputed only when the text itself changed, and the change notification goes out
    // only when ENM_CHANGE is in the event mask. The caret is placed and a repaint requested
    // either way.
    if (text_changed) {
        UpdateUrlSpans();
        if (m_eventMask & ENM_CHANGE) SendMessage(QN_TEXTCHANGED, 0, 0);
    }
    PlaceCaret();
    UpdateControl(0);
}

// ---- text ----

void MRichEdit::SetControlTitle(const char* title) {
    // No change notification is sent from here; StreamIn adds one itself after calling this.
    m_box.SetText(title ? title : "");
    UpdateUrlSpans();
    PlaceCaret();
}

void MRichEdit::AppendText(const std::string& text, bool can_undo) {
    // The caret moves to the end of the text so the replacement below inserts there.
    m_box.Editor().MoveCaret(m_box.Text().size(), false);
    ReplaceSel(text, can_undo);
}

void MRichEdit::InsertText(long position, const std::string& text, bool can_undo) {
    const std::size_t at = ToByte(position);
    m_box.Editor().SetSelection(at, at);
    ReplaceSel(text, can_undo);
}

void MRichEdit::ReplaceSel(const std::string& text, bool can_undo) {
    const bool changed = m_box.ReplaceSelection(text);
    // When the change should not be undoable, the undo buffer is emptied after it, so earlier
    // edits cannot be undone either.
    if (changed && !can_undo) m_box.Editor().EmptyUndoBuffer();
    Changed(changed);
}

std::string MRichEdit::GetTextRange(long start, long end) const {
    // A negative start counts from 0, a negative end means the end of the text, and an end at or
    // before the start gives an empty string.
    const std::size_t from = ToByte(std::max(0L, start));
    const std::size_t to = ToByte(end);
    return to > from ? m_box.Text().substr(from, to - from) : std::string();
}

std::string MRichEdit::GetLine(int line) const {
    if (line < 0 || line >= GetLineCount()) return {};
    const std::size_t start = m_box.LineStart(line);
    return m_box.Text().substr(start, m_box.LineEnd(line) - start);
}

long MRichEdit::LineIndex(int line) const {
    // A negative line means the caret's line; a line past the last gives -1.
    if (line < 0) line = m_box.LineFromIndex(m_box.Editor().Caret());
    if (line >= GetLineCount()) return -1;
    return ToChar(m_box.LineStart(line));
}

long MRichEdit::LineLength(long position) const {
    const int line = LineFromChar(position);
    return ToChar(m_box.LineEnd(line)) - ToChar(m_box.LineStart(line));
}

int MRichEdit::LineFromChar(long position) const {
    return m_box.LineFromIndex(position < 0 ? m_box.Editor().Caret() : ToByte(position));
}

CPoint MRichEdit::PosFromChar(long position) const { return m_box.PointFromIndex(ToByte(position)); }

long MRichEdit::CharFromPos(CPoint point) const { return ToChar(m_box.IndexFromPoint(point)); }

// ---- selection ----

void MRichEdit::SetSel(long start, long end) {
    TextEditor& editor = m_box.Editor();
    // A negative start ignores `end` and collapses the selection onto its second end.
    if (start < 0) {
        const std::size_t caret = editor.Selection().second;
        editor.SetSelection(caret, caret);
    } else {
        editor.SetSelection(ToByte(start), ToByte(end));
    }
    m_box.ScrollToCaret();
    Changed(false);
}

void MRichEdit::GetSel(long& start, long& end) const {
    const auto [from, to] = m_box.Editor().Selection();
    start = ToChar(from);
    end = ToChar(to);
}

int MRichEdit::GetSelectionType() const {
    const auto [from, to] = m_box.Editor().Selection();
    if (from == to) return SEL_EMPTY;
    // Example: one character selected gives SEL_TEXT alone, and two or more add SEL_MULTICHAR.
    return SEL_TEXT | (ToChar(to) - ToChar(from) > 1 ? SEL_MULTICHAR : 0);
}

void MRichEdit::HideSelection(bool hide) {
    m_box.SetHideSelection(hide);
    UpdateControl(0);
}

void MRichEdit::ScrollCaret() {
    m_box.ScrollToCaret();
    Changed(false);
}

// ---- format ----

void MRichEdit::SetDefaultCharFormat(const CharFormat& format) {
    m_format = format;
    // An empty face or a size of 0 or less falls back to the control's current font. The control's
    // font fields are then updated to match, so both views agree.
    if (m_format.face.empty()) m_format.face = m_strFontName;
    if (m_format.size <= 0) m_format.size = m_nFontSize;
    m_strFontName = m_format.face;
    m_nFontSize = m_format.size;
    m_textColor = Argb::FromColorRef(m_format.colour, m_textColor.A());
    ApplyFormat();
    Changed(false);
}

void MRichEdit::SetParaFormat(const ParaFormat& format) {
    m_para = format;
    ApplyFormat();
    Changed(false);
}

void MRichEdit::SetFont(const std::string& face, int size, bool bold, bool underline, bool italic) {
    CharFormat format = m_format;
    format.face = face;
    format.size = size;
    format.bold = bold;
    format.underline = underline;
    format.italic = italic;
    SetDefaultCharFormat(format);
}

void MRichEdit::SetTextColor(Argb colour) {
    MControlFont::SetTextColor(colour);
    m_format.colour = colour.ToColorRef();
    ApplyFormat();
    UpdateControl(0);
}

void MRichEdit::SetTextFont(const std::string& name) {
    CharFormat format = m_format;
    format.face = name;
    SetDefaultCharFormat(format);
}

// ---- editing ----

bool MRichEdit::Undo() {
    const bool changed = m_box.Undo();
    Changed(changed);
    return changed;
}

bool MRichEdit::Redo() {
    const bool changed = m_box.Redo();
    Changed(changed);
    return changed;
}

// Cut and Paste notify and refresh links only when the box reports that the text changed.
void MRichEdit::Cut() { Changed(m_box.Cut()); }

void MRichEdit::Paste() { Changed(m_box.Paste()); }

void MRichEdit::Clear() {
    // Clear is refused on a read-only control before the box is asked.
    if (m_bReadOnly) return;
    Changed(m_box.ReplaceSelection(std::string()));
}

// ---- scrolling ----

void MRichEdit::ScrollBy(int dx, int dy) {
    m_box.ScrollTo(m_box.GetScroll() + CPoint(dx, dy));
    Changed(false);
}

void MRichEdit::HomeUp() {
    m_box.ScrollTo(CPoint(m_box.GetScroll().x, 0));
    Changed(false);
}

void MRichEdit::EndDown() {
    m_box.ScrollTo(CPoint(m_box.GetScroll().x, m_box.ContentSize().cy));
    Changed(false);
}

void MRichEdit::HomeLeft() {
    m_box.ScrollTo(CPoint(0, m_box.GetScroll().y));
    Changed(false);
}

void MRichEdit::EndRight() {
    m_box.ScrollTo(CPoint(m_box.ContentSize().cx, m_box.GetScroll().y));
    Changed(false);
}

// ---- streams ----

long MRichEdit::StreamIn(int format, const std::function<std::size_t(char*, std::size_t)>& read) {
    std::string text;
    char buffer[4096];
    // Chunks are read until the callback returns 0, and a count larger than the buffer is clamped
    // to the buffer's size.
    for (std::size_t n; (n = read(buffer, sizeof buffer)) > 0;) text.append(buffer, std::min(n, sizeof buffer));
    // With SFF_SELECTION, the text replaces the selection and stays undoable. Otherwise it
    // replaces all the text and a change is reported.
    if (format & SFF_SELECTION) {
        ReplaceSel(text, true);
    } else {
        SetControlTitle(text.c_str());
        Changed(true);
    }
    // The count is in characters of the text after it has been made valid UTF-8.
    return long(Utf8Length(MakeValidUtf8(text)));
}

long MRichEdit::StreamOut(int format, const std::function<void(const char*, std::size_t)>& write) const {
    // The whole text, or only the selection, is handed to `write` in one call.
    const std::string text = (format & SFF_SELECTION) ? m_box.Editor().SelectedText() : m_box.Text();
    write(text.data(), text.size());
    return long(Utf8Length(text));
}

bool MRichEdit::LoadRtf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // The file's bytes go through StreamIn as plain text and replace all the text. An empty file
    // still returns true.
    StreamIn(SF_TEXT, [&file](char* buffer, std::size_t size) {
        file.read(buffer, std::streamsize(size));
        return std::size_t(file.gcount());
    });
    return true;
}

bool MRichEdit::SaveRtf(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    StreamOut(SF_TEXT, [&file](const char* data, std::size_t size) { file.write(data, std::streamsize(size)); });
    // Success depends on the stream still being good after the final flush.
    return bool(file.flush());
}

// ---- zoom and options ----

bool MRichEdit::SetZoom(int numerator, int denominator) {
    // (0, 0) turns zoom off. Otherwise both parts must be positive and the ratio must lie within
    // 1/64 to 64: 3/2 is accepted, 128/1 refused.
    const bool off = numerator == 0 && denominator == 0;
    if (!off && (numerator <= 0 || denominator <= 0 || numerator > kMaxZoom * denominator || denominator > kMaxZoom * numerator))
        return false;
    m_zoomNumerator = numerator;
    m_zoomDenominator = denominator;
    ApplyFormat();
    Changed(false);
    return true;
}

void MRichEdit::GetZoom(int& numerator, int& denominator) const {
    numerator = m_zoomNumerator;
    denominator = m_zoomDenominator;
}

void MRichEdit::SetAutoURLDetect(bool detect) {
    m_bAutoUrl = detect;
    UpdateUrlSpans();
    UpdateControl(0);
}

DWORD MRichEdit::GetWinStyle() const {
    // Paragraph alignment 1 maps to ES_CENTER and 2 to ES_RIGHT. Horizontal auto-scroll is set
    // whenever lines are not wrapped or the control is single-line.
    DWORD style = m_para.alignment == 1 ? ES_CENTER : m_para.alignment == 2 ? ES_RIGHT : 0;
    if (IsMultiLine()) style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (!GetWordWrap() || !IsMultiLine()) style |= ES_AUTOHSCROLL;
    if (GetPassword()) style |= ES_PASSWORD;
    if (m_bReadOnly) style |= ES_READONLY;
    if (m_bWantReturn) style |= ES_WANTRETURN;
    return style;
}

void MRichEdit::SetMultiLine(bool multi_line) {
    m_box.SetMultiLine(multi_line);
    Changed(false);
}

void MRichEdit::SetReadOnly(bool read_only) {
    m_bReadOnly = read_only;
    m_box.SetReadOnly(read_only);
}

void MRichEdit::SetPassword(bool password) {
    // A password shows each character as a filled circle; 0 turns the mask off.
    m_box.SetPasswordChar(password ? U'\u25CF' : 0);
    Changed(false);
}

void MRichEdit::SetWordWrap(bool wrap) {
    m_box.SetWordWrap(wrap);
    Changed(false);
}

void MRichEdit::SetWantReturn(bool want) {
    m_bWantReturn = want;
    m_box.SetWantReturn(want);
}

void MRichEdit::SetWantCtrlReturn(bool want) {
    m_bWantCtrlReturn = want;
    m_box.SetWantCtrlReturn(want);
}

void MRichEdit::SetWantTab(bool want) {
    m_bWantTab = want;
    m_box.SetWantTab(want);
}

void MRichEdit::SetTextPadding(CRect padding) {
    m_padding = padding;
    ApplyFormat();
    Changed(false);
}

BOOL MRichEdit::SetIconImage(const char* path, int count) {
    // When the icon fails to load, 0 is returned and nothing is reformatted.
    if (!m_icon.Load(m_pManager, path, count)) return 0;
    // The text box shrinks to make room for the icon, so the format is applied again.
    ApplyFormat();
    UpdateControl(1);
    return 1;
}

CRect MRichEdit::TextBox() const {
    // Padding insets the control's rectangle: a 200-pixel-wide control with 4 pixels of padding on
    // each side leaves 192 for text. With an icon, the right edge is also pulled left of the icon
    // by kDefaultPadding.
    CRect box(m_rect.left + m_padding.left, m_rect.top + m_padding.top, m_rect.right - m_padding.right,
              m_rect.bottom - m_padding.bottom);
    if (m_icon.HasImage()) box.right = std::min(box.right, GetIconRect().left - kDefaultPadding);
    return box;
}

}  // namespace quorvi
