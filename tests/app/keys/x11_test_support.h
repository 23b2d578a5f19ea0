#pragma once
// Pieces of the X11 key tests. The tests grab keys, take the keyboard and move the input focus, so a
// test program using these pieces runs against an X server of its own: private_x_server.cpp starts
// one for the whole program, or the program runs inside a private test desktop of its own.
//
// The user's fingers are XTest events from their own master device ("tastrel fingers"), so they reach
// the server through a keyboard device other than the XTest device our virtual keyboard writes through,
// as a physical keyboard would. The receiving program is a window of another connection that has the
// focus of both master keyboards and records every key event it gets.

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"

typedef struct _XDisplay Display;

namespace tastrel::testing {

class FingerKeyboard {
public:
    enum class Device { OwnMaster, CoreKeyboard };
    // With CoreKeyboard the fingers type through the core keyboard's own XTest device instead, as every
    // keyboard does in the usual one-seat setup; the key filter then cannot tell them from our output.
    explicit FingerKeyboard(Device device = Device::OwnMaster);
    ~FingerKeyboard();
    FingerKeyboard(const FingerKeyboard&) = delete;
    FingerKeyboard& operator=(const FingerKeyboard&) = delete;

    // Keys by X keysym name ("a", "Shift_L", "XF86AudioMute").
    void Press(const std::string& keysym);
    void Release(const std::string& keysym);
    void Tap(const std::string& keysym);
    int MasterKeyboard() const { return master_keyboard_; }

private:
    void Send(const std::string& keysym, bool pressed);

    Display* display_ = nullptr;
    int master_pointer_ = 0;
    int master_keyboard_ = 0;
};

class KeyRecorder {
public:
    // Opens the window and gives it the focus of the core keyboard and of `other_master`.
    explicit KeyRecorder(int other_master);
    ~KeyRecorder();
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    // Waits until at least `count` events arrived (or the time is up), then for a quiet moment to catch
    // any that should not have come; returns everything received so far and forgets it. Events read
    // "+a" for a press of the key whose first keysym is "a", "-a" for its release.
    std::vector<std::string> Take(std::size_t count,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    // Times of the events Take returned last, in milliseconds of the server clock.
    const std::vector<unsigned long>& Times() const { return last_times_; }
    void Refocus();

private:
    void Pump(std::chrono::milliseconds wait);

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    int xi_opcode_ = 0;
    int other_master_ = 0;
    std::vector<std::string> events_;
    std::vector<unsigned long> times_;
    std::vector<unsigned long> last_times_;
};

}  // namespace tastrel::testing
