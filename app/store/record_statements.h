#pragma once
// The one pattern every record operation follows: prepare, bind the values in order, step, read
// the rows, finalise. A statement that fails to prepare stays empty, so binding and stepping it
// answer SQLITE_MISUSE and the operation falls through to its failure value without special cases.
// Callers hold the KeyboardDB lock.

#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

#include "app/store/sqlite_auto_transaction.h"
#include "app/store/sqlite_db.h"
#include "app/store/sqlite_statement.h"

namespace tastrel::records {

using Value = std::variant<int, std::string_view>;

inline constexpr int kStepRow = 100;
inline constexpr int kStepDone = 101;

inline bool IsStepSuccess(int code) { return code == kStepRow || code == kStepDone; }

void Bind(SQLiteStatement& statement, std::initializer_list<Value> values);

// Prepares and binds; the statement is ready to step.
void PrepareBound(SQLiteDB& database, SQLiteStatement& statement, std::string_view sql,
                  std::initializer_list<Value> values);

// Runs a statement that returns no rows; true when its step succeeded.
bool Execute(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values);

// Runs an INSERT; the new row id, or 0 when the step failed.
int Insert(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values);

// The first column of the first row as an int, or 0 without a row.
int SelectInt(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values);

// One record per row, in the order the statement returns them.
template <typename Reader>
auto SelectAll(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values,
               Reader read) {
    std::vector<decltype(read(std::declval<const SQLiteStatement&>()))> rows;
    SQLiteStatement statement;
    PrepareBound(database, statement, sql, values);
    while (statement.Step() == kStepRow) rows.push_back(read(statement));
    return rows;
}

// Hands the first row to `take` and returns true; false without a row, `take` not called.
template <typename Taker>
bool SelectFirst(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values,
                 Taker take) {
    SQLiteStatement statement;
    PrepareBound(database, statement, sql, values);
    if (statement.Step() != kStepRow) return false;
    take(statement);
    return true;
}

// Inserts every item with one prepared statement inside one transaction; `bind` binds an item's
// values. The count of rows stored, or 0 when the transaction did not commit.
template <typename Item, typename Binder>
int InsertAll(SQLiteDB& database, std::string_view sql, const std::vector<Item>& items,
              Binder bind) {
    SQLiteAutoTransaction transaction(&database);
    int stored = 0;
    {
        SQLiteStatement insert;
        database.Prepare(insert, sql);
        for (const Item& item : items) {
            insert.Reset();
            bind(insert, item);
            if (IsStepSuccess(insert.Step())) ++stored;
        }
    }
    return transaction.Commit() ? stored : 0;
}

}  // namespace tastrel::records
