/*
 * Keeps the device entries in a vector and lays them out top-down at a fixed height and gap
 * whenever the control's rectangle or the list changes. It tracks the current entry, the hovered
 * one and a count of present entries, which SetDeviceState recomputes and ClearList and
 * ResetAllState zero. Drawing picks each entry's skin frame from disabled, current and hover, with
 * plain rounded fills when there is no skin.
 */
#include "quorviui/controls/cdevice_ctrl.h"

#include <algorithm>

#include "quorviui/controls/plain_look.h"
#include "quorviui/core/notifications.h"
#include "quorviui/render/mrender.h"

namespace quorvi {
namespace {

constexpr int kDotSize = 10;
constexpr int kTextInset = 18;

}  // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

void CDeviceCtrl::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    LayoutEntries();
}

void CDeviceCtrl::LayoutEntries() {
    // Entries start at the control's top; with height 56 and gap 8, entry 2 begins 128 pixels
    // down. Entries can reach past the control's bottom, where IndexAt and the clip in DrawControl
    // cut them off.
    int top = m_rect.top;
    for (DeviceEntry& entry : m_devices) {
        entry.rect = CRect(m_rect.left, top, m_rect.right, top + kEntryHeight);
        top += kEntryHeight + kEntryGap;
    }
}

int CDeviceCtrl::AddDevice(const std::string& name, int vendor_id, int product_id, int type, BOOL flag) {
    m_devices.push_back({name, vendor_id, product_id, type, flag ? 2 : 0, flag, {}});
    LayoutEntries();
    Refresh();
    return int(m_devices.size()) - 1;
}

void CDeviceCtrl::ClearList() {
    m_devices.clear();
    // Unlike ResetAllState, this also drops the hovered entry.
    m_nCurrent = m_nHover = -1;
    m_nConnected = 0;
    Refresh();
}

void CDeviceCtrl::ResetAllState() {
    for (DeviceEntry& entry : m_devices) entry.state = 0;
    m_nCurrent = -1;
    m_nConnected = 0;
    Refresh();
}

BOOL CDeviceCtrl::SetDeviceState(int type, int state) {
    auto it = std::find_if(m_devices.begin(), m_devices.end(), [type](const DeviceEntry& e) { return e.type == type; });
    if (it == m_devices.end()) return 0;
    it->state = state;
    // A state of 0 leaves the current entry as it was, even when it is this entry.
    if (state != 0) m_nCurrent = int(it - m_devices.begin());
    // The count is rebuilt from all entries instead of adjusted, so it stays right when the same
    // entry's state is set twice.
    m_nConnected = int(std::count_if(m_devices.begin(), m_devices.end(),
                                     [](const DeviceEntry& e) { return e.state == kStatePresent; }));
    Refresh();
    return 1;
}

int CDeviceCtrl::GetCurDeviceType() const {
    return m_nCurrent >= 0 && m_nCurrent < int(m_devices.size()) ? m_devices[m_nCurrent].type : 0;
}

int CDeviceCtrl::IndexAt(CPoint point) const {
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        if (m_devices[i].rect.PtInRect(point) && m_rect.PtInRect(point)) return int(i);
    return -1;
}

BOOL CDeviceCtrl::OnControlMouseMove(UINT, CPoint point) {
    const int hover = m_bEnabled ? IndexAt(point) : -1;
    // Cursor and repaint change only when the hovered entry changes, not on every move.
    if (hover != m_nHover) {
        m_nHover = hover;
        SetCursorEx(hover >= 0 ? "hand" : "arrow");
        UpdateControl(0);
    }
    return hover >= 0 ? 1 : 0;
}

BOOL CDeviceCtrl::OnControlLButtonDown(UINT, CPoint point) {
    const int index = m_bEnabled ? IndexAt(point) : -1;
    if (index < 0) return 0;
    // The owner asks for the chosen model's type right after this notification, so the pressed
    // entry must be the current one by then.
    m_nCurrent = index;
    UpdateControl(0);
    SendMessage(QN_PRESSED, WPARAM(index), 0);
    return 1;
}

void CDeviceCtrl::DrawControl(DrawContext& dc, CRect) {
    StringFormat format;
    format.v_align = 4;
    format.end_ellipsis = true;
    const Font font = GetCaptionFont();
    ClipScope scope(dc, m_rect);
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        const DeviceEntry& entry = m_devices[i];
        // Disabled wins over current and current over hover, giving frames 3, 2, 1, else 0.
        const int frame = !m_bEnabled ? 3 : int(i) == m_nCurrent ? 2 : int(i) == m_nHover ? 1 : 0;
        if (m_image && m_image->image) {
            const CRect source = m_image->FrameRect(frame);
            MRender::DrawImageFrame(dc, *m_image->image, entry.rect, source.left, source.top, source.Width(),
                                    source.Height(), kSkinMargin);
        } else {
            // Without a skin only frame 0 gets the field colour; hover, current and disabled all
            // share the hover fill.
            dc.FillRoundRect(entry.rect.left, entry.rect.top, entry.rect.Width(), entry.rect.Height(), 6,
                             frame == 0 ? plain_look::kField : plain_look::kTrackHover);
        }
        const Argb dot = entry.state == kStatePresent ? plain_look::kPresent
                         : entry.state == 2           ? plain_look::kWaiting
                                                      : plain_look::kOutline;
        // The dot sits 18 pixels in from the right edge, centred vertically; the name runs from 18
        // pixels in on the left to 8 pixels before the dot.
        const CRect dot_rect(CPoint(entry.rect.right - kTextInset - kDotSize, entry.rect.CenterPoint().y - kDotSize / 2),
                             CSize(kDotSize, kDotSize));
        dc.FillEllipse(dot_rect, dot);
        const CRect text(entry.rect.left + kTextInset, entry.rect.top, dot_rect.left - 8, entry.rect.bottom);
        DrawString(dc, entry.name, font, text, m_bEnabled ? m_textColor : kDisabledTextColour, format);
    }
}

}  // namespace quorvi
