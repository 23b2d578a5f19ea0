/*
 * Tests ControlDispatchTable, which routes a control notice to a handler chosen by control id and
 * notification code. The fixture fills one table with several kinds of row: single ids, an id that
 * takes any code, a row that also claims one notification from any control, an id range, and a row
 * whose handler does nothing. Note records what ran and returns 7, so a handled notice can be told
 * apart from the 0 returned when no row matches.
 */
#include "app/window/control_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tastrel {
namespace {

class ControlDispatchTest : public ::testing::Test {
protected:
    ControlDispatchTest() {
        table.Add(49, 2u, Note("navigation"));
        table.Add(66, std::nullopt, Note("profile list"));
        // The last field, 1825, is a notification this row takes from any control, as the second
        // test shows.
        table.Add(ControlRoute{69, 69, 2u, Note("assign"), 1825u});
        table.AddRange(84, 91, 2u, Note("colour"));
        // IgnoreNotice returns 1, so the notice counts as taken although nothing is recorded.
        table.Add(43, 2u, IgnoreNotice);
    }
    ControlHandler Note(std::string what) {
        return [this, what](const ControlNotice& notice) -> LRESULT {
            handled.push_back(what + " " + std::to_string(notice.id) + "/" + std::to_string(notice.code));
            return 7;
        };
    }

    ControlDispatchTable table;
    std::vector<std::string> handled;
};

TEST_F(ControlDispatchTest, RowsMatchTheirIdsAndNotifications) {
    struct Case {
        UINT id;
        UINT code;
        LRESULT result;
        const char* handled_by;
    };
    // A result of 0 with nothing recorded means no row matched. The range is inclusive, matching
    // both 84 and 91.
    const Case cases[] = {
        {49, 2, 7, "navigation 49/2"},
        {49, 9, 0, nullptr},  // another notification of a listed control
        {66, 29, 7, "profile list 66/29"},
        {66, 2, 7, "profile list 66/2"},
        {69, 2, 7, "assign 69/2"},
        {84, 2, 7, "colour 84/2"},
        {91, 2, 7, "colour 91/2"},
        {92, 2, 0, nullptr},  // just past the range
        {83, 2, 0, nullptr},
        {43, 2, 1, nullptr},  // taken, with nothing to do
        {500, 2, 0, nullptr},
    };
    for (const Case& c : cases) {
        handled.clear();
        EXPECT_EQ(table.Dispatch({c.id, c.code, 0, 0}), c.result) << c.id << "/" << c.code;
        EXPECT_EQ(handled, c.handled_by ? std::vector<std::string>{c.handled_by} : std::vector<std::string>{})
            << c.id << "/" << c.code;
    }
}

TEST_F(ControlDispatchTest, NotificationTakenFromAnyControlGoesToItsRowFirst) {
    // Control 66 takes every notification of its own, yet 1825 belongs to the assignment row.
    EXPECT_EQ(table.Dispatch({66, 1825, 0, 0}), 7);
    EXPECT_EQ(table.Dispatch({300, 1825, 0, 0}), 7);
    EXPECT_EQ(handled, (std::vector<std::string>{"assign 66/1825", "assign 300/1825"}));
}

// Rows are tried in the order they were added. So 85 goes to the earlier colour range, and only
// 95, outside that range, reaches the late row.
TEST_F(ControlDispatchTest, EarlierRowWinsWhereRowsOverlap) {
    table.AddRange(80, 100, std::nullopt, Note("late"));
    table.Dispatch({85, 2, 0, 0});
    table.Dispatch({95, 2, 0, 0});
    EXPECT_EQ(handled, (std::vector<std::string>{"colour 85/2", "late 95/2"}));
}

}  // namespace
}  // namespace tastrel
