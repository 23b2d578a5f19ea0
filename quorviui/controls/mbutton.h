#pragma once
// A push button drawn from a four-frame skin (normal, hover, pressed, disabled) with a caption and
// an optional icon. A press inside sends notification 1, the release inside after that press sends 2.
// The rest of the button family (image, text, help, timer, upgrade, download and icon buttons, photo
// frames and combo boxes) builds on its click cycle and drawing.

#include <string>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MButton : public MControlFont {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;
    static constexpr int kStateDisabled = 3;
    static constexpr int kStateCount = 4;
    static constexpr int kDefaultFrameSize = 10;

    MButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // An extra image drawn with the caption, cut into `count` frames; the frame of the button's
    // state is drawn (the last one when it has fewer). 0 when not attached or the image fails.
    BOOL SetIconImage(const char* path, int count);
    // The nine-grid margin the skin is stretched with.
    void SetFrameSize(int margin);
    int GetFrameSize() const { return m_nFrameSize; }
    // Where the caption goes, relative to the button's top-left corner; empty = the whole button
    // (beside the icon when there is one).
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return m_textRect; }
    int GetState() const { return m_nState; }

protected:
    // Sets the visual state; all states are in the cache, so this repaints without reset.
    void SetState(int state);
    // The click cycle's reports; the defaults send notifications 1 and 2.
    virtual void OnPressed();
    virtual void OnClicked();
    // The pointer entered (true) or left (false) the button.
    virtual void OnHoverChanged(bool /*inside*/) {}
    // The state frame the skin and icon are drawn with for visual state `state`.
    virtual int SkinFrame(int state) const { return state; }
    virtual void DrawSkin(DrawContext& cache, const CRect& slot, int frame, int margin);
    // Drawn over the skin, below the icon and caption.
    virtual void DrawOverSkin(DrawContext& /*cache*/, const CRect& /*slot*/, int /*state*/) {}
    CRect CaptionBox(const CRect& slot) const override;
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;
    // The state this button shows when nothing is pressed or hovered.
    int RestingState() const { return m_bEnabled ? kStateNormal : kStateDisabled; }

    int m_nState = kStateNormal;
    int m_nFrameSize = kDefaultFrameSize;
    const ImgResInfo* m_icon = nullptr;
    CRect m_textRect;
};

}  // namespace quorvi
