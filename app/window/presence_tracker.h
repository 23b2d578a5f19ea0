#pragma once
// The main window's view of the keyboard's presence. Notifications (UI thread) and refreshes (worker)
// both change the present flags of the connection entries, so the entries live behind one lock here;
// the refresh's outcome is kept for the UI thread to show.

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app/device/device_presence.h"

namespace tastrel {

// What the window shows after a refresh.
struct PresenceSnapshot {
    PresenceState presence;
    ConnectionDecision decision;

    bool operator==(const PresenceSnapshot&) const = default;
};

class PresenceTracker {
public:
    void SetEntries(std::vector<ConnectionEntry> entries);

    // A device notification: the job to queue (2 or 3), or none when the interface is not ours.
    std::optional<int> OnNotification(DeviceChange change, std::string_view interface_name);

    // Re-enumerates and decides the view (worker thread). Sets both flags before it returns.
    PresenceSnapshot Refresh(HidDeviceManager& manager);
    // The outcome of the last refresh.
    PresenceSnapshot LastSnapshot() const;

    bool DeviceFound() const { return device_found_.load(); }
    bool ListedDeviceFound() const { return listed_device_found_.load(); }

private:
    mutable std::mutex mutex_;
    std::vector<ConnectionEntry> entries_;
    PresenceSnapshot last_;
    std::atomic<bool> device_found_{false};
    std::atomic<bool> listed_device_found_{false};
};

}  // namespace tastrel
