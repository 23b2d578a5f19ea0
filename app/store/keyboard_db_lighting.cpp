// Light modes, the painted per-key colours and the music layer.

#include <sqlite3.h>

#include "app/store/keyboard_db.h"
#include "app/store/record_statements.h"

namespace tastrel {
namespace {

using records::Execute;
using records::Insert;

// The music-lighting settings are a single row, kept under the shared lighting profile.
constexpr int kMusicLayerId = 1;

// ReadLight maps a `SELECT *` row by column position, so its thirteen values must follow the
// column order of t_light_data. A column added or moved in the table shifts every field read after
// it.
LightRecord ReadLight(const SQLiteStatement& row) {
    return LightRecord{row.GetInt(0), row.GetInt(1), row.GetText(2), row.GetInt(3),
                       row.GetInt(4), row.GetInt(5), row.GetInt(6),  row.GetInt(7),
                       row.GetInt(8), row.GetInt(9), row.GetInt(10), row.GetInt(11),
                       row.GetInt(12)};
}

// Like ReadLight, this reads by position: five columns for a KeyLightRecord, one more than the
// four that AddKeyLights and ReplaceKeyLights insert.
KeyLightRecord ReadKeyLight(const SQLiteStatement& row) {
    return KeyLightRecord{row.GetInt(0), row.GetInt(1), row.GetInt(2), row.GetInt(3),
                          row.GetInt(4)};
}

}  // namespace

int KeyboardDB::CountLights(int profile) {
    std::lock_guard lock(mutex_);
    return records::SelectInt(database_, "select count(*) FROM t_light_data WHERE profile = ?",
                              {profile});
}

// Every column except the row id comes from the record, status included, so a mode can be added
// already marked active. The result is whatever Insert reports for the new row.
int KeyboardDB::AddLight(const LightRecord& l) {
    std::lock_guard lock(mutex_);
    return Insert(database_,
                  "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, "
                  "colorful, colorindex, color_value, config_func, reserved, status) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                  {l.profile, l.name, l.mode, l.brightness, l.speed, l.direction, l.colorful,
                   l.colorindex, l.color_value, l.config_func, l.reserved, l.status});
}

// Only the settings columns change; name and status stay as stored. Every row that matches both
// profile and mode is updated.
bool KeyboardDB::UpdateLight(int profile, int mode, const LightRecord& l) {
    std::lock_guard lock(mutex_);
    return Execute(database_,
                   "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, "
                   "colorful = ?, colorindex = ?, color_value = ?, config_func = ?, reserved = ? "
                   "WHERE profile = ? AND mode = ?",
                   {l.brightness, l.speed, l.direction, l.colorful, l.colorindex, l.color_value,
                    l.config_func, l.reserved, profile, mode});
}

bool KeyboardDB::SetActiveLightMode(int profile, int mode) {
    std::lock_guard lock(mutex_);
    // This clears status on every row of every profile, not only on `profile`, so afterwards only
    // rows matching the profile and mode below are active. The result of this clearing is ignored;
    // the method returns the result of the second update.
    Execute(database_, "UPDATE t_light_data SET status = ?", {0});
    // When no row matches the profile and mode, every light mode in the table is left inactive.
    return Execute(database_, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?",
                   {1, profile, mode});
}

int KeyboardDB::GetActiveLightMode(int profile) {
    std::lock_guard lock(mutex_);
    // SetActiveLightMode clears the flag across all profiles, so only the profile set last can
    // have an active row here. What comes back when none is found is up to SelectInt.
    return records::SelectInt(database_,
                              "SELECT mode FROM t_light_data WHERE profile = ? and status = ?",
                              {profile, 1});
}

// `light` is written only when a row is found, so the caller must check the returned bool before
// using it.
bool KeyboardDB::GetLight(int profile, int mode, LightRecord& light) {
    std::lock_guard lock(mutex_);
    return records::SelectFirst(database_,
                                "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?",
                                {profile, mode},
                                [&](const SQLiteStatement& row) { light = ReadLight(row); });
}

std::vector<LightRecord> KeyboardDB::GetLights(int profile) {
    std::lock_guard lock(mutex_);
    return records::SelectAll(database_, "SELECT * FROM t_light_data WHERE profile = ?",
                              {profile}, ReadLight);
}

// Here the profile comes from each record, whereas ReplaceKeyLights stores every row under
// kSharedLightingProfile.
int KeyboardDB::AddKeyLights(const std::vector<KeyLightRecord>& key_lights) {
    std::lock_guard lock(mutex_);
    return records::InsertAll(
        database_,
        "INSERT INTO t_key_light_data(profile, light_id, key_code, key_rgb) VALUES (?, ?, ?, ?);",
        key_lights, [](SQLiteStatement& insert, const KeyLightRecord& k) {
            records::Bind(insert, {k.profile, k.light_id, k.key_code, k.key_rgb});
        });
}

bool KeyboardDB::DeleteKeyLights() {
    std::lock_guard lock(mutex_);
    // Only the rows of kCustomLightId are removed, whatever their profile.
    return Execute(database_, "DELETE FROM t_key_light_data WHERE light_id = ?",
                   {kCustomLightId});
}

bool KeyboardDB::ReplaceKeyLights(int light_id, const std::vector<KeyLightRecord>& key_lights) {
    std::lock_guard lock(mutex_);
    // A plain BEGIN cannot nest in SQLite, so this fails and changes nothing when the caller
    // already has a transaction open.
    if (database_.Exec("BEGIN") != SQLITE_OK) return false;
    // The delete and the inserts share one transaction, so readers never see the old set removed
    // without the new one in place.
    bool stored = Execute(database_, "DELETE FROM t_key_light_data WHERE light_id = ?", {light_id});
    if (stored) {
        SQLiteStatement insert;
        database_.Prepare(insert,
                          "INSERT INTO t_key_light_data(profile, light_id, key_code, key_rgb) VALUES (?, ?, ?, ?);");
        for (const KeyLightRecord& key : key_lights) {
            // Reset lets the one prepared statement run again for each record instead of being
            // prepared per row.
            insert.Reset();
            // Only key_code and key_rgb come from the record. Its profile and light_id are
            // replaced by kSharedLightingProfile and the light_id argument.
            records::Bind(insert, {kSharedLightingProfile, light_id, key.key_code, key.key_rgb});
            if (!records::IsStepSuccess(insert.Step())) {
                stored = false;
                break;
            }
        }
    }
    // Half a set is worse than the old one: anything short of every row goes back.
    if (stored && database_.Exec("COMMIT") == SQLITE_OK) return true;
    // This is reached on a failed delete, a failed insert or a failed COMMIT. For example, if the
    // second of three inserts fails, the rollback restores exactly the old rows.
    database_.Exec("ROLLBACK");
    return false;
}

std::vector<KeyLightRecord> KeyboardDB::GetKeyLights(int light_id) {
    std::lock_guard lock(mutex_);
    // The filter is by light_id alone, so rows of any profile with that id are returned.
    return records::SelectAll(database_, "SELECT * FROM t_key_light_data WHERE light_id = ?",
                              {light_id}, ReadKeyLight);
}

int KeyboardDB::CountMusicLayers() {
    std::lock_guard lock(mutex_);
    return records::SelectInt(database_,
                              "select count(*) FROM t_musiclayer_data WHERE profile = ?",
                              {kSharedLightingProfile});
}

int KeyboardDB::AddMusicLayer(std::string_view name, int foremode) {
    std::lock_guard lock(mutex_);
    // Only name and foremode come from the caller. Every new layer starts from the same fixed
    // values for device index, amplitudes, back mode and selection, with sel 0 so it is not
    // selected.
    return Insert(database_,
                  "INSERT INTO t_musiclayer_data(profile, name, deviceindex, foremode, "
                  "fore_amplitude, backmode, backb_right, sel) VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
                  {kSharedLightingProfile, name, 0, foremode, 300, 0, 100, 0});
}

bool KeyboardDB::GetMusicLayer(int layer_id, MusicLayerRecord& layer) {
    std::lock_guard lock(mutex_);
    return records::SelectFirst(
        database_, "SELECT * FROM t_musiclayer_data WHERE layer_id = ?", {layer_id},
        [&](const SQLiteStatement& row) {
            // The eight values are read by position from `SELECT *`, with the name as the third
            // column.
            layer = MusicLayerRecord{row.GetInt(0), row.GetInt(1), row.GetText(2), row.GetInt(3),
                                     row.GetInt(4), row.GetInt(5), row.GetInt(6), row.GetInt(7)};
        });
}

bool KeyboardDB::UpdateMusicLayer(const MusicLayerRecord& m) {
    std::lock_guard lock(mutex_);
    // The row written is always kMusicLayerId, whatever layer id the record holds. name, profile
    // and sel are left unchanged.
    return Execute(database_,
                   "UPDATE t_musiclayer_data SET deviceindex = ?, foremode = ?, "
                   "fore_amplitude = ?, backmode = ?, backb_right = ? WHERE layer_id = ?",
                   {m.deviceindex, m.foremode, m.fore_amplitude, m.backmode, m.backb_right,
                    kMusicLayerId});
}

bool KeyboardDB::SelectMusicLayer() {
    std::lock_guard lock(mutex_);
    // All layers of the shared profile are deselected first, and the result of that is ignored.
    // The return value is that of selecting kMusicLayerId.
    Execute(database_, "UPDATE t_musiclayer_data SET sel = ? WHERE profile = ?",
            {0, kSharedLightingProfile});
    return Execute(database_,
                   "UPDATE t_musiclayer_data SET sel = ? WHERE profile = ? AND layer_id = ?",
                   {1, kSharedLightingProfile, kMusicLayerId});
}

int KeyboardDB::GetSelectedMusicLayer() {
    std::lock_guard lock(mutex_);
    return records::SelectInt(database_,
                              "SELECT layer_id FROM t_musiclayer_data WHERE profile = ? AND sel = ?",
                              {kSharedLightingProfile, 1});
}

}  // namespace tastrel
