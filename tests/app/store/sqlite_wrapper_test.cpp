// The SQLite wrapper: failure codes without a connection or statement, statement reuse, and the
// transaction object's BEGIN/END rules.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/store/sqlite_auto_transaction.h"
#include "app/store/sqlite_db.h"
#include "app/store/sqlite_statement.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::TempFolder;

// Opens read-write, creates the file when it is missing, and uses SQLite's serialized threading
// mode.
constexpr int kCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

std::string PragmaValue(SQLiteDB& db, const char* pragma) {
    std::string value;
    db.Exec(
        pragma,
        [](void* out, int, char** texts, char**) {
            *static_cast<std::string*>(out) = texts[0] ? texts[0] : "";
            // Returning 0 lets Exec go on to any further rows instead of aborting.
            return 0;
        },
        &value);
    return value;
}

// Nothing here checks Prepare or Step, so if they fail the count reads as 0, like any column read
// on an empty statement.
int CountRows(SQLiteDB& db) {
    SQLiteStatement statement;
    db.Prepare(statement, "SELECT count(*) FROM t");
    statement.Step();
    return statement.GetInt(0);
}

class SQLiteWrapperTest : public ::testing::Test {
protected:
    // Every TEST_F starts from a fresh file holding an empty table `t`; the AUTOINCREMENT id is
    // what lets LastInsertRowId be checked as 1 below.
    void SetUp() override {
        ASSERT_TRUE(db_.Open(folder_.File("w.db"), kCreate));
        ASSERT_EQ(db_.Exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, s TEXT)"),
                  SQLITE_OK);
    }
    TempFolder folder_;
    SQLiteDB db_;
};

// A never-opened connection and a never-prepared statement answer SQLITE_MISUSE or neutral
// defaults instead of touching SQLite.
TEST(SQLiteWithoutConnection, EveryCallAnswersMisuse) {
    SQLiteDB db;
    SQLiteStatement statement;
    EXPECT_FALSE(db.IsOpen());
    // Closing something that was never opened counts as success.
    EXPECT_TRUE(db.Close());
    EXPECT_EQ(db.Exec("SELECT 1"), SQLITE_MISUSE);
    EXPECT_EQ(db.Prepare(statement, "SELECT 1"), SQLITE_MISUSE);
    // -1 marks "no connection", since a real row id from SQLite is never checked to be negative
    // here.
    EXPECT_EQ(db.LastInsertRowId(), -1);
    EXPECT_TRUE(statement.IsEmpty());
    EXPECT_TRUE(statement.IsDone());
    EXPECT_EQ(statement.BindInt(1, 5), SQLITE_MISUSE);
    EXPECT_EQ(statement.BindText(1, "x"), SQLITE_MISUSE);
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
    EXPECT_EQ(statement.GetInt(0), 0);
    EXPECT_EQ(statement.GetText(0), "");
}

// Open must not create missing parent folders; the failed open also leaves the object closed.
TEST(SQLiteOpen, FailsForAMissingFolderAndLeavesNoConnection) {
    TempFolder folder;
    SQLiteDB db;
    EXPECT_FALSE(db.Open(folder.File("absent/x.db"), kCreate));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent")));
}

TEST_F(SQLiteWrapperTest, OpensInWalModeWithNormalSync) {
    EXPECT_EQ(PragmaValue(db_, "PRAGMA journal_mode"), "wal");
    // SQLite reports synchronous as a number, and 1 is NORMAL.
    EXPECT_EQ(PragmaValue(db_, "PRAGMA synchronous"), "1");
}

TEST_F(SQLiteWrapperTest, ExecWithoutTextIsMisuse) { EXPECT_EQ(db_.Exec(nullptr), SQLITE_MISUSE); }

TEST_F(SQLiteWrapperTest, StatementBindsStepsAndReadsBack) {
    SQLiteStatement insert;
    ASSERT_EQ(db_.Prepare(insert, "INSERT INTO t(n, s) VALUES (?, ?)"), SQLITE_OK);
    EXPECT_FALSE(insert.IsDone());
    const std::string text = "Grüße";
    EXPECT_EQ(insert.BindInt(1, -7), SQLITE_OK);
    EXPECT_EQ(insert.BindText(2, text), SQLITE_OK);
    EXPECT_EQ(insert.Step(), SQLITE_DONE);
    EXPECT_TRUE(insert.IsDone());
    // The first row of an empty AUTOINCREMENT table gets id 1.
    EXPECT_EQ(db_.LastInsertRowId(), 1);

    SQLiteStatement select;
    ASSERT_EQ(db_.Prepare(select, "SELECT n, s FROM t"), SQLITE_OK);
    ASSERT_EQ(select.Step(), SQLITE_ROW);
    EXPECT_EQ(select.GetInt(0), -7);
    EXPECT_EQ(select.GetText(1), text);
    // Columns the row does not have read as empty rather than reaching into SQLite.
    EXPECT_EQ(select.GetInt(2), 0);
    EXPECT_EQ(select.GetText(-1), "");
    // The table holds just the one row, so the second Step ends the result.
    EXPECT_EQ(select.Step(), SQLITE_DONE);
}

TEST_F(SQLiteWrapperTest, PrepareReplacesTheStatementAndAFailedPrepareLeavesItEmpty) {
    SQLiteStatement statement;
    ASSERT_EQ(db_.Prepare(statement, "SELECT 1"), SQLITE_OK);
    // Preparing into a statement that already holds one replaces it; when the new text fails, the
    // old statement is not kept either.
    EXPECT_NE(db_.Prepare(statement, "SELECT * FROM no_such_table"), SQLITE_OK);
    EXPECT_TRUE(statement.IsEmpty());
    EXPECT_TRUE(statement.IsDone());
    EXPECT_EQ(statement.Step(), SQLITE_MISUSE);
}

TEST_F(SQLiteWrapperTest, ResetAllowsOneStatementForManyRows) {
    SQLiteStatement insert;
    db_.Prepare(insert, "INSERT INTO t(n) VALUES (?)");
    for (int n = 0; n < 3; ++n) {
        // Reset on the fresh statement in the first pass does no harm, and in later passes it
        // rewinds the statement so Step can run again.
        insert.Reset();
        insert.BindInt(1, n);
        EXPECT_EQ(insert.Step(), SQLITE_DONE);
    }
    EXPECT_EQ(CountRows(db_), 3);
}

// The statement lives in a unique_ptr so it can be destroyed mid-test, which releases it and lets
// the second Close succeed.
TEST_F(SQLiteWrapperTest, CloseRefusesWhileAStatementLivesAndKeepsTheHandle) {
    auto statement = std::make_unique<SQLiteStatement>();
    db_.Prepare(*statement, "SELECT 1");
    EXPECT_FALSE(db_.Close());
    EXPECT_TRUE(db_.IsOpen());
    statement.reset();
    EXPECT_TRUE(db_.Close());
    EXPECT_FALSE(db_.IsOpen());
}

TEST_F(SQLiteWrapperTest, TransactionCommitsItsRows) {
    SQLiteAutoTransaction transaction(&db_);
    EXPECT_TRUE(transaction.IsActive());
    db_.Exec("INSERT INTO t(n) VALUES (1)");
    // Begin refuses while the object's own transaction is still open.
    EXPECT_FALSE(transaction.Begin());  // already active
    EXPECT_TRUE(transaction.Commit());
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_EQ(CountRows(db_), 1);
    // After Commit the same object can begin and commit again.
    EXPECT_TRUE(transaction.Begin());
    EXPECT_TRUE(transaction.Commit());
}

// The braces make the destructor run with the transaction still uncommitted.
TEST_F(SQLiteWrapperTest, TransactionEndsWhenLeftUncommitted) {
    { SQLiteAutoTransaction transaction(&db_); db_.Exec("INSERT INTO t(n) VALUES (1)"); }
    // A second transaction can start, so the first one was ended (and its row kept).
    SQLiteAutoTransaction next(&db_);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(CountRows(db_), 1);
}

TEST_F(SQLiteWrapperTest, TransactionsNestAndARollbackDropsOnlyItsOwnPart) {
    // Inner transaction objects nest inside the outer one: rolling one back drops only its row 2,
    // while `kept` ends on destruction and keeps row 3, so the count is rows 1 and 3.
    SQLiteAutoTransaction outer(&db_);
    db_.Exec("INSERT INTO t(n) VALUES (1)");
    {
        SQLiteAutoTransaction dropped(&db_);
        db_.Exec("INSERT INTO t(n) VALUES (2)");
        EXPECT_TRUE(dropped.Rollback());
        EXPECT_FALSE(dropped.IsActive());
        // Once rolled back the object is inactive, so a second rollback fails.
        EXPECT_FALSE(dropped.Rollback()) << "nothing left to roll back";
    }
    {
        SQLiteAutoTransaction kept(&db_);
        db_.Exec("INSERT INTO t(n) VALUES (3)");
    }
    EXPECT_EQ(CountRows(db_), 2);
    EXPECT_TRUE(outer.Rollback());
    EXPECT_EQ(CountRows(db_), 0) << "the outer rollback takes the inner commits along";

    // A fresh transaction works after the outer rollback, so nothing of the nested ones is left
    // open.
    SQLiteAutoTransaction next(&db_);
    db_.Exec("INSERT INTO t(n) VALUES (4)");
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(CountRows(db_), 1);
}

// With no database nothing ever becomes active; with a closed one the constructor and Begin still
// mark the object active although no BEGIN can run, and Commit fails yet clears the mark.
TEST(SQLiteAutoTransactionWithoutConnection, MarksButNeverSucceeds) {
    SQLiteAutoTransaction no_database(nullptr);
    EXPECT_FALSE(no_database.IsActive());
    EXPECT_FALSE(no_database.Begin());
    EXPECT_FALSE(no_database.Commit());

    SQLiteDB closed;
    SQLiteAutoTransaction transaction(&closed);
    EXPECT_TRUE(transaction.IsActive());
    EXPECT_FALSE(transaction.Commit());
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_FALSE(transaction.Begin());
    EXPECT_TRUE(transaction.IsActive());
}

}  // namespace
}  // namespace tastrel
