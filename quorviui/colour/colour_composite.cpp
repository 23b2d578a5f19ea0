/*
 * Gives the composite colour panels their shared behaviour: mouse handlers that claim input only
 * while enabled, a wheel handler that claims it always, a repaint that reaches every child, and
 * helpers that create preset swatches and find the checked one by id.
 */
#include "quorviui/colour/colour_composite.h"

#include <mutex>

namespace quorvi {

ColourComposite::ColourComposite(MObject* parent, UINT id, CRect rect, BOOL visible) : MPanel(parent, id, rect, visible) {}

BOOL ColourComposite::OnControlMouseMove(UINT, CPoint) { return m_bEnabled; }
BOOL ColourComposite::OnControlLButtonDown(UINT, CPoint) { return m_bEnabled; }
BOOL ColourComposite::OnControlLButtonUp(UINT, CPoint) { return m_bEnabled; }
// Returns 1 even when disabled, unlike the mouse handlers above.
BOOL ColourComposite::OnControlScroll(int, UINT, CPoint) { return 1; }

void ColourComposite::UpdateControlEx(BOOL reset) {
    UpdateControl(reset);
    // Areas and plain controls are two separate lists, and each is held under its own lock while
    // it is walked; null entries are skipped.
    for (ControlList* list : {&m_areas, &m_controls}) {
        std::lock_guard lock(list->Lock());
        for (MControl* child : *list)
            if (child) child->UpdateControl(reset);
    }
}

CColorButton* ColourComposite::CreatePreset(int index, CRect rect, ColorRef colour) {
    // The cast yields null when creation fails or makes something other than a colour button, and
    // then no group or colour is set.
    auto* swatch = dynamic_cast<CColorButton*>(CreateControl("CColorButton", kFirstPresetId + UINT(index), rect, nullptr));
    if (!swatch) return nullptr;
    swatch->SetGroupName(kPresetGroup);
    swatch->SetColor(colour);
    return swatch;
}

// Both bounds are inclusive, and ids that are missing or are not colour buttons are skipped.
CColorButton* ColourComposite::FirstCheckedSwatch(UINT first, UINT last) {
    for (UINT id = first; id <= last; ++id)
        if (CColorButton* swatch = Swatch(id); swatch && swatch->GetCheck()) return swatch;
    return nullptr;
}

}  // namespace quorvi
