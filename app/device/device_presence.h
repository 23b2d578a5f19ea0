#pragma once
// Whether the keyboard is present and through which connection path. These functions decide; the main
// window applies the outcome to its controls and its job queue.

#include "app/core/product_description.h"
#include "app/device/hid_device_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tastrel {

// The keyboard family whose connection mode decides what the main window shows.
inline constexpr int kKeyboardDeviceType = 201;

// Bluetooth's HID service interface shows up with this UUID in its name. Its arrivals and removals come
// and go with pairing, not with the keyboard, so they never trigger a refresh.
inline constexpr std::string_view kBluetoothHidServiceUuid = "00001812-0000-1000-8000-00805F9B34FB";

// One connection mode of a keyboard in the product description.
struct ConnectionEntry {
    std::string product_name;
    int device_type = 0;
    int mode = 0;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::string interface_text;  // "VID_1209&PID_0001"
    bool present = false;        // a matching interface was open at the last refresh
};

// The entries of the product description's connection modes, in file order, none present yet.
std::vector<ConnectionEntry> ConnectionEntriesOf(const std::vector<ConnectionModeEntry>& modes);

// One filter per connection mode, in file order: the identities the manager opens.
void AddConnectionFilters(HidDeviceManager& manager, const std::vector<ConnectionModeEntry>& modes);

enum class DeviceChange { Arrival = 0x8000, RemoveComplete = 0x8004 };

// What a device notification asks of the main window: queue `job`, remember the event.
struct DeviceNotice {
    int job = 0;             // 2 after an arrival, 3 after a removal: both refresh
    int event = 0;           // 1 arrival, 2 removal
    int value = 0;           // the entry's device type (arrival) or mode (removal)

    bool operator==(const DeviceNotice&) const = default;
};

inline constexpr int kJobRefreshOnArrival = 2;
inline constexpr int kJobRefreshOnRemoval = 3;

// Matches the interface name of a notification against the entries (in order). A removal clears the
// matched entry's present flag and only considers entries that are present. None when the name belongs
// to nothing of ours or is Bluetooth's HID service.
std::optional<DeviceNotice> OnDeviceChange(DeviceChange change, std::string_view interface_name,
                                           std::vector<ConnectionEntry>& entries);

struct PresenceState {
    bool any_device = false;            // some vendor interface of a listed identity is open
    bool listed_device_found = false;   // some entry has its interface open
    std::vector<int> present_device_types;  // for the device picture, in entry order

    bool operator==(const PresenceState&) const = default;
};

// Re-enumerates through the manager and marks each entry present or not.
PresenceState RefreshDevices(HidDeviceManager& manager, std::vector<ConnectionEntry>& entries);

enum class ConnectionView {
    NoDevice,          // nothing open: not-connected title, first tab, tab bar and device page hidden
    WirelessUnlisted,  // only a receiver or Bluetooth interface that matches no entry: not connected
    Connected,         // show the device page of the model's family
};

struct ConnectionDecision {
    ConnectionView view = ConnectionView::NoDevice;
    int connection_mode = -1;
    std::vector<int> jobs;  // queued when connected: firmware version (13), then the profile (5)

    bool operator==(const ConnectionDecision&) const = default;
};

inline constexpr int kJobApplyProfile = 5;
inline constexpr int kJobFirmwareVersion = 13;

// Selects the keyboard family in the manager and decides what the main window shows.
ConnectionDecision UpdateConnection(HidDeviceManager& manager, const PresenceState& presence);

}  // namespace tastrel
