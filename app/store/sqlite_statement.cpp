/*
 * Wraps one sqlite3_stmt. Every call checks for an empty handle before touching SQLite. Step,
 * Reset and Finalize keep done_ in line with SQLite, and column reads are limited to the current
 * row's data count.
 */
#include "app/store/sqlite_statement.h"

#include <sqlite3.h>

namespace tastrel {

SQLiteStatement::~SQLiteStatement() { Finalize(); }

int SQLiteStatement::BindInt(int index, int value) {
    if (statement_ == nullptr) return SQLITE_MISUSE;
    return sqlite3_bind_int(statement_, index, value);
}

int SQLiteStatement::BindText(int index, std::string_view text) {
    if (statement_ == nullptr || text.data() == nullptr) return SQLITE_MISUSE;
    return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

int SQLiteStatement::Step() {
    if (statement_ == nullptr) return SQLITE_MISUSE;
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_DONE) done_ = true;
    return code;
}

int SQLiteStatement::Reset() {
    if (statement_ == nullptr) return SQLITE_MISUSE;
    // Cleared first, so a rewound statement reads as pending even when sqlite3_reset reports the
    // previous step's error code.
    done_ = false;
    return sqlite3_reset(statement_);
}

bool SQLiteStatement::HasColumn(int column) const {
    // sqlite3_data_count is 0 while no row is current, so reads before the first row or after done
    // give 0 or empty text.
    return statement_ != nullptr && column >= 0 && column < sqlite3_data_count(statement_);
}

int SQLiteStatement::GetInt(int column) const {
    return HasColumn(column) ? sqlite3_column_int(statement_, column) : 0;
}

std::string SQLiteStatement::GetText(int column) const {
    if (!HasColumn(column)) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // A NULL column gives a null pointer, read as empty text. The byte count keeps any embedded
    // zero bytes.
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void SQLiteStatement::Finalize() {
    if (statement_ != nullptr) sqlite3_finalize(statement_);
    statement_ = nullptr;
    done_ = true;
}

}  // namespace tastrel
