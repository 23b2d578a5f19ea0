#include "app/store/sqlite_auto_transaction.h"

#include <sqlite3.h>

#include "app/store/sqlite_db.h"

namespace tastrel {
namespace {

// Savepoints of one name nest: each statement acts on the most recent one.
constexpr const char* kBegin = "SAVEPOINT tastrel";
constexpr const char* kRelease = "RELEASE tastrel";
constexpr const char* kRollback = "ROLLBACK TO tastrel";

}  // namespace

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* database) : database_(database) {
    if (database_ == nullptr) return;
    if (database_->IsOpen()) database_->Exec(kBegin);
    active_ = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (active_) Commit();
}

bool SQLiteAutoTransaction::Begin() {
    if (database_ == nullptr || active_) return false;
    active_ = true;
    if (!database_->IsOpen()) return false;
    return database_->Exec(kBegin) == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit() {
    const bool connected = database_ != nullptr && database_->IsOpen();
    if (!active_ || !connected) {
        active_ = false;
        return false;
    }
    if (database_->Exec(kRelease) == SQLITE_OK) {
        active_ = false;
        return true;
    }
    Rollback();
    return false;
}

bool SQLiteAutoTransaction::Rollback() {
    const bool connected = database_ != nullptr && database_->IsOpen();
    const bool was_active = active_;
    active_ = false;
    if (!was_active || !connected) return false;
    // ROLLBACK TO keeps the savepoint open; the release then ends it with nothing left to keep.
    const bool rolled_back = database_->Exec(kRollback) == SQLITE_OK;
    return database_->Exec(kRelease) == SQLITE_OK && rolled_back;
}

}  // namespace tastrel
