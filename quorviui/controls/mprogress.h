#pragma once
// A progress bar for a value 0 .. max: a background image over the whole control and a foreground
// image over the part done, or, without images, a 3-pixel bar along the bottom. It can show a
// caption with the value and run a busy animation on the animation tick.

#include <string>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MProgress : public MControlFont {
public:
    static constexpr int kPlainBarHeight = 3;
    static constexpr int kTicksPerStep = 3;

    MProgress(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlTimer() override;

    // Clamps to max; negative values and calls on a disabled bar change nothing. Returns the value.
    int SetProgress(int value);
    int GetProgress() const { return m_nValue; }
    // The largest value; refused (0) below 1, since the bar divides by it.
    BOOL SetMaxProgress(int max);
    int GetMaxProgress() const { return m_nMax; }
    // Busy animation: from `start`, the value rises by one every third tick and wraps to 0 at max.
    void SetRun(BOOL run, int start);
    // Images from the skin folder, or from the library's resources by id.
    BOOL SetBackGroundImage(const char* path);
    BOOL SetBackGroundImage(UINT resource_id);
    BOOL SetForeGroundImage(const char* path);
    BOOL SetForeGroundImage(UINT resource_id);
    // Adds a caption: the title, the value and, when max is 100, a percent sign.
    void EnableShowText(BOOL show);
    std::string GetCaptionText() const override;
    // Width of the part done, in pixels.
    int GetDoneWidth() const;

private:
    const ImgResInfo* LoadImage(const char* path);
    const ImgResInfo* LoadImage(UINT resource_id);
    BOOL UseImage(const ImgResInfo*& slot, const ImgResInfo* image);
    void DrawBar(DrawContext& dc, const ImgResInfo& image, const CRect& area);

    int m_nValue = 0;
    int m_nMax = 100;
    int m_nTicks = 0;
    BOOL m_bShowText = 0;
    const ImgResInfo* m_back = nullptr;
    const ImgResInfo* m_fore = nullptr;
};

}  // namespace quorvi
