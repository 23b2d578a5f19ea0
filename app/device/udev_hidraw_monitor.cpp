/*
 * Watches udev for hidraw devices and reports arrivals and removals under a name built from the
 * HID parent's vendor and product ids and the USB interface number. Start opens a udev context, a
 * netlink monitor filtered to hidraw and an eventfd. It then records the names of devices already
 * present and launches a thread that polls the monitor and the eventfd. Each arrival stores its
 * name under its device node, so a removal reports the stored name, falling back to computing one
 * from the event. Stop signals the eventfd and joins before releasing anything, and names_by_node_
 * is written before the thread starts, by the thread, and after the join.
 */
#include "app/device/udev_hidraw_monitor.h"

#include "app/device/interface_name.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace tastrel {
namespace {

// Deleters that let unique_ptr release udev objects through their unref calls.
struct DeviceDeleter {
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
struct EnumerateDeleter {
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
};

// Accepts only a non-empty string that is hexadecimal throughout. Trailing text or a value too
// large for unsigned gives nullopt.
std::optional<unsigned> ParseHex(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The synthesised name of a hidraw device, from its HID parent's ids and its USB interface number.
std::optional<std::string> InterfaceNameOf(udev_device* device) {
    // A device needs both a device node and a HID parent; without either it gets no name and is
    // ignored.
    const char* node = udev_device_get_devnode(device);
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
    if (!node || !hid) return std::nullopt;
    const char* hid_id = udev_device_get_property_value(hid, "HID_ID");
    const auto identity = hid_id ? ParseHidId(hid_id) : std::nullopt;
    if (!identity) return std::nullopt;

    // The interface number stays -1 when there is no usb_interface parent or its bInterfaceNumber
    // does not parse.
    int interface_number = -1;  // not a USB interface (Bluetooth, I2C)
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface")) {
        const char* number = udev_device_get_sysattr_value(usb, "bInterfaceNumber");
        if (const auto parsed = number ? ParseHex(number) : std::nullopt) interface_number = int(*parsed);
    }
    return MakeInterfaceName(identity->vendor_id, identity->product_id, interface_number, node);
}

}  // namespace

// Expects "bus:vendor:product" in hex, for example "0003:00001234:00005678" gives vendor 0x1234
// and product 0x5678. The bus must parse but is not kept, and ids above 0xFFFF are rejected.
std::optional<HidIdentity> ParseHidId(std::string_view hid_id) {
    const auto first = hid_id.find(':');
    // When there is no first colon, searching from npos finds nothing, so the check on the next
    // line rejects the string.
    const auto second = hid_id.find(':', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
    const auto bus = ParseHex(hid_id.substr(0, first));
    const auto vendor = ParseHex(hid_id.substr(first + 1, second - first - 1));
    const auto product = ParseHex(hid_id.substr(second + 1));
    if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
    return HidIdentity{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

void UdevHidrawMonitor::UdevDeleter::operator()(udev* context) const {
    udev_unref(context);
}

void UdevHidrawMonitor::MonitorDeleter::operator()(udev_monitor* monitor) const {
    udev_monitor_unref(monitor);
}

UdevHidrawMonitor::UdevHidrawMonitor() = default;

UdevHidrawMonitor::~UdevHidrawMonitor() {
    Stop();
}

// Refuses to start when the thread is already running or the callback is empty. Each failure
// resets the monitor before the context it was created from.
bool UdevHidrawMonitor::Start(DeviceChangeCallback callback) {
    if (thread_.joinable() || !callback) return false;
    udev_.reset(udev_new());
    if (!udev_) return false;
    monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_.get()) < 0) {
        monitor_.reset();
        udev_.reset();
        return false;
    }
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        monitor_.reset();
        udev_.reset();
        return false;
    }
    // Records the names of devices already present before the thread starts, so removals of those
    // devices still report a name.
    RememberPresentDevices();
    // The callback moves into the thread and is only called from there.
    thread_ = std::thread(&UdevHidrawMonitor::Run, this, std::move(callback));
    return true;
}

void UdevHidrawMonitor::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // Writing to the eventfd wakes the poll in Run, so the join that follows does not block
        // for ever.
        [[maybe_unused]] const auto written = write(wake_fd_, &one, sizeof one);
        thread_.join();
    }
    if (wake_fd_ >= 0) close(wake_fd_);
    wake_fd_ = -1;
    monitor_.reset();
    udev_.reset();
    names_by_node_.clear();
}

void UdevHidrawMonitor::RememberPresentDevices() {
    std::unique_ptr<udev_enumerate, EnumerateDeleter> enumerate(udev_enumerate_new(udev_.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return;
    }
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        std::unique_ptr<udev_device, DeviceDeleter> device(
            udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        if (auto name = InterfaceNameOf(device.get())) {
            names_by_node_[udev_device_get_devnode(device.get())] = std::move(*name);
        }
    }
}

void UdevHidrawMonitor::Run(DeviceChangeCallback callback) {
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_.get()), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    for (;;) {
        // A poll interrupted by a signal is retried; any other poll error ends the thread without
        // notice.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A wake-up takes precedence over pending device events, which are then dropped.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        std::unique_ptr<udev_device, DeviceDeleter> device(udev_monitor_receive_device(monitor_.get()));
        if (device) HandleEvent(device.get(), callback);
    }
}

// Only "add" and "remove" actions are handled; other actions are ignored. An arrival is reported
// only when a name can be built for it.
void UdevHidrawMonitor::HandleEvent(udev_device* device, const DeviceChangeCallback& callback) {
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    if (!action || !node) return;
    const std::string_view what = action;
    if (what == "add") {
        if (auto name = InterfaceNameOf(device)) {
            names_by_node_[node] = *name;
            callback(DeviceChange::Arrival, *name);
        }
    } else if (what == "remove") {
        std::optional<std::string> name;
        if (auto known = names_by_node_.find(node); known != names_by_node_.end()) {
            name = std::move(known->second);
            names_by_node_.erase(known);
        } else {
            name = InterfaceNameOf(device);
        }
        if (name) callback(DeviceChange::RemoveComplete, *name);
    }
}

}  // namespace tastrel
