#pragma once
// BEGIN at construction, END at Commit or at the latest when the object goes out of scope, so a
// bulk write inside one record operation always ends its transaction on every path.

namespace tastrel {

class SQLiteDB;

class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* database);
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
    virtual ~SQLiteAutoTransaction();

    bool Begin();
    bool Commit();
    bool IsActive() const { return active_; }

private:
    SQLiteDB* database_ = nullptr;
    bool active_ = false;
};

}  // namespace tastrel
