/*
 * Keeps the record list as the working copy of one macro's events and writes the whole list back
 * after each change. Load fills the list from the database. Move, DeleteSelected, OnDelayEdited,
 * Insert and AddPause change the list and then call Save, which stores it through StoreRecordList
 * and runs on_stored_ only when that worked. AddRecorded only appends and leaves the storing to a
 * later Save. Show rebuilds the list from a vector. Every method checks list_, so calls made
 * before Build do nothing. A macro_id_ of 0 or less means there is no macro, and all editing paths
 * except AddRecorded then return without effect.
 */
#include "app/pages/macro_record_editor.h"

#include <algorithm>

#include "app/keys/macro_limits.h"
#include "app/pages/macro_page_layout.h"
#include "app/pages/macro_page_texts.h"
#include "app/pages/page_controls.h"
#include "app/pages/page_routes.h"
#include "app/pages/styled_controls.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using quorvi::RecordItem;

constexpr int kEventsText = 323;
constexpr int kKeyColumnText = 335;
constexpr int kActionColumnText = 336;
constexpr int kDelayColumnText = 337;
constexpr int kSaveText = 329;
constexpr int kEditDelayTip = 904;
constexpr int kMoveUpTip = 905;
constexpr int kMoveDownTip = 906;
constexpr int kDeleteRecordTip = 907;
constexpr int kKeyDownText = 908;
constexpr int kKeyUpText = 909;

constexpr quorvi::ColorRef kCardColour{0x2A1D14};
constexpr quorvi::ColorRef kHeaderColour{0x45301F};
constexpr int kCardTransparency = 25;
constexpr int kRowHeight = 30;

}  // namespace

bool StoreRecordList(KeyboardDB& database, int macro_id, const std::vector<RecordItem>& records) {
    std::vector<MacroEventRecord> events;
    events.reserve(records.size());
    for (const RecordItem& record : records) {
        MacroEventRecord event;
        event.macro_id = macro_id;
        event.type = record.type;
        // Indexes are renumbered 0, 1, 2… in list order, whatever order the list held before.
        event.record_index = int(events.size());
        event.value = record.value;
        event.delay_time = ClampMacroDelay(record.delay);
        event.desc = record.name;
        events.push_back(std::move(event));
    }
    return database.ReplaceMacroEvents(macro_id, events);
}

void MacroRecordEditor::Build(quorvi::MControl& panel) {
    AddCard(panel, kRecordsBackId, kCardColour, kCardTransparency);
    AddCard(panel, kRecordsHeaderId, kHeaderColour, 0);
    AddTitle(panel, kRecordsTitleId, texts_, kEventsText);
    for (const auto& [id, text] : {std::pair{kKeyColumnTitleId, kKeyColumnText}, {kActionColumnTitleId, kActionColumnText},
                                   {kDelayColumnTitleId, kDelayColumnText}}) {
        AddLabel(panel, id, texts_, text);
    }
    // SetEditable switches these five controls together; the record list itself is not among them.
    edit_controls_ = {
        AddImageButton(panel, kEditDelayId, "btn_record_time.png", texts_, kEditDelayTip),
        AddImageButton(panel, kMoveRecordUpId, "btn_record_up.png", texts_, kMoveUpTip),
        AddImageButton(panel, kMoveRecordDownId, "btn_record_down.png", texts_, kMoveDownTip),
        AddImageButton(panel, kDeleteRecordId, "btn_record_del.png", texts_, kDeleteRecordTip),
        AddTextButton(panel, kSaveRecordsId, texts_, kSaveText),
    };
    list_ = AddControl<quorvi::CRecordList>(panel, kRecordListId);
    list_->SetItemHeight(kRowHeight);
    list_->SetFontWidth(13);
    list_->SetTextColor(kLabelTextColour);
    texts_.Custom([this](const TextSource& texts) { list_->SetTypeTexts(texts(kKeyDownText), texts(kKeyUpText)); });
}

void MacroRecordEditor::AddRoutes(ControlDispatchTable& table) {
    table.Add(kEditDelayId, quorvi::QN_CLICKED, Handle([this] { EditSelectedDelay(); }));
    table.Add(kMoveRecordUpId, quorvi::QN_CLICKED, Handle([this] { Move(-1); }));
    table.Add(kMoveRecordDownId, quorvi::QN_CLICKED, Handle([this] { Move(1); }));
    table.Add(kDeleteRecordId, quorvi::QN_CLICKED, Handle([this] { DeleteSelected(); }));
    // The edited row arrives in lparam.
    table.Add(kRecordListId, quorvi::QN_EDITEND,
              HandleNotice([this](const ControlNotice& notice) { OnDelayEdited(int(notice.lparam)); }));
    table.Add(kSaveRecordsId, quorvi::QN_CLICKED, Handle([this] { Save(); }));
}

void MacroRecordEditor::Load(int macro_id) {
    macro_id_ = macro_id;
    std::vector<RecordItem> records;
    // An id of 0 or less reads nothing, so the list is emptied.
    if (macro_id > 0) {
        for (const MacroEventRecord& event : host_.Database().GetMacroEvents(macro_id)) {
            records.push_back({event.desc, event.type, event.value, event.delay_time});
        }
    }
    Show(records, -1);
}

bool MacroRecordEditor::Save() {
    if (macro_id_ <= 0 || !list_) return false;
    if (!StoreRecordList(host_.Database(), macro_id_, list_->GetRecordItems())) {
        // The list keeps what the user made of it, so saving can be tried again.
        host_.ShowMessage(kMacroNotStoredText, kMacroMessageCaption, kMessageBoxOneButton);
        return false;
    }
    // The page passes a trigger-table reload here, so a failed store leaves the table as it was.
    if (on_stored_) on_stored_();
    return true;
}

void MacroRecordEditor::AddRecorded(const RecordingStep& step) {
    if (!list_) return;
    // previous_delay is the pause before this event, so it goes onto the record that is last so
    // far; a zero leaves that record's delay as it is.
    if (step.previous_delay != 0) list_->UpdateDelayTime(step.previous_delay);
    // The new record's delay stays 0 until the next step fills it.
    const int row = list_->AddString(step.record.name, step.record.type, step.record.value, 0);
    list_->EnsureVisible(row);
}

void MacroRecordEditor::Insert(const std::vector<RecordItem>& inserted, InsertPlace place) {
    if (macro_id_ <= 0 || !list_ || inserted.empty()) return;
    std::vector<RecordItem> records = list_->GetRecordItems();
    const int selected = list_->GetCurSel();
    int at = place == InsertPlace::After ? int(records.size()) : 0;
    // With 5 records and row 2 selected, After gives 3 and Before gives 2; with no selection,
    // After gives 5 (the end) and Before gives 0.
    if (selected >= 0) at = place == InsertPlace::After ? selected + 1 : selected;
    records.insert(records.begin() + at, inserted.begin(), inserted.end());
    // The last inserted record is selected: inserting 2 records at 3 selects row 4.
    Show(records, at + int(inserted.size()) - 1);
    Save();
}

bool MacroRecordEditor::AddPause(int delay_ms, InsertPlace place) {
    if (macro_id_ <= 0 || !list_) return false;
    std::vector<RecordItem> records = list_->GetRecordItems();
    const int selected = list_->GetCurSel();
    // A record's delay is the pause after it: a pause before the selected record belongs to the one above.
    int before = place == InsertPlace::After ? int(records.size()) - 1 : -1;
    // With 4 records and none selected, After picks row 3; Before gives -1. Before with row 0
    // selected also gives -1, because nothing precedes the first record.
    if (selected >= 0) before = place == InsertPlace::After ? selected : selected - 1;
    if (before < 0) return false;
    // Both the added pause and the sum are clamped, so a sum above the cap stays at the cap.
    records[before].delay = ClampMacroDelay(records[before].delay + ClampMacroDelay(delay_ms));
    Show(records, before);
    Save();
    return true;
}

void MacroRecordEditor::SetEditable(bool editable) {
    for (quorvi::MControl* control : edit_controls_) control->SetEnabled(editable ? 1 : 0);
}

void MacroRecordEditor::Move(int step) {
    if (macro_id_ <= 0 || !list_) return;
    const int selected = list_->GetCurSel();
    const int other = selected + step;
    // A false from SwapItem ends the move with no selection change and no save.
    if (selected < 0 || !list_->SwapItem(selected, other)) return;
    // The selection follows the moved record.
    list_->SetCurSel(other);
    Save();
}

void MacroRecordEditor::DeleteSelected() {
    if (macro_id_ <= 0 || !list_) return;
    const int selected = list_->GetCurSel();
    if (selected < 0 || !list_->DeleteItem(selected)) return;
    // The record that took its place, or the new last one.
    list_->SetCurSel(std::min(selected, list_->GetItemCount() - 1));
    Save();
}

void MacroRecordEditor::OnDelayEdited(int row) {
    if (macro_id_ <= 0 || !list_ || list_->GetCurSel() < 0) return;
    std::vector<RecordItem> records = list_->GetRecordItems();
    // Only a delay above the cap is rewritten and shown again; other edits are saved as the list
    // holds them.
    if (row >= 0 && row < int(records.size()) && records[row].delay > kMaxMacroDelayMs) {
        records[row].delay = kMaxMacroDelayMs;
        Show(records, row);
    }
    Save();
}

void MacroRecordEditor::EditSelectedDelay() {
    // The edit's end comes back through the QN_EDITEND route to OnDelayEdited.
    if (macro_id_ > 0 && list_) list_->ShowEdit();
}

void MacroRecordEditor::Show(const std::vector<RecordItem>& records, int selected) {
    if (!list_) return;
    // The list is rebuilt from scratch, so the records' order and delays are exactly those of the
    // vector.
    list_->DeleteAllItems();
    for (const RecordItem& record : records) list_->AddString(record.name, record.type, record.value, record.delay);
    list_->SetCurSel(selected);
}

}  // namespace tastrel
