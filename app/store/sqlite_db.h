#pragma once
// A thin owner of one SQLite connection. Failures come back as SQLite result codes; a missing
// connection or a missing text is reported as SQLITE_MISUSE (21), so callers never have to check
// for a connection before issuing a statement.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace tastrel {

class SQLiteStatement;

class SQLiteDB {
public:
    using ExecCallback = int (*)(void* argument, int columns, char** values, char** names);

    SQLiteDB() = default;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    virtual ~SQLiteDB();

    // Replaces any open connection. After opening, the journal is switched to WAL with
    // synchronous = NORMAL: writes stay fast and a power loss cannot corrupt the file.
    bool Open(const std::string& path, int flags);
    // Keeps the handle when SQLite refuses to close (statements still alive), so nothing leaks.
    bool Close();
    bool IsOpen() const { return handle_ != nullptr; }

    int Exec(const char* sql, ExecCallback callback = nullptr, void* argument = nullptr);
    // Finalises whatever the statement held before preparing the new text.
    int Prepare(SQLiteStatement& statement, std::string_view sql);
    std::int64_t LastInsertRowId() const;

private:
    sqlite3* handle_ = nullptr;
};

}  // namespace tastrel
