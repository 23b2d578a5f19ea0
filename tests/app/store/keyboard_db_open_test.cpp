// Opening, creating, closing and deleting a keyboard's database file, and what happens with
// files that are not ours.

#include <gtest/gtest.h>

#include <set>

#include "app/store/database_file.h"
#include "app/store/keyboard_db.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::QueryColumn;
using testing::ReadFile;
using testing::RunSql;
using testing::StoreTest;
using testing::TempFolder;
using testing::WriteFile;

// The tables and indexes a newly created file must contain. They are compared as a set, so their
// order here does not matter.
const std::set<std::string> kSchemaObjects = {
    "t_configdata",     "t_profile_data", "profileindex",     "t_key_macro_data",
    "keyindex",         "t_key_otherdata", "otheridindex",    "t_macro_data",
    "macroidindex",     "t_macrorecord",  "macrorecordindex", "t_light_data",
    "lightindex",       "t_key_light_data", "keylightindex",  "t_musiclayer_data",
    "musiclayerindex"};

// Reads the names through a separate connection to the file and leaves out SQLite's own objects,
// such as the sequence table that AUTOINCREMENT creates.
std::set<std::string> SchemaObjects(const std::string& path) {
    const auto names =
        QueryColumn(path, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    return {names.begin(), names.end()};
}

// Only the name is set; every other field keeps its default value.
ProfileRecord Profile(const std::string& name) {
    ProfileRecord profile;
    profile.name = name;
    return profile;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST_F(StoreTest, CreatesTheFileWithEverySchemaObject) {
    EXPECT_TRUE(db_.IsOpen());
    EXPECT_EQ(db_.Path(), DatabasePath());
    EXPECT_EQ(SchemaObjects(DatabasePath()), kSchemaObjects);
    // journal_mode is read through another connection; WAL mode is recorded in the file itself, so
    // that connection also reports "wal".
    EXPECT_EQ(QueryColumn(DatabasePath(), "PRAGMA journal_mode"),
              std::vector<std::string>{"wal"});
    EXPECT_TRUE(db_.GetProfiles().empty());
}

TEST_F(StoreTest, DataSurvivesCloseAndReopen) {
    ASSERT_EQ(db_.AddProfile(Profile("Kept")), 1);
    EXPECT_TRUE(db_.Close());
    EXPECT_FALSE(db_.IsOpen());
    // With the connection closed, a read gives an empty list rather than rows from before.
    EXPECT_TRUE(db_.GetProfiles().empty());
    ASSERT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
    ASSERT_EQ(db_.GetProfiles().size(), 1u);
    EXPECT_EQ(db_.GetProfiles()[0].name, "Kept");
}

TEST_F(StoreTest, OpeningTheOpenFileAgainKeepsTheConnection) {
    ASSERT_EQ(db_.AddProfile(Profile("A")), 1);
    // Opening the same folder and keyboard again keeps the existing connection and its data, so
    // the one profile is still listed.
    EXPECT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
    EXPECT_EQ(db_.GetProfiles().size(), 1u);
}

TEST_F(StoreTest, OpeningAnotherKeyboardWithoutClosingSwitchesFiles) {
    ASSERT_EQ(db_.AddProfile(Profile("Only in K1")), 1);
    ASSERT_TRUE(db_.OpenFor(folder_.Path(), "K2"));
    EXPECT_EQ(db_.Path(), folder_.File("db/K2_data_v1.db"));
    EXPECT_TRUE(db_.GetProfiles().empty());
    db_.AddProfile(Profile("Only in K2"));
    // DatabasePath() still names the K1 file, so this query shows that the K2 profile was written
    // to the other file.
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT name FROM t_profile_data"),
              std::vector<std::string>{"Only in K1"});
}

TEST_F(StoreTest, DeleteRemovesTheFileWithItsCompanionsAndReopeningStartsEmpty) {
    ASSERT_EQ(db_.AddProfile(Profile("Gone")), 1);
    // The -wal and -shm files exist because the file is in WAL mode and a write has happened. The
    // -journal file is written by hand, to show that Delete removes a leftover one too.
    ASSERT_TRUE(Exists(DatabasePath() + "-wal"));
    ASSERT_TRUE(Exists(DatabasePath() + "-shm"));
    WriteFile(DatabasePath() + "-journal", "stale");

    // Deleting the open keyboard's file also closes the connection.
    EXPECT_TRUE(db_.Delete(folder_.Path(), kKeyboard));
    EXPECT_FALSE(db_.IsOpen());
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(Exists(DatabasePath() + suffix)) << suffix;
    }

    ASSERT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
    EXPECT_EQ(SchemaObjects(DatabasePath()), kSchemaObjects);
    EXPECT_TRUE(db_.GetProfiles().empty());
}

TEST_F(StoreTest, DeletingAnotherKeyboardsFileKeepsTheConnection) {
    // The open connection belongs to K1, so deleting K2 leaves it in place, and the next profile
    // still gets id 1.
    EXPECT_TRUE(db_.Delete(folder_.Path(), "K2"));
    EXPECT_TRUE(db_.IsOpen());
    EXPECT_EQ(db_.AddProfile(Profile("Still here")), 1);
}

TEST_F(StoreTest, AFileRemovedBehindTheConnectionIsCreatedAgain) {
    ASSERT_EQ(db_.AddProfile(Profile("Lost")), 1);
    // The files are removed while the connection is still open. OpenFor must then notice the
    // missing file and create a new one with the full schema, which is why the ids start again at
    // 1.
    RemoveDatabaseFiles(DatabasePath());
    ASSERT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
    EXPECT_EQ(SchemaObjects(DatabasePath()), kSchemaObjects);
    EXPECT_EQ(db_.AddProfile(Profile("New")), 1);
    EXPECT_EQ(QueryColumn(DatabasePath(), "SELECT name FROM t_profile_data"),
              std::vector<std::string>{"New"});
}

TEST(KeyboardDBOpen, AnEmptyKeyboardNameGivesTheBareFileName) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("db"));
    KeyboardDB db;
    // An empty keyboard name is accepted and gives the bare file name "_data_v1.db".
    ASSERT_TRUE(db.OpenFor(folder.Path(), ""));
    EXPECT_EQ(db.Path(), folder.File("db/_data_v1.db"));
    EXPECT_TRUE(Exists(folder.File("db/_data_v1.db")));
}

TEST(KeyboardDBOpen, AFolderWithoutTrailingSlashStillNamesTheDbFolder) {
    // The folder and "db/" are joined the same way whether or not the folder ends in a slash.
    EXPECT_EQ(DatabaseFilePath("/data/Tastrel Files", "K"), "/data/Tastrel Files/db/K_data_v1.db");
    EXPECT_EQ(DatabaseFilePath("/data/Tastrel Files/", "K"), "/data/Tastrel Files/db/K_data_v1.db");
}

TEST(KeyboardDBOpen, NamesThatWouldLeaveTheDbFolderAreRefused) {
    struct Case {
        std::string name;
        bool safe;
    };
    // "nul\0x" is built with an explicit length of 5 so that the embedded NUL is kept; a plain
    // literal would end at the NUL.
    const Case cases[] = {
        {"K1", true},          {"Model X 2.4G", true}, {"", true},
        {"../escape", false},  {"..", false},          {"sub/dir", false},
        {"/abs", false},       {"back\\slash", false}, {std::string("nul\0x", 5), false},
    };
    // Each name is checked twice: by IsSafeKeyboardName and by whether DatabaseFilePath gives a
    // value at all.
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeKeyboardName(c.name), c.safe) << c.name;
        EXPECT_EQ(DatabaseFilePath("/d/", c.name).has_value(), c.safe) << c.name;
    }

    TempFolder folder;
    // inner/db exists, so only the name check can make the open fail. Going up one level from
    // inner/db would land on inner/escape_data_v1.db, which must not appear.
    std::filesystem::create_directories(folder.File("inner/db"));
    KeyboardDB db;
    EXPECT_FALSE(db.OpenFor(folder.File("inner/"), "../escape"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(Exists(folder.File("inner/escape_data_v1.db")));
    // Delete refuses the same name, so it cannot remove a file outside the db folder.
    EXPECT_FALSE(db.Delete(folder.File("inner/"), "../escape"));
}

TEST(KeyboardDBOpen, AMissingDbFolderFailsWithoutCreatingAnything) {
    TempFolder folder;
    KeyboardDB db;
    EXPECT_FALSE(db.OpenFor(folder.Path(), "K1"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // After the failed open, a write returns 0, the no-id value.
    EXPECT_EQ(db.AddProfile(Profile("x")), 0);
}

TEST(KeyboardDBOpen, AnExistingFileGetsNoSchemaStatementEvenWithTablesMissing) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("db"));
    const std::string path = folder.File("db/K1_data_v1.db");
    // The file already exists with only t_profile_data and a single row whose status is 1. That
    // row is why GetActiveProfile gives 1 below.
    RunSql(path,
           "CREATE TABLE t_profile_data (profile INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
           "status INTEGER, app TEXT, type INTEGER);"
           "INSERT INTO t_profile_data(name, status, app, type) VALUES ('Old', 1, '', 0);");

    KeyboardDB db;
    ASSERT_TRUE(db.OpenFor(folder.Path(), "K1"));
    // Opening an existing file adds no tables or indexes, even though most of them are missing.
    EXPECT_EQ(SchemaObjects(path), std::set<std::string>{"t_profile_data"});
    ASSERT_EQ(db.GetProfiles().size(), 1u);
    EXPECT_EQ(db.GetActiveProfile(), 1);
    // The missing tables make their operations fail quietly. The failure must not look like a row
    // id, or a caller would attach events and keys to an unrelated macro.
    MacroRecord macro;
    macro.name = "m";
    EXPECT_EQ(db.AddMacro(macro), 0);
    EXPECT_EQ(db.AddMacro("m"), 0);
    EXPECT_TRUE(db.GetMacros().empty());
    // Both AddMacro overloads and AddMusicLayer return 0 when their table is missing.
    EXPECT_EQ(db.AddMusicLayer("layer", 1), 0);
}

TEST(KeyboardDBOpen, AForeignDatabaseKeepsItsRows) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("db"));
    const std::string path = folder.File("db/K1_data_v1.db");
    // A valid SQLite file that holds only an unrelated table.
    RunSql(path, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me');");

    KeyboardDB db;
    ASSERT_TRUE(db.OpenFor(folder.Path(), "K1"));
    // The profile table is missing, so profile writes fail and reads come back empty.
    EXPECT_EQ(db.AddProfile(Profile("x")), 0);
    EXPECT_TRUE(db.GetProfiles().empty());
    EXPECT_FALSE(db.SetActiveProfile(1));
    ASSERT_TRUE(db.Close());
    // The unrelated row is still there after Close.
    EXPECT_EQ(QueryColumn(path, "SELECT body FROM notes"), std::vector<std::string>{"keep me"});
}

// The 200 macros make the file span several pages, as the assertion of more than 4096 bytes
// requires. The bytes are read only after the connection is closed.
std::string RealDatabaseBytes() {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("db"));
    {
        KeyboardDB db;
        db.OpenFor(folder.Path(), "K1");
        for (int i = 0; i < 200; ++i) db.AddMacro("macro " + std::to_string(i));
        db.Close();
    }
    return ReadFile(folder.File("db/K1_data_v1.db"));
}

TEST(KeyboardDBOpen, DamagedFilesAtTheExpectedNameFailQuietly) {
    const std::string real = RealDatabaseBytes();
    ASSERT_GT(real.size(), 4096u);
    std::string garbled = real;
    // Every 7th byte from offset 100 on is overwritten, and the first 100 bytes, the SQLite
    // header, are left intact. The file therefore still looks like a database while its pages are
    // damaged.
    for (std::size_t i = 100; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(i * 31);
    struct Case {
        const char* name;
        std::string bytes;
        bool left_unchanged;
    };
    // left_unchanged is set only for the two inputs that are not SQLite files at all, whose bytes
    // must stay exactly as written. For the garbled, truncated and empty files, only the absence
    // of a crash or hang is required.
    const Case cases[] = {
        {"text file", "this is not a database\n", true},
        {"binary junk", std::string(8192, '\xA5'), true},
        {"garbled pages", garbled, false},
        {"truncated", real.substr(0, real.size() / 2), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::filesystem::create_directories(folder.File("db"));
        const std::string path = folder.File("db/K1_data_v1.db");
        WriteFile(path, c.bytes);

        KeyboardDB db;
        // The result is ignored because some of these files may open successfully.
        db.OpenFor(folder.Path(), "K1");
        // Whatever each answers, none may crash or hang.
        db.GetProfiles();
        db.GetMacros();
        db.GetMacroEvents(1);
        db.AddProfile(Profile("x"));
        db.AddKeyLights({KeyLightRecord{0, 1, 128, 4, 0xFF}});
        db.DeleteMacro(1);
        db.Close();
        if (c.left_unchanged) {
            // The whole file is compared, so even a rewritten header would be caught.
            EXPECT_EQ(ReadFile(path), c.bytes);
        }
    }
}

TEST(KeyboardDBOpen, ANonDatabaseFileMakesEveryWriteFail) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("db"));
    // A plain-text file at the expected name: every Add call returns 0, and DeleteKeyLights
    // returns false.
    WriteFile(folder.File("db/K1_data_v1.db"), "plain text, not SQLite");
    KeyboardDB db;
    db.OpenFor(folder.Path(), "K1");
    EXPECT_EQ(db.AddProfile(Profile("x")), 0);
    EXPECT_EQ(db.AddMacro("m"), 0);
    EXPECT_EQ(db.AddKeyLights({KeyLightRecord{0, 1, 128, 4, 0xFF}}), 0);
    EXPECT_EQ(db.AddMacroEvents({MacroEventRecord{}}), 0);
    EXPECT_FALSE(db.DeleteKeyLights());
}

TEST(KeyboardDBOpen, ADirectoryAtTheFileNameFailsToOpen) {
    TempFolder folder;
    // A directory with the database's file name makes the open fail.
    std::filesystem::create_directories(folder.File("db/K1_data_v1.db"));
    KeyboardDB db;
    EXPECT_FALSE(db.OpenFor(folder.Path(), "K1"));
    EXPECT_FALSE(db.IsOpen());
}

TEST(KeyboardDBInstance, IsOneObjectUntilReplaced) {
    KeyboardDB& first = KeyboardDB::Instance();
    EXPECT_EQ(&first, &KeyboardDB::Instance());
    // Setting the device type through one reference and reading it through a new Instance() call
    // shows that both reach the same object.
    first.SetDeviceType(201);
    EXPECT_EQ(KeyboardDB::Instance().GetDeviceType(), 201);

    // ReplaceInstance(nullptr) hands over the old object, and the next Instance() call gives a
    // different one, with device type 0 and no connection. The old object is destroyed when this
    // unique_ptr goes out of scope.
    std::unique_ptr<KeyboardDB> old = KeyboardDB::ReplaceInstance(nullptr);
    EXPECT_EQ(old.get(), &first);
    EXPECT_NE(&KeyboardDB::Instance(), &first);
    EXPECT_EQ(KeyboardDB::Instance().GetDeviceType(), 0);
    EXPECT_FALSE(KeyboardDB::Instance().IsOpen());
}

}  // namespace
}  // namespace tastrel
