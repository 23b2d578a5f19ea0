#pragma once
// Recording a macro: while it runs, the keyboard grab takes every key from every program, each key event
// reaches the window as message 0x676 and becomes a record at the end of the selected macro's list.
// Stopping gives the keyboard back and stores the records. Recording also stops when the user leaves the
// page, hides the window or ends the program: the grab never outlives the page's attention.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "app/keys/keyboard_hook.h"
#include "app/keys/macro_recorder.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class MControl;
class MText;
}  // namespace quorvi

namespace tastrel {

class MacroRecordEditor;
class MacroSettingsPanel;

class MacroRecording {
public:
    // `on_change` runs with true when recording started and with false when it ended.
    MacroRecording(PageHost& host, PageTexts& texts, MacroRecordEditor& editor, const MacroSettingsPanel& settings,
                   std::function<void(bool recording)> on_change)
        : host_(host), texts_(texts), editor_(editor), settings_(settings), on_change_(std::move(on_change)) {}
    ~MacroRecording();

    void Build(quorvi::MControl& panel);
    void AddRoutes(ControlDispatchTable& table);

    // Records into the editor's macro with the delay mode the settings show. False (and a message when
    // the keyboard could not be taken) when it did not start.
    bool Start();
    // What to do with the records of a recording that ends.
    enum class Ending { Store, Drop };
    // Ends a recording: the keyboard goes back, the events that came before this are recorded, and the
    // records are stored (or, with Drop, left unstored: the macro's database is no longer open).
    void Stop(Ending ending = Ending::Store);
    bool IsRecording() const { return hook_ != nullptr; }
    void SetStartEnabled(bool enabled);

    // Message 0x676: the next key event of the grab. True when it was that message.
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam);

private:
    struct PendingEvent {
        int keyboard_message = 0;
        KeyboardHookEvent event;
    };

    // Records the oldest event that waits, if any.
    void TakeNextEvent();
    void ShowRecording(bool recording);

    PageHost& host_;
    PageTexts& texts_;
    MacroRecordEditor& editor_;
    const MacroSettingsPanel& settings_;
    std::function<void(bool)> on_change_;
    MacroRecorder recorder_;
    std::unique_ptr<KeyboardHook> hook_;
    quorvi::MText* title_ = nullptr;
    quorvi::MControl* start_ = nullptr;
    quorvi::MControl* stop_ = nullptr;

    // Events the grab's thread handed over; each comes with one posted message.
    std::mutex pending_mutex_;
    std::deque<PendingEvent> pending_;
};

}  // namespace tastrel
