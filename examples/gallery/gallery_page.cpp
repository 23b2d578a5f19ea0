/*
 * Lays a gallery page out in rows. Row moves below the previous row and puts its label at the
 * left. Cell then hands out rectangles from left to right, captioning each one underneath when
 * asked. A row's Cell calls must follow its Row call, since they use the row's top and height.
 */
#include "examples/gallery/gallery_page.h"

#include <algorithm>

#include "quorviui/controls/mtext.h"

namespace gallery {

using namespace quorvi;

namespace {

constexpr Argb kLabelColour{0xFFB8C0C8};
constexpr Argb kCaptionColour{0xFF7F8A94};

}  // namespace

std::vector<GallerySection> GallerySections() {
    return {
        {"Buttons", &BuildButtons},
        {"Checks", &BuildChecks},
        {"Indicators", &BuildIndicators},
        {"Text", &BuildText},
        {"Input, colours", &BuildTextAndColour},
        {"Containers", &BuildContainers},
        {"Popups", &BuildPopups},
        {"Keyboard view", &BuildKeyboardView},
        {"Key and macro lists", &BuildKeyLists},
    };
}

GalleryPage::GalleryPage(MDialog& dialog, MTabLayout& layout, UINT first_id, std::map<UINT, Handler>& handlers)
    : dialog_(dialog), layout_(layout), handlers_(handlers), next_id_(first_id), row_top_(layout.GetRect().top + kMargin) {}

void GalleryPage::Row(const std::string& label, int height) {
    // The first row sits at the top margin. Each later row moves down by the previous row's
    // height, plus 18 if any of its cells had a caption, plus 18 for the gap. For example, a
    // captioned row 40 tall moves the next row down 76.
    if (row_height_ > 0) row_top_ += row_height_ + (row_has_captions_ ? kCaptionHeight : 0) + kRowGap;
    row_height_ = height;
    row_has_captions_ = false;
    const CRect area = layout_.GetRect();
    // Cells begin after the margin and the label column, 186 pixels from the area's left edge.
    cell_left_ = area.left + kMargin + kLabelWidth;
    // Room for two lines of label, whatever the row's height.
    const int label_height = std::max(height, kLabelHeight);
    auto* text = Create<MText>("MText", CRect(area.left + kMargin, row_top_, cell_left_ - kCellGap, row_top_ + label_height),
                               label.c_str());
    text->SetVAlignment(0);
    text->SetTextColor(kLabelColour);
    text->EnableMultiLine(1);
}

CRect GalleryPage::Cell(int width, const char* caption) {
    const CRect cell(cell_left_, row_top_, cell_left_ + width, row_top_ + row_height_);
    // The next cell starts 14 pixels after this one.
    cell_left_ += width + kCellGap;
    if (caption) Caption(cell, caption);
    return cell;
}

// The width is whatever remains up to the right margin.
CRect GalleryPage::RestOfRow(const char* caption) { return Cell(layout_.GetRect().right - kMargin - cell_left_, caption); }

void GalleryPage::Caption(CRect cell, const char* text) {
    row_has_captions_ = true;
    // The caption sits just below the cell, 10 pixels wider on each side, and is 16 pixels tall.
    auto* caption = Create<MText>("MText", CRect(cell.left - 10, cell.bottom + 2, cell.right + 10, cell.bottom + kCaptionHeight), text);
    caption->SetTextColor(kCaptionColour);
    caption->SetFontWidth(11);
    caption->SetAlignment(1);
}

}  // namespace gallery
