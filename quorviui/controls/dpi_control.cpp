/*
 * Builds a DPI entry from a check button and a colour button created in InitControl. They sit at
 * the left and right ends, with the value drawn between them. Group checking goes through
 * ForEachGroupMember. Every notification from the parts is resent with a mark in lparam, and
 * repaint requests from the parts go to the entry's owner. Until InitControl has run with a
 * manager, the check and colour calls do nothing or return defaults.
 */
#include "quorviui/controls/dpi_control.h"

#include "quorviui/colour/ccolor_button.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/composite.h"
#include "quorviui/controls/control_group.h"
#include "quorviui/core/control_creation.h"
#include "quorviui/core/notifications.h"

namespace quorvi {
namespace {

constexpr int kCheckWidth = 18;
constexpr int kPartGap = 8;
// The relayed notifications carry this in lparam, so the owner can tell them from its own.
constexpr LPARAM kRelayMark = 2;

}  // namespace

DPIControl::DPIControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

void DPIControl::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The parts are created once, and only when a manager is given.
    if (m_pCheck || !manager) return;
    MControl* check = CreateControl(kControlList, this, *this, "CCheckButton", kCheckId, CRect(), nullptr, m_bVisible, m_bEnabled);
    m_pCheck = dynamic_cast<CCheckButton*>(check);
    if (m_pCheck) m_pCheck->SetImage(kCheckImage, CCheckButton::kStateCount);
    MControl* colour = CreateControl(kControlList, this, *this, "CColorButton", kColourId, CRect(), nullptr, m_bVisible, m_bEnabled);
    m_pColour = dynamic_cast<CColorButton*>(colour);
    LayoutParts();
}

void DPIControl::LayoutParts() {
    // The check box takes the left 18 pixels at full height, and the colour button takes the
    // swatch square.
    if (m_pCheck) m_pCheck->SetControlRect(CRect(m_rect.left, m_rect.top, m_rect.left + kCheckWidth, m_rect.bottom));
    if (m_pColour) m_pColour->SetControlRect(GetSwatchRect());
}

void DPIControl::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    LayoutParts();
}

void DPIControl::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // The parts are enabled and disabled with the entry, so a disabled entry's parts do not react
    // either.
    if (m_pCheck) m_pCheck->SetEnabled(enabled);
    if (m_pColour) m_pColour->SetEnabled(enabled);
}

CRect DPIControl::GetSwatchRect() const {
    // A 20-pixel square at the right edge, centred vertically: a 30-pixel-high row puts it 5
    // pixels below the top.
    return CRect(CPoint(m_rect.right - kSwatchSize, m_rect.top + (m_rect.Height() - kSwatchSize) / 2),
                 CSize(kSwatchSize, kSwatchSize));
}

void DPIControl::SetDPIValue(int value) {
    if (value == m_nValue) return;
    m_nValue = value;
    Refresh();
}

void DPIControl::SetColor(ColorRef colour) {
    if (m_pColour) m_pColour->SetColor(colour);
}

ColorRef DPIControl::GetColor() const { return m_pColour ? m_pColour->GetColor() : ColorRef(); }

BOOL DPIControl::GetCheck() const { return m_pCheck ? m_pCheck->GetCheck() : 0; }

void DPIControl::SetCheck(BOOL check) {
    if (!m_pCheck) return;
    // Checking clears the other entries' check boxes directly; unchecking touches only this one.
    if (check) {
        ForEachGroupMember(*this, [this](DPIControl& member) {
            if (&member != this && member.m_pCheck) member.m_pCheck->SetCheck(0);
        });
    }
    m_pCheck->SetCheck(check);
}

void DPIControl::ResetGroupCheck() {
    ForEachGroupMember(*this, [](DPIControl& member) {
        if (member.m_pCheck) member.m_pCheck->SetCheck(0);
    });
}

LRESULT DPIControl::OnBaseMessage(UINT id, UINT code, WPARAM, LPARAM) {
    // Like a radio button, a click on the check box only ever checks this entry.
    if (id == kCheckId && (code == QN_CLICKED || code == QN_CHECKKEY)) SetCheck(1);
    // Notifications from both parts are resent; only the code is kept, wparam is 0, and the part's
    // id is not passed on.
    SendMessage(code, 0, kRelayMark);
    return 0;
}

LRESULT DPIControl::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    return ForwardChildUpdate(*this, rect, reset, control);
}

void DPIControl::DrawControl(DrawContext& dc, CRect) {
    StringFormat format;
    format.v_align = 4;
    const CRect swatch = GetSwatchRect();
    // The value fills the space between the check box and the swatch, with an 8-pixel gap on each
    // side.
    const CRect text(m_rect.left + kCheckWidth + kPartGap, m_rect.top, swatch.left - kPartGap, m_rect.bottom);
    DrawString(dc, std::to_string(m_nValue), GetCaptionFont(), text, m_bEnabled ? m_textColor : kDisabledTextColour, format);
}

}  // namespace quorvi
