#include "app/store/sqlite_auto_transaction.h"

#include <sqlite3.h>

#include "app/store/sqlite_db.h"

namespace tastrel {

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* database) : database_(database) {
    if (database_ == nullptr) return;
    if (database_->IsOpen()) database_->Exec("BEGIN");
    active_ = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (!active_) return;
    if (database_->IsOpen()) database_->Exec("END");
    active_ = false;
}

bool SQLiteAutoTransaction::Begin() {
    if (database_ == nullptr || active_) return false;
    active_ = true;
    if (!database_->IsOpen()) return false;
    return database_->Exec("BEGIN") == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit() {
    const bool connected = database_ != nullptr && database_->IsOpen();
    active_ = false;
    if (!connected) return false;
    return database_->Exec("END") == SQLITE_OK;
}

}  // namespace tastrel
