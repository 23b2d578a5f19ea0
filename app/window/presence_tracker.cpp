/*
 * Puts every access to the connection entries and the last snapshot behind one mutex, so
 * notifications from the UI thread and refreshes on the worker never change the entries' present
 * flags at the same time.
 */
#include "app/window/presence_tracker.h"

namespace tastrel {

void PresenceTracker::SetEntries(std::vector<ConnectionEntry> entries) {
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

std::optional<int> PresenceTracker::OnNotification(DeviceChange change, std::string_view interface_name) {
    std::lock_guard lock(mutex_);
    const std::optional<DeviceNotice> notice = tastrel::OnDeviceChange(change, interface_name, entries_);
    if (!notice) return std::nullopt;
    return notice->job;
}

PresenceSnapshot PresenceTracker::Refresh(HidDeviceManager& manager) {
    std::lock_guard lock(mutex_);
    PresenceSnapshot snapshot;
    snapshot.presence = RefreshDevices(manager, entries_);
    snapshot.decision = UpdateConnection(manager, snapshot.presence);
    // The atomics are written under the lock but read without it, so DeviceFound and
    // ListedDeviceFound answer from any thread without waiting on a refresh.
    device_found_ = snapshot.presence.any_device;
    listed_device_found_ = snapshot.presence.listed_device_found;
    last_ = snapshot;
    return snapshot;
}

PresenceSnapshot PresenceTracker::LastSnapshot() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace tastrel
