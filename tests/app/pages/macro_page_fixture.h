#pragma once
// The macro page in the main window: macros made straight in the database or through the page, the
// macro list's rows and the record list read back as short texts, and message boxes answered.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/keyboard_hook.h"
#include "app/pages/macro_page_layout.h"
#include "app/store/store_records.h"
#include "tests/app/pages/page_fixture.h"

namespace quorvi {
class CRecordList;
class DListBox;
class MEdit;
}  // namespace quorvi

namespace tastrel::testing {

// The keyboard grab of a desktop, typed into by the test: events carry the times the test gives them.
class ScriptedGrab final : public KeyboardGrab {
public:
    struct State {
        bool refuse = false;
        Listener listener;
        int starts = 0;

        bool Grabbed() const { return listener != nullptr; }
        // A key event as the grab's thread would report it.
        void Key(bool down, int virtual_key, std::uint32_t time);
    };
    explicit ScriptedGrab(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~ScriptedGrab() override { Stop(); }
    bool Start(Listener listener) override;
    void Stop() override { state_->listener = nullptr; }

    // A maker of grabs that all report to `state`.
    static std::function<std::unique_ptr<KeyboardGrab>()> Maker(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> state_;
};

// A record in a few words: "A down 10" (name, action, delay).
struct RecordText {
    std::string name;
    bool down;
    int value;
    int delay;
};

class MacroPageTest : public PageTest {
public:
    // The window with a keyboard, on the macro page.
    void OpenMacroPage();
    // A macro stored behind the page's back, with these records; its id.
    int StoreMacro(const std::string& name, const std::vector<RecordText>& records, int play_times = 1,
                   int delay_type = 1, int delay_time = 10);

    quorvi::DListBox& MacroList();
    quorvi::CRecordList& RecordList();
    quorvi::MEdit& Field(quorvi::UINT id);
    // The macro list's rows, and the selected row's macro id.
    std::vector<std::string> ListedMacros();
    int SelectedMacro();
    // Clicks a row of the macro list, or of the record list.
    void ChooseMacro(int row);
    void ChooseRecord(int row);
    // Records as "A down 10": the record list's now, and what the database holds for a macro.
    std::vector<std::string> ShownRecords();
    std::vector<std::string> StoredRecords(int macro_id);
    MacroRecord StoredMacro(int macro_id);
    // Types into a field (empties it for "") and ends its editing with Return, as a user finishes a field.
    void EnterInto(quorvi::UINT id, const std::string& text);
    // Runs the action, answering any message box it shows; the number of boxes shown.
    int MessageBoxesDuring(const std::function<void()>& action);
};

}  // namespace tastrel::testing
