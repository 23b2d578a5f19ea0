#pragma once
// The update button of the settings page: a four-frame button that shows a red "1" badge at its
// top-right corner while an update is waiting (status non-zero).

#include "quorviui/controls/mbutton.h"

namespace quorvi {

class UpgradeButton : public MButton {
public:
    static constexpr int kDefaultFrameSize = 8;
    static constexpr int kBadgeSize = 16;
    static constexpr int kBadgeFontSize = 8;
    static constexpr Argb kBadgeColour{0xFFFF0000};

    UpgradeButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void SetUpgradeStatus(int status);
    int GetUpgradeStatus() const { return m_nStatus; }

protected:
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;

private:
    int m_nStatus = 0;
};

}  // namespace quorvi
