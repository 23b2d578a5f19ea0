#pragma once
// The key filter on X11. It withholds exactly the keys of the trigger table from every other program and
// reports their presses and releases with the layout key code the table gave them; every other key
// reaches the other programs untouched, and clearing the table gives every key back.
//
// Why XInput 2 grabs on the keyboards themselves, not core XGrabKey: our virtual keyboard types through
// XTest, which feeds the same core keyboard as the physical ones. A core grab that a remapped key
// activates stays active while the key is held and would swallow the very keys we type for it (and a
// key remapped to a grabbed key would come back to us in a loop). So the filter grabs the table's keys
// on each physical keyboard device only, never on the XTest device our output goes through, with any
// modifiers. A grab that a key activates is released at once: the withheld press and, because the core
// keyboard never saw that press, the key's release and auto-repeat stay away from other programs, while
// keys typed meanwhile flow normally. The release is learnt from the raw event, and auto-repeat (flagged
// by the server) is not reported.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "app/keys/filter_device.h"
#include "app/keys/trigger_table.h"
#include "app/platform/x11_connection.h"

union _XEvent;

namespace tastrel {

class X11KeyFilter final : public HidUsbFilter::FilterDevice {
public:
    // The filter on the display of $DISPLAY; nullptr when there is none or it lacks XInput 2.2.
    static std::unique_ptr<X11KeyFilter> Open();
    ~X11KeyFilter() override;

    bool Control(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                 std::size_t& returned, std::stop_token stop) override;

private:
    X11KeyFilter(std::unique_ptr<X11Connection> connection, int xi_opcode);

    bool SetTable(const std::vector<int>& key_codes);
    bool WaitForNotification(std::span<std::uint8_t> output, std::size_t& returned, std::stop_token stop);
    void Notify(const KeyNotification& notification);

    // On the filter's own thread.
    void Run(std::stop_token stop);
    void TakeRequestedTable();
    void HandleEvent(_XEvent& event);
    void OnGrabbedPress(int device, int keycode, bool repeat);
    void OnRelease(int device, int keycode);
    void Regrab();
    void UngrabAll();
    void GrabAll();
    void ReleaseKeysOfMissingDevices(const std::vector<int>& devices);
    std::vector<int> FilteredKeyboards();
    bool IsOutputDevice(int device, int output_master);

    std::unique_ptr<X11Connection> connection_;
    const int xi_opcode_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<int> requested_codes_;
    std::uint64_t requested_generation_ = 0;
    std::uint64_t applied_generation_ = 0;
    std::deque<KeyNotification> notifications_;

    // Owned by the filter's thread.
    std::map<int, int> code_by_keycode_;            // grabbed X keycode -> the table's key code
    std::vector<int> grabbed_devices_;
    std::map<std::pair<int, int>, int> held_keys_;  // (device, keycode) -> the code reported at the press

    std::jthread thread_;
};

}  // namespace tastrel
