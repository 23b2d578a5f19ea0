/*
 * Withholds the trigger table's keys from other programs on X11 by grabbing them with XInput 2 on
 * each physical keyboard, and queues press and release notifications for a waiting caller. Control
 * dispatches requests: SetTable stores a new table under mutex_ with a generation number and wakes
 * the filter thread, which in TakeRequestedTable ungrabs the old keys and grabs the new ones
 * before marking that generation applied. The thread's Run loop reads XInput events; a grabbed
 * press is let go at once and reported, and its release is matched against held_keys_. mutex_ and
 * changed_ guard the table request and the notification queue that callers and the thread share.
 */
#include "app/keys/x11_key_filter.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/keys/input_codes.h"

namespace tastrel {
namespace {

// Notifications waiting for the monitor; past this the oldest are dropped rather than growing without
// end while nobody listens.
constexpr std::size_t kMaxWaitingNotifications = 1024;
// How long a table change may take before the request counts as failed.
constexpr std::chrono::seconds kTableChangeTimeout{2};
// Largest keycode an X server can report; table keys that map beyond it are left out of the grabs.
constexpr int kMaxKeycode = 255;

// Grab modifiers matching every modifier state, so a withheld key is grabbed whether or not Shift,
// Ctrl or any other modifier is held.
XIGrabModifiers AnyModifiers() {
    XIGrabModifiers modifiers{};
    modifiers.modifiers = XIAnyModifier;
    return modifiers;
}

// XIListProperties returns the device's property atoms, which are searched for the one given and
// then freed with XFree.
bool HasProperty(Display* display, int device, Atom property) {
    int count = 0;
    Atom* properties = XIListProperties(display, device, &count);
    const bool found = std::find(properties, properties + count, property) != properties + count;
    if (properties) XFree(properties);
    return found;
}

}  // namespace

// Returns nullptr when the display can't be opened, lacks the XInput extension or offers less than
// version 2.2; XIQueryVersion writes the server's version back into major and minor, so a server
// answering 2.1 fails the check.
std::unique_ptr<X11KeyFilter> X11KeyFilter::Open() {
    auto connection = std::make_unique<X11Connection>();
    if (!connection->IsOpen()) return nullptr;
    int xi_opcode = 0;
    int event_base = 0;
    int error_base = 0;
    if (!XQueryExtension(connection->Get(), "XInputExtension", &xi_opcode, &event_base, &error_base)) return nullptr;
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(connection->Get(), &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        return nullptr;
    }
    try {
        return std::unique_ptr<X11KeyFilter>(new X11KeyFilter(std::move(connection), xi_opcode));
    } catch (const std::system_error&) {
        return nullptr;  // no thread for the filter
    }
}

X11KeyFilter::X11KeyFilter(std::unique_ptr<X11Connection> connection, int xi_opcode)
    : connection_(std::move(connection)), xi_opcode_(xi_opcode) {
    // The thread starts last, once connection_ and xi_opcode_ are set; it selects its events and
    // runs until the destructor asks it to stop.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// request_stop fires the stop callback in Run, which wakes the connection so the thread leaves its
// wait and can be joined.
X11KeyFilter::~X11KeyFilter() {
    thread_.request_stop();
    thread_.join();
}

// returned is reset first, so the table request, the after-load requests and any failing request
// report no output bytes; unknown codes return false.
bool X11KeyFilter::Control(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                           std::size_t& returned, std::stop_token stop) {
    returned = 0;
    switch (code) {
        case HidUsbFilter::kSetTriggerTable:
            return SetTable(WithheldKeyCodes(input));
        case HidUsbFilter::kAfterTableLoadFirst:
        case HidUsbFilter::kAfterTableLoadSecond:
            return true;
        case HidUsbFilter::kWaitKeyNotification:
            return WaitForNotification(output, returned, stop);
        default:
            return false;
    }
}

// Hands the table to the filter thread and waits up to two seconds for it to apply this or a later
// generation, returning false on timeout. A newer call may overwrite requested_codes_ before the
// thread takes them; the earlier caller still returns true because applied_generation_ passes its
// number as well.
bool X11KeyFilter::SetTable(const std::vector<int>& key_codes) {
    std::unique_lock lock(mutex_);
    requested_codes_ = key_codes;
    const std::uint64_t generation = ++requested_generation_;
    connection_->Wake();
    return changed_.wait_for(lock, kTableChangeTimeout, [&] { return applied_generation_ >= generation; });
}

// Blocks until a notification is queued or stop is requested, then encodes the oldest into output.
// A buffer smaller than one notification fails before anything leaves the queue, and a wait ended
// by stop with the queue still empty returns false.
bool X11KeyFilter::WaitForNotification(std::span<std::uint8_t> output, std::size_t& returned,
                                       std::stop_token stop) {
    if (output.size() < kKeyNotificationSize) return false;
    std::unique_lock lock(mutex_);
    if (!changed_.wait(lock, stop, [this] { return !notifications_.empty(); })) return false;
    const auto bytes = EncodeKeyNotification(notifications_.front());
    notifications_.pop_front();
    std::copy(bytes.begin(), bytes.end(), output.begin());
    returned = bytes.size();
    return true;
}

// Called on the filter thread; at 1024 waiting entries the oldest is dropped, so a queued press
// can lose its matching release or the other way round.
void X11KeyFilter::Notify(const KeyNotification& notification) {
    std::lock_guard lock(mutex_);
    if (notifications_.size() >= kMaxWaitingNotifications) notifications_.pop_front();
    notifications_.push_back(notification);
    changed_.notify_all();
}

// Selects raw key releases and device hierarchy changes from all devices on the root window, then
// loops: after each wake it first applies any pending table and then drains every queued event.
void X11KeyFilter::Run(std::stop_token stop) {
    std::stop_callback wake_on_stop(stop, [this] { connection_->Wake(); });
    Display* display = connection_->Get();

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_HierarchyChanged);
    XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, connection_->Root(), &mask, 1);
    // Syncs with the server and takes any error the selection caused, so it doesn't surface later.
    connection_->SyncAndTakeError();

    while (!stop.stop_requested()) {
        // Sleeps until X events arrive or Wake is called by SetTable or the stop callback.
        connection_->WaitForEventsOrWake(-1);
        // Checked on every turn, so a stream of events cannot hold a table change back.
        TakeRequestedTable();
        // Stop is checked per event so shutdown doesn't wait out a long backlog.
        while (!stop.stop_requested() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            HandleEvent(event);
        }
    }
}

// Copies the request under the lock and does all X work outside it, so SetTable callers and queue
// readers aren't blocked while the grabs go out. A generation already applied means nothing to do.
void X11KeyFilter::TakeRequestedTable() {
    std::vector<int> codes;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (requested_generation_ == applied_generation_) return;
        codes = requested_codes_;
        generation = requested_generation_;
    }
    std::map<int, int> code_by_keycode;
    // Codes whose input code isn't positive or whose keycode exceeds 255 are left out of the map
    // and never grabbed.
    for (int code : codes) {
        const int input_code = VirtualKeyToInputCode(code);
        const int keycode = input_code + kXKeycodeOffset;
        // The first table entry of a key names it in the notifications.
        if (input_code > 0 && keycode <= kMaxKeycode) code_by_keycode.emplace(keycode, code);
    }
    // The old table's grabs go before we report success, so a key that left the table is free by then.
    UngrabAll();
    // The map is replaced only after UngrabAll, which walks the old map to release exactly the
    // keycodes it grabbed.
    code_by_keycode_ = std::move(code_by_keycode);
    GrabAll();
    std::lock_guard lock(mutex_);
    // Publishing the generation wakes every SetTable waiting for this or an older number.
    applied_generation_ = generation;
    changed_.notify_all();
}

// Runs on hierarchy changes: drops all grabs and grabs again on the keyboards present now, so
// added keyboards get the table and removed ones have their held keys released.
void X11KeyFilter::Regrab() {
    UngrabAll();
    GrabAll();
}

// Releases every keycode of the current map on each device grabbed last time, with the same
// any-modifier set used for the grab.
void X11KeyFilter::UngrabAll() {
    XIGrabModifiers modifiers = AnyModifiers();
    for (int device : grabbed_devices_) {
        for (const auto& [keycode, code] : code_by_keycode_) {
            XIUngrabKeycode(connection_->Get(), device, keycode, connection_->Root(), 1, &modifiers);
        }
    }
    grabbed_devices_.clear();
}

// Finds the keyboards to filter, reports releases for held keys on any that vanished, then places
// a passive grab for each table keycode on each keyboard, selecting press and release events for
// the grab.
void X11KeyFilter::GrabAll() {
    const std::vector<int> devices = FilteredKeyboards();
    ReleaseKeysOfMissingDevices(devices);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_KeyPress);
    XISetMask(bits, XI_KeyRelease);
    for (int device : devices) {
        XIEventMask mask{device, static_cast<int>(sizeof bits), bits};
        for (const auto& [keycode, code] : code_by_keycode_) {
            XIGrabModifiers modifiers = AnyModifiers();
            // Sync: the device stands still after a press until we let go of the grab, so nothing typed
            // right after a withheld key can slip into the grab.
            XIGrabKeycode(connection_->Get(), device, keycode, connection_->Root(), XIGrabModeSync,
                          XIGrabModeAsync, False, &mask, 1, &modifiers);
        }
    }
    // Recorded so the next UngrabAll releases the grabs on these same devices.
    grabbed_devices_ = devices;
    // A device unplugged meanwhile refuses its grabs; the hierarchy notice that follows grabs again.
    connection_->SyncAndTakeError();
}

// Walks with the iterator erase returns so entries can be removed in place; keys held on devices
// still in the list stay.
void X11KeyFilter::ReleaseKeysOfMissingDevices(const std::vector<int>& devices) {
    for (auto it = held_keys_.begin(); it != held_keys_.end();) {
        if (std::find(devices.begin(), devices.end(), it->first.first) != devices.end()) {
            ++it;
            continue;
        }
        // A keyboard that went away while a key was held never reports its release.
        Notify({it->second, kTriggerEntryKind, false});
        it = held_keys_.erase(it);
    }
}

// Lists enabled slave keyboards, skipping the XTest device attached to the master keyboard that
// pairs with the client pointer. If no client pointer is found, output_master stays zero and
// IsOutputDevice skips nothing.
std::vector<int> X11KeyFilter::FilteredKeyboards() {
    Display* display = connection_->Get();
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(display, XIAllDevices, &count);
    int client_pointer = 0;
    int output_master = 0;
    if (XIGetClientPointer(display, None, &client_pointer)) {
        for (int i = 0; i < count; ++i) {
            if (info[i].deviceid == client_pointer) output_master = info[i].attachment;
        }
    }
    std::vector<int> devices;
    for (int i = 0; i < count; ++i) {
        if (info[i].use != XISlaveKeyboard || !info[i].enabled) continue;
        if (info[i].attachment == output_master && IsOutputDevice(info[i].deviceid, output_master)) continue;
        devices.push_back(info[i].deviceid);
    }
    if (info) XIFreeDeviceInfo(info);
    return devices;
}

bool X11KeyFilter::IsOutputDevice(int device, int output_master) {
    // Our XTest writes come from the XTest device of the master keyboard our client pointer pairs with.
    const Atom xtest = XInternAtom(connection_->Get(), "XTEST Device", True);
    // With only_if_exists True, XInternAtom gives None when no such atom exists, and then no
    // device counts as the output device.
    return output_master != 0 && xtest != None && HasProperty(connection_->Get(), device, xtest);
}

// Only XInput generic events whose data can be fetched are handled, and each fetched cookie is
// freed at the end. Key press and release arrive under the grabs; raw releases come from the root
// selection for every device.
void X11KeyFilter::HandleEvent(_XEvent& event) {
    Display* display = connection_->Get();
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != xi_opcode_ || !XGetEventData(display, cookie)) return;
    switch (cookie->evtype) {
        case XI_KeyPress: {
            const auto* key = static_cast<const XIDeviceEvent*>(cookie->data);
            OnGrabbedPress(key->deviceid, key->detail, (key->flags & XIKeyRepeat) != 0);
            break;
        }
        case XI_KeyRelease: {
            const auto* key = static_cast<const XIDeviceEvent*>(cookie->data);
            OnRelease(key->deviceid, key->detail);
            break;
        }
        case XI_RawKeyRelease: {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            OnRelease(raw->deviceid, raw->detail);
            break;
        }
        case XI_HierarchyChanged:
            Regrab();
            break;
        default:
            break;
    }
    XFreeEventData(display, cookie);
}

// Letting go of the device grab at once thaws the sync-frozen keyboard so later keys reach other
// programs; the flush sends the ungrab right away. Auto-repeats and keycodes missing from the map
// are then dropped unreported; a press records its code so the release reports the same code even
// if the table changes meanwhile.
void X11KeyFilter::OnGrabbedPress(int device, int keycode, bool repeat) {
    XIUngrabDevice(connection_->Get(), device, CurrentTime);
    XFlush(connection_->Get());
    if (repeat) return;
    const auto it = code_by_keycode_.find(keycode);
    if (it == code_by_keycode_.end()) return;
    held_keys_[{device, keycode}] = it->second;
    Notify({it->second, kTriggerEntryKind, true});
}

// Only releases of presses recorded in held_keys_ are reported; a release seen both grabbed and
// raw reports once, since the first erases the entry.
void X11KeyFilter::OnRelease(int device, int keycode) {
    const auto it = held_keys_.find({device, keycode});
    if (it == held_keys_.end()) return;
    const int code = it->second;
    held_keys_.erase(it);
    Notify({code, kTriggerEntryKind, false});
}

}  // namespace tastrel
