#pragma once
// A text field. Idle, it draws its text (masked in password mode, or a grey tip while empty) over
// its skin; a click opens its editor over the text rectangle, where the text is typed, selected,
// cut, copied and pasted until the field loses focus. Over a window with per-pixel alpha the editor
// shows in a popup of its own at the same place on screen, opaque whatever the window's alpha; keys
// still come through the field's window, which keeps the keyboard focus.
//
// Notifications: 30 when the editor opens, then 1 for the press that opened it and 2 on the
// release inside; 26 for each change of the text (stored in the field at once); 29 when the editor
// loses the focus or closes; 9 and 31 for a press and a release on the icon part; 1 and 2 for
// Space while the field has the focus and no editor is open.

#include <memory>
#include <optional>
#include <string>

#include "quorviui/controls/icon_part.h"
#include "quorviui/controls/text_edit_box.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class EditPopup;

class MEdit : public MControlFont {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;
    static constexpr int kStateDisabled = 3;
    static constexpr int kStateCount = 4;
    static constexpr std::size_t kDefaultLimit = 120;
    static constexpr ColorRef kDefaultEditBkColor{0x351806};
    // No edit background: the field's own look shows through.
    static constexpr ColorRef kNoColor{0xFFFFFFFF};
    // A black circle, the usual mask of a password field.
    static constexpr char32_t kDefaultPasswordChar = 0x25CF;
    // The editor's distance from the field's left and right edges (and top and bottom when multi-line).
    static constexpr int kTextInset = 6;
    static constexpr int kSkinMargin = 4;
    static constexpr int kIconGap = 4;

    MEdit(MObject* parent, UINT id, CRect rect, const char* text = nullptr, BOOL visible = 1, BOOL enabled = 1);
    ~MEdit() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) override;
    void SetTextColor(Argb colour) override;
    // The title is the field's text.
    void SetControlTitle(const char* title) override;

    void SetEditText(const char* text);
    std::string GetEditText() const { return m_strTitle; }
    // The text as the field shows it (masked in password mode).
    std::string GetTitleEx() const;
    // The most characters the user can type; 0 = no limit.
    void SetLimitText(std::size_t limit);
    std::size_t GetLimitText() const { return m_nLimit; }
    void EnablePassWord(BOOL password);
    BOOL IsPassWordMode() const { return m_bPassword; }
    void SetPassWordChar(char32_t mask);
    char32_t GetPassWordChar() const { return m_passwordChar; }
    void SetReadOnly(BOOL read_only);
    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Only the digits 0-9 can be typed or pasted.
    void SetNumberOnly(BOOL number_only);
    BOOL IsNumberOnly() const { return m_bNumberOnly; }
    void EnableMultLine(BOOL multi_line);
    BOOL IsMultLineMode() const { return m_bMultiLine; }
    // While off, typed characters do not reach the editor (navigation and clipboard keys still do).
    void EnableCharMessage(BOOL on);
    BOOL GetCharMessage() const { return m_bCharMessage; }
    void SetEditBKColor(ColorRef colour);
    ColorRef GetEditBKColor() const { return m_editBkColor; }
    ColorRef GetEditTextColor() const { return m_textColor.ToColorRef(); }
    // The editor draws with the field's font (the window's font family at the field's size and
    // style), or with a font of its own.
    void SetEditFont();
    void SetEditFont(const std::string& face, int size, bool bold, bool underline, bool italic);
    Font GetDefaultFont();
    // Where the editor goes, relative to the field's top-left corner; empty = computed.
    void SetTextRect(CRect rect);
    // The editor's rectangle in window coordinates.
    CRect GetTextRect();
    // The icon part at the right end, cut into `count` frames (normal, hover, pressed).
    BOOL SetIconImage(const char* path, int count);
    CRect GetIconRect() const;
    // The grey text shown while the field is empty.
    void SetTipInfo(const char* tip);
    const std::string& GetTipInfo() const { return m_strTip; }
    BOOL IsEditFocused() const { return m_bEditFocused ? 1 : 0; }
    int GetEditState() const { return m_nEditState; }
    int GetIconState() const { return m_icon.State(); }

    // Opens the editor over the text rectangle (nothing while read-only or disabled), all text
    // selected; closes it, keeping the text.
    void ShowEdit();
    void HideEdit();
    bool IsEditShown() const { return m_bEditShown; }
    // The popup the editor shows in over a window with per-pixel alpha (0 otherwise).
    HWND GetEditPopup() const;
    TextEditBox& GetEditBox() { return m_box; }

protected:
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;
    // The field's look without a skin image in `slot` for visual state `state`.
    virtual void DrawPlainFrame(DrawContext& cache, const CRect& slot, int state);
    // Whether the tip text stays visible in an empty field while it is edited.
    virtual bool ShowsTipWhileEditing() const { return false; }
    CRect TextRectIn(const CRect& slot) const;
    void SetEditState(int state);

private:
    friend class EditPopup;

    void ConfigureBox();
    // Applies the result of an editing input: reports a changed text, moves the caret, repaints.
    void AfterEdit(const TextEditBox::Result& result);
    void SetEditorFocus(bool focused);
    void PlaceCaret();
    void PlaceEditor();
    bool IsLayeredWindow() const;
    HWND Window() const;
    LRESULT OnEditorKey(UINT vkey);
    // Mouse input of the open editor, in window coordinates: from the editor popup, or taken from
    // the window's messages before the window routes them, as an edit box over the field would.
    // Returns whether the editor took it.
    bool OnEditorMouse(UINT msg, CPoint point, bool button_held);
    // A point of the window in the coordinates the field lives in (its containers may scroll).
    CPoint ContentPoint(CPoint point) const;
    // The reverse: a rectangle of the field's coordinates where the window shows it.
    CRect WindowRect(const CRect& content) const;
    void DrawTip(DrawContext& dc, const CRect& text_rect, CPoint shift);

    TextEditBox m_box;
    std::unique_ptr<EditPopup> m_popup;
    BOOL m_bPassword = 0;
    char32_t m_passwordChar = kDefaultPasswordChar;
    BOOL m_bReadOnly = 0;
    BOOL m_bNumberOnly = 0;
    BOOL m_bMultiLine = 0;
    BOOL m_bCharMessage = 1;
    std::size_t m_nLimit = kDefaultLimit;
    ColorRef m_editBkColor = kDefaultEditBkColor;
    std::optional<Font> m_editFont;
    CRect m_textRect;
    IconPart m_icon;
    int m_nEditState = kStateNormal;
    std::string m_strTip;
    bool m_bEditShown = false;
    bool m_bEditFocused = false;
    bool m_bPressed = false;
    bool m_bSelecting = false;
};

}  // namespace quorvi
