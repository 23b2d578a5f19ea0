#pragma once
// The key monitor: the client of the key filter. It sends the filter its control requests and runs the
// notification thread, which waits for key notifications and offers each to the registered proxies in
// registration order until one takes it. Every trigger-table load restarts the thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/keys/filter_device.h"

namespace tastrel::HidUsbFilter {

class IMonitorProxy {
public:
    virtual ~IMonitorProxy() = default;
    // One key event; returning true keeps it from the proxies registered after this one.
    virtual bool OnKeyEvent(int kind, int code, bool pressed) = 0;
    virtual bool Equals(const IMonitorProxy& other) const = 0;
};

// Calls a member function of its owner. Two proxies are equal when owner and member function match (a
// C++ member-function pointer carries its this-adjustment with it).
template <class Owner>
class MonitorProxy final : public IMonitorProxy {
public:
    using Handler = bool (Owner::*)(int kind, int code, bool pressed);

    MonitorProxy(Owner* owner, Handler handler) : owner_(owner), handler_(handler) {}

    bool OnKeyEvent(int kind, int code, bool pressed) override { return (owner_->*handler_)(kind, code, pressed); }
    bool Equals(const IMonitorProxy& other) const override {
        const auto* same = dynamic_cast<const MonitorProxy*>(&other);
        return same != nullptr && same->owner_ == owner_ && same->handler_ == handler_;
    }

private:
    Owner* owner_;
    Handler handler_;
};

class Monitor {
public:
    using DeviceOpener = std::function<std::unique_ptr<FilterDevice>()>;

    explicit Monitor(DeviceOpener open_device);
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    // Registers a proxy unless an equal one is registered already.
    template <class Owner>
    void AddProxy(Owner* owner, typename MonitorProxy<Owner>::Handler handler) {
        AddProxy(std::make_unique<MonitorProxy<Owner>>(owner, handler));
    }
    void AddProxy(std::unique_ptr<IMonitorProxy> proxy);
    std::size_t ProxyCount() const;

    // (Re)opens the filter device; false when there is none, and every request then fails.
    bool Open();
    bool IsOpen() const;

    // One request to the filter; false when there is no filter or it did not complete the request. A
    // request that completes at once counts as completed.
    bool Control(std::uint32_t code, std::span<const std::uint8_t> input = {}, std::span<std::uint8_t> output = {},
                 std::size_t* returned = nullptr);

    // Starts the notification thread, after stopping one that runs.
    void Start();
    // Ends the notification thread: a pending wait for a notification is cancelled, and this returns
    // once the thread has ended (a proxy call in progress finishes first).
    void Stop();
    bool IsRunning() const;

private:
    std::shared_ptr<FilterDevice> Device() const;
    void NotificationLoop(std::stop_token stop);
    void Deliver(int kind, int code, bool pressed);

    DeviceOpener open_device_;
    mutable std::mutex device_mutex_;
    std::shared_ptr<FilterDevice> device_;
    mutable std::mutex proxies_mutex_;
    std::vector<std::unique_ptr<IMonitorProxy>> proxies_;
    mutable std::mutex thread_mutex_;
    std::jthread thread_;
};

}  // namespace tastrel::HidUsbFilter
