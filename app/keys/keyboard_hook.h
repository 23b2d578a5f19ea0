#pragma once
// The keyboard hook used while a macro is recorded. Once installed it takes the whole keyboard: every key
// event goes to the registered windows and to no other program. Each event reaches each registered
// window's sink with the window's message number (0x676 for the main window), the keyboard message
// (key down, key up, or their system forms while Alt is held) and the event record. Sinks are called on
// the hook's own thread; the main window's sink posts the message to the UI thread.
//
// On X11 the hook is a keyboard grab on the root window (x11_keyboard_grab.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tastrel {

inline constexpr int kKeyboardHookMessage = 0x676;

inline constexpr int kKeyDownMessage = 0x100;
inline constexpr int kKeyUpMessage = 0x101;
inline constexpr int kSysKeyDownMessage = 0x104;
inline constexpr int kSysKeyUpMessage = 0x105;

struct KeyboardHookEvent {
    int virtual_key = 0;
    int scan_code = 0;
    bool extended = false;
    bool released = false;
    bool alt_down = false;   // Alt held (or the key is Alt): the system messages apply
    std::uint32_t time = 0;  // milliseconds, the event's own clock

    bool operator==(const KeyboardHookEvent&) const = default;
};

// The record of one key event of the key at this Linux input code; virtual key 0 when we have no code
// for that key.
KeyboardHookEvent HookEventForKey(int input_code, bool released, bool alt_held, std::uint32_t time);
// The keyboard message of an event: key down or up, in the system form while Alt is down.
int KeyboardMessage(const KeyboardHookEvent& event);

// Takes the keyboard from every other program and reports its key events.
class KeyboardGrab {
public:
    using Listener = std::function<void(const KeyboardHookEvent& event)>;
    virtual ~KeyboardGrab() = default;
    // False when the keyboard could not be taken.
    virtual bool Start(Listener listener) = 0;
    // Gives the keyboard back; no event is reported once this returns.
    virtual void Stop() = 0;
};

class KeyboardHook {
public:
    using Sink = std::function<void(int message, int keyboard_message, const KeyboardHookEvent& event)>;

    explicit KeyboardHook(std::unique_ptr<KeyboardGrab> grab);
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    // Registers a window's sink; the returned id unregisters it. A sink must not register or unregister.
    int Register(int message, Sink sink);
    // Once this returns the sink is not called again.
    void Unregister(int id);

    bool Install();
    void Uninstall();
    bool IsInstalled() const;

private:
    void Deliver(const KeyboardHookEvent& event);

    std::unique_ptr<KeyboardGrab> grab_;
    bool installed_ = false;
    mutable std::mutex mutex_;
    std::map<int, std::pair<int, Sink>> sinks_;
    int next_id_ = 1;
};

}  // namespace tastrel
