#pragma once
// The list of keyboard models on the home page: one entry per model, stacked, each drawn from a
// four-frame skin with the model's name and a status dot (not present, present, waiting). Pressing
// an entry makes it the current one and sends notification 1 with its index.

#include <string>
#include <vector>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

struct DeviceEntry {
    std::string name;
    int vendor_id = 0;
    int product_id = 0;
    int type = 0;
    int state = 0;  // 0 not present, 1 present, 2 waiting
    BOOL flag = 0;
    CRect rect;     // window coordinates
};

class CDeviceCtrl : public MControlFont {
public:
    static constexpr int kEntryHeight = 56;
    static constexpr int kEntryGap = 8;
    static constexpr int kSkinMargin = 10;
    static constexpr int kStatePresent = 1;

    CDeviceCtrl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;

    // Appends an entry (state 2 when `flag`, else 0); returns its index.
    int AddDevice(const std::string& name, int vendor_id, int product_id, int type, BOOL flag);
    void ClearList();
    // Every entry back to state 0, no current entry.
    void ResetAllState();
    // Sets the state of the first entry of `type`; a non-zero state makes it the current entry.
    // Returns 0 when no entry has that type.
    BOOL SetDeviceState(int type, int state);
    // The type of the current entry, 0 when there is none.
    int GetCurDeviceType() const;
    int GetCurSel() const { return m_nCurrent; }
    // How many entries are present (state 1).
    int GetConnectCount() const { return m_nConnected; }
    const std::vector<DeviceEntry>& GetDevices() const { return m_devices; }
    // The entry under the point, -1 when none.
    int IndexAt(CPoint point) const;

private:
    void LayoutEntries();

    std::vector<DeviceEntry> m_devices;
    int m_nCurrent = -1;
    int m_nHover = -1;
    int m_nConnected = 0;
};

}  // namespace quorvi
