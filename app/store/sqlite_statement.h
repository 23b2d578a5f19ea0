#pragma once
// One prepared statement. Every call on an empty statement answers SQLITE_MISUSE (21) or an empty
// value instead of touching SQLite, so a failed Prepare makes the rest of an operation fail quietly.

#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace tastrel {

class SQLiteStatement {
public:
    SQLiteStatement() = default;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    virtual ~SQLiteStatement();

    // Parameters count from 1. The text is bound without a copy: it must outlive the next Step.
    int BindInt(int index, int value);
    int BindText(int index, std::string_view text);
    // 100 (row) or 101 (done), any other SQLite code on failure; done is set on 101.
    int Step();
    // Rewinds the statement for another set of bound values, so bulk inserts prepare only once.
    int Reset();
    // Columns count from 0. A column the row does not have reads as 0 or empty text, which keeps
    // foreign tables with fewer columns from reaching undefined SQLite behaviour.
    int GetInt(int column) const;
    std::string GetText(int column) const;

    void Finalize();
    bool IsDone() const { return done_; }
    bool IsEmpty() const { return statement_ == nullptr; }

private:
    friend class SQLiteDB;
    bool HasColumn(int column) const;

    bool done_ = true;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace tastrel
