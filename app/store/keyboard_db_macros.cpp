// Macros and their events.

#include <sqlite3.h>

#include "app/store/keyboard_db.h"
#include "app/store/record_statements.h"

namespace tastrel {
namespace {

using records::Execute;
using records::Insert;

// Both AddMacro overloads share this statement. macro_id is not among its columns, so the database
// assigns it.
constexpr std::string_view kInsertMacro =
    "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, name) "
    "VALUES (?, ?, ?, ?, ?);";
// AddMacroEvent, AddMacroEvents and ReplaceMacroEvents share this column order, so their Bind
// lists must follow it.
constexpr std::string_view kInsertMacroEvent =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?);";
// Ordering by record_index gives GetMacroEvents and CountMacroKeyEvents the events in playback
// order, whatever order the rows were inserted in.
constexpr std::string_view kSelectMacroEvents =
    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC";

// An event type that is not a key event of the macro.
constexpr int kNonKeyEventType = 1;

// A savepoint rather than BEGIN, so the replacement also nests inside a transaction of the caller's.
constexpr const char* kReplaceBegin = "SAVEPOINT replace_macro_events";
constexpr const char* kReplaceKeep = "RELEASE replace_macro_events";
// In SQLite, ROLLBACK TO undoes the work but leaves the savepoint open, so kReplaceKeep must still
// follow it.
constexpr const char* kReplaceUndo = "ROLLBACK TO replace_macro_events";

// Fields are filled by position: the name is the last column but the second field of MacroRecord.
MacroRecord ReadMacro(const SQLiteStatement& row) {
    // Columns: macro_id, play_times, delay_type, delay_time, link_count, name.
    return MacroRecord{row.GetInt(0), row.GetText(5), row.GetInt(4),
                       row.GetInt(1), row.GetInt(2),  row.GetInt(3)};
}

// The desc text (column 4) becomes the last field, after value and delay_time.
MacroEventRecord ReadMacroEvent(const SQLiteStatement& row) {
    // Columns: record_id, macro_id, type, record_index, desc, value, delay_time.
    return MacroEventRecord{row.GetInt(0), row.GetInt(1), row.GetInt(2), row.GetInt(3),
                            row.GetInt(5), row.GetInt(6), row.GetText(4)};
}

}  // namespace

int KeyboardDB::AddMacro(std::string_view name) {
    std::lock_guard lock(mutex_);
    // A macro made from a name alone plays once, with delay type 1, no delay and no links.
    return Insert(database_, kInsertMacro, {1, 1, 0, 0, name});
}

int KeyboardDB::AddMacro(const MacroRecord& m) {
    std::lock_guard lock(mutex_);
    return Insert(database_, kInsertMacro,
                  {m.play_times, m.delay_type, m.delay_time, m.link_count, m.name});
}

bool KeyboardDB::RenameMacro(int macro_id, std::string_view name) {
    std::lock_guard lock(mutex_);
    return Execute(database_, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?",
                   {name, macro_id});
}

bool KeyboardDB::UpdateMacroPlayback(const MacroRecord& m) {
    std::lock_guard lock(mutex_);
    // link_count and name are not touched; RenameMacro changes the name.
    return Execute(database_,
                   "UPDATE t_macro_data SET play_times = ?, delay_type = ?, delay_time = ? "
                   "WHERE macro_id = ?",
                   {m.play_times, m.delay_type, m.delay_time, m.macro_id});
}

bool KeyboardDB::DeleteMacro(int macro_id) {
    std::lock_guard lock(mutex_);
    // When the macro row cannot be deleted, its events and key assignments are left as they are.
    if (!Execute(database_, "DELETE FROM t_macro_data WHERE macro_id = ?", {macro_id})) {
        return false;
    }
    // The result of deleting the events is ignored. The method's result is that of removing the
    // key assignments of kMacroAssignmentType whose value is this macro. The three deletes are
    // separate statements.
    Execute(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", {macro_id});
    return Execute(database_,
                   "DELETE FROM t_key_macro_data WHERE macro_type = ? and macro_value = ?",
                   {kMacroAssignmentType, macro_id});
}

bool KeyboardDB::GetMacroPlayTimes(int macro_id, int& play_times) {
    std::lock_guard lock(mutex_);
    // play_times keeps its previous value when no macro has this id.
    return records::SelectFirst(database_,
                                "SELECT play_times FROM t_macro_data WHERE macro_id = ?",
                                {macro_id},
                                [&](const SQLiteStatement& row) { play_times = row.GetInt(0); });
}

bool KeyboardDB::GetMacro(int macro_id, MacroRecord& macro) {
    std::lock_guard lock(mutex_);
    return records::SelectFirst(database_, "SELECT * FROM t_macro_data WHERE macro_id = ?",
                                {macro_id},
                                [&](const SQLiteStatement& row) { macro = ReadMacro(row); });
}

std::vector<MacroRecord> KeyboardDB::GetMacros() {
    std::lock_guard lock(mutex_);
    return records::SelectAll(database_, "SELECT * FROM t_macro_data", {}, ReadMacro);
}

int KeyboardDB::AddMacroEvent(const MacroEventRecord& e) {
    std::lock_guard lock(mutex_);
    // record_index is stored exactly as given, unlike ReplaceMacroEvents, which renumbers events.
    return Insert(database_, kInsertMacroEvent,
                  {e.macro_id, e.type, e.record_index, e.desc, e.value, e.delay_time});
}

int KeyboardDB::AddMacroEvents(const std::vector<MacroEventRecord>& events) {
    std::lock_guard lock(mutex_);
    return records::InsertAll(
        database_, kInsertMacroEvent, events,
        [](SQLiteStatement& insert, const MacroEventRecord& e) {
            records::Bind(insert,
                          {e.macro_id, e.type, e.record_index, e.desc, e.value, e.delay_time});
        });
}

bool KeyboardDB::ReplaceMacroEvents(int macro_id, const std::vector<MacroEventRecord>& events) {
    std::lock_guard lock(mutex_);
    // A savepoint is used here, unlike the BEGIN of ReplaceKeyLights.
    if (database_.Exec(kReplaceBegin) != SQLITE_OK) return false;
    bool stored = Execute(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", {macro_id});
    if (stored) {
        SQLiteStatement insert;
        database_.Prepare(insert, kInsertMacroEvent);
        // Because the condition tests `stored`, the loop stops at the first insert that fails.
        for (std::size_t index = 0; stored && index < events.size(); ++index) {
            const MacroEventRecord& e = events[index];
            insert.Reset();
            // macro_id and record_index come from the arguments, not the record: events with
            // indexes 5, 9 and 2 are stored as 0, 1 and 2 in vector order.
            records::Bind(insert, {macro_id, e.type, int(index), e.desc, e.value, e.delay_time});
            stored = records::IsStepSuccess(insert.Step());
        }
    }
    if (stored && database_.Exec(kReplaceKeep) == SQLITE_OK) return true;
    // Undoes the delete and any inserts, so the macro keeps its old events.
    database_.Exec(kReplaceUndo);
    // Releases the savepoint that ROLLBACK TO left open, so an enclosing transaction, or none,
    // continues as before.
    database_.Exec(kReplaceKeep);
    return false;
}

std::vector<MacroEventRecord> KeyboardDB::GetMacroEvents(int macro_id) {
    std::lock_guard lock(mutex_);
    return records::SelectAll(database_, kSelectMacroEvents, {macro_id}, ReadMacroEvent);
}

bool KeyboardDB::DeleteMacroEvents(int macro_id) {
    std::lock_guard lock(mutex_);
    return Execute(database_, "DELETE FROM t_macrorecord WHERE macro_id = ?", {macro_id});
}

int KeyboardDB::CountMacroKeyEvents(int macro_id) {
    std::lock_guard lock(mutex_);
    int key_events = 0;
    SQLiteStatement select;
    records::PrepareBound(database_, select, kSelectMacroEvents, {macro_id});
    // Every row's event is built only to read its type. Every type other than kNonKeyEventType
    // counts: events of types 0, 1 and 2 give 2.
    while (select.Step() == records::kStepRow) {
        if (ReadMacroEvent(select).type != kNonKeyEventType) ++key_events;
    }
    return key_events;
}

}  // namespace tastrel
