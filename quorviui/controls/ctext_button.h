#pragma once
// A button drawn as text alone, in one of four colours for normal, hover, pressed and disabled.

#include "quorviui/controls/mbutton.h"

namespace quorvi {

class CTextButton : public MButton {
public:
    CTextButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    void SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled);
    Argb GetStateColor(int state) const;

protected:
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;

private:
    Argb m_colors[kStateCount] = {Argb(0xFFC8CDD2), Argb(0xFFFFFFFF), Argb(0xFF33B5C0), Argb(0xFF5A6068)};
};

// A small skinned button that explains something in its tooltip; pressing it reports nothing.
class CHelpButton : public MButton {
public:
    CHelpButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

protected:
    void OnPressed() override {}
    void OnClicked() override {}
};

}  // namespace quorvi
