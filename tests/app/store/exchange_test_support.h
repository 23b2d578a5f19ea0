#pragma once
// Helpers for the exchange-file tests: a second data folder to import into, and a look at what an
// import may not touch.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/xml/xml_document.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {

// Every row of the user tables, one text per row ("table:col|col|..."), sorted.
inline std::vector<std::string> StoredRows(const std::string& path) {
    std::vector<std::string> rows;
    for (const char* table : {"t_profile_data", "t_key_macro_data", "t_macro_data", "t_macrorecord",
                              "t_key_otherdata", "t_configdata"}) {
        std::string row_text = std::string("'") + table + ":'";
        for (const std::string& column :
             QueryColumn(path, std::string("SELECT name FROM pragma_table_info('") + table + "')")) {
            row_text += " || '|' || quote(" + column + ")";
        }
        for (std::string& row : QueryColumn(path, "SELECT " + row_text + " FROM " + table)) {
            rows.push_back(std::move(row));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An import may add rows but never change or remove one that was there before.
inline void ExpectRowsKept(const std::vector<std::string>& before,
                           const std::vector<std::string>& after) {
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
}

// UTF-8 text as UTF-16 LE with a byte-order mark (the text must be ASCII).
inline std::string AsciiToUtf16Le(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// Events as they read back elsewhere: row ids and the macro id differ between databases.
inline std::vector<MacroEventRecord> EventsWithoutIds(std::vector<MacroEventRecord> events) {
    for (MacroEventRecord& event : events) event.record_id = event.macro_id = 0;
    return events;
}

// The current element's attributes, joined with '|'.
inline std::string Attribs(const XmlDocument& document, std::initializer_list<const char*> names) {
    std::string joined;
    const char* separator = "";
    for (const char* name : names) {
        joined += separator + document.GetAttrib(name);
        separator = "|";
    }
    return joined;
}

// Moves the cursor onto the first element of a path from the document level ("profile",
// "keyitems", "item"), stepping into each element but the last.
inline bool GoTo(XmlDocument& document, std::initializer_list<const char*> path) {
    document.ResetPos();
    bool first = true;
    for (const char* name : path) {
        if (!first && !document.IntoElem()) return false;
        if (!document.FindElem(name)) return false;
        first = false;
    }
    return true;
}

// A database with the file helpers the exchange tests share.
class ExchangeTest : public StoreTest {
protected:
    std::string Write(const std::string& file_name, const std::string& bytes) {
        const std::string path = folder_.File(file_name);
        WriteFile(path, bytes);
        return path;
    }
};

// A second database, as on another computer.
class SecondDatabase {
public:
    SecondDatabase() {
        std::filesystem::create_directories(folder_.File("db"));
        db_.OpenFor(folder_.Path(), "K1");
    }
    KeyboardDB& db() { return db_; }
    std::string Path() const { return folder_.File("db/K1_data_v1.db"); }

private:
    TempFolder folder_;
    KeyboardDB db_;
};

}  // namespace tastrel::testing
