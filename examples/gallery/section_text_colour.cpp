// Text fields, the rich edit box, the spin button's typing field and the colour controls.

#include "examples/gallery/gallery_page.h"
#include "quorviui/colour/ccolor_button.h"
#include "quorviui/colour/ccolor_palette.h"
#include "quorviui/colour/ccolor_select.h"
#include "quorviui/colour/circle_palette.h"
#include "quorviui/colour/mpalette.h"
#include "quorviui/controls/cspin_button.h"
#include "quorviui/controls/medit_ex.h"
#include "quorviui/controls/mrich_edit.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"

namespace gallery {

using namespace quorvi;

namespace {

// One text colour shared by most fields; the read-only rich edit and the palette's hex field set
// their own instead.
constexpr Argb kFieldText{0xFFE6E6E6};
// The skinned field and the password field both load this image with the same second argument, 4,
// so they look alike.
constexpr const char* kEditSkin = "img_edit.png";

// The newline and the address give the second line something for SetAutoURLDetect to turn into a
// link.
const char* kNotes =
    "Type here: the caret, the selection and the clipboard work as in any text box, Control+Z undoes, and a "
    "right click opens the editing menu.\nAddresses such as https://example.org/help are shown as links.";

// A plain rectangle behind controls that draw no background of their own.
void Backdrop(GalleryPage& page, CRect rect, ColorRef colour) {
    // The area gets a fresh id from NextId; if CreateArea returns null or something other than a
    // CArea, the cast fails and no backdrop is drawn, without any error.
    if (auto* area = dynamic_cast<CArea*>(page.Layout().CreateArea("CArea", page.NextId(), rect, nullptr)))
        area->SetTransparent(0, 0, colour);
}

// One row of six input fields, each placed in its own captioned cell from left to right.
void AddFields(GalleryPage& page) {
    page.Row("MEdit, MEditEx, CLogonEdit", 28);
    auto* skinned = page.Create<MEdit>("MEdit", page.Cell(170, "skinned"), "Profile 1");
    skinned->SetImage(kEditSkin, 4);
    skinned->SetTextColor(kFieldText);
    auto* password = page.Create<MEdit>("MEdit", page.Cell(140, "password"), "secret");
    password->SetImage(kEditSkin, 4);
    password->EnablePassWord(1);
    auto* framed = page.Create<MEditEx>("MEditEx", page.Cell(150, "MEditEx"), "Framed field");
    framed->SetTextColor(kFieldText);
    // CLogonEdit is made through Add with no starting text, so the tip "User name" is what shows
    // while it is empty.
    auto* logon = page.Add<CLogonEdit>(page.Cell(150, "CLogonEdit, tip while empty"));
    logon->SetTipInfo("User name");
    logon->SetTextColor(kFieldText);
    // Starts empty so that its tip "0-9" is visible until something is typed.
    auto* digits = page.Create<MEditEx>("MEditEx", page.Cell(90, "digits only"), "");
    digits->SetNumberOnly(1);
    digits->SetTipInfo("0-9");
    digits->SetTextColor(kFieldText);
    auto* spin = page.Create<CSpinButton>("CSpinButton", page.Cell(80, "CSpinButton: click"));
    // The range is set before the current value, and 128 lies inside 0 to 255.
    spin->SetRange(0, 255);
    spin->SetCurValue(128);
    spin->SetTextColor(kFieldText);
}

void AddRichEdit(GalleryPage& page) {
    page.Row("MRichEdit", 100);
    // The rectangle is kept because the backdrop and the rich edit must share it; calling Cell
    // again would take a second cell.
    const CRect notes_cell = page.Cell(560, "editable, links detected");
    // Each backdrop is created before the rich edit that sits on the same rectangle.
    Backdrop(page, notes_cell, ColorRef(0x17110D));
    auto* notes = page.Create<MRichEdit>("MRichEdit", notes_cell, kNotes);
    notes->SetTextColor(kFieldText);
    notes->SetAutoURLDetect(true);
    const CRect zoomed_cell = page.Cell(260, "read-only, zoom 5/4");
    Backdrop(page, zoomed_cell, ColorRef(0x17110D));
    auto* zoomed = page.Create<MRichEdit>("MRichEdit", zoomed_cell, "Read-only text, shown larger.");
    zoomed->SetTextColor(Argb(0xFF8A939C));
    zoomed->SetReadOnly(true);
    // The arguments 5 and 4 give the ratio 5/4 named in the caption.
    zoomed->SetZoom(5, 4);
}

void AddSwatchesAndWheel(GalleryPage& page) {
    page.Row("CColorButton, CirclePalette, CColorSelect", 180);
    // Five 24-pixel swatches at a 28-pixel pitch: swatch 4 starts at cell.left + 112 and ends at
    // cell.left + 136, inside the 150-pixel cell.
    const CRect cell = page.Cell(150, "swatches of one group");
    const ColorRef colours[] = {ColorRef(0x3355FF), ColorRef(0x33CC55), ColorRef(0xFF8833), ColorRef(0xFFFFFF), ColorRef(0x9933CC)};
    CColorButton* swatches[std::size(colours)] = {};
    for (std::size_t i = 0; i < std::size(colours); ++i) {
        // Because of i % 5 all five swatches share one line; a sixth colour would land on the
        // first swatch's x and overlap it.
        const int x = cell.left + 28 * int(i % 5);
        swatches[i] = page.Create<CColorButton>("CColorButton", CRect(x, cell.top + 8, x + 24, cell.top + 32));
        swatches[i]->SetColor(colours[i]);
        // All swatches share the group name "gallery", and of them only swatch 0 is checked below.
        swatches[i]->SetGroupName("gallery");
    }
    // The fourth swatch gets a visible border and the fifth is disabled, so the row shows the
    // checked, bordered and disabled looks side by side.
    swatches[0]->SetCheck(1);
    swatches[3]->SetVisibleBorder(true);
    swatches[4]->SetEnabled(0);
    // A larger swatch below the small ones (they end at cell.top + 32, this starts at + 60); both
    // notification handlers below recolour it.
    auto* picked = page.Create<CColorButton>("CColorButton", CRect(cell.left, cell.top + 60, cell.right - 10, cell.top + 110));
    picked->SetVisibleBorder(true);
    picked->SetColor(ColorRef(0x0000FF));

    auto* wheel = page.Create<CirclePalette>("CirclePalette", page.Cell(140, "CirclePalette: press or drag"));
    // Keeps the top-left corner the cell gave and forces a 140 by 140 square, which fits the
    // 140-wide cell and the 180-high row.
    wheel->SetRect(CRect(wheel->GetRect().TopLeft(), CSize(140, 140)));
    wheel->SetImage("img_circlepalette.png", 1);
    // On QN_COLORCHANGED the colour arrives in lparam, is cut to 32 bits and set on the big
    // swatch; every other code is ignored.
    page.OnNotify(wheel->GetControlID(), [picked](UINT code, WPARAM, LPARAM lparam) {
        if (code == QN_COLORCHANGED) picked->SetColor(ColorRef(std::uint32_t(lparam)));
    });
    auto* column = page.Create<CColorSelect>("CColorSelect", page.Cell(40, "CColorSelect"));
    column->SetColorIndex(2);
    // Same handler as the wheel's, so whichever control changed last decides the big swatch's
    // colour.
    page.OnNotify(column->GetControlID(), [picked](UINT code, WPARAM, LPARAM lparam) {
        if (code == QN_COLORCHANGED) picked->SetColor(ColorRef(std::uint32_t(lparam)));
    });
}

void AddPalettes(GalleryPage& page) {
    page.Row("MPalette, CColorPalette", 235);
    auto* palette = page.Create<MPalette>("MPalette", page.Cell(250, "MPalette: field and saturation bar"));
    // Borrows CColorPalette's thumb image, so the standalone palette and the composite one use the
    // same thumb.
    palette->SetThumbImage(CColorPalette::kThumbImage);
    palette->SetSelectColor(ColorRef(0x2299EE));
    const CRect cell = page.Cell(330, "CColorPalette: every part in step");
    // Its labels and hexadecimal field are made for a light background.
    Backdrop(page, cell.Inflate(4, 4), ColorRef(0xF0F0F0));
    // Made after the backdrop, on the uninflated cell, so the light rectangle reaches 4 pixels
    // past the control on each side.
    auto* composite = page.Create<CColorPalette>("CColorPalette", cell);
    // If no child has kHexEditId or it is not an MEdit, the cast fails and the field keeps its own
    // text colour.
    if (auto* hex = dynamic_cast<MEdit*>(composite->GetControl(CColorPalette::kHexEditId))) hex->SetTextColor(Argb(0xFF202020));
    auto* disabled = page.Create<MPalette>("MPalette", page.Cell(250, "disabled"));
    disabled->SetEnabled(0);
}

}  // namespace

// Adds the four rows of this section in a fixed order: fields, rich edits, swatches with the
// wheel, then the palettes.
void BuildTextAndColour(GalleryPage& page) {
    AddFields(page);
    AddRichEdit(page);
    AddSwatchesAndWheel(page);
    AddPalettes(page);
}

}  // namespace gallery
