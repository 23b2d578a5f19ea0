/*
 * Turns the product description's connection modes into manager filters and presence entries, maps
 * device-change notifications to refresh jobs, and after a refresh decides what the main window
 * shows. RefreshDevices re-enumerates and sets each entry's present flag. OnDeviceChange relies on
 * that flag for removals, and UpdateConnection works from the PresenceState it returns.
 */
#include "app/device/device_presence.h"

#include <algorithm>
#include <cctype>

namespace tastrel {
namespace {

// Notifiers may report names in either case, while the entries' interface text and the Bluetooth
// UUID are upper case, so names are matched upper-cased.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool NamesEntry(const std::string& upper_name, const ConnectionEntry& entry) {
    // An empty interface text is excluded because find of an empty string would succeed on every
    // name.
    return !entry.interface_text.empty() && upper_name.find(entry.interface_text) != std::string::npos;
}

}  // namespace

std::vector<ConnectionEntry> ConnectionEntriesOf(const std::vector<ConnectionModeEntry>& modes) {
    std::vector<ConnectionEntry> entries;
    for (const ConnectionModeEntry& mode : modes) {
        entries.push_back({mode.name, mode.device_type, mode.mode_value, static_cast<std::uint16_t>(mode.vendor_id),
                           static_cast<std::uint16_t>(mode.product_id), mode.hid_interface, false});
    }
    return entries;
}

void AddConnectionFilters(HidDeviceManager& manager, const std::vector<ConnectionModeEntry>& modes) {
    for (const ConnectionModeEntry& mode : modes) {
        manager.AddFilter({static_cast<std::uint16_t>(mode.vendor_id), static_cast<std::uint16_t>(mode.product_id),
                           mode.name, mode.device_type, mode.mode_value, mode.hid_interface});
    }
}

std::optional<DeviceNotice> OnDeviceChange(DeviceChange change, std::string_view interface_name,
                                           std::vector<ConnectionEntry>& entries) {
    const std::string name = UpperCase(interface_name);
    // Checked before any entry, so a Bluetooth service name that also holds an entry's ids still
    // yields nothing.
    if (name.find(kBluetoothHidServiceUuid) != std::string::npos) return std::nullopt;
    for (ConnectionEntry& entry : entries) {
        // Arrivals ignore the present flag, and the first entry in order whose text occurs in the
        // name wins. A removal matches only an entry still present, so a second removal for the
        // same interface gives nothing.
        if (change == DeviceChange::Arrival) {
            if (NamesEntry(name, entry)) return DeviceNotice{kJobRefreshOnArrival, 1, entry.device_type};
        } else if (entry.present && NamesEntry(name, entry)) {
            entry.present = false;
            return DeviceNotice{kJobRefreshOnRemoval, 2, entry.mode};
        }
    }
    return std::nullopt;
}

PresenceState RefreshDevices(HidDeviceManager& manager, std::vector<ConnectionEntry>& entries) {
    PresenceState state;
    // Refresh sets the manager's selected type back to 0, so CollectDevices counts records of
    // every type. It returns false when no record was opened, which leaves any_device false.
    manager.Refresh();
    std::vector<HidDeviceInfo> devices;
    state.any_device = manager.CollectDevices(devices);
    for (ConnectionEntry& entry : entries) {
        entry.present =
            manager.FindDevice(entry.vendor_id, entry.product_id, entry.product_name, entry.mode) >= 0;
        if (!entry.present) continue;
        state.listed_device_found = true;
        state.present_device_types.push_back(entry.device_type);
    }
    return state;
}

ConnectionDecision UpdateConnection(HidDeviceManager& manager, const PresenceState& presence) {
    ConnectionDecision decision;
    if (!presence.any_device) return decision;
    // The selection stays in the manager, so later command writes and queries go to a
    // keyboard-family record. ConnectionMode gives -1 when no record of that type is open.
    manager.SelectDeviceType(kKeyboardDeviceType);
    decision.connection_mode = manager.ConnectionMode();
    const bool wireless =
        decision.connection_mode == kModeReceiver || decision.connection_mode == kModeBluetooth;
    // A cable connection counts as connected even when no entry is present; only receiver and
    // Bluetooth need a listed entry.
    if (wireless && !presence.listed_device_found) {
        decision.view = ConnectionView::WirelessUnlisted;
        return decision;
    }
    decision.view = ConnectionView::Connected;
    decision.jobs = {kJobFirmwareVersion, kJobApplyProfile};
    return decision;
}

}  // namespace tastrel
