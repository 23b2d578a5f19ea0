/*
 * Holds an integer in m_nMin..m_nMax, shown in a text field with up and down arrow buttons in a
 * column at the right edge. Arrow clicks, timer repeats while an arrow is held, the Up and Down
 * keys and the wheel all go through Step, and typed digits go through TypeDigit. Both end in
 * Change, which wraps past either end, repaints and sends QN_SPINCHANGED, while SetCurValue and
 * SetRange clamp instead and send nothing. m_hover and m_pressed record which arrow is under the
 * mouse or held, choosing each arrow's drawing frame; m_pressed also decides whether timer ticks
 * keep stepping.
 */
#include "quorviui/controls/mspin_button.h"

#include <algorithm>
#include <string>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/virtual_keys.h"

namespace quorvi {
namespace {

// Left and right inset of the value text inside the field.
constexpr int kTextInset = 6;

// Counts the decimal digits of the magnitude, ignoring the sign, e.g. -120 gives 3; it takes long
// long so TypeDigit's appended value, which may exceed int, can be measured.
int DigitCount(long long value) { return int(std::to_string(value < 0 ? -value : value).size()); }

}  // namespace

MSpinButton::MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {
    // Joins tab focus so the control can receive typed digits and arrow keys.
    m_bTabStop = 1;
}

void MSpinButton::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Enabling or disabling drops any hovered or pressed arrow, so no stale frame is drawn and
    // OnControlTimer, which checks m_pressed, stops stepping.
    m_hover = m_pressed = kNone;
}

BOOL MSpinButton::SetControlFocus(BOOL focus) {
    MControlFont::SetControlFocus(focus);
    // Repaints only when focus really changes; the border uses the accent colour while focused.
    if (bool(focus) != bool(m_bFocused)) {
        m_bFocused = focus ? 1 : 0;
        UpdateControl(0);
    }
    return m_bFocused;
}

void MSpinButton::SetCurValue(int value) {
    // Unlike Change, an out-of-range value is clamped rather than wrapped, and nothing is sent.
    value = std::clamp(value, m_nMin, m_nMax);
    if (value == m_nValue) return;
    m_nValue = value;
    UpdateControl(0);
}

BOOL MSpinButton::SetRange(int min, int max) {
    // An inverted range is refused and changes nothing; min == max is accepted.
    if (min > max) return 0;
    m_nMin = min;
    m_nMax = max;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    UpdateControl(0);
    return 1;
}

// At least one digit, so TypeDigit always has room for a single digit.
void MSpinButton::SetLimitLength(int digits) { m_nLimit = std::max(1, digits); }

BOOL MSpinButton::SetSpinImage(const char* up_path, const char* down_path, int count) {
    if (!m_pManager || !up_path || !down_path) return 0;
    const ImgResInfo* up = m_pManager->AddImgResInfo(up_path, count);
    const ImgResInfo* down = m_pManager->AddImgResInfo(down_path, count);
    // Both images must load; if either fails, neither arrow image is replaced.
    if (!up || !down) return 0;
    m_up = up;
    m_down = down;
    UpdateControl(0);
    return 1;
}

void MSpinButton::Change(int value) {
    // Wraps rather than clamps: with range 0..100, stepping up from 100 gives 0 and stepping down
    // from 0 gives 100. The notification is sent on every call, even when the value is the same.
    if (value > m_nMax) value = m_nMin;
    else if (value < m_nMin) value = m_nMax;
    m_nValue = value;
    UpdateControl(0);
    SendMessage(QN_SPINCHANGED, 0, 0);
}

void MSpinButton::Step(bool up) { Change(m_nValue + (up ? 1 : -1)); }

void MSpinButton::TypeDigit(int digit) {
    // "%d%d": the digit goes after the current value, as long as the digits fit the limit.
    const long long appended = (long long)(m_nValue) * 10 + (m_nValue < 0 ? -digit : digit);
    const bool fits = DigitCount(appended) <= m_nLimit && appended <= INT32_MAX && appended >= INT32_MIN;
    // A value that is too long gives way to the digit alone; e.g. limit 3, value 123, typing 4
    // gives 1234 with 4 digits, so the value becomes 4. Change then wraps anything out of range:
    // with max 100, value 15 and typing 7 give 157, which becomes the minimum.
    Change(fits ? int(appended) : digit);
}

CRect MSpinButton::GetUpRect() const {
    // The arrows share a kArrowWidth column at the right: up is the top half, and down takes the
    // rest, including the extra pixel of an odd height.
    return CRect(m_rect.right - kArrowWidth, m_rect.top, m_rect.right, m_rect.top + m_rect.Height() / 2);
}

CRect MSpinButton::GetDownRect() const {
    return CRect(m_rect.right - kArrowWidth, m_rect.top + m_rect.Height() / 2, m_rect.right, m_rect.bottom);
}

MSpinButton::Part MSpinButton::PartAt(CPoint point) const {
    if (GetUpRect().PtInRect(point)) return kUp;
    if (GetDownRect().PtInRect(point)) return kDown;
    // Any point outside both arrows, the text field included, is kNone.
    return kNone;
}

BOOL MSpinButton::OnControlMouseMove(UINT, CPoint point) {
    // A disabled control shows no hover.
    const Part part = m_bEnabled ? PartAt(point) : kNone;
    if (part != m_hover) {
        m_hover = part;
        UpdateControl(0);
    }
    return m_rect.PtInRect(point) ? 1 : 0;
}

BOOL MSpinButton::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    m_pressed = PartAt(point);
    // A press on the field is consumed but starts nothing.
    if (m_pressed == kNone) return m_rect.PtInRect(point) ? 1 : 0;
    Step(m_pressed == kUp);
    // Held down, the arrow repeats: first after a pause, then quickly.
    m_bRepeating = false;
    // The first tick comes after kRepeatDelayMs, and OnControlTimer then switches to
    // kRepeatIntervalMs; clearing m_bRepeating first makes each new press begin with the long
    // pause.
    if (m_pManager) m_pManager->SetTimer(this, kRepeatTimerKey, kRepeatDelayMs);
    return 1;
}

BOOL MSpinButton::OnControlLButtonUp(UINT, CPoint) {
    // The timer is killed on any release, even outside the arrows, so repeating stops as soon as
    // the button is let go.
    if (m_pManager) m_pManager->KillTimer(this, kRepeatTimerKey);
    const bool was_pressed = m_pressed != kNone;
    m_pressed = kNone;
    if (was_pressed) UpdateControl(0);
    // The release is consumed only when it ends an arrow press.
    return was_pressed ? 1 : 0;
}

BOOL MSpinButton::OnControlTimer() {
    // With no arrow held there is nothing to step, and the tick is not consumed.
    if (m_pressed == kNone || !m_pManager) return 0;
    if (!m_bRepeating) {
        m_bRepeating = true;
        // On the first tick the delay timer is replaced by the faster interval under the same key.
        m_pManager->KillTimer(this, kRepeatTimerKey);
        m_pManager->SetTimer(this, kRepeatTimerKey, kRepeatIntervalMs);
    }
    Step(m_pressed == kUp);
    return 1;
}

BOOL MSpinButton::OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) {
    // The base class sees the key first; only keys it does not take are handled here.
    if (MControlFont::OnControlKeyDown(vkey, repeat, modifiers)) return 1;
    // Typing reaches only the spin button that has focus, not every one the key passes.
    if (!m_bEnabled || !m_bFocused || modifiers != 0) return 0;
    // The arrow keys step with the same wrapping as the arrow buttons.
    if (vkey == VK_UP || vkey == VK_DOWN) {
        Step(vkey == VK_UP);
        return 1;
    }
    int digit = -1;
    if (vkey >= '0' && vkey <= '9') digit = int(vkey - '0');
    else if (vkey >= VK_NUMPAD0 && vkey <= VK_NUMPAD0 + 9) digit = int(vkey - VK_NUMPAD0);
    // Other keys are not consumed, so they can be handled elsewhere.
    if (digit < 0) return 0;
    TypeDigit(digit);
    return 1;
}

BOOL MSpinButton::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_bEnabled) return 0;
    // direction 0 steps up and any other value steps down.
    Step(direction == 0);
    return 1;
}

void MSpinButton::DrawArrow(DrawContext& dc, const CRect& box, Part part, bool up) {
    // Frame per arrow: 3 disabled, 2 if this arrow is pressed, 1 if hovered, else 0.
    const int frame = !m_bEnabled ? 3 : m_pressed == part ? 2 : m_hover == part ? 1 : 0;
    if (const ImgResInfo* image = up ? m_up : m_down; image && image->image) {
        // The image frame is centred in the arrow box at its own size, not scaled.
        const CRect dest(CPoint(box.left + (box.Width() - image->frame_width) / 2, box.top + (box.Height() - image->height) / 2),
                         CSize(image->frame_width, image->height));
        dc.DrawImage(*image->image, 0, dest, image->FrameRect(frame));
        return;
    }
    // A plain arrow gets a background only when hovered or pressed.
    if (frame == 1 || frame == 2) dc.FillRect(box, frame == 2 ? plain_look::kTrackHover : plain_look::kTrack);
    const Argb colour = frame == 3 ? plain_look::kOutline : frame == 0 ? plain_look::kOutlineHover : plain_look::kAccent;
    // d flips the chevron: for up (d = -1.5) the two ends sit 1.5 below centre and the tip 1.5
    // above, forming a caret 7 wide.
    const double cx = box.left + box.Width() / 2.0, cy = box.top + box.Height() / 2.0, d = up ? -1.5 : 1.5;
    dc.DrawLine(cx - 3.5, cy - d, cx, cy + d, 1.5, colour);
    dc.DrawLine(cx, cy + d, cx + 3.5, cy - d, 1.5, colour);
}

void MSpinButton::DrawControl(DrawContext& dc, CRect) {
    // field is the text area left of the arrow column, while the rounded background and border
    // cover the whole control, arrows included.
    const CRect field(m_rect.left, m_rect.top, m_rect.right - kArrowWidth, m_rect.bottom);
    dc.FillRoundRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), 3, plain_look::kField);
    dc.StrokeRoundRect(m_rect.left + 0.5, m_rect.top + 0.5, m_rect.Width() - 1, m_rect.Height() - 1, 3, 1,
                       m_bFocused ? plain_look::kAccent : plain_look::kTrackHover);
    StringFormat format;
    format.v_align = 4;
    // The value text is inset by kTextInset on each side of the field.
    DrawString(dc, std::to_string(m_nValue), GetCaptionFont(), field.Deflate(kTextInset, 0),
               m_bEnabled ? m_textColor : kDisabledTextColour, format);
    DrawArrow(dc, GetUpRect(), kUp, true);
    DrawArrow(dc, GetDownRect(), kDown, false);
}

}  // namespace quorvi
