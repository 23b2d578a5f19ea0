/*
 * Creates the column of preset swatches, places them, checks one by index and reports the colour
 * of a pressed swatch together with its index. It handles the press itself, then passes every
 * message to the base handler, so the owner also hears the swatch's own notification.
 */
#include "quorviui/colour/ccolor_select.h"

#include "quorviui/core/notifications.h"

namespace quorvi {
namespace {

// One colour per swatch index; the last swatch gets its frame in InitControl.
constexpr ColorRef kColours[CColorSelect::kSwatchCount] = {ColorRef(0x0000FF), ColorRef(0x00FF00), ColorRef(0xFF0000),
                                                           ColorRef(0x00FFFF), ColorRef(0xFF00FF), ColorRef(0xFFFF00),
                                                           ColorRef(0xFFFFFF)};

// Swatch k starts 5 + kSwatchPitch * k below the top and is a square of kSwatchSize.
CRect SwatchRect(const CRect& r, int k) {
    const int top = r.top + 5 + ColourComposite::kSwatchPitch * k;
    return CRect(r.left, top, r.left + ColourComposite::kSwatchSize, top + ColourComposite::kSwatchSize);
}

}  // namespace

CColorSelect::CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible) : ColourComposite(parent, id, rect, visible) {}

void CColorSelect::InitControl(PaintManager* manager) {
    ColourComposite::InitControl(manager);
    // An existing first swatch means the column is built, so a repeated call creates no
    // duplicates.
    if (!manager || Swatch(kFirstPresetId)) return;
    for (int k = 0; k < kSwatchCount; ++k) {
        CColorButton* swatch = CreatePreset(k, SwatchRect(m_rect, k), kColours[k]);
        // White would vanish on a light background without its frame.
        if (swatch && k == kSwatchCount - 1) swatch->SetVisibleBorder(true);
    }
}

void CColorSelect::SetControlRect(CRect rect) {
    ColourComposite::SetControlRect(rect);
    for (int k = 0; k < kSwatchCount; ++k)
        if (MControl* swatch = GetControl(kFirstPresetId + UINT(k))) swatch->SetRect(SwatchRect(rect, k));
}

void CColorSelect::SetColorIndex(int index) {
    if (index == -1) {
        // SetControlCheck skips the enabled test and the group, so every swatch clears, disabled
        // ones included.
        for (int k = 0; k < kSwatchCount; ++k)
            if (CColorButton* swatch = Swatch(kFirstPresetId + UINT(k))) swatch->SetControlCheck(0);
        return;
    }
    if (index < 0 || index >= kSwatchCount) return;
    // SetCheck does nothing to a disabled swatch; otherwise it clears the rest of the swatch's
    // group.
    if (CColorButton* swatch = Swatch(kFirstPresetId + UINT(index))) swatch->SetCheck(1);
}

LRESULT CColorSelect::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    if (code == QN_PRESSED && id >= kFirstPresetId && id < kFirstPresetId + kSwatchCount) {
        // Black would choose nothing; none of these presets is black, but a program may recolour one.
        CColorButton* chosen = FirstCheckedSwatch(kFirstPresetId, kFirstPresetId + kSwatchCount - 1);
        if (chosen && chosen->GetColor().value != 0)
            SendMessage(QN_COLORCHANGED, chosen->GetControlID() - kFirstPresetId, LPARAM(chosen->GetColor().value));
    }
    return ColourComposite::OnMessage(id, code, wparam, lparam);
}

}  // namespace quorvi
