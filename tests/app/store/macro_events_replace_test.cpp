// Replacing a macro's events as the macro page stores its record list: all or nothing.

#include <gtest/gtest.h>

#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {
namespace {

// The 77 and 9 match no macro id or position these tests use, so a stored row showing either would
// mean ReplaceMacroEvents kept the record's own macro id or index instead of setting them.
MacroEventRecord Event(int type, int value, int delay, const std::string& desc) {
    // The macro id and index are the replacement's to set.
    return MacroEventRecord{0, 77, type, 9, value, delay, desc};
}

class ReplaceMacroEventsTest : public StoreTest {
protected:
    // Reads the table with SQL rather than through db_, ordered by record_index, so each
    // comparison also checks the index every event was given.
    std::vector<std::string> Stored(int macro_id) {
        return QueryColumn(DatabasePath(), "SELECT record_index || ' ' || type || ' ' || value || ' ' || delay_time || ' ' || "
                                           "desc FROM t_macrorecord WHERE macro_id = " +
                                               std::to_string(macro_id) + " ORDER BY record_index");
    }
};

TEST_F(ReplaceMacroEventsTest, TheListTakesThePlaceOfTheStoredEventsInItsOrder) {
    const int first = db_.AddMacro("First");
    const int second = db_.AddMacro("Second");
    ASSERT_TRUE(db_.ReplaceMacroEvents(first, {Event(2, 65, 10, "A"), Event(3, 65, 0, "A")}));
    // The second macro's rows must survive when the first is replaced, so a replacement deletes
    // only rows with its own macro id.
    ASSERT_TRUE(db_.ReplaceMacroEvents(second, {Event(2, 66, 5, "B")}));
    // Three events replace two: indices restart at 0 and follow the list order, and none of the
    // old rows remain.
    ASSERT_TRUE(db_.ReplaceMacroEvents(first, {Event(2, 67, 30, "C"), Event(2, 68, 0, "D"), Event(3, 67, 0, "C")}));
    EXPECT_EQ(Stored(first), (std::vector<std::string>{"0 2 67 30 C", "1 2 68 0 D", "2 3 67 0 C"}));
    EXPECT_EQ(Stored(second), (std::vector<std::string>{"0 2 66 5 B"}));
    // An empty list is accepted and succeeds, leaving the macro with no events.
    ASSERT_TRUE(db_.ReplaceMacroEvents(first, {}));
    EXPECT_TRUE(Stored(first).empty());
}

TEST_F(ReplaceMacroEventsTest, ARowTheDatabaseRefusesLeavesTheStoredEventsAsTheyWere) {
    const int macro = db_.AddMacro("Kept");
    ASSERT_TRUE(db_.ReplaceMacroEvents(macro, {Event(2, 65, 10, "A"), Event(3, 65, 0, "A")}));
    // The trigger aborts any insert whose value is 999, which makes the middle event of the next
    // list fail after the first one was already written.
    RunSql(DatabasePath(),
           "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = 999 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(db_.ReplaceMacroEvents(macro, {Event(2, 66, 0, "B"), Event(2, 999, 0, "bad"), Event(3, 66, 0, "B")}));
    // Both the delete of the old rows and the first new insert were undone, so the replacement is
    // one transaction.
    EXPECT_EQ(Stored(macro), (std::vector<std::string>{"0 2 65 10 A", "1 3 65 0 A"}));
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_TRUE(db_.ReplaceMacroEvents(macro, {Event(2, 70, 0, "F")}));
    EXPECT_EQ(Stored(macro), (std::vector<std::string>{"0 2 70 0 F"}));
}

}  // namespace
}  // namespace tastrel::testing
