/*
 * Implements the record helpers. Values bind by position, and each statement is prepared, bound
 * and stepped once. The result shrinks to a success flag, a new row id or the first integer
 * column, with 0 standing for failure or for no row.
 */
#include "app/store/record_statements.h"

namespace tastrel::records {

void Bind(SQLiteStatement& statement, std::initializer_list<Value> values) {
    int index = 1;
    for (const Value& value : values) {
        // Ints bind as integers and views as text, at positions 1, 2, 3 in list order.
        if (const int* number = std::get_if<int>(&value)) {
            statement.BindInt(index, *number);
        } else {
            statement.BindText(index, std::get<std::string_view>(value));
        }
        ++index;
    }
}

void PrepareBound(SQLiteDB& database, SQLiteStatement& statement, std::string_view sql,
                  std::initializer_list<Value> values) {
    database.Prepare(statement, sql);
    Bind(statement, values);
}

bool Execute(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values) {
    SQLiteStatement statement;
    PrepareBound(database, statement, sql, values);
    return IsStepSuccess(statement.Step());
}

int Insert(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values) {
    // A failed step returns 0 before LastInsertRowId is read, since that call would report the row
    // of an earlier insert.
    if (!Execute(database, sql, values)) return 0;
    return static_cast<int>(database.LastInsertRowId());
}

int SelectInt(SQLiteDB& database, std::string_view sql, std::initializer_list<Value> values) {
    // Stays 0 when no row comes back, so a missing row and a stored 0 read the same.
    int result = 0;
    SelectFirst(database, sql, values,
                [&](const SQLiteStatement& row) { result = row.GetInt(0); });
    return result;
}

}  // namespace tastrel::records

