/*
 * Fake devices for the engine tests, plus helpers that turn written reports into short strings
 * such as "keys 04 E0". The finder hands out recording devices that share one report list and one
 * connected flag with the test's State, so the test sees every write and can disconnect every
 * device at once. The fake filter logs each control request except the wait for a key
 * notification. That wait blocks until a test queues a notification or the caller's stop token
 * fires, and notifications come out in the order they were queued.
 */
#pragma once
// Stand-ins for the two kernel-side devices of the engine: a virtual device that keeps every report
// written to it, and a key filter that keeps every control request and hands out the key
// notifications a test queues.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/keys/filter_device.h"
#include "app/keys/trigger_table.h"
#include "app/keys/virtual_device.h"

namespace tastrel::testing {

using Report = std::array<std::uint8_t, kVirtualReportSize>;

// A report in a few words: "keys 04 E0" (usages held, "keys -" for none), "buttons 01", "consumer E2",
// "reserved"; anything malformed reads "?".
inline std::string Describe(const Report& report) {
    // Byte 0 must be the report id; any other value reads "?".
    if (report[0] != kVirtualReportId) return "?";
    char hex[8];
    switch (report[1]) {
        case kKeyboardSubReport: {
            std::string text = "keys";
            // Bytes 3 to 34 form a bitmap with one bit per keyboard usage, so the report must hold
            // at least 35 bytes. Usage 0x04 is bit 4 of byte 3, and usage 0xE0 is bit 0 of byte
            // 31.
            for (int usage = 0; usage < 256; ++usage) {
                if (report[3 + usage / 8] & (1u << (usage % 8))) {
                    std::snprintf(hex, sizeof hex, " %02X", usage);
                    text += hex;
                }
            }
            // A report with no bits set still names its kind, as "keys -".
            return text == "keys" ? "keys -" : text;
        }
        case kMouseSubReport:
            // Byte 2 holds the button bits, printed as two hex digits.
            std::snprintf(hex, sizeof hex, "%02X", report[2]);
            return std::string("buttons ") + hex;
        case kConsumerSubReport:
            // The usage is read little-endian from bytes 2 and 3 without padding: 0xE2 and 0x00
            // give "consumer E2".
            std::snprintf(hex, sizeof hex, "%X", report[2] | report[3] << 8);
            return std::string("consumer ") + hex;
        case kReservedSubReport:
            return "reserved";
        default:
            return "?";
    }
}

inline std::vector<std::string> Describe(const std::vector<Report>& reports) {
    std::vector<std::string> texts;
    for (const Report& report : reports) texts.push_back(Describe(report));
    return texts;
}

// The reports written, shared between the finder and every device it hands out.
struct WrittenReports {
    // Guards `reports`; both Write and Take lock it, so several devices and the test can use it
    // together.
    std::mutex mutex;
    std::vector<Report> reports;

    std::vector<Report> Take() {
        std::lock_guard lock(mutex);
        // Leaves the list empty, so each Take returns only the reports written since the last
        // call.
        return std::exchange(reports, {});
    }
};

class RecordingVirtualDevice final : public VirtualDevice {
public:
    RecordingVirtualDevice(std::shared_ptr<WrittenReports> written, std::shared_ptr<std::atomic<bool>> connected)
        : written_(std::move(written)), connected_(std::move(connected)) {}

    // Every write is kept and reported as a success.
    bool Write(VirtualReport report) override {
        std::lock_guard lock(written_->mutex);
        Report copy;
        std::copy(report.begin(), report.end(), copy.begin());
        written_->reports.push_back(copy);
        return true;
    }
    // The flag is shared, so a test can disconnect every device already handed out by clearing it.
    bool IsConnected() const override { return *connected_; }

private:
    std::shared_ptr<WrittenReports> written_;
    std::shared_ptr<std::atomic<bool>> connected_;
};

class RecordingDeviceFinder final : public VirtualDeviceFinder {
public:
    // Every member is a shared_ptr, so the copy the finder keeps and the test's copy see the same
    // values.
    struct State {
        std::shared_ptr<WrittenReports> written = std::make_shared<WrittenReports>();
        std::shared_ptr<std::atomic<bool>> present = std::make_shared<std::atomic<bool>>(true);
        std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(true);
        std::shared_ptr<std::atomic<int>> searches = std::make_shared<std::atomic<int>>(0);
    };

    explicit RecordingDeviceFinder(State state) : state_(std::move(state)) {}

    // Every search is counted, including those that fail because the device is absent. A
    // successful search also marks the device connected again.
    std::unique_ptr<VirtualDevice> Find() override {
        ++*state_.searches;
        if (!*state_.present) return nullptr;
        *state_.connected = true;
        return std::make_unique<RecordingVirtualDevice>(state_.written, state_.connected);
    }

private:
    State state_;
};

// One non-wait control request, with a copy of its input bytes.
struct ControlRequest {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> input;
};

class FakeFilterDevice final : public HidUsbFilter::FilterDevice {
public:
    // `mutex` guards every member, and `changed` wakes a blocked wait when Queue adds a
    // notification. `waits` counts the wait requests received.
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::vector<ControlRequest> requests;
        std::deque<KeyNotification> notifications;
        int waits = 0;

        void Queue(const KeyNotification& notification) {
            std::lock_guard lock(mutex);
            notifications.push_back(notification);
            changed.notify_all();
        }
        // Control requests other than waits for notifications.
        std::vector<ControlRequest> Requests() {
            std::lock_guard lock(mutex);
            return requests;
        }
    };

    explicit FakeFilterDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool Control(std::uint32_t code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                 std::size_t& returned, std::stop_token stop) override {
        std::unique_lock lock(state_->mutex);
        returned = 0;
        // Any request other than a wait is recorded and succeeds at once with no output.
        if (code != HidUsbFilter::kWaitKeyNotification) {
            state_->requests.push_back({code, {input.begin(), input.end()}});
            return true;
        }
        ++state_->waits;
        // Returns at once if a notification is already queued. Otherwise it blocks, and returns
        // false when the stop token fires first.
        if (!state_->changed.wait(lock, stop, [this] { return !state_->notifications.empty(); })) return false;
        const auto bytes = EncodeKeyNotification(state_->notifications.front());
        state_->notifications.pop_front();
        // The output span must hold at least the encoded size; the copy does not check this.
        std::copy(bytes.begin(), bytes.end(), output.begin());
        returned = bytes.size();
        return true;
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace tastrel::testing
