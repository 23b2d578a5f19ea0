/*
 * Two X11 test actors, each on its own display connection so that key events pass through the
 * server between them. FingerKeyboard can add a new XInput2 master device and then types XTest key
 * events, by keysym name, through that master or through the core keyboard. KeyRecorder maps a
 * window, gives it the input focus and collects XI2 key presses and releases as "+name"/"-name"
 * strings along with their server times. Take drains the recorder: it pumps the connection until
 * enough events arrived, then keeps listening for a quiet interval. Times reports the timestamps
 * of the batch Take returned last.
 */
#include "tests/app/keys/x11_test_support.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) would break its headers.
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace tastrel::testing {
namespace {

// The server names the two halves of the added master by appending " pointer" and " keyboard",
// which the constructor looks up with FindDevice.
constexpr const char* kFingersName = "tastrel fingers";
// After the last expected event, how long to listen for events that should not come.
constexpr std::chrono::milliseconds kQuietTime{150};

// Returns the id of the last device whose name matches exactly, or 0 when none does; callers treat
// 0 as not found.
int FindDevice(Display* display, const std::string& name) {
    int count = 0;
    int id = 0;
    XIDeviceInfo* info = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (name == info[i].name) id = info[i].deviceid;
    }
    XIFreeDeviceInfo(info);
    return id;
}

// An unknown keysym name and a keysym with no key in the current keymap both give 0 and record a
// non-fatal failure naming the keysym.
KeyCode KeycodeOf(Display* display, const std::string& keysym_name) {
    const KeySym keysym = XStringToKeysym(keysym_name.c_str());
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    EXPECT_NE(keycode, 0) << "no key for " << keysym_name;
    return keycode;
}

}  // namespace

// Without a display the object stays inert, since Send and the destructor check display_ first.
// With CoreKeyboard no master is added, so both master ids stay 0 and XTest events go through the
// core devices.
FingerKeyboard::FingerKeyboard(Device device) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        ADD_FAILURE() << "no display";
        return;
    }
    if (device == Device::CoreKeyboard) return;
    int major = 2;
    int minor = 2;
    // Announces XI 2.2 to the server before the first XI2 request on this connection.
    XIQueryVersion(display_, &major, &minor);
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = const_cast<char*>(kFingersName);
    add.send_core = True;
    add.enable = True;
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    // Waits until the hierarchy change is done, so the new devices exist when FindDevice queries
    // them.
    XSync(display_, False);
    master_pointer_ = FindDevice(display_, std::string(kFingersName) + " pointer");
    master_keyboard_ = FindDevice(display_, std::string(kFingersName) + " keyboard");
    EXPECT_NE(master_pointer_, 0);
    // XTest events of this connection now come from the new master's own XTest device.
    XISetClientPointer(display_, None, master_pointer_);
    XSync(display_, False);
}

// Removing the master pointer removes the whole master pair, and XIFloating leaves any attached
// slaves floating. When no master was added, only the connection is closed.
FingerKeyboard::~FingerKeyboard() {
    if (display_ == nullptr) return;
    if (master_pointer_ == 0) {
        XCloseDisplay(display_);
        return;
    }
    XIRemoveMasterInfo remove{};
    remove.type = XIRemoveMaster;
    remove.deviceid = master_pointer_;
    remove.return_mode = XIFloating;
    XIChangeHierarchy(display_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
    XSync(display_, False);
    XCloseDisplay(display_);
}

void FingerKeyboard::Send(const std::string& keysym, bool pressed) {
    if (display_ == nullptr) return;
    // The XSync makes sure the server has taken each event before Send returns.
    XTestFakeKeyEvent(display_, KeycodeOf(display_, keysym), pressed, CurrentTime);
    XSync(display_, False);
}

void FingerKeyboard::Press(const std::string& keysym) { Send(keysym, true); }
void FingerKeyboard::Release(const std::string& keysym) { Send(keysym, false); }

void FingerKeyboard::Tap(const std::string& keysym) {
    Press(keysym);
    Release(keysym);
}

// xi_opcode_ is how Pump tells XI2 generic events apart from other events. The window must be
// mapped before it can take the focus, so the constructor blocks until MapNotify.
KeyRecorder::KeyRecorder(int other_master) : other_master_(other_master) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        ADD_FAILURE() << "no display";
        return;
    }
    int event_base = 0;
    int error_base = 0;
    XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event_base, &error_base);
    int major = 2;
    int minor = 2;
    XIQueryVersion(display_, &major, &minor);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    // Blocks on the window's StructureNotify events and drops each one until the MapNotify
    // arrives.
    for (XEvent event; XWindowEvent(display_, window_, StructureNotifyMask, &event), event.type != MapNotify;) {
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_KeyPress);
    XISetMask(bits, XI_KeyRelease);
    // Selecting on all master devices records keys from the core keyboard and from the fingers'
    // master alike.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, window_, &mask, 1);
    Refocus();
}

KeyRecorder::~KeyRecorder() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

// Each XI2 master keyboard has its own focus, so the other master is focused separately; an
// other_master_ of 0 means only the core focus is set.
void KeyRecorder::Refocus() {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    if (other_master_ != 0) XISetFocus(display_, other_master_, window_, CurrentTime);
    XSync(display_, False);
}

// Polls for up to `wait` only when nothing is queued, then drains everything queued. Events that
// are not XI2 events, or whose data cannot be fetched, are skipped. Names use the keycode's first
// keysym (group 0, level 0), so Shift never changes a name, and "?" stands in when a keysym has no
// name.
void KeyRecorder::Pump(std::chrono::milliseconds wait) {
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    if (XPending(display_) == 0) poll(&ready, 1, static_cast<int>(wait.count()));
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xi_opcode_ || !XGetEventData(display_, cookie)) {
            continue;
        }
        const auto* key = static_cast<const XIDeviceEvent*>(cookie->data);
        const KeySym keysym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(key->detail), 0, 0);
        const char* name = XKeysymToString(keysym);
        events_.push_back((cookie->evtype == XI_KeyPress ? "+" : "-") + std::string(name ? name : "?"));
        times_.push_back(key->time);
        XFreeEventData(display_, cookie);
    }
}

// Even once `count` is reached, it always listens for kQuietTime longer, so unexpected extra
// events end up in the result. Take(0) therefore still waits about 150 ms. The times move to
// last_times_ together, so Times() lines up with the returned events.
std::vector<std::string> KeyRecorder::Take(std::size_t count, std::chrono::milliseconds timeout) {
    if (display_ == nullptr) return {};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (events_.size() < count && std::chrono::steady_clock::now() < deadline) {
        Pump(std::chrono::milliseconds(20));
    }
    const auto quiet_end = std::chrono::steady_clock::now() + kQuietTime;
    while (std::chrono::steady_clock::now() < quiet_end) Pump(std::chrono::milliseconds(20));
    last_times_ = std::exchange(times_, {});
    return std::exchange(events_, {});
}

}  // namespace tastrel::testing
