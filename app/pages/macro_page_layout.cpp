/*
 * Computes each control's rectangle on the macro page from the page's panel rectangle, in three
 * columns from left to right. The macro list is 280 wide, with two rows of three buttons anchored
 * 18 above the panel's bottom. The records card is as wide as the record list's column table, and
 * the side column takes what is left up to 20 inside the right edge. Vertical positions run down
 * from a top 60 below the panel's top. Controls that share a spot, such as start and stop
 * recording or the three insert inputs, get the same rectangle.
 */
#include "app/pages/macro_page_layout.h"

#include "quorviui/keyboard/crecord_list.h"

namespace tastrel {
namespace {

using quorvi::CRect;

// Rows and buttons share these sizes.
constexpr int kTitleHeight = 26;
constexpr int kRowHeight = 30;
constexpr int kGap = 8;
constexpr int kImageButton = 28;

}  // namespace

std::vector<ControlPlace> MacroPageLayout(CRect panel) {
    // Below the page heading, which the window draws at the top of every page.
    const int top = panel.top + 60;
    const int bottom = panel.bottom - 18;
    // Turns left, top, width and height into edges: at(20, 60, 280, 26) gives left 20, top 60,
    // right 300, bottom 86.
    const auto at = [](int left, int y, int width, int height) { return CRect(left, y, left + width, y + height); };

    // The macro list and its buttons, three to a row.
    const int list_left = panel.left + 20;
    constexpr int kListWidth = 280;
    // Three buttons and two gaps fill the list's width: (280 - 16) / 3 = 88, so the columns start
    // at +0, +96 and +192, and the last one ends at +280.
    constexpr int kListButton = (kListWidth - 2 * kGap) / 3;
    const int second_row = bottom - kRowHeight;
    // The rows are counted up from the bottom: the second starts 30 above it, and the first 68
    // above it.
    const int first_row = second_row - kGap - kRowHeight;
    const auto list_button = [&](int column, int y) {
        return at(list_left + column * (kListButton + kGap), y, kListButton, kRowHeight);
    };

    // The records: a card holding the title with its buttons, the column titles and the list. The list and
    // the strip of column titles share their edges, so a selected row lines up with the titles; the list is
    // as wide as its columns and its scroll bar.
    const int card_left = list_left + kListWidth + 20;
    constexpr int kCardPadding = 16;
    constexpr int kStripInset = 8;
    const int records_left = card_left + kCardPadding;
    // The right edge of the delay column plus 20 for the scroll bar.
    constexpr int kRecordsWidth = quorvi::CRecordList::kDelayColumn.left + quorvi::CRecordList::kDelayColumn.width + 20;
    // The card is 16 wider than the records on each side, kRecordsWidth + 32 in all.
    const int card_right = records_left + kRecordsWidth + kCardPadding;
    const int strip_left = card_left + kStripInset;
    // The strip and the record list sit 8 inside the card, which is 8 left of records_left, and
    // the column offsets count from that edge.
    const int strip_right = card_right - kStripInset;
    const int header_top = top + kTitleHeight + 10;
    // Titles start at top + 36 and the records at top + 70, 4 below the strip of column titles.
    const int records_top = header_top + kRowHeight + 4;
    // The save button ends 8 above bottom, while the card reaches 8 below it.
    const int save_top = bottom - kRowHeight - 8;
    const auto column_title = [&](const quorvi::CRecordList::Column& column) {
        return at(strip_left + column.left, header_top, column.width, kRowHeight);
    };
    const auto image_button = [&](int from_right) {
        // Right-aligned, 36 apart: with from_right 0 the left edge is records_left + kRecordsWidth
        // - 28, so the button ends exactly at the records' right edge.
        return at(records_left + kRecordsWidth - (from_right + 1) * (kImageButton + kGap) + kGap, top + 2,
                  kImageButton, kImageButton);
    };

    // Recording, the playback settings and inserting events, one under the other.
    const int side_left = card_right + 24;
    const int side_width = panel.right - 20 - side_left;
    constexpr int kRadioWidth = 220;
    constexpr int kNumberField = 80;
    // top + 92: below the start/stop button, which spans top + 34 to top + 68.
    const int settings_top = top + kTitleHeight + kGap + kRowHeight + 28;
    const int radios_top = settings_top + kRowHeight + 12;
    // After the three delay radios, 28 below the last of them: radios_top + 118.
    const int insert_top = radios_top + 3 * kRowHeight + 28;
    // Below the title and the place selector row: insert_top + 76.
    const int insert_radios = insert_top + kTitleHeight + kGap + kRowHeight + 12;
    const int insert_field = insert_radios + 3 * kRowHeight + 4;
    constexpr int kInsertButton = 100;
    // Leaves room for the 100-wide insert button and a gap on the same row.
    const int field_width = side_width - kInsertButton - kGap;

    // The page's background card sits 10 inside the panel's sides and bottom, and 8 above top.
    return {
        {kMacroPageBackId, {panel.left + 10, top - 8, panel.right - 10, panel.bottom - 10}},
        {kMacroListTitleId, at(list_left, top, kListWidth, kTitleHeight)},
        {kMacroListId, {list_left, top + kTitleHeight + 10, list_left + kListWidth, first_row - 12}},
        {kNewMacroId, list_button(0, first_row)},
        {kDeleteMacroId, list_button(1, first_row)},
        {kCopyMacroId, list_button(2, first_row)},
        {kImportMacroId, list_button(0, second_row)},
        {kExportMacroId, list_button(1, second_row)},
        {kRenameMacroId, list_button(2, second_row)},

        {kRecordsBackId, {card_left, top - 8, card_right, bottom + 8}},
        {kRecordsTitleId, at(records_left, top, 200, kTitleHeight + 4)},
        {kDeleteRecordId, image_button(0)},
        {kMoveRecordDownId, image_button(1)},
        {kMoveRecordUpId, image_button(2)},
        {kEditDelayId, image_button(3)},
        {kRecordsHeaderId, {strip_left, header_top, strip_right, header_top + kRowHeight}},
        {kKeyColumnTitleId, column_title(quorvi::CRecordList::kNameColumn)},
        {kActionColumnTitleId, column_title(quorvi::CRecordList::kTypeColumn)},
        {kDelayColumnTitleId, column_title(quorvi::CRecordList::kDelayColumn)},
        {kRecordListId, {strip_left, records_top, strip_right, save_top - 12}},
        {kSaveRecordsId, at(records_left + kRecordsWidth - 120, save_top, 120, kRowHeight)},

        {kRecordingTitleId, at(side_left, top, side_width, kTitleHeight)},
        {kStartRecordingId, at(side_left, top + kTitleHeight + kGap, 180, kRowHeight + 4)},
        {kStopRecordingId, at(side_left, top + kTitleHeight + kGap, 180, kRowHeight + 4)},
        {kPlayCountTitleId, at(side_left, settings_top, 150, kRowHeight)},
        {kPlayCountId, at(side_left + 160, settings_top, kNumberField, kRowHeight)},
        {kRecordedDelaysId, at(side_left, radios_top, kRadioWidth, kRowHeight)},
        {kNoDelaysId, at(side_left, radios_top + kRowHeight, kRadioWidth, kRowHeight)},
        {kFixedDelayRadioId, at(side_left, radios_top + 2 * kRowHeight, 160, kRowHeight)},
        {kFixedDelayId, at(side_left + 160, radios_top + 2 * kRowHeight, kNumberField, kRowHeight)},

        {kInsertTitleId, at(side_left, insert_top, side_width, kTitleHeight)},
        {kInsertPlaceId, at(side_left, insert_top + kTitleHeight + kGap, 240, kRowHeight)},
        {kInsertKeyRadioId, at(side_left, insert_radios, kRadioWidth, kRowHeight)},
        {kInsertMouseRadioId, at(side_left, insert_radios + kRowHeight, kRadioWidth, kRowHeight)},
        {kInsertPauseRadioId, at(side_left, insert_radios + 2 * kRowHeight, kRadioWidth, kRowHeight)},
        {kInsertKeyFieldId, at(side_left, insert_field, field_width, kRowHeight)},
        {kInsertMouseComboId, at(side_left, insert_field, field_width, kRowHeight)},
        {kInsertPauseFieldId, at(side_left, insert_field, field_width, kRowHeight)},
        {kInsertButtonId, at(side_left + field_width + kGap, insert_field, kInsertButton, kRowHeight)},
    };
}

}  // namespace tastrel
