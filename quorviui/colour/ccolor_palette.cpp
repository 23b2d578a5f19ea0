/*
 * Builds the parts of the colour editor and keeps them in step; each part is a child control found
 * again by its id. InitControl creates the parts once, and LayOut puts each one where the Rect
 * helpers say. OnMessage turns a change reported by any part into a call to Follow, which updates
 * the other parts, the checked current swatch and the owner. Each handler leaves its own part out
 * of Follow, so the part being edited is not rewritten while the user works in it.
 */
#include "quorviui/colour/ccolor_palette.h"

#include <cctype>
#include <cstdio>

#include "quorviui/colour/mpalette.h"
#include "quorviui/controls/medit.h"
#include "quorviui/controls/mspin_button.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"
#include "quorviui/render/text_breaks.h"

namespace quorvi {
namespace {

// One colour per preset index, used when InitControl creates the presets.
constexpr ColorRef kPresetColours[CColorPalette::kPresetCount] = {
    ColorRef(0x001B55), ColorRef(0x23A2F9), ColorRef(0x31FEFE), ColorRef(0x29FF4C),
    ColorRef(0xFEFF50), ColorRef(0xFC1517), ColorRef(0x7F007C), ColorRef(0xFC00F7)};
constexpr ColorRef kCurrentColour{0x00E1FF};
// The rows are red, green and blue, then the hexadecimal field, matching the rows of FieldRect.
constexpr const char* kLabels[] = {"R", "G", "B", "#"};
constexpr Argb kLabelColour{0xFE050505};
constexpr ColorRef kHexBackground{0xDADADA};
constexpr int kHexFontSize = 12;
constexpr int kHexDigits = 6;

// Rows of the labels, spin buttons and hexadecimal field.
CRect LabelRect(const CRect& r, int row) { return CRect(r.left + 235, r.top + 62 + 28 * row, r.left + 255, r.top + 86 + 28 * row); }
// Row n runs from 62 + 28n to 86 + 28n below the top, 24 pixels tall with 4 between rows. So row 1
// spans 90 to 114, and the hexadecimal field in row 3 spans 146 to 170.
CRect FieldRect(const CRect& r, int row) { return CRect(r.left + 260, r.top + 62 + 28 * row, r.left + 320, r.top + 86 + 28 * row); }
CRect PresetRect(const CRect& r, int index) {
    const int x = r.left + ColourComposite::kSwatchPitch * index;
    return CRect(x, r.top + 5, x + ColourComposite::kSwatchSize, r.top + 25);
}
// The palette reaches to 4 pixels above the bottom, so a control 200 tall gives it 169 pixels,
// while PalletHeightFor gives 167.
CRect PaletteRect(const CRect& r) { return CRect(r.left, r.top + 27, r.left + 233, r.bottom - 4); }
CRect CurrentRect(const CRect& r) { return CRect(r.left + 235, r.top + 5, r.left + 320, r.top + 57); }
int PalletHeightFor(const CRect& r) { return r.Height() - 33; }

// A pair of characters read as "%x" reads them: leading hexadecimal digits, 0 when there are none.
int ReadHexPair(const std::string& pair) {
    int value = 0;
    for (char c : pair) {
        // "ff" gives 255, "1G" gives 1 and "G1" gives 0. Two digits never exceed 255, so the byte
        // casts in OnMessage keep the whole value.
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return value;
}

}  // namespace

CColorPalette::CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible) : ColourComposite(parent, id, rect, visible) {}

// These return null when the child is missing or of another type, and every caller tests for that.
MPalette* CColorPalette::Palette() { return dynamic_cast<MPalette*>(GetControl(kPaletteId)); }
MSpinButton* CColorPalette::Spin(UINT id) { return dynamic_cast<MSpinButton*>(GetControl(id)); }
MEdit* CColorPalette::HexEdit() { return dynamic_cast<MEdit*>(GetControl(kHexEditId)); }

void CColorPalette::InitControl(PaintManager* manager) {
    ColourComposite::InitControl(manager);
    // An existing palette means the children are built, so a second call creates no duplicates;
    // without a manager nothing is built.
    if (!manager || Palette()) return;
    const CRect r = m_rect;
    for (int k = 0; k < kPresetCount; ++k) CreatePreset(k, PresetRect(r, k), kPresetColours[k]);
    CreateControl("MPalette", kPaletteId, PaletteRect(r), nullptr);
    if (auto* current = dynamic_cast<CColorButton*>(CreateControl("CColorButton", kCurrentSwatchId, CurrentRect(r), nullptr))) {
        // The current swatch gets its own group name, so checking it clears only swatches that
        // share that name.
        current->SetGroupName(kCurrentGroup);
        current->SetColor(kCurrentColour);
    }
    for (int n = 0; n < 4; ++n) {
        if (auto* label = dynamic_cast<MText*>(CreateArea("MText", kFirstLabelId + UINT(n), LabelRect(r, n), kLabels[n])))
            label->SetTextColor(kLabelColour);
    }
    for (UINT id = kRedSpinId; id <= kBlueSpinId; ++id) {
        if (auto* spin = dynamic_cast<MSpinButton*>(CreateControl("MSpinButton", id, FieldRect(r, int(id - kRedSpinId)), nullptr))) {
            // The range 0 to 255 matches one colour byte, which OnMessage relies on when it casts
            // the values.
            spin->SetRange(0, 255);
            spin->SetCurValue(255);
        }
    }
    if (auto* hex = dynamic_cast<MEdit*>(CreateControl("MEdit", kHexEditId, FieldRect(r, 3), nullptr))) {
        hex->SetFontWidth(kHexFontSize);
        hex->SetEditBKColor(kHexBackground);
    }
    MPalette* palette = Palette();
    if (!palette) return;
    palette->SetPalletHeight(PalletHeightFor(r));
    palette->SetThumbImage(kThumbImage);
    // SetSelItemColor recolours the current swatch only while it is checked, so this check makes
    // it follow the editor from the start.
    if (CColorButton* current = Swatch(kCurrentSwatchId)) current->SetCheck(1);
    ShowInHex(palette->GetSelectColor());
}

// Uses the same Rect helpers as InitControl, so after a resize every part sits where creation
// would have placed it.
void CColorPalette::LayOut(CRect r) {
    for (int k = 0; k < kPresetCount; ++k)
        if (MControl* preset = GetControl(kFirstPresetId + UINT(k))) preset->SetRect(PresetRect(r, k));
    if (MPalette* palette = Palette()) {
        palette->SetPalletHeight(PalletHeightFor(r));
        palette->SetRect(PaletteRect(r));
    }
    if (MControl* current = GetControl(kCurrentSwatchId)) current->SetRect(CurrentRect(r));
    for (int n = 0; n < 4; ++n)
        if (MControl* label = GetControl(kFirstLabelId + UINT(n))) label->SetRect(LabelRect(r, n));
    for (int n = 0; n < 3; ++n)
        if (MControl* spin = GetControl(kRedSpinId + UINT(n))) spin->SetRect(FieldRect(r, n));
    if (MControl* hex = GetControl(kHexEditId)) hex->SetRect(FieldRect(r, 3));
}

void CColorPalette::SetControlRect(CRect rect) {
    ColourComposite::SetControlRect(rect);
    LayOut(rect);
}

void CColorPalette::SetTextColor(Argb colour) {
    ColourComposite::SetTextColor(colour);
    // Ids 650 to 657 cover the four labels, the three spins and the hexadecimal field. Missing
    // ids, and parts that are not MControlFont, are skipped.
    for (UINT id = kFirstLabelId; id <= kHexEditId; ++id)
        if (auto* part = dynamic_cast<MControlFont*>(GetControl(id))) part->SetTextColor(colour);
}

BOOL CColorPalette::SetImage(const char* path, int count) {
    for (UINT id = kRedSpinId; id <= kHexEditId; ++id)
        if (auto* part = dynamic_cast<MControlFont*>(GetControl(id))) part->SetImage(path, count);
    return 1;
}

ColorRef CColorPalette::GetSelectColor() {
    MPalette* palette = Palette();
    return palette ? palette->GetSelectColor() : ColorRef(0);
}

void CColorPalette::SetSelectColor(ColorRef colour) {
    if (MPalette* palette = Palette()) palette->SetSelectColor(colour);
}

void CColorPalette::SetThumbImage(const std::string& file_name) {
    if (MPalette* palette = Palette()) palette->SetThumbImage(file_name);
}

void CColorPalette::ShowInSpins(ColorRef colour) {
    const int components[] = {colour.R(), colour.G(), colour.B()};
    // Only spins whose value differs from the colour's component are set.
    for (int n = 0; n < 3; ++n)
        if (MSpinButton* spin = Spin(kRedSpinId + UINT(n)); spin && spin->GetCurValue() != components[n])
            spin->SetCurValue(components[n]);
}

void CColorPalette::ShowInHex(ColorRef colour) {
    char text[kHexDigits + 1];
    // Upper case, red first: red 0x12, green 0xAB and blue 0x03 give "12AB03". The buffer holds
    // the six digits and the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.R(), colour.G(), colour.B());
    if (MEdit* hex = HexEdit()) hex->SetEditText(text);
}

void CColorPalette::SetSelItemColor(ColorRef colour) {
    if (CColorButton* current = Swatch(kCurrentSwatchId); current && current->GetCheck() && current->GetColor() != colour)
        current->SetColor(colour);
    // The owner hears the colour even when the current swatch is unchecked; lparam holds the
    // 0x00BBGGRR value.
    SendMessage(QN_COLORCHANGED, 0, LPARAM(colour.value));
}

void CColorPalette::Follow(ColorRef colour, unsigned parts) {
    if (parts & kSpins) ShowInSpins(colour);
    if (MPalette* palette = Palette(); palette && (parts & kPalette)) palette->SetSelectColor(colour);
    if (parts & kHex) ShowInHex(colour);
    SetSelItemColor(colour);
}

LRESULT CColorPalette::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    if (id == kPaletteId && code == QN_COLORCHANGED) {
        // The palette's own reports are answered here; the owner hears the composite's.
        if (MPalette* palette = Palette()) Follow(palette->GetSelectColor(), kSpins | kHex);
        // Returning here keeps the palette's report from the base handler, so the owner never
        // hears it.
        return 1;
    }
    if (id >= kRedSpinId && id <= kBlueSpinId && code == QN_SPINCHANGED) {
        MSpinButton* r = Spin(kRedSpinId);
        MSpinButton* g = Spin(kGreenSpinId);
        MSpinButton* b = Spin(kBlueSpinId);
        // A missing spin stops the update; otherwise the palette and the hexadecimal field follow
        // the three values.
        if (r && g && b)
            Follow(ColorRef::FromRgb(std::uint8_t(r->GetCurValue()), std::uint8_t(g->GetCurValue()), std::uint8_t(b->GetCurValue())),
                   kPalette | kHex);
    } else if (id == kCurrentSwatchId && code == QN_PRESSED) {
        if (CColorButton* current = Swatch(kCurrentSwatchId)) Follow(current->GetColor(), kSpins | kPalette | kHex);
    } else if (id >= kFirstPresetId && id < kFirstPresetId + kPresetCount && code == QN_PRESSED) {
        // Black presets choose nothing.
        CColorButton* chosen = FirstCheckedSwatch(kFirstPresetId, kFirstPresetId + kPresetCount - 1);
        if (chosen && chosen->GetColor().value != 0) Follow(chosen->GetColor(), kSpins | kPalette | kHex);
    } else if (id == kHexEditId && code == QN_TEXTCHANGED) {
        // A text of any length other than six characters returns 0 below, before the base handler,
        // so that change is not passed on to the owner.
        MEdit* hex = HexEdit();
        const std::string text = hex ? hex->GetEditText() : std::string();
        // Until all six digits are there, the colour stays as it is.
        if (Utf8Length(text) != kHexDigits) return 0;
        // "FF8000" gives red 255, green 128 and blue 0. A non-digit cuts its pair short, so
        // "1Z0000" gives red 1.
        Follow(ColorRef::FromRgb(std::uint8_t(ReadHexPair(text.substr(0, 2))), std::uint8_t(ReadHexPair(text.substr(2, 2))),
                                 std::uint8_t(ReadHexPair(text.substr(4, 2)))),
               kSpins | kPalette);
    }
    // Spin, swatch, preset and six-digit hexadecimal changes reach this line too, so the owner
    // hears the part's own notification after the composite's colour report.
    return ColourComposite::OnMessage(id, code, wparam, lparam);
}

}  // namespace quorvi
