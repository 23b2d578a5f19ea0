/*
 * Turns Linux key events into hook records and fans them out to registered sinks. Install hands
 * the grab a listener that calls Deliver. Deliver computes the keyboard message once and calls
 * every sink while holding mutex_, so Register and Unregister wait until a delivery ends; a sink
 * calling them would deadlock on that non-recursive mutex. The destructor uninstalls before the
 * members go away, so the grab stops reporting before the sinks and the mutex are destroyed.
 */
#include "app/keys/keyboard_hook.h"

#include "app/keys/input_codes.h"

namespace tastrel {
namespace {

constexpr int kVkLeftAlt = 164;
constexpr int kVkRightAlt = 165;

}  // namespace

KeyboardHookEvent HookEventForKey(int input_code, bool released, bool alt_held, std::uint32_t time) {
    KeyboardHookEvent event;
    event.virtual_key = InputCodeToVirtualKey(input_code);
    const ScanCode scan = InputCodeToScanCode(input_code);
    event.scan_code = scan.code;
    event.extended = scan.extended;
    event.released = released;
    // A key whose own virtual key is 164 or 165 counts as Alt held, so pressing or releasing Alt
    // yields the system messages.
    event.alt_down = alt_held || event.virtual_key == kVkLeftAlt || event.virtual_key == kVkRightAlt;
    event.time = time;
    return event;
}

int KeyboardMessage(const KeyboardHookEvent& event) {
    // For example, a release with Alt down gives 0x105, and a press without Alt gives 0x100.
    if (event.released) return event.alt_down ? kSysKeyUpMessage : kKeyUpMessage;
    return event.alt_down ? kSysKeyDownMessage : kKeyDownMessage;
}

KeyboardHook::KeyboardHook(std::unique_ptr<KeyboardGrab> grab) : grab_(std::move(grab)) {}

KeyboardHook::~KeyboardHook() { Uninstall(); }

int KeyboardHook::Register(int message, Sink sink) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only grow, so an id from an earlier registration never names a later
    // sink.
    const int id = next_id_++;
    sinks_.emplace(id, std::make_pair(message, std::move(sink)));
    return id;
}

void KeyboardHook::Unregister(int id) {
    std::lock_guard lock(mutex_);
    sinks_.erase(id);
}

bool KeyboardHook::Install() {
    if (installed_) return true;
    // installed_ stays false when there is no grab or Start fails. The listener captures this, so
    // the hook must stop the grab before it is destroyed.
    installed_ = grab_ && grab_->Start([this](const KeyboardHookEvent& event) { Deliver(event); });
    return installed_;
}

void KeyboardHook::Uninstall() {
    // grab_ is non-null whenever installed_ is true, because Install requires it, so Stop is
    // reached only with a grab.
    if (!installed_) return;
    grab_->Stop();
    installed_ = false;
}

bool KeyboardHook::IsInstalled() const { return installed_; }

void KeyboardHook::Deliver(const KeyboardHookEvent& event) {
    const int keyboard_message = KeyboardMessage(event);
    std::lock_guard lock(mutex_);
    // std::map order calls the sinks in registration order.
    for (const auto& [id, registration] : sinks_) registration.second(registration.first, keyboard_message, event);
}

}  // namespace tastrel
