// The main window's side of tastrelctl: a request runs on the UI thread through the command layer, its
// jobs go to the worker like the pages' jobs, and the pages show what changed.

#include "app/window/keyboard_dlg.h"
#include "app/window/window_messages.h"

namespace tastrel {
namespace {

// Long enough for a profile to reach the keyboard; a request never holds the listener for longer.
constexpr int kControlAnswerTimeoutMs = 20000;
// The base of the default profiles' names.
constexpr int kProfileText = 65;

}  // namespace

std::vector<std::string> KeyboardDlg::PresentKeyboards() const {
    return KeyboardNames(product_, presence_.LastSnapshot().presence.present_device_types);
}

std::optional<int> KeyboardDlg::FirmwareVersion() {
    const int version = firmware_version_;
    return version < 0 ? std::nullopt : std::optional<int>(version);
}

std::string KeyboardDlg::ProfileBaseName() const { return services_.texts(kProfileText); }

ControlAnswer KeyboardDlg::SubmitControlRequest(const std::vector<std::string>& args) {
    return control_requests_.Submit(
        args, [this](int id) { PostMessage(kMsgControlRequest, quorvi::WPARAM(id), 0); }, kControlAnswerTimeoutMs);
}

void KeyboardDlg::OnControlRequest(int id) {
    const std::optional<std::vector<std::string>> args = control_requests_.Arguments(id);
    if (!args) return;
    CommandOutcome outcome = RunControlCommand(*this, *args);
    if (outcome.answer.status != kExitOk || outcome.jobs.empty()) {
        control_requests_.Answer(id, std::move(outcome.answer));
    } else {
        control_requests_.AnswerAfterJob(id, std::move(outcome.answer));
        // The jobs run in order; the answer waits for the last one.
        for (std::size_t i = 0; i + 1 < outcome.jobs.size(); ++i) worker_.QueueJob(outcome.jobs[i]);
        worker_.QueueJob(outcome.jobs.back(), ControlRequests::TicketOf(id));
    }
    // After the jobs are queued, so the updates the pages ask for fold into them.
    if (outcome.changed) ForEachPage([](Page& page) { page.OnProfileApplied(); });
}

}  // namespace tastrel
