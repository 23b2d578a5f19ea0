// MEdit: its settings, its look and its mouse and key handling. Opening and running the editor is
// in medit_editing.cpp.

#include "quorviui/controls/medit.h"

#include <algorithm>

#include "quorviui/controls/edit_popup.h"
#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/text_input.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

// The font name and size the field is made with.
constexpr const char* kStoredFontName = "Arail";
constexpr int kStoredFontSize = 14;

// Fonts are compared by family, size and style only, so ConfigureBox resets the box's font only
// when one of these changes.
bool SameFont(const Font& a, const Font& b) { return a.family == b.family && a.size_px == b.size_px && a.style == b.style; }

}  // namespace

MEdit::MEdit(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, text, visible, enabled), m_nEditState(enabled ? kStateNormal : kStateDisabled) {
    // Text fields take part in tab focus by default.
    m_bTabStop = 1;
    m_strFontName = kStoredFontName;
    m_nFontSize = kStoredFontSize;
    // The box is configured before the title goes in, so the text is laid out with the field's
    // settings.
    ConfigureBox();
    m_box.SetText(m_strTitle);
}

MEdit::~MEdit() {
    // If the editor still has focus when the field is destroyed, text input is ended.
    if (m_bEditFocused) text_input::End();
}

void MEdit::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The box is configured again after attaching, since its font comes through GetDefaultFont.
    ConfigureBox();
}

void MEdit::ConfigureBox() {
    m_box.SetMultiLine(m_bMultiLine);
    m_box.SetPasswordChar(m_bPassword ? m_passwordChar : 0);
    m_box.SetReadOnly(m_bReadOnly);
    m_box.SetCharacterInput(m_bCharMessage);
    m_box.SetAlignment(m_uAlignment);
    m_box.SetTextColour(m_textColor);
    m_box.Editor().SetNumberOnly(m_bNumberOnly);
    m_box.Editor().SetLimit(m_nLimit);
    const Font font = GetDefaultFont();
    // ConfigureBox runs on every DrawControl, and this check leaves the box's font untouched when
    // nothing has changed.
    if (!SameFont(font, m_box.GetFont())) m_box.SetFont(font);
}

// ---- settings ----

void MEdit::SetControlTitle(const char* title) {
    MControlFont::SetControlTitle(title);
    // A text set while the editor is open replaces what is being edited.
    m_box.SetText(m_strTitle);
    if (m_bEditShown) {
        // Selecting all leaves the replaced text ready to be typed over, and the caret is then
        // placed again.
        m_box.Editor().SelectAll();
        PlaceCaret();
    }
}

void MEdit::SetEditText(const char* text) { SetTitle(text); }

std::string MEdit::GetTitleEx() const {
    if (!m_bPassword) return m_strTitle;
    std::string masked;
    const std::string mask = TextEditBox::EncodeCharacter(m_passwordChar);
    // The mask is repeated once per cursor stop after the first, so 4 stops give three mask
    // characters.
    for (std::size_t i = 1; i < m_box.Editor().CursorStops().size(); ++i) masked += mask;
    return masked;
}

void MEdit::SetLimitText(std::size_t limit) {
    m_nLimit = limit;
    ConfigureBox();
}

void MEdit::EnablePassWord(BOOL password) {
    m_bPassword = password ? 1 : 0;
    ConfigureBox();
    Refresh();
}

void MEdit::SetPassWordChar(char32_t mask) {
    // A zero mask is ignored, because ConfigureBox passes 0 to mean no masking.
    if (mask == 0) return;
    m_passwordChar = mask;
    ConfigureBox();
    Refresh();
}

void MEdit::SetReadOnly(BOOL read_only) {
    m_bReadOnly = read_only ? 1 : 0;
    ConfigureBox();
    // Making the field read-only also closes its open editor.
    if (m_bReadOnly) HideEdit();
}

void MEdit::SetNumberOnly(BOOL number_only) {
    m_bNumberOnly = number_only ? 1 : 0;
    ConfigureBox();
}

void MEdit::EnableMultLine(BOOL multi_line) {
    m_bMultiLine = multi_line ? 1 : 0;
    ConfigureBox();
    // The text is set again so that it is laid out for the new line mode.
    m_box.SetText(m_strTitle);
    Refresh();
}

void MEdit::EnableCharMessage(BOOL on) {
    m_bCharMessage = on ? 1 : 0;
    ConfigureBox();
}

void MEdit::SetEditBKColor(ColorRef colour) {
    m_editBkColor = colour;
    Refresh();
}

void MEdit::SetTextColor(Argb colour) {
    MControlFont::SetTextColor(colour);
    ConfigureBox();
    Refresh();
}

void MEdit::SetEditFont() {
    m_editFont.reset();
    // Dropping the override and the cached font makes GetDefaultFont fall back to GetGDIFont.
    ClearGDIFont();
    ConfigureBox();
    Refresh();
}

void MEdit::SetEditFont(const std::string& face, int size, bool bold, bool underline, bool italic) {
    // When attached, the face goes through the manager's font resolver; otherwise it is used as
    // given.
    const std::string family = m_pManager ? m_pManager->ResolveFontFamily(face) : face;
    m_editFont = Font{family, double(size), (bold ? kFontBold : 0) | (underline ? kFontUnderline : 0) | (italic ? kFontItalic : 0)};
    ConfigureBox();
    Refresh();
}

Font MEdit::GetDefaultFont() { return m_editFont ? *m_editFont : GetGDIFont(); }

void MEdit::SetTextRect(CRect rect) {
    m_textRect = rect;
    PlaceEditor();
    Refresh();
}

CRect MEdit::GetTextRect() { return TextRectIn(m_rect); }

CRect MEdit::TextRectIn(const CRect& slot) const {
    if (!m_textRect.IsRectEmpty()) return m_textRect.Offset(slot.TopLeft());
    CRect rect = slot.Deflate(kTextInset, 0);
    // The icon's rectangle is in window coordinates, so it is shifted into the slot, and the text
    // then stops kIconGap pixels before it.
    if (const CRect icon = GetIconRect(); !icon.IsRectEmpty()) rect.right = icon.left - m_rect.left + slot.left - kIconGap;
    if (m_bMultiLine) return CRect(rect.left, slot.top + kTextInset, rect.right, slot.bottom - kTextInset);
    // Single-line text gets a box one line plus two pixels high, centred, e.g. a 16-pixel line in
    // a 30-high slot gives an 18-high box starting 6 pixels below the top.
    const int height = m_box.LineHeight() + 2;
    const int top = slot.top + (slot.Height() - height) / 2;
    return CRect(rect.left, top, rect.right, top + height);
}

BOOL MEdit::SetIconImage(const char* path, int count) {
    if (!m_icon.Load(m_pManager, path, count)) return 0;
    PlaceEditor();
    Refresh();
    return 1;
}

CRect MEdit::GetIconRect() const { return m_icon.Rect(m_rect, kTextInset); }

void MEdit::SetTipInfo(const char* tip) {
    m_strTip = tip ? tip : "";
    Refresh();
}

void MEdit::SetEditState(int state) {
    if (state == m_nEditState) return;
    m_nEditState = state;
    UpdateControl(0);
}

// ---- look ----

void MEdit::DrawPlainFrame(DrawContext& cache, const CRect& slot, int) {
    if (m_editBkColor != kNoColor) cache.FillRect(slot, Argb::FromColorRef(m_editBkColor));
}

void MEdit::DrawTip(DrawContext& dc, const CRect& text_rect, CPoint shift) {
    StringFormat format;
    format.h_align = m_uAlignment;
    // Single-line tips use v_align 4; multi-line tips use 0.
    format.v_align = m_bMultiLine ? 0 : 4;
    DrawString(dc, m_strTip, GetDefaultFont(), text_rect.Offset(shift), plain_look::kMutedText, format);
}

void MEdit::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout*, int margin) {
    if (m_image && m_image->image) {
        const CRect source = m_image->FrameRect(state);
        MRender::DrawImageFrame(cache, *m_image->image, slot, source.left, source.top, source.Width(), source.Height(), margin);
    } else {
        DrawPlainFrame(cache, slot, state);
    }
    // The icon's window rectangle is moved by the slot's offset from the field, so it lands in the
    // cell being drawn.
    m_icon.Draw(cache, GetIconRect().Offset(slot.TopLeft() - m_rect.TopLeft()));
    // While the editor is open, it draws the text itself.
    if (m_bEditShown) return;
    // The shift moves the text box, which is placed in window coordinates, into the cached cell.
    const CPoint shift = slot.TopLeft() - m_rect.TopLeft();
    if (m_strTitle.empty()) {
        if (!m_strTip.empty()) DrawTip(cache, TextRectIn(m_rect), shift);
        return;
    }
    m_box.SetHideSelection(true);
    // Disabled text is drawn in the disabled colour, and the colour is then set back so the editor
    // keeps the normal one.
    m_box.SetTextColour(state == kStateDisabled ? kDisabledTextColour : m_textColor);
    m_box.Draw(cache, false, shift);
    m_box.SetTextColour(m_textColor);
}

void MEdit::DrawControl(DrawContext& dc, CRect) {
    // The settings are reapplied and the box placed before each draw, so the cached states and the
    // editor match the current field.
    ConfigureBox();
    m_box.SetBox(GetTextRect());
    // The icon's state is drawn into every cached cell, so its changes reset the cache.
    DrawCachedStates(dc, m_nEditState, kStateCount, kSkinMargin);
    // The editor's text is drawn here only when it is open inside the window; when a popup exists,
    // the popup paints it.
    if (!m_bEditShown || m_popup) return;
    const CRect text = GetTextRect();
    if (m_editBkColor != kNoColor) dc.FillRect(text, Argb::FromColorRef(m_editBkColor));
    // The tip shows over an empty editor only when ShowsTipWhileEditing allows it and no
    // composition is in progress.
    if (ShowsTipWhileEditing() && m_strTitle.empty() && !m_box.IsComposing()) DrawTip(dc, text, CPoint());
    m_box.SetHideSelection(false);
    // The caret is the window's, drawn after the controls.
    m_box.Draw(dc, false);
}

// ---- mouse and keys ----

BOOL MEdit::OnControlMouseMove(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    const bool inside = m_rect.PtInRect(point);
    // The icon hovers only when the pointer is inside both the field and the icon, and a change of
    // icon state repaints.
    if (m_icon.Track(inside && GetIconRect().PtInRect(point))) UpdateControl(1);
    // The field's hover look stays unchanged while the editor is open or a press is held.
    if (!m_bEditShown && !m_bPressed) SetEditState(inside ? kStateHover : kStateNormal);
    return inside ? 1 : 0;
}

BOOL MEdit::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    // A press on the icon closes the editor and reports the part, instead of opening the editor.
    if (GetIconRect().PtInRect(point)) {
        m_bPressed = true;
        m_icon.SetState(IconPart::kPressed);
        UpdateControl(1);
        HideEdit();
        SendMessage(QN_PARTPRESSED, 0, 0);
        return 1;
    }
    m_bPressed = true;
    SetEditState(kStatePressed);
    ShowEdit();
    SendMessage(QN_PRESSED, 0, 0);
    return 1;
}

BOOL MEdit::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    // The press flag is read and cleared in one step, so every release ends the press.
    const bool pressed = std::exchange(m_bPressed, false);
    // A release outside the field resets both the icon and the field and sends no click.
    if (!m_rect.PtInRect(point)) {
        m_icon.SetState(IconPart::kNormal);
        SetEditState(kStateNormal);
        UpdateControl(1);
        return 1;
    }
    if (GetIconRect().PtInRect(point)) {
        m_icon.SetState(IconPart::kHover);
        UpdateControl(1);
        HideEdit();
        SendMessage(QN_PARTCLICKED, 0, 0);
    }
    // Notification 2 follows any press that ended inside the field, including one on the icon,
    // after that icon's part-click notification.
    if (pressed) SendMessage(QN_CLICKED, 0, 0);
    return 1;
}

BOOL MEdit::OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) {
    // Space on a focused field whose editor is closed acts like a click and sends the press and
    // click notifications; any other key goes to the base handler.
    if (vkey == VK_SPACE && modifiers == 0 && m_bFocused && !m_bEditShown) {
        SendMessage(QN_PRESSED, 0, 0);
        SendMessage(QN_CLICKED, 0, 0);
        return 1;
    }
    return MControlFont::OnControlKeyDown(vkey, repeat, modifiers);
}

}  // namespace quorvi
