// Profile files: what an export writes, and what an import adds for well-formed and damaged files.

#include "app/store/profile_exchange.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "app/store/app_links.h"
#include "app/store/exchange_items.h"
#include "app/xml/xml_document.h"
#include "tests/app/store/exchange_test_support.h"

namespace tastrel {
namespace {

using testing::Attribs;
using testing::EventsWithoutIds;
using testing::ExpectRowsKept;
using testing::GoTo;
using testing::ReadFile;
using testing::SecondDatabase;
using testing::StoredRows;
using testing::WriteFile;

// Macro ids follow SetUp's add order: Filler is 1, Burst 2, Combo 3.
constexpr int kGaming = 1;
constexpr int kBurst = 2;  // run by two keys
constexpr int kCombo = 3;

// Every field is derived from key_code, so each exported attribute can be traced to its key; key
// 65 gives layout value 165, "L65" and "D65", with fixed extra values 1 and 2.
KeyAssignmentRecord Key(int layer, int key_code, int type, int value) {
    return KeyAssignmentRecord{0, kGaming, layer, key_code, key_code + 100, "L" + std::to_string(key_code),
                               type, value, 1, 2, "D" + std::to_string(key_code)};
}

// A profile with two macros, one of them on two keys, a plain remap, and a layer-1 key.
class ProfileExchangeTest : public testing::ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        db_.AddProfile({0, "Gaming", "", 0, 0});
        // Filler takes id 1, so the macro ids these keys use differ from the order the macros are
        // written in.
        db_.AddMacro("Filler");
        db_.AddMacro(MacroRecord{0, "Burst", 0, 3, 2, 50});
        db_.AddMacro(MacroRecord{0, "Combo", 0, 1, 1, 0});
        // Stored out of order: files list events by index.
        db_.AddMacroEvents({{0, kBurst, 3, 1, 65, 20, "A up"}, {0, kBurst, 2, 0, 65, 10, "A down"}});
        db_.AddMacroEvents({{0, kCombo, 2, 0, 17, 0, "Ctrl"}});
        db_.SetKeyAssignment(Key(0, 65, kMacroAssignmentType, kBurst));
        db_.SetKeyAssignment(Key(0, 66, kMacroAssignmentType, kBurst));
        db_.SetKeyAssignment(Key(0, 67, kMacroAssignmentType, kCombo));
        // A key that is not a macro: its value 4 must be copied as is and never mapped to a macro
        // id.
        db_.SetKeyAssignment(Key(0, 68, 2, 4));
        // A layer-1 key, which export leaves out.
        db_.SetKeyAssignment(Key(1, 69, kMacroAssignmentType, kCombo));
    }

    std::string Export(const std::string& file_name = "Gaming.xml") {
        const std::string path = folder_.File(file_name);
        // EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
        // returns a value; the file name also sets the name an import gives the profile.
        EXPECT_TRUE(ExportProfile(db_, kGaming, "Gaming", path));
        return path;
    }
};

TEST_F(ProfileExchangeTest, ExportWritesUtf8WithCrLfLines) {
    const std::string text = ReadFile(Export());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    // The first newline comes after the declaration, so at is never 0 and text[at - 1] always
    // exists; every LF must be preceded by CR.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_EQ(text[at - 1], '\r') << "bare LF at " << at;
    }
}

TEST_F(ProfileExchangeTest, ExportWritesLayerZeroKeysAndOneMacroEntryPerMacroKey) {
    XmlDocument file;
    ASSERT_TRUE(file.Load(Export()));
    ASSERT_TRUE(GoTo(file, {"profile", "profileinfo"}));
    EXPECT_EQ(file.GetAttrib("name"), "Gaming");

    ASSERT_TRUE(GoTo(file, {"profile", "keyitems", "item"}));
    std::vector<std::string> items;
    do {
        items.push_back(Attribs(file, {"fn_layer", "key_code", "layout_value", "layout_desc",
                                       "macro_type", "macro_value", "macro_value2",
                                       "macro_value3", "macro_desc"}));
    } while (file.FindElem("item"));
    // Layer 0 only: keys 65 to 68 appear, 69 does not, and the macro keys carry macro_type 3 with
    // the source macro id as their value.
    EXPECT_EQ(items, (std::vector<std::string>{"0|65|165|L65|3|2|1|2|D65", "0|66|166|L66|3|2|1|2|D66",
                                               "0|67|167|L67|3|3|1|2|D67", "0|68|168|L68|2|4|1|2|D68"}));

    // Burst runs on two keys and is written for each of them.
    ASSERT_TRUE(GoTo(file, {"profile", "macroinfo"}));
    std::vector<std::string> macros;
    do {
        macros.push_back(Attribs(file, {"name", "macro_id", "times", "type", "delaytime"}));
    } while (file.FindElem("macroinfo"));
    // One macroinfo per macro key, in key order: Burst for keys 65 and 66, then Combo for 67;
    // neither the remap nor the layer-1 key adds one.
    EXPECT_EQ(macros, (std::vector<std::string>{"Burst|2|3|2|50", "Burst|2|3|2|50", "Combo|3|1|1|0"}));

    // Unlike a macro file, the events here sit inside each macroinfo, and the first entry's events
    // come out in index order.
    ASSERT_TRUE(GoTo(file, {"profile", "macroinfo", "macroitems", "item"}));
    std::vector<std::string> events;
    do {
        events.push_back(Attribs(file, {"desc", "type", "value", "delay_time"}));
    } while (file.FindElem("item"));
    EXPECT_EQ(events, (std::vector<std::string>{"A down|2|65|10", "A up|3|65|20"}));
}

TEST_F(ProfileExchangeTest, AMacroThatCannotBeReadIsExportedEmpty) {
    // Macro 99 does not exist, yet its key still gets a fourth entry, with an empty name and zero
    // numbers.
    db_.SetKeyAssignment(Key(0, 70, kMacroAssignmentType, 99));
    XmlDocument file;
    ASSERT_TRUE(file.Load(Export()));
    ASSERT_TRUE(GoTo(file, {"profile", "macroinfo"}));
    std::vector<std::string> entries;
    do {
        entries.push_back(Attribs(file, {"name", "macro_id", "times", "type", "delaytime"}));
    } while (file.FindElem("macroinfo"));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3], "|0|0|0|0");
}

TEST_F(ProfileExchangeTest, ExportFailsWhenTheFileCannotBeWritten) {
    // The folder does not exist, so the file cannot be opened and export reports failure.
    EXPECT_FALSE(ExportProfile(db_, kGaming, "Gaming", folder_.File("no/such/folder/p.xml")));
}

TEST_F(ProfileExchangeTest, RoundTripIntoAnotherDatabaseAddsEachMacroOnceAndMapsItsKeys) {
    const std::string path = Export();
    SecondDatabase other;
    other.db().AddMacro("Other A");
    other.db().AddMacro("Other B");
    // Ids 1 and 2 are taken, and macro 2 has an event that must survive the import.
    other.db().AddMacroEvents({{0, 2, 2, 0, 1, 1, "kept"}});
    const auto before = StoredRows(other.Path());

    const ProfileImport result = ImportProfile(other.db(), path);
    EXPECT_EQ(result.profile_id, 1);
    EXPECT_EQ(result.profile_name, "Gaming");
    // Burst is listed twice in the file but added once; the new macros take the next free ids, 3
    // and 4.
    EXPECT_EQ(result.macros, (std::vector<ImportedMacro>{{3, "Burst"}, {4, "Combo"}}));
    EXPECT_EQ(other.db().GetMacros().size(), 4u);
    // The imported profile becomes the active one.
    EXPECT_EQ(other.db().GetActiveProfile(), 1);

    const auto keys = other.db().GetKeyAssignments(1, 0);
    ASSERT_EQ(keys.size(), 4u);
    const int expected_values[] = {3, 3, 4, 4};  // Burst, Burst, Combo, and the remap's own 4
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Built from the source row with only key_id, profile and macro_value swapped, so every
        // other field must cross over unchanged.
        KeyAssignmentRecord expected = db_.GetKeyAssignments(kGaming, 0)[i];
        expected.key_id = keys[i].key_id;
        expected.profile = 1;
        expected.macro_value = expected_values[i];
        EXPECT_EQ(keys[i], expected);
    }
    EXPECT_TRUE(other.db().GetKeyAssignments(1, 1).empty());

    MacroRecord burst;
    ASSERT_TRUE(other.db().GetMacro(3, burst));
    EXPECT_EQ(burst, (MacroRecord{3, "Burst", 0, 3, 2, 50}));
    EXPECT_EQ(EventsWithoutIds(other.db().GetMacroEvents(3)),
              EventsWithoutIds(db_.GetMacroEvents(kBurst)));
    EXPECT_EQ(EventsWithoutIds(other.db().GetMacroEvents(4)),
              EventsWithoutIds(db_.GetMacroEvents(kCombo)));
    ExpectRowsKept(before, StoredRows(other.Path()));
}

TEST_F(ProfileExchangeTest, ImportIntoTheSameDatabaseReusesItsMacros) {
    const std::string path = Export("Copy.xml");
    const ProfileImport result = ImportProfile(db_, path);
    EXPECT_EQ(result.profile_id, 2);
    EXPECT_EQ(result.profile_name, "Copy");
    // The file's entries name macros 2 and 3 as they are stored here, so keys keep those ids and
    // no macro is added; the profile takes id 2 because Gaming is 1.
    EXPECT_TRUE(result.macros.empty());
    EXPECT_EQ(db_.GetMacros().size(), 3u);
    std::vector<int> values;
    for (const auto& key : db_.GetKeyAssignments(2, 0)) values.push_back(key.macro_value);
    EXPECT_EQ(values, (std::vector<int>{kBurst, kBurst, kCombo, 4}));
}

TEST_F(ProfileExchangeTest, ImportingTwiceElsewhereMakesTwoProfilesAndTwoCopiesOfTheMacros) {
    const std::string path = Export();
    SecondDatabase other;
    ImportProfile(other.db(), path);
    const ProfileImport second = ImportProfile(other.db(), path);
    // After the first import, id 2 here is Combo and id 3 does not exist, so the file's Burst (id
    // 2) and Combo (id 3) match nothing and are added again as 3 and 4.
    EXPECT_EQ(second.profile_id, 2);
    EXPECT_EQ(second.macros, (std::vector<ImportedMacro>{{3, "Burst"}, {4, "Combo"}}));
    EXPECT_EQ(other.db().GetProfiles().size(), 2u);
}

TEST_F(ProfileExchangeTest, TheApplicationsAProfileFollowsTravelWithIt) {
    AppLinks links;
    // A semicolon, non-ASCII letters and a backslash must all survive the trip.
    for (const char* name : {"steam", "Jogo;Ação", "C:\\x.exe"}) ASSERT_TRUE(links.Add(name));
    ASSERT_TRUE(WriteAppLinks(db_, kGaming, links));
    SecondDatabase other;
    const ProfileImport result = ImportProfile(other.db(), Export());
    ASSERT_GT(result.profile_id, 0);
    EXPECT_EQ(ReadAppLinks(other.db(), result.profile_id), links);

    // A profile without links writes no `app`, so its file reads as files always did.
    ASSERT_TRUE(WriteAppLinks(db_, kGaming, AppLinks{}));
    EXPECT_EQ(ReadFile(Export("Plain.xml")).find(" app="), std::string::npos);
}

TEST_F(ProfileExchangeTest, FilesWithoutLinksOrWithDamagedOnesImport) {
    const struct {
        const char* profile_info;
        const char* links;
        const char* why;
    } cases[] = {
        {"<profileinfo name=\"Old\"/>", "", "written before profiles followed applications"},
        {"", "", "no profileinfo at all"},
        {"<profileinfo app=\"firefox\"/>", "firefox", "one name"},
        {"<profileinfo app=\" a ;;a;\x01" "b\x7f; \"/>", "a;b", "blank, repeated and control characters dropped"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("Old.xml", std::string("<profile>") + c.profile_info +
                                                      "<keyitems><item key_code=\"65\" macro_type=\"2\" "
                                                      "macro_value=\"5\"/></keyitems></profile>");
        // Each case adds another profile to db_, and every case still gets its single key.
        const ProfileImport result = ImportProfile(db_, path);
        ASSERT_GT(result.profile_id, 0) << c.why;
        EXPECT_EQ(ReadAppLinks(db_, result.profile_id).Format(), c.links) << c.why;
        EXPECT_EQ(db_.GetKeyAssignments(result.profile_id, 0).size(), 1u) << c.why;
    }
}

TEST_F(ProfileExchangeTest, TheProfileIsNamedAfterTheFile) {
    const ProfileImport result = ImportProfile(db_, Export("Gaming.old.xml"));
    EXPECT_EQ(result.profile_name, "Gaming");
    std::string stored;
    db_.GetProfileName(result.profile_id, stored);
    EXPECT_EQ(stored, "Gaming");

    const std::pair<const char*, const char*> names[] = {
        {"/home/u/Gaming.old.xml", "Gaming"}, {"/home/u/v1.2/Work.xml", "Work"},
        {"/home/u/NoExtension", "NoExtension"}, {"Plain.xml", "Plain"}, {"/x/.xml", ""}};
    for (const auto& [path, name] : names) EXPECT_EQ(exchange::NameFromFileName(path), name) << path;
}

TEST_F(ProfileExchangeTest, KeysNeverPointAtRowsTheFileDoesNotBring) {
    // This database has a program row 1 and macros 1..3; the file names them by id only.
    ASSERT_EQ(db_.AddOtherData("calc", "/usr/bin/gnome-calculator", 8), 1);
    const std::string path = Write("Foreign.xml",
                                   "<profile><keyitems>"
                                   "<item key_code=\"65\" macro_type=\"8\" macro_value=\"1\"/>"
                                   "<item key_code=\"66\" macro_type=\"9\" macro_value=\"1\"/>"
                                   "<item key_code=\"67\" macro_type=\"10\" macro_value=\"1\"/>"
                                   "<item key_code=\"68\" macro_type=\"11\" macro_value=\"1\"/>"
                                   "<item key_code=\"69\" macro_type=\"3\" macro_value=\"2\"/>"
                                   "<item key_code=\"70\" macro_type=\"3\" macro_value=\"3\"/>"
                                   "<item key_code=\"71\" macro_type=\"2\" macro_value=\"4\"/>"
                                   "<item key_code=\"72\" macro_type=\"8\" macro_value=\"0\"/>"
                                   "</keyitems>"
                                   // Names macro 3 as it is stored here: the key may keep running it.
                                   "<macroinfo name=\"Combo\" macro_id=\"3\"/>"
                                   "</profile>");
    const ProfileImport result = ImportProfile(db_, path);
    ASSERT_EQ(result.outcome, ImportOutcome::kImported);
    // Keys 65 to 68 (types 8 to 11) name rows of this database, and key 69 names macro 2, which
    // the file does not describe, giving 5; key 72 with value 0 is neither stored nor counted.
    EXPECT_EQ(result.keys_left_out, 5) << "four rows of this database's t_key_otherdata, one foreign macro";
    EXPECT_EQ(result.MessageText(), kImportKeysLeftOutText);
    std::vector<std::pair<int, int>> stored;
    for (const auto& key : db_.GetKeyAssignments(result.profile_id, 0)) stored.emplace_back(key.key_code, key.macro_value);
    // Key 70 keeps macro 3 because the file names it as it is stored here, and the remap on key 71
    // keeps its 4.
    EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{70, kCombo}, {71, 4}}));
}

TEST_F(ProfileExchangeTest, OfSeveralItemsForOneKeyTheLastCountsAsIfStoredInTurn) {
    const std::string path = Write("Repeats.xml",
                                   "<profile><keyitems>"
                                   "<item key_code=\"65\" macro_type=\"2\" macro_value=\"1\"/>"
                                   "<item key_code=\"66\" macro_type=\"2\" macro_value=\"2\"/>"
                                   "<item key_code=\"65\" macro_type=\"2\" macro_value=\"3\"/>"
                                   "<item key_code=\"66\" fn_layer=\"1\" macro_type=\"2\" macro_value=\"4\"/>"
                                   "<item key_code=\"67\" macro_type=\"2\" macro_value=\"5\"/>"
                                   "<item key_code=\"67\" macro_type=\"2\"/>"  // removes 67 again
                                   "<item key_code=\"0\" macro_type=\"2\" macro_value=\"6\"/>"
                                   "<item key_code=\"68\" macro_value2=\"1\"/>"
                                   "</keyitems></profile>");
    const ProfileImport result = ImportProfile(db_, path);
    ASSERT_EQ(result.outcome, ImportOutcome::kImported);
    EXPECT_EQ(result.keys_left_out, 0);
    EXPECT_EQ(result.MessageText(), 0);
    std::vector<std::string> rows;
    for (int layer : {0, 1}) {
        for (const auto& key : db_.GetKeyAssignments(result.profile_id, layer)) {
            rows.push_back(std::to_string(key.fn_layer) + ":" + std::to_string(key.key_code) + "=" +
                           std::to_string(key.macro_value));
        }
    }
    // 65 ends with 3, its last item. It comes after 66 because that item is later in the file, and
    // the layer-1 item for 66 is a separate row.
    EXPECT_EQ(rows, (std::vector<std::string>{"0:66=2", "0:65=3", "0:68=0", "1:66=4"}));
}

TEST_F(ProfileExchangeTest, TextsFromTheFileAreCleanedAndCut) {
    const std::string long_name(300, 'n');
    const std::string path =
        Write("Bad\x01name\x1B[2J.xml",
              "<profile><keyitems>"
              "<item key_code=\"65\" macro_type=\"3\" macro_value=\"9\" layout_desc=\"a&#9;b&#x7F;c\" "
              "macro_desc=\"\xC3\xA9\xC2\x85\xE2\x82\xAC\"/>"
              "</keyitems>"
              "<macroinfo name=\"" + long_name + "\" macro_id=\"9\" times=\"1000\" delaytime=\"2147483647\">"
              "<macroitems><item desc=\"x&#10;y\" type=\"2\" value=\"65\" delay_time=\"-5\"/>"
              "<item type=\"3\" value=\"65\" delay_time=\"99999\"/></macroitems></macroinfo>"
              "</profile>");
    const ProfileImport result = ImportProfile(db_, path);
    ASSERT_EQ(result.outcome, ImportOutcome::kImported);
    EXPECT_EQ(result.profile_name, "Badname[2J");
    ASSERT_EQ(result.macros.size(), 1u);
    EXPECT_EQ(result.macros[0].name, std::string(exchange::kMaxTextCharacters, 'n'));

    MacroRecord macro;
    ASSERT_TRUE(db_.GetMacro(result.macros[0].id, macro));
    EXPECT_EQ(macro.play_times, exchange::kMaxPlayTimes);
    EXPECT_EQ(macro.delay_time, exchange::kMaxDelayMs);
    const auto events = db_.GetMacroEvents(macro.macro_id);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].desc, "xy");
    EXPECT_EQ(events[0].delay_time, 0);
    EXPECT_EQ(events[1].delay_time, exchange::kMaxDelayMs);
    const auto keys = db_.GetKeyAssignments(result.profile_id, 0);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].layout_desc, "abc");
    // Tab, DEL, the newline and the C1 character are removed, while é and € stay.
    EXPECT_EQ(keys[0].macro_desc, "\xC3\xA9\xE2\x82\xAC") << "C1 controls go";

    // Characters, not bytes, are counted.
    std::string wide;
    // 200 three-byte characters are cut to kMaxTextCharacters characters, which is three times as
    // many bytes.
    for (int i = 0; i < 200; ++i) wide += "\xE2\x82\xAC";
    EXPECT_EQ(exchange::CleanText(wide).size(), 3 * exchange::kMaxTextCharacters);
    EXPECT_EQ(exchange::CleanText("\xED\xA0\x80|\xC0\xAF|\xF4\x90\x80\x80|\xF0\x9F\x98\x80"), "|||\xF0\x9F\x98\x80")
        << "surrogates, overlong forms and code points past U+10FFFF are broken UTF-8";
}

TEST_F(ProfileExchangeTest, AFailureHalfwayLeavesTheDatabaseAsItWas) {
    const std::string path = Export("Gaming.xml");
    struct Case {
        const char* name;
        const char* trigger;
    } cases[] = {
        {"a macro event", "BEFORE INSERT ON t_macrorecord WHEN NEW.value = 65"},
        {"the second macro", "BEFORE INSERT ON t_macro_data WHEN NEW.name = 'Combo'"},
        {"the profile", "BEFORE INSERT ON t_profile_data"},
        {"the last key", "BEFORE INSERT ON t_key_macro_data WHEN NEW.key_code = 68"},
        {"the active mark", "BEFORE UPDATE ON t_profile_data WHEN NEW.status = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondDatabase other;
        // A profile already marked active lets the last case check that the active mark is
        // restored too.
        other.db().AddProfile({0, "Mine", "", 0, 0});
        other.db().SetActiveProfile(1);
        testing::RunSql(other.Path(), std::string("CREATE TRIGGER refuse ") + c.trigger +
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        const auto before = StoredRows(other.Path());

        const ProfileImport result = ImportProfile(other.db(), path);
        EXPECT_EQ(result.outcome, ImportOutcome::kNotStored);
        EXPECT_EQ(result.MessageText(), kImportNotStoredText);
        EXPECT_EQ(result.profile_id, 0);
        EXPECT_TRUE(result.macros.empty());
        // No new macro or profile is left, and "Mine" is still active.
        EXPECT_EQ(StoredRows(other.Path()), before);
        // No transaction was left open: what is stored next reaches the file at once.
        EXPECT_GT(other.db().AddMacro("After"), 0);
        EXPECT_EQ(StoredRows(other.Path()).size(), before.size() + 1);
    }
}

TEST_F(ProfileExchangeTest, FilesThatAreNotProfilesAddNothing) {
    const std::string exported = ReadFile(Export());
    struct Case {
        const char* name;
        std::string path;
        ImportOutcome outcome;
    };
    std::filesystem::create_directories(folder_.File("folder.xml"));
    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(mkfifo(folder_.File("fifo.xml").c_str(), 0600), 0);
    // Three paths cannot be opened and read, giving kUnreadable; every other file is read but is
    // not a profile.
    constexpr ImportOutcome kWrongKind = ImportOutcome::kWrongKind;
    const Case cases[] = {
        {"missing file", folder_.File("missing.xml"), ImportOutcome::kUnreadable},
        {"a folder", folder_.File("folder.xml"), ImportOutcome::kUnreadable},
        {"a FIFO", folder_.File("fifo.xml"), ImportOutcome::kUnreadable},
        {"empty file", Write("empty.xml", ""), kWrongKind},
        {"not XML", Write("text.xml", "profile name=Gaming"), kWrongKind},
        {"truncated", Write("cut.xml", exported.substr(0, exported.size() / 2)), kWrongKind},
        {"macro file", Write("macro.xml", "<macro><macroinfo name=\"m\"/></macro>"), kWrongKind},
        {"binary", Write("bin.xml", std::string("\0\x01\xFF\xFE<profile/>", 14)), kWrongKind},
    };
    const auto before = StoredRows(DatabasePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileImport result = ImportProfile(db_, c.path);
        EXPECT_EQ(result.outcome, c.outcome);
        // kUnreadable maps to the unreadable text, and every other failure here maps to the
        // not-a-profile text.
        EXPECT_EQ(result.MessageText(),
                  c.outcome == ImportOutcome::kUnreadable ? kImportUnreadableText : kImportNotAProfileText);
        EXPECT_EQ(result.profile_id, 0);
        EXPECT_TRUE(result.macros.empty());
        EXPECT_EQ(StoredRows(DatabasePath()), before);
    }
}

TEST_F(ProfileExchangeTest, IncompleteProfilesImportWhatTheyCan) {
    const auto before = StoredRows(DatabasePath());
    const std::string path = Write(
        "Partial.xml",
        "<profile>"
        "<keyitems>"
        "<item key_code=\" 70xyz\" macro_type=\"2\" macro_value=\"-3\" layout_value=\"99999999999\"/>"
        "<item macro_type=\"2\" macro_value=\"4\"/>"   // no key code: nothing to store
        "<item key_code=\"71\" macro_type=\"2\"/>"     // no value: nothing to store
        "<item key_code=\"72\" macro_type=\"3\" macro_value=\"500\"/>"
        "<item/>"
        "</keyitems>"
        "<macroinfo macro_id=\"500\" times=\"two\"><macroitems>"
        "<item desc=\"only desc\"/><item type=\"3\" value=\"65\"/></macroitems></macroinfo>"
        "<macroinfo name=\"No events\" macro_id=\"501\"/>"
        "</profile>");
    const ProfileImport result = ImportProfile(db_, path);
    ASSERT_EQ(result.profile_id, 2);
    EXPECT_EQ(result.profile_name, "Partial");
    // A macroinfo without a name gives an empty name, and macro 501 is added as 5 even though no
    // key uses it.
    EXPECT_EQ(result.macros, (std::vector<ImportedMacro>{{4, ""}, {5, "No events"}}));

    MacroRecord unnamed;
    ASSERT_TRUE(db_.GetMacro(4, unnamed));
    EXPECT_EQ(unnamed, (MacroRecord{4, "", 0, 0, 0, 0}));
    EXPECT_EQ(EventsWithoutIds(db_.GetMacroEvents(4)),
              (std::vector<MacroEventRecord>{{0, 0, 0, 0, 0, 0, "only desc"}, {0, 0, 3, 1, 65, 0, ""}}));
    EXPECT_TRUE(db_.GetMacroEvents(5).empty());

    const auto keys = db_.GetKeyAssignments(2, 0);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key_code, 70);
    EXPECT_EQ(keys[0].macro_value, -3);
    EXPECT_EQ(keys[0].layout_value, INT_MAX);
    EXPECT_EQ(keys[1].key_code, 72);
    EXPECT_EQ(keys[1].macro_value, 4);
    ExpectRowsKept(before, StoredRows(DatabasePath()));
}

TEST_F(ProfileExchangeTest, AnEmptyProfileElementStillMakesAProfile) {
    const ProfileImport result = ImportProfile(db_, Write("Bare.xml", "<profile/>"));
    // Id 2 because Gaming is 1: a profile element with no children still adds a profile.
    EXPECT_EQ(result.profile_id, 2);
    EXPECT_TRUE(db_.GetKeyAssignments(2, 0).empty());
}

TEST_F(ProfileExchangeTest, Utf16FilesImportLikeUtf8Ones) {
    const std::string utf8 = ReadFile(Export());
    // The exported text is ASCII apart from the declaration, which the UTF-16 file names itself.
    std::string body = utf8.substr(utf8.find("<profile"));
    const std::string path = Write("Wide.xml", testing::AsciiToUtf16Le(
                                                   "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + body));
    SecondDatabase other;
    const ProfileImport result = ImportProfile(other.db(), path);
    EXPECT_EQ(result.profile_id, 1);
    EXPECT_EQ(result.macros.size(), 2u);
    EXPECT_EQ(other.db().GetKeyAssignments(1, 0).size(), 4u);
}

TEST_F(ProfileExchangeTest, AHugeFileImportsCompletely) {
    std::string text = "<profile><keyitems>";
    for (int key = 1; key <= 2000; ++key) {
        text += "<item key_code=\"" + std::to_string(key) + "\" macro_type=\"3\" macro_value=\"900\"/>";
    }
    // A 1 MiB name, which is cut to kMaxTextCharacters.
    text += "</keyitems><macroinfo name=\"" + std::string(1 << 20, 'n') + "\" macro_id=\"900\"><macroitems>";
    for (int i = 0; i < 30000; ++i) text += "<item type=\"2\" value=\"" + std::to_string(i) + "\"/>";
    text += "</macroitems></macroinfo></profile>";

    SecondDatabase other;
    const ProfileImport result = ImportProfile(other.db(), Write("Huge.xml", text));
    ASSERT_EQ(result.profile_id, 1);
    ASSERT_EQ(result.macros.size(), 1u);
    EXPECT_EQ(result.macros[0].name.size(), exchange::kMaxTextCharacters);
    const auto events = other.db().GetMacroEvents(1);
    ASSERT_EQ(events.size(), 30000u);
    EXPECT_EQ(events.back().record_index, 29999);
    EXPECT_EQ(events.back().value, 29999);
    const auto keys = other.db().GetKeyAssignments(1, 0);
    ASSERT_EQ(keys.size(), 2000u);
    // In an empty database the one imported macro gets id 1, so all 2000 keys that name 900 now
    // hold 1.
    EXPECT_EQ(keys.back().macro_value, 1);
}

TEST(ProfileImportWithoutDatabase, AddsNothing) {
    testing::TempFolder folder;
    const std::string path = folder.File("P.xml");
    WriteFile(path, "<profile><keyitems><item key_code=\"65\" macro_value=\"1\"/></keyitems>"
                    "<macroinfo name=\"m\" macro_id=\"1\"/></profile>");
    // Never opened, so nothing can be stored: the outcome is kNotStored, with no profile and no
    // macros.
    KeyboardDB closed;
    const ProfileImport result = ImportProfile(closed, path);
    EXPECT_EQ(result.outcome, ImportOutcome::kNotStored);
    EXPECT_EQ(result.profile_id, 0);
    EXPECT_TRUE(result.macros.empty());
}

TEST(ExchangeNumbers, AreReadLikeDecimalTextToInteger) {
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, the result
    // clamps to the int range, "0x10" reads only its 0, and text with no digits gives 0.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},          {" 7", 7},           {"+5", 5},          {"-12", -12},
        {"12abc", 12},       {"abc", 0},          {"", 0},            {"-", 0},
        {"2147483647", INT_MAX}, {"99999999999999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"0x10", 0},         {"1.9", 1}};
    for (const auto& [text, value] : cases) {
        XmlDocument document;
        // A fresh document per case, so FindElem always starts at the root.
        ASSERT_TRUE(document.LoadFromMemory(std::string("<a n=\"") + text + "\"/>"));
        document.FindElem("a");
        EXPECT_EQ(exchange::IntAttrib(document, "n"), value) << '"' << text << '"';
    }
    XmlDocument document;
    document.LoadFromMemory("<a/>");
    document.FindElem("a");
    // A missing attribute also reads as 0.
    EXPECT_EQ(exchange::IntAttrib(document, "missing"), 0);
}

}  // namespace
}  // namespace tastrel
