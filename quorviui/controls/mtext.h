#pragma once
// A caption: single or wrapped lines, aligned by the alignment codes, optionally centred
// vertically, with a shadow, a background fill and a highlighted word (the mark) in its own colour
// and size. A text longer than the control scrolls with the wheel. Children's notifications pass
// on to the text's own owner.

#include <memory>
#include <string>

#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class MText : public MControlFont {
public:
    static constexpr Argb kDefaultShadow{0x99000000};

    MText(MObject* parent, UINT id, CRect rect, const char* text = nullptr, BOOL visible = 1);

    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint point) override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;

    void EnableMultiLine(BOOL enable);
    void EnableVCenter(BOOL enable);
    void EnableShadow(BOOL enable, Argb colour = kDefaultShadow);
    void EnableTextBack(BOOL enable, Argb colour);
    // Highlights the first occurrence of `mark` in the caption, in `colour` and, when size > 0, at
    // that font size. An empty mark removes the highlight.
    void SetMarkText(const std::string& mark);
    void SetMarkText(const std::string& mark, Argb colour);
    void SetMarkText(const std::string& mark, Argb colour, int size);
    void SetTitleMarkText(const std::string& title, const std::string& mark, int size);
    // Height of the laid-out text, in pixels.
    int GetVirtualHeight();
    int GetScrollOffset() const { return m_nScroll; }

protected:
    // The text is laid out by RenderState itself (wrapping, the mark), not as a plain caption.
    std::string GetCaptionText() const override { return {}; }
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;

private:
    std::unique_ptr<TextLayout> Layout(bool with_mark);
    int MaxScroll();

    BOOL m_bMultiLine = 0;
    BOOL m_bVCenter = 0;
    BOOL m_bShadow = 0;
    Argb m_shadowColor = kDefaultShadow;
    BOOL m_bTextBack = 0;
    Argb m_backColor;
    std::string m_strMark;
    Argb m_markColor;
    int m_nMarkSize = 0;
    int m_nScroll = 0;
};

}  // namespace quorvi
