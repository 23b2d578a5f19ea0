// Captions and text areas.

#include "examples/gallery/gallery_page.h"
#include "quorviui/controls/ctext_area.h"
#include "quorviui/controls/mtext.h"

namespace gallery {

using namespace quorvi;

namespace {

// The wrapped cell and the scrolling cell both show this paragraph, so the same text is seen in a
// row of height 90 and in one of height 60.
const char* kParagraph =
    "Every key can carry another key, a combination, a media function or a macro. The assignments belong to "
    "the profile and take effect as soon as they are written; the keyboard learns them a moment later.";

}  // namespace

// Fills the page with five captioned rows, in the order of the page.Row calls, and puts each
// control into a cell taken after its row was opened.
void BuildText(GalleryPage& page) {
    page.Row("MText: alignment", 24);
    // SetAlignment gets 0, 1 and 2, paired with the captions left, centre and right.
    const std::pair<UINT, const char*> aligns[] = {{0, "left"}, {1, "centre"}, {2, "right"}};
    for (const auto& [align, caption] : aligns) {
        auto* text = page.Create<MText>("MText", page.Cell(200, caption), "Gaming keyboard");
        text->SetAlignment(align);
        // All three cells get the same back colour, so alignment is the only thing that differs
        // between them.
        text->EnableTextBack(1, Argb(0xFF161B22));
    }

    page.Row("MText: multi-line, centred vertically", 90);
    auto* multi = page.Create<MText>("MText", page.Cell(420, "wrapped"), kParagraph);
    multi->EnableMultiLine(1);
    multi->EnableTextBack(1, Argb(0xFF161B22));
    // The explicit newline gives two lines, and EnableVCenter together with SetAlignment(1)
    // centres them both ways, as the caption says.
    auto* centred = page.Create<MText>("MText", page.Cell(300, "centred both ways"), "Two lines,\ncentred.");
    centred->EnableMultiLine(1);
    centred->EnableVCenter(1);
    centred->SetAlignment(1);
    centred->EnableTextBack(1, Argb(0xFF161B22));

    page.Row("MText: shadow, mark, scrolling", 60);
    auto* shadow = page.Create<MText>("MText", page.Cell(270, "shadow"), "GAMING KEYBOARD");
    shadow->SetFontWidth(22);
    shadow->SetFontStyle(kFontBold);
    shadow->EnableShadow(1);
    // The text starts empty because SetTitleMarkText supplies it, and the next call names the same
    // phrase "any key" with the same 18 to give it the mark colour.
    auto* mark = page.Create<MText>("MText", page.Cell(260, "marked word"), "");
    mark->SetTitleMarkText("Press any key to record", "any key", 18);
    mark->SetMarkText("any key", Argb(0xFF33C1C9), 18);
    // The paragraph again, in a row of height 60 instead of 90, which by the caption makes the
    // text taller than its cell so that the wheel scrolls it.
    auto* scroll = page.Create<MText>("MText", page.Cell(300, "taller text: wheel scrolls"), kParagraph);
    scroll->EnableMultiLine(1);
    scroll->EnableTextBack(1, Argb(0xFF161B22));

    page.Row("MText: sizes and styles", 30);
    // Each tuple holds the value for SetFontWidth, the value for SetFontStyle and the caption; the
    // first entry passes 0 where the others pass a kFont constant.
    const std::tuple<int, int, const char*> styles[] = {
        {12, 0, "12 px"}, {16, kFontBold, "16 px bold"}, {20, kFontItalic, "20 px italic"}, {14, kFontUnderline, "underlined"}};
    for (const auto& [size, style, caption] : styles) {
        auto* text = page.Create<MText>("MText", page.Cell(160, caption), "Lighting");
        text->SetFontWidth(size);
        text->SetFontStyle(style);
    }

    page.Row("CTextArea", 60);
    auto* opaque = page.Add<CTextArea>(page.Cell(180, "opaque"), "Profile 1");
    // The two numbers are the start and end of the fade named in the captions: 0 and 0 here, 0 and
    // 90 for the fading area below.
    opaque->SetTransparent(0, 0, ColorRef(0x3A2A1E));
    auto* fading = page.Add<CTextArea>(page.Cell(180, "fading 0% to 90%"), "Fading");
    fading->SetTransparent(0, 90, ColorRef(0xC0B533));
    auto* framed = page.Add<CTextArea>(page.Cell(180, "framed"), "Framed");
    framed->SetTransparent(0, 0, ColorRef(0x221B16));
    // The framed area uses the same fill call as the opaque one and adds a frame colour on top.
    framed->SetFrame(1, Argb(0xFF33B5C0));
}

}  // namespace gallery
