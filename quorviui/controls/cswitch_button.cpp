/*
 * Draws and reports an on/off switch. The check state picks the on or off skin, and the base state
 * picks the frame within that skin. Without skins, a rounded track with a round knob is painted.
 * Toggling sends the click notification with the new state in lparam.
 */
#include "quorviui/controls/cswitch_button.h"

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {
namespace {

// Drawn when no skins are set: a pill with a round knob.
constexpr CSize kPlainSwitch(36, 20);

}  // namespace

CSwitchButton::CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : CCheckButton(parent, id, rect, nullptr, visible, enabled) {
    // Each skin has four frames unless SetImage gives another count.
    m_nImageCount = 4;
}

BOOL CSwitchButton::SetImage(const char* off_path, const char* on_path, int count) {
    if (!m_pManager || !off_path || !on_path) return 0;
    const ImgResInfo* off = m_pManager->AddImgResInfo(off_path, count);
    const ImgResInfo* on = m_pManager->AddImgResInfo(on_path, count);
    // Both skins must load; if either fails, neither stored skin is replaced.
    if (!off || !on) return 0;
    m_off = off;
    m_on = on;
    m_nImageCount = count;
    Refresh();
    return 1;
}

BOOL CSwitchButton::SetCheck(BOOL check) {
    // Any nonzero value becomes 1, so the comparison repaints only on a real change.
    check = check ? 1 : 0;
    if (check != m_bCheck) {
        m_bCheck = check;
        Refresh();
    }
    return m_bCheck;
}

// Toggles by mouse and by key send the same notification.
void CSwitchButton::NotifyToggled(bool) { SendMessage(QN_CLICKED, 0, m_bCheck); }

CSize CSwitchButton::IndicatorSize() const {
    // The size comes from the off skin, or from the on skin when only that one is set.
    const ImgResInfo* skin = m_off ? m_off : m_on;
    return skin && skin->image ? CSize(skin->frame_width, skin->height) : kPlainSwitch;
}

void CSwitchButton::DrawIndicator(DrawContext& cache, const CRect& box, int state) {
    const bool on = state >= kCheckedOffset;
    const int base = state % kCheckedOffset;
    if (const ImgResInfo* skin = on ? m_on : m_off; skin && skin->image) {
        cache.DrawImage(*skin->image, 0, box, skin->FrameRect(base));
        return;
    }
    const bool lit = base == 1 || base == 2;
    Argb track = on ? (lit ? plain_look::kAccent : plain_look::kAccentDim) : (lit ? plain_look::kTrackHover : plain_look::kTrack);
    // When disabled, the track keeps its colour but its alpha becomes 0x66, about 40% opaque.
    if (base == 3) track = Argb((track.value & 0x00FFFFFF) | 0x66000000);
    const double radius = box.Height() / 2.0;
    cache.FillRoundRect(box.left, box.top, box.Width(), box.Height(), radius, track);
    // The knob is a circle two pixels inside the track: a 20 px high track gets a 16 px knob,
    // starting 2 px from the left edge, or ending 2 px from the right when on.
    const int knob = box.Height() - 4;
    const int x = on ? box.right - 2 - knob : box.left + 2;
    cache.FillEllipse(CRect(CPoint(x, box.top + 2), CSize(knob, knob)), base == 3 ? kDisabledTextColour : plain_look::kKnob);
}

}  // namespace quorvi
