#pragma once
// The macro page's controls and where they go. Three columns under the page heading: the macro list
// with its buttons; the selected macro's records with their editing buttons; recording, the playback
// settings and the insertion of single events.

#include <vector>

#include "app/window/frame_layout.h"

namespace tastrel {

enum MacroPageId : quorvi::UINT {
    kMacroPageBackId = 205,
    kMacroListTitleId = 206,
    kMacroListId = 207,
    kInsertTitleId = 208,
    kInsertPlaceId = 209,
    kInsertKeyRadioId = 210,
    kInsertMouseRadioId = 211,
    kInsertPauseRadioId = 212,
    kInsertKeyFieldId = 213,
    kInsertPauseFieldId = 214,
    kInsertMouseComboId = 215,
    kInsertButtonId = 216,
    kNewMacroId = 217,
    kDeleteMacroId = 218,
    kCopyMacroId = 219,
    kImportMacroId = 220,
    kExportMacroId = 221,
    kRenameMacroId = 222,
    kPlayCountId = 223,
    kPlayCountTitleId = 224,
    kRecordedDelaysId = 225,
    kNoDelaysId = 226,
    kFixedDelayRadioId = 227,
    kFixedDelayId = 228,
    kRecordingTitleId = 229,
    kStartRecordingId = 230,
    kStopRecordingId = 231,
    kRecordsBackId = 232,
    kRecordsTitleId = 233,
    kEditDelayId = 234,
    kMoveRecordUpId = 235,
    kMoveRecordDownId = 236,
    kDeleteRecordId = 237,
    kRecordsHeaderId = 238,
    kKeyColumnTitleId = 239,
    kActionColumnTitleId = 240,
    kDelayColumnTitleId = 241,
    kRecordListId = 242,
    kSaveRecordsId = 243,
};

// Every control of the page with its rectangle, for the page's panel rectangle (window coordinates).
std::vector<ControlPlace> MacroPageLayout(quorvi::CRect panel);

}  // namespace tastrel
