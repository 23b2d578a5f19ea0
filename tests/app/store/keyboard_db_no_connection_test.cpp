// Before the first open (or after a failed one) every record operation returns its failure value
// and nothing is written anywhere.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "app/store/default_profiles.h"
#include "app/store/keyboard_db.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::TempFolder;

// Pairs a name with one KeyboardDB call. The name is printed when a check fails, and the callable
// returns true only when the call gave its failure value: 0 for ids and counts, false for flags,
// or an empty list.
struct Operation {
    const char* name;
    // True when the operation gave its failure value.
    std::function<bool(KeyboardDB&)> fails;
};

// Every field is filled in, so this record can be stored by SetKeyAssignment and also serve as the
// prefilled output of GetKeyAssignment, where any field the read wrote would show as a difference.
const KeyAssignmentRecord kAssignment{0, 1, 0, 65, 4, "A", 2, 5, 0, 0, "B"};

// True only when the read returned false and the output still compares equal, through the record's
// operator==, to the copy taken before the call.
template <typename Record>
bool ReadFailsAndLeavesRecord(bool result, const Record& record, const Record& before) {
    return !result && record == before;
}

// Built once, on the first call, as a function-local static and then shared by all three fixtures.
// Each entry is run in table order on the same KeyboardDB object.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"AddProfile", [](KeyboardDB& db) { return db.AddProfile({0, "p", "", 0, 0}) == 0; }},
        {"DeleteProfile", [](KeyboardDB& db) { return !db.DeleteProfile(1); }},
        {"RenameProfile", [](KeyboardDB& db) { return !db.RenameProfile(1, "n"); }},
        {"GetProfileName",
         [](KeyboardDB& db) {
             // Starts non-empty so that the check proves a failed read clears the name rather than
             // just leaving it alone.
             std::string name = "old";
             return !db.GetProfileName(1, name) && name.empty();
         }},
        {"GetProfiles", [](KeyboardDB& db) { return db.GetProfiles().empty(); }},
        {"SetActiveProfile", [](KeyboardDB& db) { return !db.SetActiveProfile(1); }},
        {"GetActiveProfile", [](KeyboardDB& db) { return db.GetActiveProfile() == 0; }},
        {"AddDefaultConfig", [](KeyboardDB& db) { return !db.AddDefaultConfig(); }},
        {"SetKeyAssignment", [](KeyboardDB& db) { return db.SetKeyAssignment(kAssignment) == 0; }},
        {"GetKeyAssignment",
         [](KeyboardDB& db) {
             KeyAssignmentRecord record = kAssignment;
             return ReadFailsAndLeavesRecord(db.GetKeyAssignment(1, 0, 65, record), record,
                                             kAssignment);
         }},
        {"GetKeyAssignments", [](KeyboardDB& db) { return db.GetKeyAssignments(1, 0).empty(); }},
        {"DeleteKeyAssignments",
         [](KeyboardDB& db) {
             // The call has no result to check. The entry passes as long as the call returns, and
             // the folder check afterwards catches any file it wrote.
             db.DeleteKeyAssignments(1);
             return true;
         }},
        {"AddOtherData", [](KeyboardDB& db) { return db.AddOtherData("d", "p", 1) == 0; }},
        {"GetOtherData",
         [](KeyboardDB& db) {
             OtherDataRecord data{"d", "p", 9};
             // Answers true without a row; the outputs stay as they were.
             return db.GetOtherData(1, data) && data == OtherDataRecord{"d", "p", 9};
         }},
        {"CountLights", [](KeyboardDB& db) { return db.CountLights(1) == 0; }},
        {"AddLight", [](KeyboardDB& db) { return db.AddLight(LightRecord{}) == 0; }},
        {"UpdateLight", [](KeyboardDB& db) { return !db.UpdateLight(1, 1, LightRecord{}); }},
        {"SetActiveLightMode", [](KeyboardDB& db) { return !db.SetActiveLightMode(1, 1); }},
        {"GetActiveLightMode", [](KeyboardDB& db) { return db.GetActiveLightMode(1) == 0; }},
        {"GetLight",
         [](KeyboardDB& db) {
             // The mode is set to a non-default value, so a read that reset the record would break
             // the equality with before.
             LightRecord light;
             light.mode = 7;
             const LightRecord before = light;
             return ReadFailsAndLeavesRecord(db.GetLight(1, 7, light), light, before);
         }},
        {"GetLights", [](KeyboardDB& db) { return db.GetLights(1).empty(); }},
        {"AddKeyLights",
         [](KeyboardDB& db) { return db.AddKeyLights({KeyLightRecord{0, 1, 128, 4, 1}}) == 0; }},
        {"DeleteKeyLights", [](KeyboardDB& db) { return !db.DeleteKeyLights(); }},
        {"GetKeyLights", [](KeyboardDB& db) { return db.GetKeyLights(128).empty(); }},
        {"AddMacro(name)", [](KeyboardDB& db) { return db.AddMacro("m") == 0; }},
        {"AddMacro(record)", [](KeyboardDB& db) { return db.AddMacro(MacroRecord{}) == 0; }},
        {"RenameMacro", [](KeyboardDB& db) { return !db.RenameMacro(1, "n"); }},
        {"UpdateMacroPlayback", [](KeyboardDB& db) { return !db.UpdateMacroPlayback({}); }},
        {"DeleteMacro", [](KeyboardDB& db) { return !db.DeleteMacro(1); }},
        {"GetMacroPlayTimes",
         [](KeyboardDB& db) {
             // Any non-zero value works here; the check proves a failed read leaves the
             // out-parameter untouched.
             int times = 42;
             return !db.GetMacroPlayTimes(1, times) && times == 42;
         }},
        {"GetMacro",
         [](KeyboardDB& db) {
             // Every field holds a non-default value, so a single overwritten field makes the
             // comparison fail.
             MacroRecord macro{3, "keep", 1, 2, 3, 4};
             const MacroRecord before = macro;
             return ReadFailsAndLeavesRecord(db.GetMacro(3, macro), macro, before);
         }},
        {"GetMacros", [](KeyboardDB& db) { return db.GetMacros().empty(); }},
        {"AddMacroEvent", [](KeyboardDB& db) { return db.AddMacroEvent({}) == 0; }},
        {"AddMacroEvents",
         [](KeyboardDB& db) { return db.AddMacroEvents({MacroEventRecord{}}) == 0; }},
        {"GetMacroEvents", [](KeyboardDB& db) { return db.GetMacroEvents(1).empty(); }},
        {"DeleteMacroEvents", [](KeyboardDB& db) { return !db.DeleteMacroEvents(1); }},
        {"CountMacroKeyEvents", [](KeyboardDB& db) { return db.CountMacroKeyEvents(1) == 0; }},
        {"CountMusicLayers", [](KeyboardDB& db) { return db.CountMusicLayers() == 0; }},
        {"AddMusicLayer", [](KeyboardDB& db) { return db.AddMusicLayer("l", 1) == 0; }},
        {"GetMusicLayer",
         [](KeyboardDB& db) {
             // The name is the only non-default field, so a reset of the record shows in the
             // comparison.
             MusicLayerRecord layer;
             layer.name = "keep";
             const MusicLayerRecord before = layer;
             return ReadFailsAndLeavesRecord(db.GetMusicLayer(1, layer), layer, before);
         }},
        {"UpdateMusicLayer", [](KeyboardDB& db) { return !db.UpdateMusicLayer({}); }},
        {"SelectMusicLayer", [](KeyboardDB& db) { return !db.SelectMusicLayer(); }},
        {"GetSelectedMusicLayer", [](KeyboardDB& db) { return db.GetSelectedMusicLayer() == 0; }},
        {"EnsureDefaultProfiles",
         [](KeyboardDB& db) { return EnsureDefaultProfiles(db, "Profile").empty(); }},
    };
    return operations;
}

// Runs in an empty working folder, so a file made by accident would show up there.
class NoConnectionTest : public ::testing::Test {
protected:
    // Makes the empty temporary folder the process's working directory, so a call that wrote to a
    // relative path would leave its file there. The old directory is saved first so that TearDown
    // can restore it.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
    }
    // Restores the working directory; without this, later tests in the same process would keep
    // running inside this fixture's folder.
    void TearDown() override { std::filesystem::current_path(previous_); }

    // A failing operation is reported by its name, and the remaining operations still run.
    void ExpectEveryOperationFailsQuietly(KeyboardDB& db) {
        for (const Operation& operation : Operations()) {
            EXPECT_TRUE(operation.fails(db)) << operation.name;
        }
        // Checked only after every operation has run, so it catches a file created by any one of
        // them.
        EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
    }

    TempFolder folder_;
    std::filesystem::path previous_;
};

TEST_F(NoConnectionTest, BeforeTheFirstOpen) {
    KeyboardDB db;
    ExpectEveryOperationFailsQuietly(db);
}

TEST_F(NoConnectionTest, AfterAFailedOpen) {
    KeyboardDB db;
    // The folder named here does not exist, so the open fails, as
    // AMissingDbFolderFailsWithoutCreatingAnything shows.
    EXPECT_FALSE(db.OpenFor(folder_.File("missing/"), "K1"));
    ExpectEveryOperationFailsQuietly(db);
}

TEST_F(NoConnectionTest, AfterClose) {
    KeyboardDB db;
    // The real database is placed in a second folder, so folder_ (the working directory) stays
    // empty and the final emptiness check still means something.
    const TempFolder data;
    // OpenFor needs the db subfolder to exist already; it does not create it.
    std::filesystem::create_directories(data.File("db"));
    ASSERT_TRUE(db.OpenFor(data.Path(), "K1"));
    ASSERT_TRUE(db.Close());
    ExpectEveryOperationFailsQuietly(db);
    // The file from the earlier open is still there; an empty t_profile_data shows that AddProfile
    // and the other writes did not reach it after Close.
    EXPECT_TRUE(testing::QueryColumn(data.File("db/K1_data_v1.db"),
                                     "SELECT * FROM t_profile_data")
                    .empty());
}

}  // namespace
}  // namespace tastrel
