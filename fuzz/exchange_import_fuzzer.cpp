// Profile and macro files from anywhere, imported into a database that already holds a user's rows.
// Whatever the file holds: the rows that were there stay as they were, a refused file changes nothing,
// an imported profile's keys run only macros that exist and never point at a program, address, text or
// profile row, and every imported name is short and free of control characters.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/store/exchange_items.h"
#include "app/store/macro_exchange.h"
#include "app/store/profile_exchange.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_folder.h"

namespace tastrel::fuzz {
namespace {

// A second connection to the database file, for looking behind the store's back and for putting the
// file back as it was after each input.
class RawConnection {
public:
    using Row = std::vector<std::string>;

    // Opened read-write without a create flag, so the file must already exist; the fixture opens
    // this only after the store has made and filled it, and the return code is not checked.
    explicit RawConnection(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Every column comes back as text, with a null column as the string "NULL"; a failing query
    // aborts with its SQL as the message.
    std::vector<Row> Rows(const std::string& sql) const {
        std::vector<Row> rows;
        const int code = sqlite3_exec(
            db_, sql.c_str(),
            [](void* out, int columns, char** values, char**) {
                Row row;
                for (int i = 0; i < columns; ++i) row.emplace_back(values[i] ? values[i] : "NULL");
                static_cast<std::vector<Row>*>(out)->push_back(std::move(row));
                return 0;
            },
            &rows, nullptr);
        Require(code == SQLITE_OK, sql.c_str());
        return rows;
    }
    // The argument is put after "SELECT count(*) FROM", so it can be a table followed by a WHERE
    // clause, such as "t_macro_data WHERE macro_id = 5".
    int Count(const std::string& sql) const { return std::stoi(Rows("SELECT count(*) FROM " + sql).at(0).at(0)); }
    void Run(const char* sql) const { Require(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

private:
    sqlite3* db_ = nullptr;
};

// The tables whose row counts are taken once at set-up and compared after each refused import.
constexpr const char* kTables[] = {"t_profile_data", "t_key_macro_data", "t_key_otherdata", "t_macro_data",
                                   "t_macrorecord", "t_configdata"};

// Every row the user had, without the active mark (an import moves it to the new profile).
constexpr const char* kUserRows[] = {
    "SELECT profile, name, app, type FROM t_profile_data WHERE profile <= 2",
    "SELECT * FROM t_key_macro_data WHERE key_id <= 3",
    "SELECT * FROM t_key_otherdata WHERE macro_value <= 1",
    "SELECT * FROM t_macro_data WHERE macro_id <= 2",
    "SELECT * FROM t_macrorecord WHERE record_id <= 3",
};

// Builds a database holding a user's rows once, then for each input imports the file both ways,
// checks the promises and puts the rows back.
class ImportFixture {
public:
    // Seeds two profiles with the second active, two macros with three events, one other-data row
    // and three key assignments; the id limits in kUserRows and Restore expect these rows to hold
    // the ids up to those limits.
    ImportFixture() {
        std::filesystem::create_directories(folder_.Path() / "db");
        database_.OpenFor(folder_.Path().string() + "/", "Fuzz");
        database_.AddProfile({0, "Work", "", 0, 0});
        database_.AddProfile({0, "Game", "", 0, 0});
        database_.SetActiveProfile(2);
        database_.AddMacro(MacroRecord{0, "Burst", 0, 3, 1, 10});
        database_.AddMacro(MacroRecord{0, "Copy", 0, 1, 2, 0});
        database_.AddMacroEvents({{0, 1, 2, 0, 65, 10, "A down"}, {0, 1, 3, 1, 65, 10, "A up"},
                                  {0, 2, 2, 0, 17, 0, "Ctrl down"}});
        database_.AddOtherData("calc", "/usr/bin/gnome-calculator", 8);
        database_.SetKeyAssignment({0, 2, 0, 65, 0, "", 3, 1, 0, 0, "Burst"});
        database_.SetKeyAssignment({0, 2, 0, 66, 0, "", 8, 1, 0, 0, "calc"});
        database_.SetKeyAssignment({0, 1, 0, 67, 0, "", 2, 4, 1, 0, "Ctrl+A"});
        // The raw connection is opened only after seeding, and the snapshot of user rows and
        // per-table counts is taken from it before any import.
        raw_ = std::make_unique<RawConnection>(database_.Path());
        user_rows_ = UserRows();
        for (const char* table : kTables) counts_.push_back(raw_->Count(table));
    }

    // The same file goes to the profile import and then to the macro import, with a Restore after
    // each, so both meet the seeded database.
    void Run(std::string_view input) {
        const std::string path = folder_.Write("Fuzz.xml", input).string();
        CheckProfileImport(ImportProfile(database_, path));
        Restore();
        CheckMacroImport(ImportMacro(database_, path));
        Restore();
    }

private:
    void CheckProfileImport(const ProfileImport& result) {
        // Checked before the outcome: an import, whether accepted or refused, may not touch a row
        // the user had.
        Require(UserRows() == user_rows_, "a row the user had was changed");
        if (result.outcome != ImportOutcome::kImported) {
            // A refused profile must report id 0 and no macros, as well as leave every table at
            // its count.
            Require(result.profile_id == 0 && result.macros.empty(), "a refused profile reports rows");
            RequireNothingAdded();
            return;
        }
        Require(database_.GetActiveProfile() == result.profile_id, "the imported profile is not active");
        for (const ImportedMacro& macro : result.macros) RequireCleanText(macro.name);
        RequireCleanText(result.profile_name);
        const auto keys = raw_->Rows("SELECT macro_type, macro_value, layout_desc, macro_desc FROM t_key_macro_data "
                                     "WHERE profile = " + std::to_string(result.profile_id));
        for (const RawConnection::Row& key : keys) {
            const int type = std::stoi(key[0]);
            // Macro types 8 to 11 are the ones that point at t_key_otherdata, which an imported
            // key may not use.
            Require(type < 8 || type > 11, "a key points at a row of t_key_otherdata");
            // A key of the macro type must name exactly one existing macro; its stored value is
            // put straight into the query's WHERE clause.
            Require(type != kMacroAssignmentType || raw_->Count("t_macro_data WHERE macro_id = " + key[1]) == 1,
                    "a key runs a macro that does not exist");
            RequireCleanText(key[2]);
            RequireCleanText(key[3]);
        }
    }

    void CheckMacroImport(const MacroImport& result) {
        Require(UserRows() == user_rows_, "a row the user had was changed");
        if (result.outcome != ImportOutcome::kImported) {
            RequireNothingAdded();
            return;
        }
        RequireCleanText(result.macro.name);
        // Reads back every event of the new macro and holds each delay to the range from 0 to
        // kMaxDelayMs.
        for (const MacroEventRecord& event : database_.GetMacroEvents(result.macro.id)) {
            RequireCleanText(event.desc);
            Require(event.delay_time >= 0 && event.delay_time <= exchange::kMaxDelayMs, "a delay out of range");
        }
    }

    // Runs the five queries in order and joins their rows into one list, which is compared whole
    // with the list taken at set-up.
    std::vector<RawConnection::Row> UserRows() const {
        std::vector<RawConnection::Row> rows;
        for (const char* query : kUserRows) {
            for (RawConnection::Row& row : raw_->Rows(query)) rows.push_back(std::move(row));
        }
        return rows;
    }

    // Compares each table's count with the one taken in the constructor, in the same kTables
    // order.
    void RequireNothingAdded() const {
        for (std::size_t i = 0; i < std::size(kTables); ++i) {
            Require(raw_->Count(kTables[i]) == counts_[i], "a refused file added rows");
        }
    }

    // A text passes when CleanText leaves it as it is, so any character CleanText would remove or
    // cut fails it.
    static void RequireCleanText(const std::string& text) {
        Require(exchange::CleanText(text) == text, "a text with control characters, broken UTF-8 or too long");
    }

    // Back to the user's rows only, so every input meets the same database.
    void Restore() const {
        // Deletes every row above the seeded id limits and sets status to 1 on profile 2 and 0 on
        // the rest, which gives the active mark back to the profile that held it.
        raw_->Run("DELETE FROM t_profile_data WHERE profile > 2; UPDATE t_profile_data SET status = (profile = 2);"
                  "DELETE FROM t_key_macro_data WHERE key_id > 3; DELETE FROM t_key_otherdata WHERE macro_value > 1;"
                  "DELETE FROM t_macro_data WHERE macro_id > 2; DELETE FROM t_macrorecord WHERE record_id > 3;");
    }

    // Declared first, so the folder is made before the database opens in it and removed only after
    // the database and raw connection are gone.
    ScratchFolder folder_;
    KeyboardDB database_;
    // Declared after database_, so this connection closes before the store's own connection.
    std::unique_ptr<RawConnection> raw_;
    std::vector<RawConnection::Row> user_rows_;
    std::vector<int> counts_;
};

}  // namespace
}  // namespace tastrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the database is built once per process; Restore after each import keeps every
    // input independent.
    static tastrel::fuzz::ImportFixture fixture;
    fixture.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
