/*
 * Works out the web address a web-page assignment opens, and performs the launch, web-page, paste
 * and profile-switch assignments of pressed keys. Connect gives the macro engine a sink that posts
 * each press to the window with the data row id in wparam and the type in lparam; the page hands
 * them back to Perform on the UI thread. Perform acts only when the stored row's type matches the
 * press. Pastes run on the pastes_ thread, which Disconnect stops after clearing the sink.
 */
#include "app/pages/key_assignment_actions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/keys/assignment_types.h"
#include "app/keys/clipboard_text.h"
#include "app/platform/desktop_opener.h"
#include "app/window/desktop_services.h"
#include "app/window/program_engines.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "quorviui/core/mwindow.h"
#include "quorviui/os/window_system.h"

namespace tastrel {
namespace {

constexpr int kProfileGoneText = 879;
constexpr int kKeyAssignmentText = 51;

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A name of two labels, such as "example.org", whose "www." host is the usual one.
bool IsBareHostName(std::string_view host) {
    const std::size_t dot = host.find('.');
    // Exactly one dot, neither first nor last: "example.org" passes, while "localhost", ".org",
    // "example." and "docs.example.org" fail here.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == host.size() || host.find('.', dot + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view top = host.substr(dot + 1);
    const auto name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    // Only letters, digits, hyphens and the dot may appear, and the label after the dot needs a
    // letter, so "example.42" is not bare.
    return std::all_of(host.begin(), host.end(), [&](char c) { return c == '.' || name_char(c); }) &&
           std::any_of(top.begin(), top.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string WebAddressToOpen(std::string_view typed) {
    const std::string_view address = Trimmed(typed);
    if (HasScheme(address) || address.find("www.") != std::string_view::npos) return std::string(address);
    const std::string_view host = address.substr(0, address.find_first_of(":/?#"));
    if (!IsBareHostName(host)) return std::string(address);
    return "www." + std::string(address);
}

KeyAssignmentActions::KeyAssignmentActions(PageHost& host, std::function<bool(int profile_id)> switch_profile)
    : host_(host), switch_profile_(std::move(switch_profile)) {}

KeyAssignmentActions::~KeyAssignmentActions() { Disconnect(); }

void KeyAssignmentActions::Connect() {
    const quorvi::HWND window = host_.Window().GetSafeHwnd();
    // The engine calls this on the key monitor's thread: the press only travels to the UI thread.
    host_.Engines().Macros().SetActionSink([window](int type, int other_data_id) {
        quorvi::WindowSystem::Instance().PostMessage(window, kMsgKeyAssignmentAction, quorvi::WPARAM(other_data_id),
                                                     quorvi::LPARAM(type));
    });
    // Lets Disconnect, which the destructor also calls, clear the sink only once.
    connected_ = true;
}

void KeyAssignmentActions::Disconnect() {
    if (std::exchange(connected_, false)) host_.Engines().Macros().SetActionSink(nullptr);
    pastes_.Stop();
}

void KeyAssignmentActions::Perform(int type, int other_data_id) {
    OtherDataRecord data;
    // Unless GetOtherData fills the record, this type stays and the check below drops the press.
    data.type = -1;
    host_.Database().GetOtherData(other_data_id, data);
    if (data.type != type) return;
    switch (type) {
        case kAssignmentLaunchProgram:
            if (!data.param.empty()) host_.Desktop().OpenTarget(data.param);
            break;
        case kAssignmentOpenWebPage: {
            const std::string address = WebAddressToOpen(data.description);
            if (!address.empty()) host_.Desktop().OpenWebAddress(address);
            break;
        }
        case kAssignmentPasteText:
            Paste(data.description);
            break;
        case kAssignmentSwitchProfile:
            SwitchProfile(data.param);
            break;
        default:
            break;
    }
}

void KeyAssignmentActions::Paste(const std::string& text) {
    ClipboardText* clipboard = host_.Clipboard();
    if (clipboard == nullptr || text.empty()) return;
    SoftwareMacroEngine& engine = host_.Engines().Macros();
    // The text is copied into the task because the paste runs later on the pastes_ thread; the
    // engine and clipboard are reached by reference there.
    pastes_.Post([&engine, clipboard, text] { engine.PasteText(*clipboard, text); });
}

void KeyAssignmentActions::SwitchProfile(const std::string& param) {
    int profile_id = 0;
    const char* end = param.data() + param.size();
    // The whole param must be a decimal above zero: "12" asks for profile 12, while "", "12a", "0"
    // and "-3" are refused and, like a profile switch_profile_ rejects, bring up the message.
    const auto [stop, error] = std::from_chars(param.data(), end, profile_id);
    const bool switched = error == std::errc() && stop == end && profile_id > 0 && switch_profile_(profile_id);
    if (!switched) host_.ShowMessage(kProfileGoneText, kKeyAssignmentText, kMessageBoxOneButton);
}

}  // namespace tastrel
