#pragma once
// An animated picture (a GIF): started at a frame, it advances one frame every fifth animation
// tick and wraps after the last. It can be made to run only while the pointer is over it.

#include "quorviui/controls/mpicture.h"

namespace quorvi {

class CGifPicture : public MPicture {
public:
    static constexpr int kTicksPerFrame = 5;

    CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    void InitControl(PaintManager* manager) override;
    BOOL OnControlTimer() override;
    // Loads the animation; its frame count comes from the image.
    BOOL SetImage(const char* path, int count = 1) override;
    using MPicture::SetImage;

    // Starts (run 1) or stops the animation at `frame`. 0 when the image has fewer than 2 frames.
    BOOL SetRunState(BOOL run, int frame);
    void SetMouseMoveActive(bool active);
    // Whether the image has more than one frame.
    BOOL IsAnimate() const { return m_nFrames > 1 ? 1 : 0; }
    int GetFrameCount() const { return m_nFrames; }
    int GetCurrentFrame() const { return m_nFrame; }
    // Shows `frame` (wrapped into the frames there are) and repaints.
    void ShowFrame(int frame);

protected:
    int CurrentFrame() const override { return m_nFrame; }

private:
    int m_nFrames = 0;
    int m_nFrame = 0;
    int m_nTicks = 0;
    bool m_bMouseMoveActive = false;
};

}  // namespace quorvi
