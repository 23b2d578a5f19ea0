/*
 * The filter device sits in a shared pointer under its own mutex, so Control and the notification
 * thread keep a device alive while Open replaces it. Proxies and the jthread each have their own
 * mutex. The loop takes its device once when it starts, so Open stops the thread first, and Start
 * must follow before notifications come from the new device.
 */
#include "app/keys/hid_usb_filter.h"

#include <array>
#include <chrono>
#include <system_error>

#include "app/keys/trigger_table.h"

namespace tastrel::HidUsbFilter {
namespace {

// How long the thread rests when it has nobody to deliver to or the filter does not answer.
constexpr std::chrono::milliseconds kIdlePause{10};

// Rests for the idle pause, or less when stop is requested meanwhile.
void IdlePause(std::stop_token stop) {
    // The predicate is never true, so the wait ends only after 10 ms or when stop is requested,
    // which condition_variable_any notices through the token.
    std::mutex mutex;
    std::condition_variable_any never_notified;
    std::unique_lock lock(mutex);
    never_notified.wait_for(lock, stop, kIdlePause, [] { return false; });
}

}  // namespace

Monitor::Monitor(DeviceOpener open_device) : open_device_(std::move(open_device)) {}

Monitor::~Monitor() { Stop(); }

void Monitor::AddProxy(std::unique_ptr<IMonitorProxy> proxy) {
    if (!proxy) return;
    std::lock_guard lock(proxies_mutex_);
    for (const auto& registered : proxies_) {
        // Equality goes by Equals, so the same owner and handler registered twice leave one entry.
        if (registered->Equals(*proxy)) return;
    }
    proxies_.push_back(std::move(proxy));
}

std::size_t Monitor::ProxyCount() const {
    std::lock_guard lock(proxies_mutex_);
    return proxies_.size();
}

bool Monitor::Open() {
    // The thread waits on the old device; it must not outlive it.
    Stop();
    std::unique_ptr<FilterDevice> device = open_device_ ? open_device_() : nullptr;
    std::lock_guard lock(device_mutex_);
    device_ = std::move(device);
    return device_ != nullptr;
}

bool Monitor::IsOpen() const { return Device() != nullptr; }

std::shared_ptr<FilterDevice> Monitor::Device() const {
    std::lock_guard lock(device_mutex_);
    return device_;
}

bool Monitor::Control(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                      std::size_t* returned) {
    std::shared_ptr<FilterDevice> device = Device();
    if (!device) return false;
    std::size_t count = 0;
    // An empty stop token: Stop cannot cancel this request.
    const bool completed = device->Control(code, input, output, count, {});
    // A request that did not complete reports zero bytes, whatever count the device set.
    if (returned) *returned = completed ? count : 0;
    return completed;
}

void Monitor::Start() {
    std::lock_guard lock(thread_mutex_);
    // Holding thread_mutex_ through the join keeps Stop and another Start from racing with the
    // restart.
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    try {
        thread_ = std::jthread([this](std::stop_token stop) { NotificationLoop(stop); });
    } catch (const std::system_error&) {
        // Without a thread no key is delivered; the next table load tries again.
    }
}

void Monitor::Stop() {
    std::lock_guard lock(thread_mutex_);
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    thread_ = std::jthread();
}

bool Monitor::IsRunning() const {
    std::lock_guard lock(thread_mutex_);
    return thread_.joinable();
}

void Monitor::NotificationLoop(std::stop_token stop) {
    std::shared_ptr<FilterDevice> device = Device();
    while (!stop.stop_requested()) {
        std::array<std::uint8_t, kKeyNotificationSize> bytes{};
        std::size_t returned = 0;
        // A missing device, no proxy, a failed or cancelled wait, or a short answer all lead to
        // the idle pause; checking the proxy count first means no notification is taken while
        // nobody could receive it.
        const bool delivered = device && ProxyCount() > 0 &&
                               device->Control(kWaitKeyNotification, {}, bytes, returned, stop) &&
                               returned == bytes.size();
        if (!delivered) {
            IdlePause(stop);
            continue;
        }
        const KeyNotification notification = DecodeKeyNotification(bytes);
        Deliver(notification.kind, notification.code, notification.pressed);
    }
}

void Monitor::Deliver(int kind, int code, bool pressed) {
    std::lock_guard lock(proxies_mutex_);
    for (const auto& proxy : proxies_) {
        // This runs with proxies_mutex_ held, so OnKeyEvent must not call AddProxy or ProxyCount,
        // or the lock would deadlock.
        if (proxy->OnKeyEvent(kind, code, pressed)) break;
    }
}

}  // namespace tastrel::HidUsbFilter
