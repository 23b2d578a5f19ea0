#pragma once
// The selected macro's records on the macro page: the record list (the working copy of the macro's
// records, written back whole), moving and deleting records, editing their delays, and storing them.
// Recording and the insertion controls add their records through it.

#include <functional>
#include <vector>

#include "app/keys/macro_recorder.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"
#include "quorviui/keyboard/crecord_list.h"

namespace tastrel {

// Where inserted events go: right after the selected record, or right before it.
enum class InsertPlace { After, Before };

// The list's records as the macro's, in list order, replacing its stored ones in one transaction, every
// delay held to the recording cap. False, with the stored records unchanged, when that failed.
bool StoreRecordList(KeyboardDB& database, int macro_id, const std::vector<quorvi::RecordItem>& records);

class MacroRecordEditor {
public:
    // `on_stored` runs after the records were stored.
    MacroRecordEditor(PageHost& host, PageTexts& texts, std::function<void()> on_stored)
        : host_(host), texts_(texts), on_stored_(std::move(on_stored)) {}

    void Build(quorvi::MControl& panel);
    void AddRoutes(ControlDispatchTable& table);

    // Shows the stored records of the macro; 0 for no macro, which empties the list.
    void Load(int macro_id);
    int MacroId() const { return macro_id_; }
    // Stores the list as the macro's records and says so when that failed. False without a macro.
    bool Save();

    // A recorded event: its pause goes to the last record, then the record is added at the end.
    void AddRecorded(const RecordingStep& step);
    // Events inserted next to the selected record (at the end or the start without one), then selected.
    void Insert(const std::vector<quorvi::RecordItem>& records, InsertPlace place);
    // A pause at the place: added to the delay of the record it follows. False when no record precedes
    // the place.
    bool AddPause(int delay_ms, InsertPlace place);
    // While a macro is recorded the records cannot be rearranged.
    void SetEditable(bool editable);

private:
    void Move(int step);
    void DeleteSelected();
    void OnDelayEdited(int row);
    void EditSelectedDelay();
    // Puts these records in the list and selects one (-1: none).
    void Show(const std::vector<quorvi::RecordItem>& records, int selected);

    PageHost& host_;
    PageTexts& texts_;
    std::function<void()> on_stored_;
    quorvi::CRecordList* list_ = nullptr;
    std::vector<quorvi::MControl*> edit_controls_;
    int macro_id_ = 0;
};

}  // namespace tastrel
