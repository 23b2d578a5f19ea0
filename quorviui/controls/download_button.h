#pragma once
// A button that doubles as a download indicator: while a download runs (0 < percent < 100) the
// part of the button that is done is tinted and the caption shows the percentage.

#include "quorviui/controls/mbutton.h"

namespace quorvi {

class DownloadButton : public MButton {
public:
    static constexpr Argb kProgressTint{0x6033B5C0};

    DownloadButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    // Stores the percentage done (clamped to 0 .. 100) and repaints.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() const { return m_nPercent; }

protected:
    std::string GetCaptionText() const override;
    void DrawOverSkin(DrawContext& cache, const CRect& slot, int state) override;

private:
    bool IsDownloading() const { return m_nPercent > 0 && m_nPercent < 100; }

    int m_nPercent = 0;
};

}  // namespace quorvi
