/*
 * Builds radio behaviour on the check button. ApplyCheck first unchecks the other members that
 * ForEachGroupMember finds, then sets its own look. When no indicator image is set, a plain ring
 * with a dot is drawn instead.
 */
#include "quorviui/controls/cradio_button.h"

#include "quorviui/controls/control_group.h"
#include "quorviui/controls/plain_look.h"

namespace quorvi {
namespace {

constexpr CSize kPlainCircle(16, 16);

}  // namespace

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

void CRadioButton::ApplyCheck(BOOL check) {
    if (check) {
        ForEachGroupMember(*this, [this](CRadioButton& member) {
            // SetControlCheck changes only the look, so the members being cleared do not start a
            // group pass of their own.
            if (&member != this) member.SetControlCheck(0);
        });
    }
    SetCheckLook(check);
}

void CRadioButton::ResetGroupCheck() {
    ForEachGroupMember(*this, [](CRadioButton& member) { member.SetControlCheck(0); });
}

CSize CRadioButton::IndicatorSize() const {
    return m_image && m_image->image ? CCheckButton::IndicatorSize() : kPlainCircle;
}

void CRadioButton::DrawIndicator(DrawContext& cache, const CRect& box, int state) {
    if (m_image && m_image->image) {
        CCheckButton::DrawIndicator(cache, box, state);
        return;
    }
    // The state modulo kCheckedOffset gives the base frame whether the button is checked or not;
    // base frame 3 is the disabled one.
    const bool disabled = state % kCheckedOffset == 3;
    const Argb ring = disabled ? kDisabledTextColour : state >= kCheckedOffset ? plain_look::kAccent : plain_look::kOutline;
    cache.FillEllipse(box, ring);
    cache.FillEllipse(box.Deflate(1, 1), plain_look::kField);
    // The checked dot uses the ring colour, four pixels in from each edge, so the 16x16 plain
    // circle gets an 8x8 dot.
    if (state >= kCheckedOffset) cache.FillEllipse(box.Deflate(4, 4), ring);
}

}  // namespace quorvi
