#pragma once
// The process's one way into the user database: the connection to the open keyboard's file and
// every record operation on it. Each operation is a short unit of work under the object's lock, so
// the UI thread and the worker can call them at the same time; a Transaction groups several into
// one. Operations never throw: without a connection every statement fails and each operation
// returns its failure value (0, false or an empty list) without touching the disk.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/sqlite_auto_transaction.h"
#include "app/store/sqlite_db.h"
#include "app/store/store_records.h"

namespace tastrel {

class KeyboardDB {
public:
    // Several record operations as one unit of work: while the object lives its thread holds the
    // database's lock (other threads' operations wait), and what the operations stored is kept only
    // when Commit succeeds. Without a Commit it is all rolled back at the end of the scope, so a
    // failure halfway leaves the file as it was before.
    class Transaction {
    public:
        explicit Transaction(KeyboardDB& database);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

        bool Commit();

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        SQLiteAutoTransaction savepoint_;
    };

    KeyboardDB() = default;
    KeyboardDB(const KeyboardDB&) = delete;
    KeyboardDB& operator=(const KeyboardDB&) = delete;
    virtual ~KeyboardDB() = default;

    // The process-wide object, made on first use.
    static KeyboardDB& Instance();
    // Puts another object (or a fresh one, for nullptr) in place of the process-wide one and hands
    // back the old one. For tests; nothing may be using the old object at the time.
    static std::unique_ptr<KeyboardDB> ReplaceInstance(std::unique_ptr<KeyboardDB> replacement);

    // Opens "<data_folder>db/<keyboard_name>_data_v1.db", creating it with the full schema when it
    // does not exist. An existing file is opened as it is: no schema statement runs on it.
    bool OpenFor(std::string_view data_folder, std::string_view keyboard_name);
    bool Close();
    // Deletes a keyboard's database file with its companions, closing the connection first when
    // it is that file's.
    bool Delete(std::string_view data_folder, std::string_view keyboard_name);
    // Whether the last OpenFor succeeded (and no Close came since).
    bool IsOpen() const;
    std::string Path() const;
    void SetDeviceType(int device_type);
    int GetDeviceType() const;

    // Profiles (t_profile_data) and the configuration rows (t_configdata).
    int AddProfile(const ProfileRecord& profile);
    bool DeleteProfile(int profile_id);
    bool RenameProfile(int profile_id, std::string_view name);
    // Empties `name` first; false when the profile does not exist.
    bool GetProfileName(int profile_id, std::string& name);
    // The profile's `app` column (the applications it follows, see app_links.h). Empties `app`
    // first; false when the profile does not exist.
    bool GetProfileApp(int profile_id, std::string& app);
    bool SetProfileApp(int profile_id, std::string_view app);
    std::vector<ProfileRecord> GetProfiles();
    bool SetActiveProfile(int profile_id);
    // The active profile's id, or 0.
    int GetActiveProfile();
    bool AddDefaultConfig();

    // Key assignments (t_key_macro_data) and their extra data (t_key_otherdata).
    // Replaces the key's assignment on its layer; an assignment whose value and value 2 are both
    // 0 only removes the stored one. Key code 0 does nothing. The new row id, or 0.
    int SetKeyAssignment(const KeyAssignmentRecord& assignment);
    // Adds the rows as they are, in order and in one transaction, replacing nothing: for a profile
    // that has no rows yet. The count of rows stored, or 0 when the transaction did not commit.
    int AddKeyAssignments(const std::vector<KeyAssignmentRecord>& assignments);
    bool GetKeyAssignment(int profile, int fn_layer, int key_code, KeyAssignmentRecord& assignment);
    std::vector<KeyAssignmentRecord> GetKeyAssignments(int profile, int fn_layer);
    void DeleteKeyAssignments(int profile);
    int AddOtherData(std::string_view description, std::string_view param, int type);
    // Always true; `data` is filled only when the row exists.
    bool GetOtherData(int other_id, OtherDataRecord& data);

    // Light modes (t_light_data).
    int CountLights(int profile);
    int AddLight(const LightRecord& light);
    bool UpdateLight(int profile, int mode, const LightRecord& light);
    // Clears the active mark of every row of every profile, then marks (profile, mode).
    bool SetActiveLightMode(int profile, int mode);
    int GetActiveLightMode(int profile);
    bool GetLight(int profile, int mode, LightRecord& light);
    std::vector<LightRecord> GetLights(int profile);

    // Per-key colours (t_key_light_data). Adding runs in one transaction; the count of rows stored.
    int AddKeyLights(const std::vector<KeyLightRecord>& key_lights);
    // Removes the painted set (light id 128).
    bool DeleteKeyLights();
    // Replaces the whole set `light_id` with these keys (their light id and profile are set here) in one
    // transaction: when any row cannot be stored, the set stays as it was and the answer is false.
    bool ReplaceKeyLights(int light_id, const std::vector<KeyLightRecord>& key_lights);
    std::vector<KeyLightRecord> GetKeyLights(int light_id);

    // Macros (t_macro_data) and their events (t_macrorecord). The adds return the new id, or 0.
    int AddMacro(std::string_view name);
    int AddMacro(const MacroRecord& macro);
    bool RenameMacro(int macro_id, std::string_view name);
    bool UpdateMacroPlayback(const MacroRecord& macro);
    // Removes the macro, its events and every key assignment that runs it.
    bool DeleteMacro(int macro_id);
    bool GetMacroPlayTimes(int macro_id, int& play_times);
    bool GetMacro(int macro_id, MacroRecord& macro);
    std::vector<MacroRecord> GetMacros();
    int AddMacroEvent(const MacroEventRecord& event);
    // Stores all events in one transaction; the count of events stored.
    int AddMacroEvents(const std::vector<MacroEventRecord>& events);
    // Puts these events in place of the macro's stored ones, in one transaction: all of them, with
    // record_index their position in the list (their own macro id and index are not used), or, when
    // any row fails, none, and the stored events stay as they were.
    bool ReplaceMacroEvents(int macro_id, const std::vector<MacroEventRecord>& events);
    // Ordered by record_index.
    std::vector<MacroEventRecord> GetMacroEvents(int macro_id);
    bool DeleteMacroEvents(int macro_id);
    // The macro's key events: every event whose type is not 1.
    int CountMacroKeyEvents(int macro_id);

    // The music layer: one row, profile 1, layer 1, whatever the caller's profile.
    int CountMusicLayers();
    int AddMusicLayer(std::string_view name, int foremode);
    bool GetMusicLayer(int layer_id, MusicLayerRecord& layer);
    bool UpdateMusicLayer(const MusicLayerRecord& layer);
    bool SelectMusicLayer();
    // The selected layer's id, or 0.
    int GetSelectedMusicLayer();

private:
    bool CreateDatabase();

    // Recursive, so the operations of a Transaction take it again on the thread that holds it.
    mutable std::recursive_mutex mutex_;
    SQLiteDB database_;
    std::string path_;
    int device_type_ = 0;
    bool open_ = false;
};

}  // namespace tastrel
