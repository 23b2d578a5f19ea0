/*
 * Implements the push button's state machine and its drawing. The mouse handlers move m_nState
 * among normal, hover, pressed and disabled and send the press and click notifications.
 * RenderState draws one state's skin frame, icon and caption into the cell that DrawCachedStates
 * keeps for that state. The icon, frame-size and caption-box setters call Refresh, since they
 * change every cached state. SetState only calls UpdateControl, because the states are already
 * cached. Subclasses hook in through SkinFrame, DrawSkin, DrawOverSkin, OnPressed, OnClicked and
 * OnHoverChanged.
 */
#include "quorviui/controls/mbutton.h"

#include <algorithm>

#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

// Space between an icon and the caption beside it.
constexpr int kIconGap = 6;

}  // namespace

MButton::MButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled), m_nState(enabled ? kStateNormal : kStateDisabled) {}

void MButton::DrawControl(DrawContext& dc, CRect) { DrawCachedStates(dc, m_nState, kStateCount, m_nFrameSize); }

void MButton::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Enabling always resets the state to normal, dropping any hover or pressed state.
    m_nState = enabled ? kStateNormal : kStateDisabled;
}

void MButton::SetState(int state) {
    if (state == m_nState) return;
    m_nState = state;
    UpdateControl(0);
}

BOOL MButton::OnControlMouseMove(UINT, CPoint point) {
    // While the button is pressed, moves leave the state alone, so the release decides how the
    // press ends.
    if (!m_bEnabled || m_nState == kStatePressed) return 0;
    const bool inside = m_rect.PtInRect(point);
    const int state = inside ? kStateHover : kStateNormal;
    if (state != m_nState) {
        // Only the button the pointer enters or leaves changes the cursor, so buttons the pointer is
        // nowhere near do not fight over it.
        WindowSystem::Instance().SetCursor(inside ? CursorKind::Hand : CursorKind::Arrow);
        SetState(state);
        OnHoverChanged(inside);
    }
    // Returning 1 only while the pointer is inside tells the caller the pointer is over this
    // button.
    return inside ? 1 : 0;
}

BOOL MButton::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    WindowSystem::Instance().SetCursor(CursorKind::Hand);
    SetState(kStatePressed);
    OnPressed();
    return 1;
}

BOOL MButton::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    const bool was_pressed = m_nState == kStatePressed;
    const bool inside = m_rect.PtInRect(point);
    // The release always ends the pressed state: hover when inside, normal when outside.
    SetState(inside ? kStateHover : kStateNormal);
    if (!inside) OnHoverChanged(false);
    // A click needs both the press and the release on the button; a release after pressing
    // elsewhere only updates the state.
    if (was_pressed && inside) OnClicked();
    return 1;
}

void MButton::OnPressed() { SendMessage(QN_PRESSED, 0, 0); }

void MButton::OnClicked() { SendMessage(QN_CLICKED, 0, 0); }

BOOL MButton::SetIconImage(const char* path, int count) {
    if (!m_pManager || !path || count <= 0) return 0;
    const ImgResInfo* icon = m_pManager->AddImgResInfo(path, count);
    if (!icon) return 0;
    m_icon = icon;
    Refresh();
    return 1;
}

void MButton::SetFrameSize(int margin) {
    // Negative margins are ignored, and an unchanged value skips the full refresh.
    if (margin == m_nFrameSize || margin < 0) return;
    m_nFrameSize = margin;
    Refresh();
}

void MButton::SetTextRect(CRect rect) {
    m_textRect = rect;
    Refresh();
}

void MButton::DrawSkin(DrawContext& cache, const CRect& slot, int frame, int margin) {
    if (!m_image || !m_image->image) return;
    const CRect source = m_image->FrameRect(frame);
    MRender::DrawImageFrame(cache, *m_image->image, slot, source.left, source.top, source.Width(), source.Height(), margin);
}

CRect MButton::CaptionBox(const CRect& slot) const {
    // An explicit text rectangle is relative to the button, so it is moved to the cell's corner,
    // e.g. (10,5,…) in a cell at (0,40) becomes (10,45,…).
    if (!m_textRect.IsRectEmpty()) return m_textRect.Offset(slot.TopLeft());
    if (!m_icon) return slot;
    // With an icon, the caption starts after the frame margin, the icon's width and the gap, e.g.
    // 10 + 16 + 6 = 32 pixels in.
    return CRect(slot.left + m_nFrameSize + m_icon->frame_width + kIconGap, slot.top, slot.right, slot.bottom);
}

void MButton::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) {
    const int frame = SkinFrame(state);
    DrawSkin(cache, slot, frame, margin);
    DrawOverSkin(cache, slot, state);
    if (m_icon && m_icon->image) {
        const CSize size(m_icon->frame_width, m_icon->height);
        // Alone the icon is centred; with a caption it sits at the left, before the text; with the
        // caption in a box of its own lower down, it is centred above that box.
        const bool alone = !caption || !m_textRect.IsRectEmpty();
        CRect area = slot;
        // When the caption box starts below the top, the icon is centred in the band above it.
        if (!m_textRect.IsRectEmpty() && m_textRect.top > 0) area.bottom = slot.top + m_textRect.top;
        const int x = alone ? area.left + (area.Width() - size.cx) / 2 : area.left + m_nFrameSize;
        const CRect dest(CPoint(x, area.top + (area.Height() - size.cy) / 2), size);
        cache.DrawImage(*m_icon->image, 0, dest, m_icon->FrameRect(std::min(frame, m_icon->frame_count - 1)));
    }
    if (caption) {
        const Argb colour = state == kStateDisabled ? kDisabledTextColour : m_textColor;
        // The pressed caption is nudged one pixel right and one pixel down.
        const CPoint offset = state == kStatePressed ? CPoint(1, 1) : CPoint();
        caption->Draw(cache, CaptionBox(slot), colour, offset);
    }
}

}  // namespace quorvi
