#pragma once
// A multi-line editor drawn in the window: the text wraps (or scrolls sideways), the caret is the
// window's, and it offers the operations of a rich edit box on its whole text: text, selection,
// undo and redo, the clipboard, lines and positions, scrolling, one character and paragraph format
// for all of the text, zoom, plain-text streams and files, and web addresses shown as links. A
// right click opens a menu of the editing commands.
//
// Positions are characters (code points) counted from the start of the text; -1 stands for the
// caret's or the selection's position where the rich edit box takes it so.
//
// Notifications: 1 on a left press, 2 on the release; 26 for each change of the text while the
// event mask holds ENM_CHANGE; 9 and 31 for the icon part.

#include <functional>
#include <string>

#include "quorviui/controls/icon_part.h"
#include "quorviui/controls/text_edit_box.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

// The format of the editor's characters (all of them: the editor keeps one format).
struct CharFormat {
    std::string face;
    int size = 0;  // pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    ColorRef colour;
};

struct ParaFormat {
    unsigned alignment = 0;  // 0 left, 1 centre, 2 right
};

class MRichEdit : public MControlFont {
public:
    // Style bits, as GetWinStyle reports them.
    static constexpr DWORD ES_CENTER = 0x0001;
    static constexpr DWORD ES_RIGHT = 0x0002;
    static constexpr DWORD ES_MULTILINE = 0x0004;
    static constexpr DWORD ES_PASSWORD = 0x0020;
    static constexpr DWORD ES_AUTOVSCROLL = 0x0040;
    static constexpr DWORD ES_AUTOHSCROLL = 0x0080;
    static constexpr DWORD ES_READONLY = 0x0800;
    static constexpr DWORD ES_WANTRETURN = 0x1000;
    // Event mask bit: report text changes with notification 26.
    static constexpr DWORD ENM_CHANGE = 0x0001;
    // Stream formats.
    static constexpr int SF_TEXT = 0x0001;
    static constexpr int SF_RTF = 0x0002;
    static constexpr int SFF_SELECTION = 0x8000;
    // Selection types.
    static constexpr int SEL_EMPTY = 0x0000;
    static constexpr int SEL_TEXT = 0x0001;
    static constexpr int SEL_MULTICHAR = 0x0004;
    static constexpr std::size_t kDefaultLimit = 32767;
    static constexpr int kDefaultPadding = 4;
    // The message the context menu reports its entries with.
    static constexpr UINT kMenuMessage = WM_USER + 0x1A10;
    // Context menu entries, in menu order.
    enum MenuCommand : UINT { kUndo = 1, kRedo, kCut, kCopy, kPaste, kClear, kSelectAll };

    MRichEdit(MObject* parent, UINT id, CRect rect, const char* text = nullptr, BOOL visible = 1, BOOL enabled = 1);
    ~MRichEdit() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint point) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;
    void SetTextColor(Argb colour) override;
    void SetTextFont(const std::string& name) override;
    // The title is the editor's text; setting it empties the undo history.
    void SetControlTitle(const char* title) override;
    std::string GetControlTitle() const override { return m_box.Text(); }

    // Text.
    void AppendText(const std::string& text, bool can_undo = false);
    void InsertText(long position, const std::string& text, bool can_undo = false);
    void ReplaceSel(const std::string& text, bool can_undo = false);
    std::string GetTextRange(long start, long end) const;
    std::string GetSelText() const { return m_box.Editor().SelectedText(); }
    long GetTextLength() const { return long(m_box.Editor().Length()); }
    // The text of a line, without its line break; empty for a line that does not exist.
    std::string GetLine(int line) const;
    int GetLineCount() const { return m_box.LineCount(); }
    // The first character of the line (-1: the caret's line); -1 for a line that does not exist.
    long LineIndex(int line = -1) const;
    // The length of the line holding the character (-1: the caret's line).
    long LineLength(long position = -1) const;
    int LineFromChar(long position = -1) const;
    // The top-left corner of the character, in window coordinates.
    CPoint PosFromChar(long position) const;
    long CharFromPos(CPoint point) const;

    // Selection. SetSel(0, -1) selects everything; a start of -1 removes the selection.
    void SetSel(long start, long end);
    void GetSel(long& start, long& end) const;
    void SetSelAll() { SetSel(0, -1); }
    void SetSelNone() { SetSel(-1, 0); }
    int GetSelectionType() const;
    void HideSelection(bool hide);
    void ScrollCaret();

    // Format, for all of the text.
    void SetDefaultCharFormat(const CharFormat& format);
    CharFormat GetDefaultCharFormat() const { return m_format; }
    void SetSelectionCharFormat(const CharFormat& format) { SetDefaultCharFormat(format); }
    CharFormat GetSelectionCharFormat() const { return m_format; }
    void SetWordCharFormat(const CharFormat& format) { SetDefaultCharFormat(format); }
    void SetParaFormat(const ParaFormat& format);
    ParaFormat GetParaFormat() const { return m_para; }
    void SetFont(const std::string& face, int size, bool bold, bool underline, bool italic);
    ColorRef GetTextColor() const { return m_format.colour; }

    // Editing.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_bReadOnly && m_box.Editor().CanUndo(); }
    bool CanRedo() const { return !m_bReadOnly && m_box.Editor().CanRedo(); }
    void Cut();
    void Copy() const { m_box.Copy(); }
    void Paste();
    bool CanPaste() const { return m_box.CanPaste(); }
    // Deletes the selection.
    void Clear();
    void EmptyUndoBuffer() { m_box.Editor().EmptyUndoBuffer(); }
    void SetUndoLimit(std::size_t limit) { m_box.Editor().SetUndoLimit(limit); }

    // Scrolling the view (the caret stays where it is).
    void LineUp() { ScrollBy(0, -LineStep()); }
    void LineDown() { ScrollBy(0, LineStep()); }
    void PageUp() { ScrollBy(0, -TextBox().Height()); }
    void PageDown() { ScrollBy(0, TextBox().Height()); }
    void HomeUp();
    void EndDown();
    void LineLeft() { ScrollBy(-CharStep(), 0); }
    void LineRight() { ScrollBy(CharStep(), 0); }
    void PageLeft() { ScrollBy(-TextBox().Width(), 0); }
    void PageRight() { ScrollBy(TextBox().Width(), 0); }
    void HomeLeft();
    void EndRight();
    void LineScroll(int lines, int chars = 0) { ScrollBy(chars * CharStep(), lines * LineStep()); }
    CPoint GetScrollPos() const { return m_box.GetScroll(); }

    // Streams and files, as plain UTF-8 text in either format. StreamIn reads until the reader
    // returns 0 and replaces the text (or with SFF_SELECTION the selection); it returns the
    // characters read. StreamOut hands the text (or the selection) to the writer and returns the
    // characters written.
    long StreamIn(int format, const std::function<std::size_t(char* buffer, std::size_t size)>& read);
    long StreamOut(int format, const std::function<void(const char* data, std::size_t size)>& write) const;
    bool LoadRtf(const std::string& path);
    bool SaveRtf(const std::string& path) const;

    // Zoom as a fraction of the font size, between 1/64 and 64; SetZoom(0, 0) turns it off.
    bool SetZoom(int numerator, int denominator);
    void GetZoom(int& numerator, int& denominator) const;
    void SetZoomOff() { SetZoom(0, 0); }

    // Options.
    void SetAutoURLDetect(bool detect);
    bool GetAutoURLDetect() const { return m_bAutoUrl; }
    void SetEventMask(DWORD mask) { m_eventMask = mask; }
    DWORD GetEventMask() const { return m_eventMask; }
    bool GetModify() const { return m_box.Editor().IsModified(); }
    void SetModify(bool modified) { m_box.Editor().SetModified(modified); }
    void SetLimitText(std::size_t limit) { m_box.Editor().SetLimit(limit); }
    std::size_t GetLimitText() const { return m_box.Editor().GetLimit(); }
    DWORD GetWinStyle() const;
    void SetMultiLine(bool multi_line);
    bool IsMultiLine() const { return m_box.IsMultiLine(); }
    void SetRich(bool rich) { m_bRich = rich; }
    bool IsRich() const { return m_bRich; }
    void SetReadOnly(bool read_only);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetPassword(bool password);
    bool GetPassword() const { return m_box.GetPasswordChar() != 0; }
    void SetWordWrap(bool wrap);
    bool GetWordWrap() const { return m_box.IsWordWrap(); }
    void SetWantReturn(bool want);
    bool IsWantReturn() const { return m_bWantReturn; }
    void SetWantCtrlReturn(bool want);
    bool IsWantCtrlReturn() const { return m_bWantCtrlReturn; }
    void SetWantTab(bool want);
    bool IsWantTab() const { return m_bWantTab; }
    // The inner margins between the control's edges and its text.
    void SetTextPadding(CRect padding);
    CRect GetTextPadding() const { return m_padding; }
    // Files dropped on the editor go into the text as their paths, one per line.
    void SetDropAcceptFile(bool accept) { m_bDropFiles = accept; }
    BOOL SetIconImage(const char* path, int count);
    CRect GetIconRect() const { return m_icon.Rect(m_rect, kDefaultPadding); }
    bool IsMenuShown() const { return m_bMenuShown; }

    TextEditBox& GetEditBox() { return m_box; }
    // Where the text is drawn: the control less its padding and icon, in window coordinates.
    CRect TextBox() const;

private:
    long ToChar(std::size_t byte) const { return long(m_box.Editor().CharOfByte(byte)); }
    std::size_t ToByte(long position) const;
    void ApplyFormat();
    void UpdateUrlSpans();
    // After an edit or a caret move: report a changed text, move the caret, repaint.
    void Changed(bool text_changed);
    void PlaceCaret();
    void ScrollBy(int dx, int dy);
    int LineStep() const { return std::max(1, m_box.LineHeight()); }
    int CharStep() const { return std::max(1, m_box.LineHeight() / 2); }
    bool HasKeyboard() const;
    LRESULT OnKey(UINT vkey);
    void ShowContextMenu(CPoint point);
    void RunMenuCommand(UINT command);
    void TakeDroppedFiles(WPARAM drop);

    TextEditBox m_box;
    IconPart m_icon;
    CharFormat m_format;
    ParaFormat m_para;
    CRect m_padding{kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding};
    int m_zoomNumerator = 0;
    int m_zoomDenominator = 0;
    DWORD m_eventMask = 0;
    bool m_bRich = true;
    bool m_bReadOnly = false;
    bool m_bWantReturn = true;
    bool m_bWantCtrlReturn = false;
    bool m_bWantTab = false;
    bool m_bAutoUrl = false;
    bool m_bDropFiles = false;
    bool m_bSelecting = false;
    bool m_bPressed = false;
    bool m_bMenuShown = false;
};

}  // namespace quorvi
