/*
 * Runs a keyboard recording for the macro page. Start installs a keyboard grab whose callback, on
 * the grab's thread, queues each key event under pending_mutex_ and posts one window message per
 * event. OnWindowMessage then takes one queued event per message on the UI thread and hands the
 * step the recorder makes of it to the editor. Stop removes the grab first, then records or drops
 * what is still queued, switches the buttons back and, with Store, has the editor save.
 * IsRecording is only whether a grab is held.
 */
#include "app/pages/macro_recording.h"

#include "app/pages/macro_page_layout.h"
#include "app/pages/macro_page_texts.h"
#include "app/pages/macro_record_editor.h"
#include "app/pages/macro_settings_panel.h"
#include "app/pages/page_routes.h"
#include "app/pages/styled_controls.h"
#include "app/window/ui_message_box.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/mwindow.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

constexpr int kRecordingText = 320;
constexpr int kStartText = 321;
constexpr int kStopText = 322;
constexpr int kRecordingNowText = 903;
constexpr int kKeyboardTakenText = 900;
constexpr quorvi::Argb kRecordingColour{0xFFFF6060};

}  // namespace

MacroRecording::~MacroRecording() {
    // The page goes with the window; the keyboard must not stay taken.
    hook_.reset();
}

void MacroRecording::Build(quorvi::MControl& panel) {
    title_ = AddTitle(panel, kRecordingTitleId, texts_, kRecordingText);
    // The title says what is going on while a recording runs.
    texts_.Custom([this](const TextSource& texts) {
        if (IsRecording()) title_->SetTitle(texts(kRecordingNowText).c_str());
    });
    start_ = AddTextButton(panel, kStartRecordingId, texts_, kStartText);
    stop_ = AddTextButton(panel, kStopRecordingId, texts_, kStopText);
    // Only the start button shows until a recording begins; ShowRecording swaps the two.
    stop_->SetVisible(0);
}

void MacroRecording::AddRoutes(ControlDispatchTable& table) {
    table.Add(kStartRecordingId, quorvi::QN_CLICKED, Handle([this] { Start(); }));
    table.Add(kStopRecordingId, quorvi::QN_CLICKED, Handle([this] { Stop(); }));
}

bool MacroRecording::Start() {
    // A second Start while one runs, or a macro id of 0 or below, does nothing and reports false.
    if (IsRecording() || editor_.MacroId() <= 0) return false;
    auto hook = std::make_unique<KeyboardHook>(host_.MakeKeyboardGrab());
    // Called on the grab's thread: the event waits here and the window is told.
    quorvi::MWindow* window = &host_.Window();
    hook->Register(kKeyboardHookMessage, [this, window](int message, int keyboard_message, const KeyboardHookEvent& event) {
        {
            std::lock_guard lock(pending_mutex_);
            pending_.push_back({keyboard_message, event});
        }
        // The keyboard message rides along as WPARAM, but OnWindowMessage looks at the message
        // number alone: the event itself waits in pending_.
        window->PostMessage(quorvi::UINT(message), quorvi::WPARAM(keyboard_message), 0);
    });
    const RecordingDelay delay = settings_.Delay();
    recorder_.Start(delay.mode, delay.fixed_delay_ms);
    if (!hook->Install()) {
        host_.ShowMessage(kKeyboardTakenText, kMacroMessageCaption, kMessageBoxOneButton);
        return false;
    }
    // Only a grab that installed is kept, so IsRecording turns true from here on and not before.
    hook_ = std::move(hook);
    ShowRecording(true);
    if (on_change_) on_change_(true);
    return true;
}

void MacroRecording::Stop(Ending ending) {
    if (!IsRecording()) return;
    // Once the hook is gone no event comes any more; those already handed over still count.
    hook_.reset();
    std::size_t waiting = 0;
    {
        std::lock_guard lock(pending_mutex_);
        // Counting once bounds the drain to what was queued before the grab went; with no grab
        // nothing more is added.
        waiting = pending_.size();
    }
    if (ending == Ending::Store) {
        for (; waiting > 0; --waiting) TakeNextEvent();
    } else {
        std::lock_guard lock(pending_mutex_);
        pending_.clear();
    }
    ShowRecording(false);
    if (on_change_) on_change_(false);
    // Saving comes last, after the recorded steps were added and the listener was told the
    // recording ended.
    if (ending == Ending::Store) editor_.Save();
}

void MacroRecording::SetStartEnabled(bool enabled) {
    if (start_) start_->SetEnabled(enabled ? 1 : 0);
}

bool MacroRecording::OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM, quorvi::LPARAM) {
    if (msg != quorvi::UINT(kKeyboardHookMessage)) return false;
    // A message whose event was taken when the recording stopped finds nothing.
    if (IsRecording()) TakeNextEvent();
    return true;
}

void MacroRecording::TakeNextEvent() {
    PendingEvent next;
    {
        std::lock_guard lock(pending_mutex_);
        // A message that outlives its event, for example after Drop cleared the queue, takes
        // nothing.
        if (pending_.empty()) return;
        next = pending_.front();
        pending_.pop_front();
    }
    // The recorder may make no step of an event (an empty optional); then nothing is added.
    if (const std::optional<RecordingStep> step = recorder_.OnHookEvent(next.keyboard_message, next.event)) {
        editor_.AddRecorded(*step);
    }
}

void MacroRecording::ShowRecording(bool recording) {
    // Before Build there are no controls to switch.
    if (!title_) return;
    start_->SetVisible(recording ? 0 : 1);
    stop_->SetVisible(recording ? 1 : 0);
    title_->SetTextColor(recording ? kRecordingColour : kTitleTextColour);
    title_->SetTitle(texts_.Text(recording ? kRecordingNowText : kRecordingText).c_str());
}

}  // namespace tastrel
