/*
 * Supports the macro page tests. A scripted keyboard grab keeps the listener that the page hands
 * to Start in a State shared with the test, so State::Key delivers a key event straight to the
 * page. Macros and their records are written straight to the database. Helpers click rows of the
 * macro and record lists and read both lists back as "name action delay" texts, using one Describe
 * format so shown and stored records compare equal. MessageBoxesDuring closes every message box
 * that an action raises and counts the boxes.
 */
#include "tests/app/pages/macro_page_fixture.h"

#include <memory>

#include "app/keys/assignment_types.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/medit.h"
#include "quorviui/keyboard/crecord_list.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

// Gives kRecordKeyDown "down", kRecordKeyUp "up" and any other type "?". For example ("A",
// kRecordKeyDown, 10) becomes "A down 10".
std::string Describe(const std::string& name, int type, int delay) {
    return name + (type == kRecordKeyDown ? " down " : type == kRecordKeyUp ? " up " : " ? ") + std::to_string(delay);
}

}  // namespace

void ScriptedGrab::State::Key(bool down, int virtual_key, std::uint32_t time) {
    // After Stop, or after a refused Start, no listener is kept, so the test fails here instead of
    // calling an empty function.
    ASSERT_TRUE(Grabbed()) << "nothing takes the keyboard";
    KeyboardHookEvent event;
    event.virtual_key = virtual_key;
    event.released = !down;
    event.time = time;
    // The listener runs at once on the caller's thread. The event reaches the window only when the
    // caller then pumps messages.
    listener(event);
}

bool ScriptedGrab::Start(Listener listener) {
    // A refused start neither counts nor keeps the listener, so `starts` counts accepted grabs
    // only.
    if (state_->refuse) return false;
    ++state_->starts;
    // A new start replaces any listener already kept.
    state_->listener = std::move(listener);
    return true;
}

std::function<std::unique_ptr<KeyboardGrab>()> ScriptedGrab::Maker(std::shared_ptr<State> state) {
    // Every grab made shares `state`, so the test drives whichever grab the page asks for, however
    // many it makes.
    return [state] { return std::unique_ptr<KeyboardGrab>(std::make_unique<ScriptedGrab>(state)); };
}

void MacroPageTest::OpenMacroPage() {
    OpenConnected();
    ShowPage(kNavMacros);
}

int MacroPageTest::StoreMacro(const std::string& name, const std::vector<RecordText>& records, int play_times,
                              int delay_type, int delay_time) {
    // The fields go in MacroRecord order: id 0 (the store assigns the id), name, 0, play count,
    // delay type and delay time.
    const int macro_id = database.AddMacro(MacroRecord{0, name, 0, play_times, delay_type, delay_time});
    EXPECT_GT(macro_id, 0);
    std::vector<MacroEventRecord> events;
    for (const RecordText& record : records) {
        // The position is the event's index in the list: 0, 1, 2 … in the order given.
        events.push_back({0, macro_id, record.down ? kRecordKeyDown : kRecordKeyUp, int(events.size()), record.value,
                          record.delay, record.name});
    }
    // AddMacroEvents returns how many rows it stored, so a partial insert fails the test.
    EXPECT_EQ(database.AddMacroEvents(events), int(events.size()));
    return macro_id;
}

quorvi::DListBox& MacroPageTest::MacroList() { return *FindAs<quorvi::DListBox>(kMacroListId); }

quorvi::CRecordList& MacroPageTest::RecordList() { return *FindAs<quorvi::CRecordList>(kRecordListId); }

quorvi::MEdit& MacroPageTest::Field(quorvi::UINT id) { return *FindAs<quorvi::MEdit>(id); }

std::vector<std::string> MacroPageTest::ListedMacros() {
    std::vector<std::string> names;
    for (int row = 0; row < MacroList().GetItemCount(); ++row) names.push_back(MacroList().GetItemText(row));
    return names;
}

// Gives 0 when no row is selected, and otherwise the selected row's item data, which is the macro
// id.
int MacroPageTest::SelectedMacro() { return MacroList().GetCurSel() < 0 ? 0 : int(MacroList().GetCurData()); }

void MacroPageTest::ChooseMacro(int row) {
    const quorvi::CRect rect = MacroList().GetItemRect(row);
    // Rows that are not shown have an empty rect, so an out-of-range row fails before a click
    // lands somewhere else.
    ASSERT_FALSE(rect.IsRectEmpty()) << "no row " << row;
    ui.Click(*window, rect.CenterPoint());
}

void MacroPageTest::ChooseRecord(int row) {
    const quorvi::CRect rect = RecordList().GetItemRect(row);
    ASSERT_FALSE(rect.IsRectEmpty()) << "no record " << row;
    ui.Click(*window, {rect.left + 20, rect.CenterPoint().y});
}

std::vector<std::string> MacroPageTest::ShownRecords() {
    std::vector<std::string> shown;
    for (const quorvi::RecordItem& item : RecordList().GetRecordItems()) shown.push_back(Describe(item.name, item.type, item.delay));
    return shown;
}

std::vector<std::string> MacroPageTest::StoredRecords(int macro_id) {
    std::vector<std::string> stored;
    for (const MacroEventRecord& event : database.GetMacroEvents(macro_id)) {
        stored.push_back(Describe(event.desc, event.type, event.delay_time));
    }
    return stored;
}

MacroRecord MacroPageTest::StoredMacro(int macro_id) {
    MacroRecord macro;
    EXPECT_TRUE(database.GetMacro(macro_id, macro)) << macro_id;
    return macro;
}

void MacroPageTest::EnterInto(quorvi::UINT id, const std::string& text) {
    TypeInto(id, text);
    // The field opens with its text selected: typing replaces it, and nothing typed empties it.
    if (text.empty()) PressKey(quorvi::VK_BACK);
    PressKey(quorvi::VK_RETURN);
}

int MacroPageTest::MessageBoxesDuring(const std::function<void()>& action) {
    auto shown = std::make_shared<int>(0);
    quorvi::WindowSystem& ws = quorvi::WindowSystem::Instance();
    // Each box is closed as soon as it shows; its modal loop then ends with its first answer.
    const quorvi::UINT timer = ws.AddTickTimer(1, [shown](quorvi::UINT) {
        const quorvi::HWND box = FindWindowTitled(CUIMessageBox::kTitle);
        if (box == 0 || quorvi::WindowSystem::Instance().GetWindowText(box).empty()) return;
        ++*shown;
        // Clearing the title before posting WM_CLOSE keeps a later tick, fired before the box is
        // gone, from counting the same box twice.
        quorvi::WindowSystem::Instance().SetWindowText(box, "");
        quorvi::WindowSystem::Instance().PostMessage(box, quorvi::WM_CLOSE, kMessageBoxFirstButton, 0);
    });
    // The watchdog is set up before the action runs, because the boxes' modal loops run inside
    // action().
    ModalWatchdog watchdog(CUIMessageBox::kTitle);
    action();
    // The timer is removed once the action returns, so later steps of the test close no boxes by
    // themselves.
    ws.RemoveTickTimer(timer);
    EXPECT_FALSE(watchdog.Fired()) << "a message box stayed open";
    return *shown;
}

}  // namespace tastrel::testing
