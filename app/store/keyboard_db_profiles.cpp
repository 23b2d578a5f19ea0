// Profiles, their configuration rows, key assignments and the assignments' extra data.

#include "app/store/database_schema.h"
#include "app/store/keyboard_db.h"
#include "app/store/record_statements.h"

namespace tastrel {
namespace {

using records::Execute;
using records::Insert;

// The configuration rows belong to the first profile made.
constexpr int kConfigProfile = 1;

// Columns are read out of order so that the fields become profile, name, app, type, status.
ProfileRecord ReadProfile(const SQLiteStatement& row) {
    // Columns: profile, name, status, app, type.
    return ProfileRecord{row.GetInt(0), row.GetText(1), row.GetText(3), row.GetInt(4),
                         row.GetInt(2)};
}

constexpr std::string_view kInsertKeyAssignment =
    "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
    "macro_value, macro_value2, macro_value3, macro_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// The ten values follow the columns of kInsertKeyAssignment, which SetKeyAssignment and
// AddKeyAssignments both use.
void BindKeyAssignment(SQLiteStatement& insert, const KeyAssignmentRecord& a) {
    records::Bind(insert, {a.profile, a.fn_layer, a.key_code, a.layout_value, a.layout_desc, a.macro_type,
                           a.macro_value, a.macro_value2, a.macro_value3, a.macro_desc});
}

// Eleven values are read by position, one more than the insert names, with text at positions 5 and
// 10.
KeyAssignmentRecord ReadKeyAssignment(const SQLiteStatement& row) {
    return KeyAssignmentRecord{row.GetInt(0), row.GetInt(1),  row.GetInt(2), row.GetInt(3),
                               row.GetInt(4), row.GetText(5), row.GetInt(6), row.GetInt(7),
                               row.GetInt(8), row.GetInt(9),  row.GetText(10)};
}

}  // namespace

int KeyboardDB::AddProfile(const ProfileRecord& profile) {
    std::lock_guard lock(mutex_);
    // Only name and app come from the record. Status and type always start at 0, so a new profile
    // is never active until SetActiveProfile is called.
    return Insert(database_,
                  "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);",
                  {profile.name, 0, profile.app, 0});
}

bool KeyboardDB::DeleteProfile(int profile_id) {
    std::lock_guard lock(mutex_);
    // Only the profile row goes; its key assignments remain until DeleteKeyAssignments removes
    // them.
    return Execute(database_, "DELETE FROM t_profile_data WHERE profile = ?", {profile_id});
}

bool KeyboardDB::RenameProfile(int profile_id, std::string_view name) {
    std::lock_guard lock(mutex_);
    return Execute(database_, "UPDATE t_profile_data SET name = ? WHERE profile = ?",
                   {name, profile_id});
}

bool KeyboardDB::GetProfileName(int profile_id, std::string& name) {
    std::lock_guard lock(mutex_);
    // Clearing first means a profile that does not exist leaves `name` empty as well as returning
    // false.
    name.clear();
    return records::SelectFirst(database_, "SELECT name FROM t_profile_data WHERE profile = ?",
                                {profile_id},
                                [&](const SQLiteStatement& row) { name = row.GetText(0); });
}

bool KeyboardDB::GetProfileApp(int profile_id, std::string& app) {
    std::lock_guard lock(mutex_);
    // As in GetProfileName, `app` is empty when no row is found.
    app.clear();
    return records::SelectFirst(database_, "SELECT app FROM t_profile_data WHERE profile = ?", {profile_id},
                                [&](const SQLiteStatement& row) { app = row.GetText(0); });
}

bool KeyboardDB::SetProfileApp(int profile_id, std::string_view app) {
    std::lock_guard lock(mutex_);
    return Execute(database_, "UPDATE t_profile_data SET app = ? WHERE profile = ?", {app, profile_id});
}

std::vector<ProfileRecord> KeyboardDB::GetProfiles() {
    std::lock_guard lock(mutex_);
    return records::SelectAll(database_, "SELECT * FROM t_profile_data", {}, ReadProfile);
}

bool KeyboardDB::SetActiveProfile(int profile_id) {
    std::lock_guard lock(mutex_);
    // Every profile is cleared first, so one with an unknown id leaves no profile active.
    Execute(database_, "UPDATE t_profile_data SET status = ?", {0});
    return Execute(database_, "UPDATE t_profile_data SET status = ? WHERE profile = ?",
                   {1, profile_id});
}

int KeyboardDB::GetActiveProfile() {
    std::lock_guard lock(mutex_);
    return records::SelectInt(database_, "SELECT profile FROM t_profile_data WHERE status = ?",
                              {1});
}

bool KeyboardDB::AddDefaultConfig() {
    std::lock_guard lock(mutex_);
    bool all_stored = true;
    for (const ConfigRow& row : kDefaultConfigRows) {
        // Execute is placed before `&& all_stored` so every row is still tried after a failure; a
        // single failed row makes the result false.
        all_stored = Execute(database_,
                             "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);",
                             {kConfigProfile, row.key, row.value}) &&
                     all_stored;
    }
    return all_stored;
}

int KeyboardDB::SetKeyAssignment(const KeyAssignmentRecord& a) {
    std::lock_guard lock(mutex_);
    // Key code 0 does nothing and returns 0.
    if (a.key_code == 0) return 0;
    // Any existing assignment for this key on this layer is removed first, so at most one row per
    // key and layer results from this method.
    Execute(database_,
            "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
            {a.profile, a.fn_layer, a.key_code});
    // With both values 0 the call only clears the key: the old row is gone and 0 is returned.
    if (a.macro_value == 0 && a.macro_value2 == 0) return 0;
    SQLiteStatement insert;
    database_.Prepare(insert, kInsertKeyAssignment);
    BindKeyAssignment(insert, a);
    if (!records::IsStepSuccess(insert.Step())) return 0;
    // Returns the new row id, or 0 when the insert failed.
    return static_cast<int>(database_.LastInsertRowId());
}

int KeyboardDB::AddKeyAssignments(const std::vector<KeyAssignmentRecord>& assignments) {
    std::lock_guard lock(mutex_);
    // Unlike SetKeyAssignment, nothing is deleted first, so the caller must not pass two records
    // for one key and layer.
    return records::InsertAll(database_, kInsertKeyAssignment, assignments, BindKeyAssignment);
}

bool KeyboardDB::GetKeyAssignment(int profile, int fn_layer, int key_code,
                                  KeyAssignmentRecord& assignment) {
    std::lock_guard lock(mutex_);
    return records::SelectFirst(
        database_,
        "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
        {profile, fn_layer, key_code},
        [&](const SQLiteStatement& row) { assignment = ReadKeyAssignment(row); });
}

std::vector<KeyAssignmentRecord> KeyboardDB::GetKeyAssignments(int profile, int fn_layer) {
    std::lock_guard lock(mutex_);
    return records::SelectAll(database_,
                              "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?",
                              {profile, fn_layer}, ReadKeyAssignment);
}

void KeyboardDB::DeleteKeyAssignments(int profile) {
    // Under the lock like every other operation: the statement itself would be safe on the
    // serialised connection, but the connection may be replaced by OpenFor at the same time.
    std::lock_guard lock(mutex_);
    Execute(database_, "DELETE FROM t_key_macro_data WHERE profile = ?", {profile});
}

int KeyboardDB::AddOtherData(std::string_view description, std::string_view param, int type) {
    std::lock_guard lock(mutex_);
    return Insert(database_,
                  "INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES (?, ?, ?);",
                  {description, param, type});
}

bool KeyboardDB::GetOtherData(int other_id, OtherDataRecord& data) {
    std::lock_guard lock(mutex_);
    // The lookup is by the macro_value column. `data` is left untouched when no row matches.
    records::SelectFirst(
        database_, "SELECT macro_desc, param, type FROM t_key_otherdata WHERE macro_value = ?",
        {other_id}, [&](const SQLiteStatement& row) {
            data = OtherDataRecord{row.GetText(0), row.GetText(1), row.GetInt(2)};
        });
    // The result is true whether or not a row was found.
    return true;
}

}  // namespace tastrel
