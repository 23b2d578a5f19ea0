/*
 * Draws a colour swatch and drives its four states along with a check that works like a radio
 * button. The mouse handlers and setters change m_nState and m_bCheck, then ask for a repaint.
 * DrawControl only chooses which of the four cached cells to show, and RenderState draws each cell
 * when the cache is built. A press checks the swatch and clears the rest of its group through
 * ResetGroupCheck before it notifies the owner, so the owner sees a settled group.
 */
#include "quorviui/colour/ccolor_button.h"

#include "quorviui/controls/control_group.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

constexpr Argb kBorderFrame{0xFFEBEBEB};
constexpr Argb kBorderLine{0xFF050505};
constexpr int kBorderInset = 3;
constexpr int kPlainInset = 2;
// The outline of the hover and pressed cells (none in the normal cell) and of the disabled cell.
constexpr Argb kOutlineLit{0xFFF5F5F5};
constexpr Argb kOutlineDisabled{0xFF808080};
constexpr int kOutlineWidth = 2;

// A frame `width` pixels wide along the inside of `rect`.
void FillFrame(DrawContext& dc, const CRect& rect, int width, Argb colour) {
    dc.FillRect(CRect(rect.left, rect.top, rect.right, rect.top + width), colour);
    dc.FillRect(CRect(rect.left, rect.bottom - width, rect.right, rect.bottom), colour);
    dc.FillRect(CRect(rect.left, rect.top + width, rect.left + width, rect.bottom - width), colour);
    dc.FillRect(CRect(rect.right - width, rect.top + width, rect.right, rect.bottom - width), colour);
}

}  // namespace

// A swatch created disabled starts in the disabled cell, with its check clear.
CColorButton::CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled), m_nState(enabled ? kStateNormal : kStateDisabled) {}

void CColorButton::DrawControl(DrawContext& dc, CRect) {
    // A checked swatch shows the pressed cell whatever m_nState holds, so one set back to normal
    // by SetControlEnabled still looks checked.
    DrawCachedStates(dc, m_bCheck ? kStatePressed : m_nState, kStateCount, 0);
}

void CColorButton::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout*, int) {
    const Argb colour = Argb::FromColorRef(m_color);
    // With a 20 by 20 slot, the light frame is the outer pixel, the dark line covers the next two,
    // and the colour fills the 14 by 14 square from 3 to 17. This path returns before the outline,
    // so all four framed cells look alike.
    if (m_bBorder) {
        cache.FillRect(slot, kBorderFrame);
        cache.FillRect(slot.Deflate(1, 1), kBorderLine);
        cache.FillRect(slot.Deflate(kBorderInset, kBorderInset), colour);
        return;
    }
    if (m_image && m_image->image) {
        const CRect source = m_image->FrameRect(0);
        cache.DrawImage(*m_image->image, 0, slot, source);
    } else {
        // The 2-pixel margin left here is where the outline of the other states is drawn.
        cache.FillRect(slot.Deflate(kPlainInset, kPlainInset), colour);
    }
    if (state == kStateNormal) return;
    // A 2-pixel pen on the rectangle inset by 1 covers the outermost two pixels of the cell.
    FillFrame(cache, slot, kOutlineWidth, state == kStateDisabled ? kOutlineDisabled : kOutlineLit);
}

void CColorButton::SetState(int state) {
    if (state == m_nState) return;
    m_nState = state;
    // Every state is in the cache already.
    UpdateControl(0);
}

void CColorButton::SetColor(ColorRef colour) {
    if (colour == m_color) return;
    m_color = colour;
    Refresh();
}

void CColorButton::SetVisibleBorder(bool border) {
    m_bBorder = border;
    m_bUpdate = 0;
}

BOOL CColorButton::SetCheck(BOOL check) {
    if (!m_bEnabled) return m_bCheck;
    const bool changed = bool(check) != bool(m_bCheck);
    m_bCheck = check ? 1 : 0;
    // The state is set even when the check does not change; the group and the repaint are touched
    // only on a change.
    m_nState = m_bCheck ? kStatePressed : kStateNormal;
    if (changed) {
        ResetGroupCheck();
        UpdateControl(0);
    }
    return m_bCheck;
}

void CColorButton::SetControlCheck(BOOL check) {
    m_bCheck = check ? 1 : 0;
    m_nState = m_bCheck ? kStatePressed : kStateNormal;
    UpdateControl(0);
}

BOOL CColorButton::ResetGroupCheck() {
    if (!m_pParent) return 0;
    ForEachSibling(*this, [this](MControl& sibling) {
        // Empty group names match each other, so swatches with no name form one group. The
        // sibling's fields are written directly rather than through SetCheck, so it sends nothing
        // and does not reset the group in turn.
        if (&sibling == this || !sibling.IsClass("ColorButton") || !sibling.IsVisible() || !sibling.IsEnabled()) return;
        auto* member = dynamic_cast<CColorButton*>(&sibling);
        if (!member || member->m_strGroup != m_strGroup) return;
        member->m_bCheck = 0;
        member->m_nState = kStateNormal;
        member->UpdateControl(0);
    });
    return 1;
}

void CColorButton::SetControlEnabled(BOOL enabled) {
    const bool changed = bool(enabled) != bool(m_bEnabled);
    MControlFont::SetControlEnabled(enabled);
    if (!changed) return;
    m_nState = enabled ? kStateNormal : kStateDisabled;
    UpdateControl(0);
}

BOOL CColorButton::OnControlMouseMove(UINT, CPoint point) {
    // A pressed swatch keeps its look while the mouse moves. The cursor changes only when the
    // state does, and 1 is returned only then.
    if (!m_bEnabled || m_nState == kStatePressed) return 0;
    const bool inside = m_rect.PtInRect(point);
    const int state = inside ? kStateHover : kStateNormal;
    if (state == m_nState) return 0;
    WindowSystem::Instance().SetCursor(inside ? CursorKind::Hand : CursorKind::Arrow);
    // The hover look is one cached cell away, so the swatch shows it at once.
    SetState(state);
    return 1;
}

BOOL CColorButton::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    WindowSystem::Instance().SetCursor(CursorKind::Hand);
    // A press on a swatch that is already pressed still checks it, clears the group and notifies
    // the owner, but asks for no repaint and returns 0.
    const bool changed = m_nState != kStatePressed;
    m_nState = kStatePressed;
    m_bCheck = 1;
    ResetGroupCheck();
    SendMessage(QN_PRESSED, 0, 0);
    if (!changed) return 0;
    UpdateControl(0);
    return 1;
}

BOOL CColorButton::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    const int before = m_nState;
    // A release inside after a press moves from pressed to hover and sends the click. A release
    // outside goes to normal with no click. m_bCheck stays set in both cases, so the pressed cell
    // keeps showing.
    const int state = m_rect.PtInRect(point) ? kStateHover : kStateNormal;
    if (state == before) return 0;
    SetState(state);
    if (state == kStateHover && before == kStatePressed) SendMessage(QN_CLICKED, 0, 0);
    return 1;
}

}  // namespace quorvi
