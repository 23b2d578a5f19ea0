#pragma once
// A battery indicator: an outline image, a fill image clipped to the charge level, the charging
// mark (SetImage) while charging, and the level as "N%" beside it. While charging, the fill sweeps
// from the level up to full on the animation tick.

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class BatteryCtrl : public MControlFont {
public:
    static constexpr int kFontSize = 14;
    static constexpr int kTextGap = 6;
    static constexpr int kTicksPerSweepStep = 30;
    static constexpr int kSweepStep = 10;

    BatteryCtrl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlTimer() override;

    // The outline and the fill, from the skin folder. 0 when either cannot be loaded.
    BOOL SetBatteryIcon(const char* frame_path, const char* fill_path);
    // Level in percent (clamped to 0 .. 100) and whether it is charging.
    void SetBatteryInfo(int level, BOOL charging);
    int GetBatteryLevel() const { return m_nLevel; }
    BOOL IsCharging() const { return m_bCharging; }
    // The level the fill shows now (the sweep while charging).
    int GetShownLevel() const { return m_bCharging ? m_nSweep : m_nLevel; }

private:
    const ImgResInfo* m_frame = nullptr;
    const ImgResInfo* m_fill = nullptr;
    int m_nLevel = 0;
    BOOL m_bCharging = 0;
    int m_nSweep = 0;
    int m_nTicks = 0;
};

}  // namespace quorvi
