/*
 * Tests the filter monitor's proxy list and its notification thread against the fake filter
 * device. Each Listener records every event it is offered as "name:kind/code+" or "-" and tells
 * the monitor whether it takes the event. The tests cover removing duplicate proxies, dispatch in
 * order that stops at the first taker, delivery of notifications queued before Start, a quick
 * Stop, and idling when there are no proxies or no filter.
 */
#include "app/keys/hid_usb_filter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/keys/engine_fakes.h"
#include "tests/support/wait_until.h"

namespace tastrel {
namespace {

using HidUsbFilter::Monitor;
using testing::FakeFilterDevice;

// A proxy owner that records what it is offered and takes events when told to.
struct Listener {
    explicit Listener(std::string listener_name = "", bool takes = false)
        : take(takes), name(std::move(listener_name)) {}

    std::mutex mutex;
    std::vector<std::string> seen;
    bool take = false;
    std::string name;

    bool OnKey(int kind, int code, bool pressed) {
        std::lock_guard lock(mutex);
        // A notification queued as {0x41, 7, true} is recorded as "first:7/65+", with the kind
        // before the code.
        seen.push_back(name + ":" + std::to_string(kind) + "/" + std::to_string(code) + (pressed ? "+" : "-"));
        return take;
    }
    // A second member function, so the same object paired with it is a different proxy.
    bool Other(int, int, bool) { return false; }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

class MonitorTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeFilterDevice::State> filter_ = std::make_shared<FakeFilterDevice::State>();
    // Every device the monitor opens shares `filter_`, so the test both queues notifications and
    // sees the requests.
    Monitor monitor_{[state = filter_] { return std::make_unique<FakeFilterDevice>(state); }};
};

TEST_F(MonitorTest, EqualProxiesAreRegisteredOnce) {
    Listener a;
    Listener b;
    monitor_.AddProxy(&a, &Listener::OnKey);
    monitor_.AddProxy(&a, &Listener::OnKey);
    monitor_.AddProxy(&a, &Listener::Other);
    monitor_.AddProxy(&b, &Listener::OnKey);
    // Three, because the repeated pair of `a` with OnKey is dropped.
    EXPECT_EQ(monitor_.ProxyCount(), 3u);
}

TEST_F(MonitorTest, EventsGoToProxiesInOrderUntilOneTakesThem) {
    Listener first("first");
    Listener taker("taker", true);
    Listener last("last");
    monitor_.AddProxy(&first, &Listener::OnKey);
    monitor_.AddProxy(&taker, &Listener::OnKey);
    monitor_.AddProxy(&last, &Listener::OnKey);
    ASSERT_TRUE(monitor_.Open());
    filter_->Queue({0x41, 7, true});
    filter_->Queue({0x41, 7, false});
    monitor_.Start();
    // The taker is the last proxy called, so once it has both events the first listener has them
    // too.
    ASSERT_TRUE(testing::WaitUntil([&] { return taker.Count() == 2; }));
    monitor_.Stop();
    EXPECT_EQ(first.seen, (std::vector<std::string>{"first:7/65+", "first:7/65-"}));
    EXPECT_EQ(taker.seen, (std::vector<std::string>{"taker:7/65+", "taker:7/65-"}));
    // The taker returned true, so dispatch stopped before the last proxy.
    EXPECT_TRUE(last.seen.empty());
}

// A notification that is already waiting when the request is made completes the request at once; it
// must count as delivered, or a release that came quickly would be lost and its key stay held.
TEST_F(MonitorTest, NotificationWaitingBeforeTheRequestIsDelivered) {
    Listener listener;
    monitor_.AddProxy(&listener, &Listener::OnKey);
    ASSERT_TRUE(monitor_.Open());
    // Queued before Start, so the monitor's first wait finds it already waiting.
    filter_->Queue({0x42, 7, false});
    monitor_.Start();
    EXPECT_TRUE(testing::WaitUntil([&] { return listener.Count() == 1; }));
}

TEST_F(MonitorTest, StopCancelsAPendingWaitAtOnce) {
    Listener listener;
    monitor_.AddProxy(&listener, &Listener::OnKey);
    ASSERT_TRUE(monitor_.Open());
    monitor_.Start();
    // A nonzero count means the monitor's thread is blocked inside the fake's wait.
    ASSERT_TRUE(testing::WaitUntil([&] {
        std::lock_guard lock(filter_->mutex);
        return filter_->waits > 0;
    }));
    const auto before = std::chrono::steady_clock::now();
    monitor_.Stop();
    // A stop that waited for a notification to arrive would exceed 500 ms; the stop token must end
    // the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_FALSE(monitor_.IsRunning());
    // Events that came after the stop wait for the next start.
    filter_->Queue({0x43, 7, true});
    monitor_.Start();
    EXPECT_TRUE(testing::WaitUntil([&] { return listener.Count() == 1; }));
}

// With no proxies the thread never issues a wait request, so the queued notification stays unread.
TEST_F(MonitorTest, WithoutProxiesTheFilterIsNotAsked) {
    ASSERT_TRUE(monitor_.Open());
    filter_->Queue({0x44, 7, true});
    monitor_.Start();
    // Gives the thread time to issue a wait request, if it were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    monitor_.Stop();
    std::lock_guard lock(filter_->mutex);
    EXPECT_EQ(filter_->waits, 0);
    EXPECT_EQ(filter_->notifications.size(), 1u);
}

TEST(MonitorWithoutFilter, RequestsFailAndTheThreadIdles) {
    // A factory that returns null stands for a missing filter.
    Monitor monitor([] { return std::unique_ptr<HidUsbFilter::FilterDevice>(); });
    Listener listener;
    monitor.AddProxy(&listener, &Listener::OnKey);
    EXPECT_FALSE(monitor.Open());
    EXPECT_FALSE(monitor.Control(HidUsbFilter::kAfterTableLoadFirst));
    monitor.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    monitor.Stop();
    // No notification can reach the listener, and Stop still returns.
    EXPECT_EQ(listener.Count(), 0u);
}

}  // namespace
}  // namespace tastrel
