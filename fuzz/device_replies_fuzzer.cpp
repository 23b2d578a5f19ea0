// The keyboard's side of every exchange, as a broken or hostile device might answer: its report
// descriptors (and so the output report lengths), the results of writes and feature sends, and the
// bytes of every feature reply, while the manager runs the slot table and firmware queries and the
// key-sync sequences of both command families over store rows and macros that come from the input
// too. Nothing may fault, and no write may be longer than the kernel's HID buffer.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/device/hid_device_manager.h"
#include "app/device/key_sync.h"
#include "app/device/report_descriptor.h"
#include "fuzz/support/require.h"

namespace tastrel::fuzz {
namespace {

// The same ids go into both the enumerated interfaces and the manager's filters, so the interfaces
// made up below can match a filter.
constexpr std::uint16_t kVendor = 0x3151;
constexpr std::uint16_t kCable = 0x4015;
constexpr std::uint16_t kReceiver = 0x4011;

// Turns every pause asked for by the manager or the key-sync code into no wait, so the retry and
// settle delays cost nothing per input.
class NoPauses final : public Sleeper {
public:
    void SleepMs(int) override {}
};

// Answers every call from the input; once it runs dry every call gets 0 (nothing transferred).
class FuzzedDevice final : public HidDevice {
public:
    // Keeps the provider by reference, the same one the backend and Run draw from, so device
    // replies and test steps come out of one stream of bytes.
    explicit FuzzedDevice(FuzzedDataProvider& input) : input_(input) {}

    int Write(std::span<const std::uint8_t> report) override {
        // A write outside kOutputReportSize to kMaxHidReportLength aborts the run, whatever the
        // descriptor said about report lengths.
        Require(report.size() >= kOutputReportSize && report.size() <= kMaxHidReportLength, "a write of a wrong length");
        return Result(report.size());
    }
    int SendFeatureReport(std::span<const std::uint8_t> report) override { return Result(report.size()); }
    // The result is drawn before the reply bytes, so it may claim more bytes than there are; when
    // fewer than buffer.size() bytes remain, only those are copied and the rest of the buffer
    // keeps what the caller put there.
    int GetFeatureReport(std::span<std::uint8_t> buffer) override {
        const int result = Result(buffer.size());
        const std::vector<std::uint8_t> reply = input_.ConsumeBytes<std::uint8_t>(buffer.size());
        std::copy(reply.begin(), reply.end(), buffer.begin());
        return result;
    }
    std::string LastError() const override { return "fuzzed failure"; }

private:
    // Draws anything from -1 up to the full size, so failed, empty, short and complete transfers
    // all occur.
    int Result(std::size_t size) { return input_.ConsumeIntegralInRange<int>(-1, static_cast<int>(size)); }

    FuzzedDataProvider& input_;
};

class FuzzedBackend final : public HidBackend {
public:
    explicit FuzzedBackend(FuzzedDataProvider& input) : input_(input) {}

    // Makes 0 to 4 interfaces, each with one of the two product ids, an interface number from 0 to
    // 3 and one of two usage page and usage pairs.
    std::vector<HidInterfaceInfo> Enumerate() override {
        std::vector<HidInterfaceInfo> interfaces;
        const int count = input_.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < count; ++i) {
            HidInterfaceInfo info;
            info.vendor_id = kVendor;
            info.product_id = input_.ConsumeBool() ? kCable : kReceiver;
            info.interface_number = input_.ConsumeIntegralInRange(0, 3);
            const bool vendor_page = input_.ConsumeBool();
            info.usage_page = vendor_page ? 0xFF02 : 0x0001;
            info.usage = vendor_page ? 2 : 6;
            // The number is written in decimal, so interface 2 of the cable at index 1 gives
            // "HID#VID_3151&PID_16405&MI_02#fuzz1"; the index keeps the paths of one enumeration
            // distinct.
            info.path = "HID#VID_3151&PID_" + std::to_string(info.product_id) + "&MI_0" +
                        std::to_string(info.interface_number) + "#fuzz" + std::to_string(i);
            // Up to 96 bytes of descriptor go through LongestOutputReportLength, so the output
            // report length the manager sees comes from parsing arbitrary bytes.
            const std::vector<std::uint8_t> descriptor =
                input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange(0, 96));
            info.output_report_length = LongestOutputReportLength(descriptor);
            interfaces.push_back(std::move(info));
        }
        return interfaces;
    }

    std::unique_ptr<HidDevice> Open(const std::string&) override {
        // One draw in eight, a 0 from 0 to 7, makes the open fail with null.
        if (input_.ConsumeIntegralInRange(0, 7) == 0) return nullptr;
        return std::make_unique<FuzzedDevice>(input_);
    }

private:
    FuzzedDataProvider& input_;
};

std::vector<KeyAssignmentRecord> Rows(FuzzedDataProvider& input) {
    // Up to 40 rows, with key codes and macro types that include negative values.
    std::vector<KeyAssignmentRecord> rows(input.ConsumeIntegralInRange(0, 40));
    for (KeyAssignmentRecord& row : rows) {
        row.key_code = input.ConsumeIntegralInRange(-2, 300);
        row.macro_type = input.ConsumeIntegralInRange(-1, 12);
        row.macro_value = input.ConsumeIntegral<int>();
        row.macro_value2 = input.ConsumeIntegral<int>();
    }
    return rows;
}

MacroContents Macros(FuzzedDataProvider& input) {
    MacroContents macros;
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int m = 0; m < count; ++m) {
        // Indices run from -1 to 8 and may repeat; a repeat reuses the same entry and overwrites
        // its play count and records.
        MacroContent& macro = macros[input.ConsumeIntegralInRange(-1, 8)];
        macro.play_times = input.ConsumeIntegral<int>();
        macro.records.resize(input.ConsumeIntegralInRange(0, 400));
        for (MacroEventRecord& record : macro.records) {
            record.type = input.ConsumeIntegralInRange(0, 4);
            record.value = input.ConsumeIntegralInRange(-1, 300);
            record.delay_time = input.ConsumeIntegral<int>();
        }
    }
    return macros;
}

KeyIndexMap HardwareIndices(FuzzedDataProvider& input) {
    KeyIndexMap indices;
    const int count = input.ConsumeIntegralInRange(0, 120);
    // Repeated keys overwrite the index stored earlier, and stored indices range from -4 to 300.
    for (int i = 0; i < count; ++i) indices[input.ConsumeIntegralInRange(0, 300)] = input.ConsumeIntegralInRange(-4, 300);
    return indices;
}

void Run(FuzzedDataProvider& input) {
    NoPauses sleeper;
    HidDeviceManager manager(std::make_shared<FuzzedBackend>(input), &sleeper);
    // One filter per product id, with the device types 201 and 101 that step 6 later switches
    // between.
    manager.AddFilter({kVendor, kCable, "", 201, kModeCable, ""});
    manager.AddFilter({kVendor, kReceiver, "", 101, kModeReceiver, ""});
    // Refreshes once before the steps, so that an open device may already be present for the first
    // of them.
    manager.Refresh();
    // At most eight steps, and the loop stops early once the input is used up.
    for (int step = 0; step < 8 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 7)) {
            case 0: {
                SlotTable table{};
                manager.QuerySlotTable(table);
                break;
            }
            case 1: manager.QueryFirmwareVersion(); break;
            case 2: {
                const std::vector<KeyAssignmentRecord> rows = Rows(input);
                // The key-feature family takes one row, so it runs only when at least one was
                // drawn, and only with the first.
                if (!rows.empty()) SyncKeyFeatureFamily(manager, sleeper, rows.front(), Macros(input));
                break;
            }
            case 3: {
                const std::vector<KeyAssignmentRecord> rows = Rows(input);
                SyncLayerFeatureFamily(manager, sleeper, rows, Macros(input));
                break;
            }
            case 4: {
                const std::vector<KeyAssignmentRecord> rows = Rows(input);
                // Rows, macros and indices are drawn in that order before the call, so the bytes
                // each one uses stay the same from run to run.
                const MacroContents macros = Macros(input);
                SyncKeysOutputFamily(manager, sleeper, rows, macros, HardwareIndices(input));
                break;
            }
            case 5:
                // Sends default-constructed reports through each of the three write paths, so they
                // too meet the length check in FuzzedDevice::Write.
                manager.WriteReport(OutputReport{});
                manager.WriteLightingReport(OutputReport{});
                manager.WritePayload(FramedPayload{});
                break;
            case 6: manager.SelectDeviceType(input.ConsumeBool() ? 201 : 101); break;
            default: manager.Refresh(); break;
        }
    }
}

}  // namespace
}  // namespace tastrel::fuzz

// Each input gets a fresh provider, backend and manager; it always returns 0, so only an abort or
// a sanitizer report marks an input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    tastrel::fuzz::Run(input);
    return 0;
}
