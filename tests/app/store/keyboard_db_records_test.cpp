// Record operations on a real database file: what each stores, reads back and removes.

#include <gtest/gtest.h>

#include "app/store/default_profiles.h"
#include "app/store/keyboard_db.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::QueryColumn;
using testing::RunSql;
using testing::StoreTest;

using Strings = std::vector<std::string>;

// Status and type are both 0; the app defaults to empty.
ProfileRecord Profile(const std::string& name, const std::string& app = "") {
    return ProfileRecord{0, name, app, 0, 0};
}

// The second code is derived from the key code (10 + key_code), and fixed layout and description
// texts plus 7 are added, so round trips compare non-trivial values. value2 defaults to 0.
KeyAssignmentRecord Assignment(int profile, int layer, int key_code, int type, int value,
                               int value2 = 0) {
    return KeyAssignmentRecord{0, profile, layer, key_code, 10 + key_code, "layout", type, value,
                               value2, 7, "desc"};
}

// The description is "ev" followed by the index, so an order check can tell which event came back
// where.
MacroEventRecord Event(int macro_id, int type, int index, int value = 65, int delay = 10) {
    return MacroEventRecord{0, macro_id, type, index, value, delay, "ev" + std::to_string(index)};
}

// Every setting gets a distinct non-zero value, so a dropped or swapped column shows in a
// comparison. The name is "mode" followed by the mode number.
LightRecord Light(int profile, int mode, int status = 0) {
    return LightRecord{0, profile, "mode" + std::to_string(mode), mode, 4, 3, 1, 1, 2,
                       0x00FF8000, 5, 6, status};
}

// --- Profiles -------------------------------------------------------------------------------

TEST_F(StoreTest, ProfilesAreStoredWithZeroStatusAndTypeAndListedInIdOrder) {
    // The id 99 and the two trailing values 7 and 5 are ignored: the row gets id 1 from the table,
    // and both trailing values are stored as 0.
    ProfileRecord odd{99, "Gaming", "app.exe", 7, 5};
    EXPECT_EQ(db_.AddProfile(odd), 1);
    EXPECT_EQ(db_.AddProfile(Profile("Work")), 2);
    const std::vector<ProfileRecord> expected = {{1, "Gaming", "app.exe", 0, 0},
                                                 {2, "Work", "", 0, 0}};
    EXPECT_EQ(db_.GetProfiles(), expected);
}

TEST_F(StoreTest, ProfileTextsAreStoredLiterallyInUtf8) {
    // The quote, semicolon and SQL comment in this name would break a statement built by pasting
    // text together. Reading it back unchanged, with exactly one profile listed, shows the name
    // was stored as a value.
    const std::string tricky = "Ünïcödé 'quoted'; DROP TABLE t_profile_data; -- 日本";
    const int id = db_.AddProfile(Profile(tricky));
    std::string name;
    ASSERT_TRUE(db_.GetProfileName(id, name));
    EXPECT_EQ(name, tricky);
    EXPECT_EQ(db_.GetProfiles().size(), 1u);
}

TEST_F(StoreTest, RenameAndReadProfileName) {
    const int id = db_.AddProfile(Profile("Old"));
    EXPECT_TRUE(db_.RenameProfile(id, "New"));
    std::string name = "stale";
    EXPECT_TRUE(db_.GetProfileName(id, name));
    EXPECT_EQ(name, "New");
    // id + 1 was never added, so the read fails.
    EXPECT_FALSE(db_.GetProfileName(id + 1, name));
    EXPECT_EQ(name, "");  // emptied even when the profile is missing
}

TEST_F(StoreTest, OnlyOneProfileIsActive) {
    for (const char* name : {"A", "B", "C"}) db_.AddProfile(Profile(name));
    EXPECT_EQ(db_.GetActiveProfile(), 0);
    // Each activation clears the flag on every other profile; the query below finds exactly one
    // row with status 1.
    EXPECT_TRUE(db_.SetActiveProfile(2));
    EXPECT_TRUE(db_.SetActiveProfile(3));
    EXPECT_EQ(db_.GetActiveProfile(), 3);
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT profile FROM t_profile_data WHERE status = 1"),
              Strings{"3"});
    // Activating an id that does not exist still succeeds, and leaves no profile active.
    EXPECT_TRUE(db_.SetActiveProfile(42));
    EXPECT_EQ(db_.GetActiveProfile(), 0);
}

// Profile deletion does not cascade: the assignment stays readable under the deleted profile's id.
TEST_F(StoreTest, DeletingAProfileLeavesItsKeyAssignments) {
    const int id = db_.AddProfile(Profile("Doomed"));
    db_.SetKeyAssignment(Assignment(id, 0, 65, 2, 4));
    EXPECT_TRUE(db_.DeleteProfile(id));
    EXPECT_TRUE(db_.GetProfiles().empty());
    EXPECT_EQ(db_.GetKeyAssignments(id, 0).size(), 1u);
}

TEST_F(StoreTest, DefaultProfilesAreMadeOnceWithTheirConfigurationRows) {
    const std::vector<ProfileRecord> expected = {{1, "Profile 1", "", 0, 1},
                                                 {2, "Profile 2", "", 0, 0},
                                                 {3, "Profile 3", "", 0, 0}};
    // An empty table gets three profiles named "Profile 1" to "Profile 3", with the first one
    // active. Configuration rows are written for profile 1 only: eleven keys, in the order shown.
    EXPECT_EQ(EnsureDefaultProfiles(db_, "Profile"), expected);
    EXPECT_EQ(db_.GetActiveProfile(), 1);
    EXPECT_EQ(QueryColumn(DatabasePath(),
                          "SELECT profile || ':' || key || '=' || value FROM t_configdata "
                          "ORDER BY config_id"),
              (Strings{"1:version=1.0.1", "1:keyboard_layout=1", "1:fn_layer=0", "1:lightmode=1",
                       "1:sleep_light=1", "1:userlight=0", "1:customlight_run=0", "1:gamemode=0",
                       "1:disable_alttab=0", "1:disable_altf4=0", "1:disable_win=0"}));

    // A second fill finds the profiles and adds nothing.
    EXPECT_EQ(EnsureDefaultProfiles(db_, "Other"), expected);
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT count(*) FROM t_configdata"), Strings{"11"});
}

TEST_F(StoreTest, DefaultProfilesAreNotAddedBesideAUserProfile) {
    db_.AddProfile(Profile("Mine"));
    // Any existing profile stops the defaults from being made, and the existing profiles are
    // returned as they are.
    const auto profiles = EnsureDefaultProfiles(db_, "Profile");
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, "Mine");
}

// --- Key assignments and their extra data -------------------------------------------------

TEST_F(StoreTest, KeyAssignmentRoundTripsEveryField) {
    // Every field has a distinct value, so a column stored in the wrong place would break the
    // comparison.
    const KeyAssignmentRecord stored{0, 2, 1, 65, 4, "A key", 3, 9, 8, 7, "Run macro"};
    const int id = db_.SetKeyAssignment(stored);
    ASSERT_GT(id, 0);
    KeyAssignmentRecord read;
    ASSERT_TRUE(db_.GetKeyAssignment(2, 1, 65, read));
    KeyAssignmentRecord expected = stored;
    // The value SetKeyAssignment returns is the row's key_id.
    expected.key_id = id;
    EXPECT_EQ(read, expected);
}

// Replacement is keyed by profile, layer and key code together. Of the four stores, only the last
// one replaces an earlier row, the first; the other layer and the other profile keep theirs.
TEST_F(StoreTest, StoringAKeyReplacesItsEarlierAssignmentOnThatLayerOnly) {
    db_.SetKeyAssignment(Assignment(1, 0, 65, 2, 4));
    db_.SetKeyAssignment(Assignment(1, 1, 65, 2, 4));
    db_.SetKeyAssignment(Assignment(2, 0, 65, 2, 4));
    db_.SetKeyAssignment(Assignment(1, 0, 65, 2, 5));
    const auto layer0 = db_.GetKeyAssignments(1, 0);
    ASSERT_EQ(layer0.size(), 1u);
    EXPECT_EQ(layer0[0].macro_value, 5);
    EXPECT_EQ(db_.GetKeyAssignments(1, 1).size(), 1u);
    EXPECT_EQ(db_.GetKeyAssignments(2, 0).size(), 1u);
}

TEST_F(StoreTest, AddedKeyAssignmentsAreStoredInOrderAsGiven) {
    const std::vector<KeyAssignmentRecord> rows = {Assignment(1, 0, 66, 2, 4), Assignment(1, 0, 65, 3, 1),
                                                   Assignment(1, 1, 66, 2, 5)};
    // Returns the number of rows stored. Reading layer 0 and then layer 1 gives back the input
    // order, key 66 before 65, so the rows are not sorted by key code.
    EXPECT_EQ(db_.AddKeyAssignments(rows), 3);
    std::vector<KeyAssignmentRecord> stored = db_.GetKeyAssignments(1, 0);
    for (const auto& row : db_.GetKeyAssignments(1, 1)) stored.push_back(row);
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        KeyAssignmentRecord expected = rows[i];
        expected.key_id = stored[i].key_id;
        EXPECT_EQ(stored[i], expected);
    }
}

// A Transaction that is destroyed without Commit rolls back, so both the profile and the
// assignment written inside it are gone.
TEST_F(StoreTest, ATransactionKeepsItsRecordsOnlyWhenCommitted) {
    {
        KeyboardDB::Transaction transaction(db_);
        db_.AddProfile(Profile("dropped"));
        db_.AddKeyAssignments({Assignment(1, 0, 65, 2, 4)});
    }
    EXPECT_TRUE(db_.GetProfiles().empty());
    EXPECT_TRUE(db_.GetKeyAssignments(1, 0).empty());
    {
        KeyboardDB::Transaction transaction(db_);
        db_.AddProfile(Profile("kept"));
        db_.AddKeyAssignments({Assignment(1, 0, 65, 2, 4)});
        EXPECT_TRUE(transaction.Commit());
    }
    // Committed means in the file, where another connection sees it.
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT name FROM t_profile_data"), Strings{"kept"});
    EXPECT_EQ(db_.GetKeyAssignments(1, 0).size(), 1u);
}

TEST_F(StoreTest, KeyAssignmentValueRules) {
    struct Case {
        const char* what;
        KeyAssignmentRecord record;
        bool inserted;
        std::size_t rows_left;  // rows of (profile 1, layer 0) afterwards; key 65 stored first
    };
    // Before each case, one row for key 65 with value 9 is stored. For example, value and value 2
    // both 0 give the result 0 and remove that row, leaving 0 rows; key code 0 also gives 0 but
    // leaves the row, leaving 1.
    const Case cases[] = {
        {"value and value 2 zero removes the stored one", Assignment(1, 0, 65, 2, 0, 0), false, 0},
        {"value 2 alone is enough to store", Assignment(1, 0, 65, 2, 0, 3), true, 1},
        {"value alone is enough to store", Assignment(1, 0, 65, 2, 4, 0), true, 1},
        {"key code 0 does nothing", Assignment(1, 0, 0, 2, 4, 0), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the profile first makes every case start from the same single row.
        db_.DeleteKeyAssignments(1);
        db_.SetKeyAssignment(Assignment(1, 0, 65, 2, 9));
        const int id = db_.SetKeyAssignment(c.record);
        if (c.inserted) {
            EXPECT_GT(id, 0);
        } else {
            EXPECT_EQ(id, 0);
        }
        EXPECT_EQ(db_.GetKeyAssignments(1, 0).size(), c.rows_left);
    }
}

TEST_F(StoreTest, ReadingAMissingKeyAssignmentLeavesTheRecord) {
    KeyAssignmentRecord record = Assignment(1, 0, 65, 2, 4);
    const KeyAssignmentRecord before = record;
    // No row exists for the key, so the read returns false and leaves every field of the record as
    // it was.
    EXPECT_FALSE(db_.GetKeyAssignment(1, 0, 65, record));
    EXPECT_EQ(record, before);
}

TEST_F(StoreTest, DeletingAllKeyAssignmentsOfAProfileKeepsOtherProfiles) {
    db_.SetKeyAssignment(Assignment(1, 0, 65, 2, 4));
    db_.SetKeyAssignment(Assignment(1, 1, 66, 2, 4));
    db_.SetKeyAssignment(Assignment(2, 0, 65, 2, 4));
    db_.DeleteKeyAssignments(1);
    EXPECT_TRUE(db_.GetKeyAssignments(1, 0).empty());
    EXPECT_TRUE(db_.GetKeyAssignments(1, 1).empty());
    EXPECT_EQ(db_.GetKeyAssignments(2, 0).size(), 1u);
}

TEST_F(StoreTest, OtherDataIsReadByItsId) {
    const int id = db_.AddOtherData("Browser", "https://example.org/?a=1&b='2'", 9);
    // On an empty table the first row gets id 1. The text with quotes and an ampersand comes back
    // intact.
    ASSERT_EQ(id, 1);
    OtherDataRecord data;
    EXPECT_TRUE(db_.GetOtherData(id, data));
    EXPECT_EQ(data, (OtherDataRecord{"Browser", "https://example.org/?a=1&b='2'", 9}));

    OtherDataRecord untouched{"d", "p", 3};
    // Unlike the other reads, a missing id still gives true here, and the output keeps its old
    // values.
    EXPECT_TRUE(db_.GetOtherData(id + 1, untouched));
    EXPECT_EQ(untouched, (OtherDataRecord{"d", "p", 3}));
}

// --- Light modes and per-key colours --------------------------------------------------------

TEST_F(StoreTest, LightRowsRoundTripAndCountPerProfile) {
    const int id = db_.AddLight(Light(1, 3));
    db_.AddLight(Light(1, 4));
    db_.AddLight(Light(2, 3));
    EXPECT_EQ(db_.CountLights(1), 2);
    EXPECT_EQ(db_.CountLights(2), 1);
    // Counts are per profile; a profile without rows gives 0.
    EXPECT_EQ(db_.CountLights(9), 0);

    LightRecord read;
    ASSERT_TRUE(db_.GetLight(1, 3, read));
    LightRecord expected = Light(1, 3);
    expected.light_id = id;
    EXPECT_EQ(read, expected);
    // The rows come back in the order they were added, mode 3 then mode 4, which here is also mode
    // order.
    const auto lights = db_.GetLights(1);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].mode, 3);
    EXPECT_EQ(lights[1].mode, 4);

    LightRecord missing = expected;
    // A failed read leaves the whole output record as it was.
    EXPECT_FALSE(db_.GetLight(1, 99, missing));
    EXPECT_EQ(missing, expected);
}

TEST_F(StoreTest, UpdatingALightRowChangesOnlyItsSettings) {
    db_.AddLight(Light(1, 3, 1));
    // The row is found by the profile and mode arguments, not by this record. The record's id,
    // profile, name and mode are ignored, and its status 0 does not replace the stored 1; only the
    // settings between mode and status take its values.
    LightRecord change{77, 9, "ignored", 8, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    EXPECT_TRUE(db_.UpdateLight(1, 3, change));
    LightRecord read;
    ASSERT_TRUE(db_.GetLight(1, 3, read));
    EXPECT_EQ(read, (LightRecord{1, 1, "mode3", 3, 1, 2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST_F(StoreTest, MakingALightModeActiveLeavesOneActiveRowInTheWholeTable) {
    // Two rows start out active: profile 1 mode 2, and profile 2 mode 3.
    for (int mode = 1; mode <= 6; ++mode) db_.AddLight(Light(1, mode, mode == 2));
    db_.AddLight(Light(2, 3, 1));
    // The active flag is cleared across the whole table, not just profile 1, which is why profile
    // 2 then reports 0.
    EXPECT_TRUE(db_.SetActiveLightMode(1, 5));
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT profile || '/' || mode FROM t_light_data "
                                          "WHERE status = 1"),
              Strings{"1/5"});
    EXPECT_EQ(db_.GetActiveLightMode(1), 5);
    EXPECT_EQ(db_.GetActiveLightMode(2), 0);
}

TEST_F(StoreTest, PaintedKeyColoursAreStoredReadAndDeletedAsOneSet) {
    std::vector<KeyLightRecord> painted;
    for (int key = 0; key < 110; ++key) painted.push_back({0, 1, kCustomLightId, key, key * 3});
    // The 110 colours get row ids 1 to 110, in the order given, which the key + 1 in the expected
    // records relies on.
    EXPECT_EQ(db_.AddKeyLights(painted), 110);
    EXPECT_EQ(db_.AddKeyLights({{0, 1, kCustomLightId + 1, 5, 0x123456}}), 1);

    const auto read = db_.GetKeyLights(kCustomLightId);
    ASSERT_EQ(read.size(), 110u);
    for (int key = 0; key < 110; ++key) {
        EXPECT_EQ(read[key], (KeyLightRecord{key + 1, 1, kCustomLightId, key, key * 3}));
    }
    // Only the kCustomLightId set is removed; the row in the next slot stays.
    EXPECT_TRUE(db_.DeleteKeyLights());
    EXPECT_TRUE(db_.GetKeyLights(kCustomLightId).empty());
    EXPECT_EQ(db_.GetKeyLights(kCustomLightId + 1).size(), 1u);
    // An empty list stores nothing and returns 0.
    EXPECT_EQ(db_.AddKeyLights({}), 0);
}

TEST_F(StoreTest, ReplacingAPaintedSetKeepsTheOtherSetsAndGoesBackWholeWhenARowFails) {
    // Each replacement touches only its own slot. The profile is stored as kSharedLightingProfile
    // even though 0 is passed in.
    ASSERT_TRUE(db_.ReplaceKeyLights(kCustomLightId, {{0, 0, 0, 4, 0x0000FF}, {0, 0, 0, 5, 0x00FF00}}));
    ASSERT_TRUE(db_.ReplaceKeyLights(kCustomLightId + 1, {{0, 0, 0, 4, 0xFF0000}}));
    ASSERT_TRUE(db_.ReplaceKeyLights(kCustomLightId, {{0, 0, 0, 6, 0xFFFFFF}}));
    const auto first = db_.GetKeyLights(kCustomLightId);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].key_code, 6);
    EXPECT_EQ(first[0].profile, kSharedLightingProfile);
    EXPECT_EQ(db_.GetKeyLights(kCustomLightId + 1).size(), 1u) << "another slot's set";

    // A row the database refuses halfway through the set: the set stays as it was.
    RunSql(DatabasePath(),
           "CREATE TRIGGER refuse_key_9 BEFORE INSERT ON t_key_light_data WHEN NEW.key_code = 9 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The trigger aborts the third insert, key 9. The delete and the first two inserts are undone
    // together, so the set still holds only key 6.
    EXPECT_FALSE(db_.ReplaceKeyLights(kCustomLightId, {{0, 0, 0, 7, 1}, {0, 0, 0, 8, 2}, {0, 0, 0, 9, 3}}));
    const auto kept = db_.GetKeyLights(kCustomLightId);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].key_code, 6);
    // A later replacement without key 9 succeeds, so the failed one left nothing half-done in its
    // way.
    EXPECT_TRUE(db_.ReplaceKeyLights(kCustomLightId, {{0, 0, 0, 7, 1}})) << "the next replacement works";
}

// --- Macros and their events ------------------------------------------------------------------

TEST_F(StoreTest, NewMacrosGetDefaultPlaybackOrTheGivenSettings) {
    // By name, a macro gets the playback values 0, 1, 1, 0. By record, the given id 99 is ignored
    // and the other fields are stored as passed.
    EXPECT_EQ(db_.AddMacro("Plain"), 1);
    EXPECT_EQ(db_.AddMacro(MacroRecord{99, "Set", 4, 5, 3, 250}), 2);
    const std::vector<MacroRecord> expected = {{1, "Plain", 0, 1, 1, 0}, {2, "Set", 4, 5, 3, 250}};
    EXPECT_EQ(db_.GetMacros(), expected);
    MacroRecord read;
    ASSERT_TRUE(db_.GetMacro(2, read));
    EXPECT_EQ(read, expected[1]);
    int times = 0;
    // The play count is the second playback field, 5 for macro 2.
    ASSERT_TRUE(db_.GetMacroPlayTimes(2, times));
    EXPECT_EQ(times, 5);
}

TEST_F(StoreTest, RenamingAndPlaybackUpdatesTouchOnlyTheirColumns) {
    const int id = db_.AddMacro(MacroRecord{0, "Before", 4, 1, 1, 0});
    EXPECT_TRUE(db_.RenameMacro(id, "After"));
    // UpdateMacroPlayback ignores the record's name. As the expected result shows, it also keeps
    // the first playback field (4, not 9) and takes only the last three.
    EXPECT_TRUE(db_.UpdateMacroPlayback(MacroRecord{id, "ignored", 9, 3, 2, 40}));
    MacroRecord read;
    ASSERT_TRUE(db_.GetMacro(id, read));
    EXPECT_EQ(read, (MacroRecord{id, "After", 4, 3, 2, 40}));
}

TEST_F(StoreTest, ReadingAMissingMacroLeavesTheOutputs) {
    MacroRecord macro{5, "keep", 1, 2, 3, 4};
    // Both reads of a missing macro return false and leave their outputs untouched.
    EXPECT_FALSE(db_.GetMacro(5, macro));
    EXPECT_EQ(macro, (MacroRecord{5, "keep", 1, 2, 3, 4}));
    int times = 7;
    EXPECT_FALSE(db_.GetMacroPlayTimes(5, times));
    EXPECT_EQ(times, 7);
}

TEST_F(StoreTest, MacroEventsComeBackInIndexOrder) {
    const int macro = db_.AddMacro("M");
    EXPECT_EQ(db_.AddMacroEvent(Event(macro, 2, 2)), 1);
    // Events added out of index order (2, then 0, 3, 1) come back sorted by record_index, and the
    // event of macro + 1 is left out. The event with index 0 was the second one stored, so its row
    // id is 2.
    EXPECT_EQ(db_.AddMacroEvents({Event(macro, 3, 0), Event(macro, 2, 3), Event(macro, 3, 1)}), 3);
    db_.AddMacroEvent(Event(macro + 1, 2, 0));
    const auto events = db_.GetMacroEvents(macro);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].record_index, i);
        EXPECT_EQ(events[i].desc, "ev" + std::to_string(i));
        EXPECT_EQ(events[i].macro_id, macro);
    }
    EXPECT_EQ(events[0], (MacroEventRecord{2, macro, 3, 0, 65, 10, "ev0"}));
}

TEST_F(StoreTest, CountingKeyEventsLeavesOutTypeOne) {
    const int macro = db_.AddMacro("M");
    db_.AddMacroEvents({Event(macro, 1, 0), Event(macro, 2, 1), Event(macro, 1, 2),
                        Event(macro, 2, 3), Event(macro, 1, 4)});
    // Of the five events, three have type 1 and are not counted, leaving 2.
    EXPECT_EQ(db_.CountMacroKeyEvents(macro), 2);
    EXPECT_EQ(db_.CountMacroKeyEvents(macro + 1), 0);
}

TEST_F(StoreTest, DeletingEventsKeepsTheMacroAndOtherMacrosEvents) {
    const int a = db_.AddMacro("A");
    const int b = db_.AddMacro("B");
    db_.AddMacroEvents({Event(a, 2, 0), Event(b, 2, 0)});
    // Only macro a's events are removed; both macro rows stay.
    EXPECT_TRUE(db_.DeleteMacroEvents(a));
    EXPECT_TRUE(db_.GetMacroEvents(a).empty());
    EXPECT_EQ(db_.GetMacroEvents(b).size(), 1u);
    EXPECT_EQ(db_.GetMacros().size(), 2u);
}

TEST_F(StoreTest, DeletingAMacroRemovesItsEventsAndEveryKeyThatRunsIt) {
    const int doomed = db_.AddMacro("Doomed");
    const int kept = db_.AddMacro("Kept");
    db_.AddMacroEvents({Event(doomed, 2, 0), Event(kept, 2, 0)});
    db_.SetKeyAssignment(Assignment(1, 0, 65, kMacroAssignmentType, doomed));
    db_.SetKeyAssignment(Assignment(2, 1, 66, kMacroAssignmentType, doomed));
    db_.SetKeyAssignment(Assignment(1, 0, 67, kMacroAssignmentType, kept));
    // Same value, but a key remap: not a macro key.
    db_.SetKeyAssignment(Assignment(1, 0, 68, 2, doomed));

    // Removes the macro, its events, and every assignment of kMacroAssignmentType whose value is
    // this macro's id, across all profiles and layers. Key 68 carries the same value under another
    // type, so it stays.
    EXPECT_TRUE(db_.DeleteMacro(doomed));
    const std::vector<MacroRecord> macros = db_.GetMacros();
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].macro_id, kept);
    EXPECT_TRUE(db_.GetMacroEvents(doomed).empty());
    EXPECT_EQ(db_.GetMacroEvents(kept).size(), 1u);
    EXPECT_TRUE(db_.GetKeyAssignments(2, 1).empty());
    const auto profile1 = db_.GetKeyAssignments(1, 0);
    ASSERT_EQ(profile1.size(), 2u);
    // The rows left on profile 1, layer 0 are key 67 (the kept macro) and then key 68.
    EXPECT_EQ(profile1[0].key_code, 67);
    EXPECT_EQ(profile1[1].key_code, 68);
}

// --- The music layer ----------------------------------------------------------------------

TEST_F(StoreTest, MusicLayerIsOneRowOfTheSharedProfile) {
    // Before any layer is added, both the count and the selection are 0.
    EXPECT_EQ(db_.CountMusicLayers(), 0);
    EXPECT_EQ(db_.GetSelectedMusicLayer(), 0);
    EXPECT_EQ(db_.AddMusicLayer("Music", 2), 1);
    EXPECT_EQ(db_.CountMusicLayers(), 1);
    MusicLayerRecord layer;
    ASSERT_TRUE(db_.GetMusicLayer(1, layer));
    // The id and the second field are both 1. The name and the given 2 are stored as passed, and
    // the other fields take the values 0, 300, 0 and 100.
    EXPECT_EQ(layer, (MusicLayerRecord{1, 1, "Music", 0, 2, 300, 0, 100}));
    // The selection column starts at 0 and only SelectMusicLayer changes it.
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT sel FROM t_musiclayer_data"), Strings{"0"});

    // The update always goes to layer 1, whatever id the record carries.
    EXPECT_TRUE(db_.UpdateMusicLayer(MusicLayerRecord{5, 9, "x", 1, 3, 150, 2, 80}));
    ASSERT_TRUE(db_.GetMusicLayer(1, layer));
    // The id, the second field and the name are kept; every later field takes the update's values.
    EXPECT_EQ(layer, (MusicLayerRecord{1, 1, "Music", 1, 3, 150, 2, 80}));

    EXPECT_TRUE(db_.SelectMusicLayer());
    // Once selected, GetSelectedMusicLayer reports layer 1.
    EXPECT_EQ(db_.GetSelectedMusicLayer(), 1);

    MusicLayerRecord missing = layer;
    // Layer 2 does not exist, so the read returns false and the output stays equal to layer.
    EXPECT_FALSE(db_.GetMusicLayer(2, missing));
    EXPECT_EQ(missing, layer);
}

}  // namespace
}  // namespace tastrel
