#pragma once
// The main window with its pages, driven as a user drives it: clicks, keys and text go to controls found
// by their ids, through the window's own input path. What the user did is checked where it lands: in the
// emulated keyboard's state and report trace, and in the database.

#include <string>
#include <vector>

#include "emulator/keyboard_emulator.h"
#include "quorviui/core/mcontrol.h"
#include "tests/app/window/main_window_fixture.h"

namespace tastrel::testing {

class PageTest : public MainWindowTest {
public:
    // Public, so tables of test scenes can drive the window too.
    // Opens the window with a keyboard plugged (the tri-mode one by cable unless told otherwise) and
    // waits until the window shows it and the worker has sent it the profile.
    void OpenConnected(int unit = kK1, int mode = kModeCable);
    // Chooses a navigation item (kNavLighting, ...) as the user clicks it.
    void ShowPage(int navigation_index);

    // Any control of the window, nested ones too; null when there is none with that id.
    quorvi::MControl* Find(quorvi::UINT id);
    template <typename T>
    T* FindAs(quorvi::UINT id) {
        return dynamic_cast<T*>(Find(id));
    }
    // The middle of a control, in client coordinates (fails the test when the control is missing).
    quorvi::CPoint CentreOf(quorvi::UINT id);
    // Input at a control: a left or right click at its middle (or at a point of it), text typed into it
    // after a click, a key while it has the focus.
    void ClickOn(quorvi::UINT id);
    void ClickOn(quorvi::UINT id, quorvi::CPoint offset_in_control);
    void RightClickOn(quorvi::UINT id);
    void TypeInto(quorvi::UINT id, const std::string& text);
    void PressKey(quorvi::UINT vkey, quorvi::KeyModifiers modifiers = {});

    // The emulated keyboard as it is now: what its firmware holds, and every report it received.
    FirmwareState Keyboard(int unit = kK1) const { return emulator->State(unit); }
    std::vector<TraceEntry> Trace() const { return emulator->Trace(); }
    // Waits until the worker has no job left and the window took every message the jobs caused.
    void SettleJobs() { ASSERT_TRUE(Settle()); }

    // Every text the window shows now: captions, tooltips, navigation items, list rows and combo entries
    // of shown and hidden controls alike, each with the path of ids that leads to it.
    std::vector<std::string> ShownTexts();
    // Switches the program's language as the settings page does (message 2022 follows).
    void SwitchLanguage(int language_id);

    // What scenes set up directly: the window, its store and the window system harness.
    KeyboardDlg& MainWindow() { return *window; }
    KeyboardDB& Database() { return database; }
    quorvi::testing::HeadlessUi& Ui() { return ui; }
};

}  // namespace tastrel::testing
