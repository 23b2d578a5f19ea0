/*
 * Runs a check box with a caption. It keeps a base state (normal, hover, pressed or disabled) and
 * the check flag, and DrawCachedStates renders the combination through RenderState. A click
 * toggles only when press and release both land inside; Space while focused, or the key the base
 * handler accepts, toggles too, and each path sends its own notification. The indicator is a skin
 * frame or a plain rounded box with a tick.
 */
#include "quorviui/controls/ccheck_button.h"

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

// These are the base states; the checked look adds kCheckedOffset, so state % kCheckedOffset gives
// the base back.
constexpr int kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3;
// The box drawn when no skin is set.
constexpr CSize kPlainBox(16, 16);

}  // namespace

CCheckButton::CCheckButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled), m_nBaseState(enabled ? kNormal : kDisabled) {
    m_bTabStop = 1;
    m_uVAlignment = 4;
    // One skin frame for each combined state.
    m_nImageCount = kStateCount;
}

void CCheckButton::DrawControl(DrawContext& dc, CRect) { DrawCachedStates(dc, GetState(), kStateCount, 0); }

void CCheckButton::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling also drops a press, so a release after enabling again does not toggle.
    m_nBaseState = enabled ? kNormal : kDisabled;
    m_bPressed = false;
}

BOOL CCheckButton::SetControlFocus(BOOL focus) {
    MControlFont::SetControlFocus(focus);
    // Repaints only when focus really changes; comparing as bool ignores differing nonzero values.
    if (bool(focus) != bool(m_bFocused)) {
        m_bFocused = focus ? 1 : 0;
        Refresh();
    }
    return m_bFocused;
}

void CCheckButton::SetCheckLook(BOOL check) {
    check = check ? 1 : 0;
    // Changes the look only: no notification and no enabled check.
    if (check == m_bCheck) return;
    m_bCheck = check;
    UpdateControl(0);
}

BOOL CCheckButton::SetCheck(BOOL check) {
    // A disabled box ignores the request and returns its current check.
    if (!m_bEnabled) return m_bCheck;
    // Clears any hover or pressed look left from the mouse.
    m_nBaseState = kNormal;
    ApplyCheck(check);
    return m_bCheck;
}

BOOL CCheckButton::OnControlMouseMove(UINT, CPoint point) {
    // While pressed, hover tracking stops, so the pressed look stays until release.
    if (!m_bEnabled || m_bPressed) return 0;
    const bool inside = m_rect.PtInRect(point);
    const int state = inside ? kHover : kNormal;
    if (state != m_nBaseState) {
        m_nBaseState = state;
        UpdateControl(0);
    }
    // Claims the move only while over the box.
    return inside ? 1 : 0;
}

BOOL CCheckButton::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    m_bPressed = true;
    m_nBaseState = kPressed;
    UpdateControl(0);
    return 1;
}

BOOL CCheckButton::OnControlLButtonUp(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    // Read before clearing: a release with no press here, or outside the box, only updates the
    // look.
    const bool was_pressed = m_bPressed;
    const bool inside = m_rect.PtInRect(point);
    m_bPressed = false;
    m_nBaseState = inside ? kHover : kNormal;
    UpdateControl(0);
    if (was_pressed && inside) {
        ApplyCheck(ToggledCheck());
        NotifyToggled(false);
    }
    return 1;
}

BOOL CCheckButton::OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) {
    // The base handler runs even when the box is disabled, and its result counts as a trigger
    // alongside Space.
    const bool hot_key = MControlFont::OnControlKeyDown(vkey, repeat, modifiers);
    // Space counts only with no modifiers and only while focused.
    const bool space = vkey == VK_SPACE && modifiers == 0 && m_bFocused;
    if (!m_bEnabled || !(hot_key || space)) return 0;
    ApplyCheck(ToggledCheck());
    NotifyToggled(true);
    return 1;
}

void CCheckButton::NotifyToggled(bool by_key) {
    // The key path sends the new check in lparam; the click path sends none, so the receiver reads
    // it back.
    if (by_key) SendMessage(QN_CHECKKEY, 0, m_bCheck);
    else SendMessage(QN_CLICKED, 0, 0);
}

CSize CCheckButton::IndicatorSize() const {
    // A loaded skin image gives its frame size; otherwise the plain 16 x 16 box is used.
    return m_image && m_image->image ? CSize(m_image->frame_width, m_image->height) : kPlainBox;
}

void CCheckButton::DrawIndicator(DrawContext& cache, const CRect& box, int state) {
    if (m_image && m_image->image) {
        cache.DrawImage(*m_image->image, 0, box, m_image->FrameRect(state));
        return;
    }
    const int base = state % kCheckedOffset;
    const bool checked = state >= kCheckedOffset;
    // Disabled uses the disabled text colour for both frame and fill, normal the plain outline,
    // and hover and pressed the stronger outline.
    const Argb frame = base == kDisabled ? kDisabledTextColour : base == kNormal ? plain_look::kOutline : plain_look::kOutlineHover;
    if (checked) cache.FillRoundRect(box.left, box.top, box.Width(), box.Height(), 3, base == kDisabled ? frame : plain_look::kAccent);
    cache.StrokeRoundRect(box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1, 3, 1, frame);
    if (checked) {
        const double x = box.left, y = box.top, w = box.Width(), h = box.Height();
        // The tick is two strokes at fractions of the box, so it scales with the box size.
        cache.DrawLine(x + w * 0.22, y + h * 0.52, x + w * 0.42, y + h * 0.72, 2, Argb(0xFFFFFFFF));
        cache.DrawLine(x + w * 0.42, y + h * 0.72, x + w * 0.78, y + h * 0.3, 2, Argb(0xFFFFFFFF));
    }
}

StringFormat CCheckButton::GetCaptionFormat() const {
    StringFormat format;
    format.h_align = 0;
    format.v_align = m_uVAlignment;
    format.rendering_hint = m_renderingHint;
    return format;
}

void CCheckButton::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int) {
    const CSize size = IndicatorSize();
    // The indicator sits at the slot's left, centred vertically; the caption starts kCaptionGap to
    // its right.
    const CRect box(CPoint(slot.left, slot.top + (slot.Height() - size.cy) / 2), size);
    DrawIndicator(cache, box, state);
    if (!caption) return;
    const CRect text(box.right + kCaptionGap, slot.top, slot.right, slot.bottom);
    const bool disabled = state % kCheckedOffset == kDisabled;
    caption->Draw(cache, text, disabled ? kDisabledTextColour : m_textColor);
    if (m_bFocused) {
        // The focus look marks the caption, the part Space acts on.
        const CSize used = caption->Size();
        const int top = text.top + (text.Height() - used.cy) / 2;
        // The ring fits the laid-out text, capped at the available width, with 2 pixels of padding
        // on each side.
        cache.StrokeRoundRect(text.left - 2.5, top - 0.5, std::min(used.cx, text.Width()) + 4, used.cy + 1, 2, 1, plain_look::kFocusRing);
    }
}

}  // namespace quorvi
