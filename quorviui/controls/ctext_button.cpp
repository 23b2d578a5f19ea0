/*
 * Draws buttons as coloured text. RenderState replaces the skin drawing with the caption in the
 * colour of the current state, and SetTextButtonColor sets all four colours at once. The help
 * button only passes its arguments to MButton.
 */
#include "quorviui/controls/ctext_button.h"

#include <algorithm>

namespace quorvi {

CTextButton::CTextButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void CTextButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    m_colors[kStateNormal] = normal;
    m_colors[kStateHover] = hover;
    m_colors[kStatePressed] = pressed;
    m_colors[kStateDisabled] = disabled;
    Refresh();
}

// Out-of-range states take the first or the last colour instead of reading past the array.
Argb CTextButton::GetStateColor(int state) const { return m_colors[std::clamp(state, 0, kStateCount - 1)]; }

void CTextButton::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int) {
    // Without a caption layout nothing is drawn.
    if (caption) caption->Draw(cache, CaptionBox(slot), GetStateColor(state));
}

CHelpButton::CHelpButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

}  // namespace quorvi
