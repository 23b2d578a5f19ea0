// Macro files: export, import, and files that are damaged or laid out differently.

#include "app/store/macro_exchange.h"

#include <gtest/gtest.h>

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

// SetUp adds one macro to a fresh database, and the tests rely on it getting id 1.
constexpr int kMacro = 1;

class MacroExchangeTest : public testing::ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The third field is not carried by the file: after the round trip below it comes back as
        // 0 while times, type and delaytime (5, 3, 120) survive.
        db_.AddMacro(MacroRecord{0, "Rapid fire", 2, 5, 3, 120});
        // Added out of index order, with XML special characters in the last description, so export
        // must sort by record_index and escape the text.
        db_.AddMacroEvents({{0, kMacro, 3, 1, 32, 40, "Space up"},
                            {0, kMacro, 2, 0, 32, 30, "Space down"},
                            {0, kMacro, 1, 2, 0, 500, "Pause <&\"'>"}});
    }
};

TEST_F(MacroExchangeTest, ExportWritesSettingsAndEventsInIndexOrder) {
    const std::string path = folder_.File("out.xml");
    ASSERT_TRUE(ExportMacro(db_, kMacro, path));
    // rfind at position 0 returns 0 only when the file starts with the UTF-8 declaration followed
    // by CRLF.
    EXPECT_EQ(ReadFile(path).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);

    XmlDocument file;
    ASSERT_TRUE(file.Load(path));
    ASSERT_TRUE(GoTo(file, {"macro", "macroinfo"}));
    EXPECT_EQ(Attribs(file, {"name", "times", "type", "delaytime"}), "Rapid fire|5|3|120");
    // The events are a sibling list, not inside macroinfo.
    ASSERT_TRUE(GoTo(file, {"macro", "macroitems", "item"}));
    std::vector<std::string> items;
    // GoTo already stands on the first item, so the loop reads it before FindElem moves to the
    // next sibling item; FindElem returns false after the last one.
    do {
        items.push_back(Attribs(file, {"desc", "type", "value", "delay_time"}));
    } while (file.FindElem("item"));
    // Index order: Space down has index 0, Space up 1, Pause 2, whatever order they were added in.
    EXPECT_EQ(items, (std::vector<std::string>{"Space down|2|32|30", "Space up|3|32|40",
                                               "Pause <&\"'>|1|0|500"}));
}

TEST_F(MacroExchangeTest, ExportOfAMissingMacroWritesNoFile) {
    const std::string path = folder_.File("none.xml");
    // Id 42 does not exist, and the failure comes before any output file is created.
    EXPECT_FALSE(ExportMacro(db_, 42, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MacroExchangeTest, RoundTripKeepsSettingsAndEventsUnderTheFileName) {
    const std::string path = folder_.File("Sniper.v2.xml");
    ASSERT_TRUE(ExportMacro(db_, kMacro, path));
    SecondDatabase other;
    // Taking id 1 here makes the imported macro get id 2.
    other.db().AddMacro("Existing");
    const auto before = StoredRows(other.Path());

    const MacroImport imported = ImportMacro(other.db(), path);
    ASSERT_EQ(imported.outcome, ImportOutcome::kImported);
    // A clean import has no message text, shown as 0.
    EXPECT_EQ(imported.MessageText(), 0);
    // The name comes from the file name up to its first dot, "Sniper.v2.xml" giving "Sniper"; the
    // "Rapid fire" written in the file is ignored.
    EXPECT_EQ(imported.macro, (ImportedMacro{2, "Sniper"}));
    MacroRecord macro;
    ASSERT_TRUE(other.db().GetMacro(2, macro));
    EXPECT_EQ(macro, (MacroRecord{2, "Sniper", 0, 5, 3, 120}));
    EXPECT_EQ(EventsWithoutIds(other.db().GetMacroEvents(2)),
              EventsWithoutIds(db_.GetMacroEvents(kMacro)));
    // Rows that were in the database before the import are still there.
    ExpectRowsKept(before, StoredRows(other.Path()));
}

TEST_F(MacroExchangeTest, EventsAreIndexedInFileOrder) {
    const auto imported = ImportMacro(
        db_, Write("Order.xml",
                   "<macro><macroinfo times=\"1\" type=\"1\" delaytime=\"0\"/><macroitems>"
                   "<item desc=\"b\" type=\"3\" value=\"66\" delay_time=\"5\"/>"
                   "<item desc=\"a\" type=\"2\" value=\"65\" delay_time=\"7\"/>"
                   "</macroitems></macro>"));
    ASSERT_EQ(imported.outcome, ImportOutcome::kImported);
    // The items carry no index: "b" gets 0 and "a" gets 1 because of where they stand in the file.
    EXPECT_EQ(EventsWithoutIds(db_.GetMacroEvents(imported.macro.id)),
              (std::vector<MacroEventRecord>{{0, 0, 3, 0, 66, 5, "b"}, {0, 0, 2, 1, 65, 7, "a"}}));
}

TEST_F(MacroExchangeTest, OddlyShapedFilesImportWhatTheyCan) {
    struct Case {
        const char* name;
        std::string bytes;
        MacroRecord settings;  // id and name are filled in by the test
        std::size_t events;
    };
    // Each case gives the settings expected from macroinfo and how many events are stored: items
    // nested inside macroinfo are not found, a missing macroinfo leaves settings at 0, unreadable
    // numbers read as 0, and a UTF-16 file reads like UTF-8.
    const Case cases[] = {
        {"items inside macroinfo",
         "<macro><macroinfo times=\"2\" type=\"1\" delaytime=\"9\"><macroitems>"
         "<item type=\"2\" value=\"65\"/></macroitems></macroinfo></macro>",
         {0, "", 0, 2, 1, 9}, 0},
        {"no macroinfo", "<macro><macroitems><item type=\"2\"/></macroitems></macro>",
         {0, "", 0, 0, 0, 0}, 1},
        {"attributes missing or not numbers",
         "<macro><macroinfo times=\"x\"/><macroitems><item/><item value=\"7z\"/></macroitems></macro>",
         {0, "", 0, 0, 0, 0}, 2},
        {"UTF-16",
         testing::AsciiToUtf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<macro>"
                                 "<macroinfo times=\"4\" type=\"2\" delaytime=\"1\"/>"
                                 "<macroitems><item type=\"2\"/></macroitems></macro>"),
         {0, "", 0, 4, 2, 1}, 1},
    };
    int file_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files Shape1, Shape2 and so on give each case its own macro name, which the import takes
        // from the file name.
        const std::string name = "Shape" + std::to_string(++file_number);
        const MacroImport imported = ImportMacro(db_, Write(name + ".xml", c.bytes));
        ASSERT_EQ(imported.outcome, ImportOutcome::kImported);
        EXPECT_EQ(imported.macro.name, name);
        MacroRecord expected = c.settings;
        expected.macro_id = imported.macro.id;
        expected.name = name;
        MacroRecord stored;
        ASSERT_TRUE(db_.GetMacro(imported.macro.id, stored));
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(db_.GetMacroEvents(imported.macro.id).size(), c.events);
    }
}

TEST_F(MacroExchangeTest, FilesThatAreNotMacrosAddNothing) {
    const std::string path = folder_.File("good.xml");
    ASSERT_TRUE(ExportMacro(db_, kMacro, path));
    const std::string good = ReadFile(path);
    // A folder named like an XML file, so opening it as a file fails.
    std::filesystem::create_directories(folder_.File("dir.xml"));
    struct Case {
        const char* name;
        std::string path;
        int message;
    };
    // Only the two unreadable paths give kImportUnreadableText; empty, truncated, wrong-root and
    // non-text files all give kImportNotAMacroText.
    const Case cases[] = {
        {"missing", folder_.File("missing.xml"), kImportUnreadableText},
        {"folder", folder_.File("dir.xml"), kImportUnreadableText},
        {"empty", Write("empty.xml", ""), kImportNotAMacroText},
        {"truncated", Write("cut.xml", good.substr(0, good.size() - 20)), kImportNotAMacroText},
        {"profile file", Write("profile.xml", "<profile><macroinfo name=\"m\"/></profile>"), kImportNotAMacroText},
        {"junk", Write("junk.xml", std::string(4096, '\x80')), kImportNotAMacroText},
    };
    // Taken once, so every failed case must leave the database exactly as it was.
    const auto before = StoredRows(DatabasePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MacroImport imported = ImportMacro(db_, c.path);
        EXPECT_NE(imported.outcome, ImportOutcome::kImported);
        EXPECT_EQ(imported.MessageText(), c.message);
        EXPECT_EQ(StoredRows(DatabasePath()), before);
    }
}

TEST_F(MacroExchangeTest, ALongMacroImportsCompletely) {
    std::string text = "<macro><macroinfo times=\"1\" type=\"1\" delaytime=\"0\"/><macroitems>";
    for (int i = 0; i < 50000; ++i) {
        text += "<item desc=\"k" + std::to_string(i) + "\" type=\"2\" value=\"65\" delay_time=\"1\"/>";
    }
    text += "</macroitems></macro>";
    const MacroImport imported = ImportMacro(db_, Write("Long.xml", text));
    ASSERT_EQ(imported.outcome, ImportOutcome::kImported);
    const auto events = db_.GetMacroEvents(imported.macro.id);
    // 50000 events must all arrive, and the last must carry index 49999, so indexing neither stops
    // early nor wraps.
    ASSERT_EQ(events.size(), 50000u);
    EXPECT_EQ(events[49999].desc, "k49999");
    EXPECT_EQ(events[49999].record_index, 49999);
}

TEST_F(MacroExchangeTest, AnEventTheDatabaseRefusesLeavesNoMacroBehind) {
    const std::string path = folder_.File("Refused.xml");
    ASSERT_TRUE(ExportMacro(db_, kMacro, path));
    // "Space up" is the second event in file order, so the macro row and the first event are
    // already written when the insert is refused.
    testing::RunSql(DatabasePath(), "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.desc = 'Space up' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const auto before = StoredRows(DatabasePath());
    const MacroImport imported = ImportMacro(db_, path);
    EXPECT_EQ(imported.outcome, ImportOutcome::kNotStored);
    EXPECT_EQ(imported.MessageText(), kImportNotStoredText);
    // The macro row is gone too: the macro and its events are stored together or not at all.
    EXPECT_EQ(StoredRows(DatabasePath()), before);
}

TEST(MacroImportWithoutDatabase, AddsNothing) {
    testing::TempFolder folder;
    const std::string path = folder.File("M.xml");
    WriteFile(path, "<macro><macroinfo times=\"1\"/><macroitems><item/></macroitems></macro>");
    // Never opened. A well-formed file still fails at the storing step, giving kNotStored rather
    // than an unreadable outcome, and export also fails.
    KeyboardDB closed;
    EXPECT_EQ(ImportMacro(closed, path).outcome, ImportOutcome::kNotStored);
    EXPECT_FALSE(ExportMacro(closed, 1, folder.File("out.xml")));
}

}  // namespace
}  // namespace tastrel
