#pragma once
// A transaction that ends on every path: it starts at construction and, unless Commit or Rollback
// ended it first, keeps its work when the object goes out of scope. It is a savepoint, so one may
// run inside another: an inner one then keeps or drops only its own part, and nothing reaches the
// file before the outermost one commits.

namespace tastrel {

class SQLiteDB;

class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* database);
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
    virtual ~SQLiteAutoTransaction();

    bool Begin();
    // False when the work could not be kept; it is rolled back then, so the transaction never stays
    // open behind the caller's back.
    bool Commit();
    // Drops everything done since Begin.
    bool Rollback();
    bool IsActive() const { return active_; }

private:
    SQLiteDB* database_ = nullptr;
    bool active_ = false;
};

}  // namespace tastrel
