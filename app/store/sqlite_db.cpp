#include "app/store/sqlite_db.h"

#include <sqlite3.h>

#include "app/store/sqlite_statement.h"

namespace tastrel {

SQLiteDB::~SQLiteDB() {
    if (handle_ == nullptr) return;
    sqlite3_interrupt(handle_);
    // close_v2 never fails: statements still alive turn the connection into a zombie that SQLite
    // frees with the last of them.
    sqlite3_close_v2(handle_);
}

bool SQLiteDB::Open(const std::string& path, int flags) {
    if (handle_ != nullptr) {
        sqlite3_interrupt(handle_);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
    if (sqlite3_open_v2(path.c_str(), &handle_, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        return false;
    }
    // A file that is not a database still opens; these fail then, and so does every later
    // statement, which is how a foreign file at our name is left untouched.
    Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; ");
    return true;
}

bool SQLiteDB::Close() {
    if (handle_ == nullptr) return true;
    if (sqlite3_close(handle_) != SQLITE_OK) return false;
    handle_ = nullptr;
    return true;
}

int SQLiteDB::Exec(const char* sql, ExecCallback callback, void* argument) {
    if (handle_ == nullptr || sql == nullptr) return SQLITE_MISUSE;
    return sqlite3_exec(handle_, sql, callback, argument, nullptr);
}

int SQLiteDB::Prepare(SQLiteStatement& statement, std::string_view sql) {
    statement.Finalize();
    if (handle_ == nullptr || sql.data() == nullptr) return SQLITE_MISUSE;
    const int code = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()),
                                        &statement.statement_, nullptr);
    if (statement.statement_ != nullptr) statement.done_ = false;
    return code;
}

std::int64_t SQLiteDB::LastInsertRowId() const {
    if (handle_ == nullptr) return -1;
    return sqlite3_last_insert_rowid(handle_);
}

}  // namespace tastrel
