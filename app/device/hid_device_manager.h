#pragma once
// The one owner of the keyboard's open vendor HID interfaces. It knows which vendor/product ids belong to
// the product (one DeviceFilter per connection mode of the product description), opens the matching
// vendor interfaces on Refresh, and offers the report-level operations with the keyboard's pacing and
// retry rules. What the bytes mean is the protocol files' business.
//
// Thread safety: the worker, the UI thread and the audio thread all talk to the keyboard. One mutex is
// held for the whole of every call, pauses included, so a refresh never closes a handle under a running
// command and a two-step exchange (set, then get) is never split by another caller's report.

#include "app/core/sleeper.h"
#include "app/device/hid_backend.h"
#include "app/device/report_types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tastrel {

// One accepted device identity: one `mode` entry of a keyboard in the product description.
struct DeviceFilter {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    // Enumeration reads no string descriptors, so a non-empty name matches nothing.
    std::string product_name;
    int device_type = 0;
    int mode = 0;
    // Carried along for the presence logic; not used for matching.
    std::string interface_name;
};

// What callers may know about one opened vendor interface.
struct HidDeviceInfo {
    int index = 0;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::string path;
    std::string product_string;  // always empty: string descriptors are not read
    std::uint16_t release_number = 0;
    int device_type = 0;
    int mode = 0;
    bool primary = false;  // mode 0, the cable

    bool operator==(const HidDeviceInfo&) const = default;
};

class HidDeviceManager {
public:
    // Without a backend the hidraw backend is bound on first use; without a sleeper pauses are real.
    explicit HidDeviceManager(std::shared_ptr<HidBackend> backend = nullptr, Sleeper* sleeper = nullptr);
    ~HidDeviceManager();
    HidDeviceManager(const HidDeviceManager&) = delete;
    HidDeviceManager& operator=(const HidDeviceManager&) = delete;

    // The process-wide manager.
    static HidDeviceManager& Instance();

    // Closes everything open and talks through `backend` from now on (the emulator, a test's backend).
    void SetBackend(std::shared_ptr<HidBackend> backend);
    void SetSleeper(Sleeper& sleeper);

    void AddFilter(const DeviceFilter& filter);

    // Closes every record and the lighting channel; I/O fails until the next Refresh.
    void CloseAll();
    // Closes everything, enumerates afresh, opens for I/O, selects all device types. An interface that
    // declares output reports longer than kMaxHidReportLength is not opened.
    void Refresh();
    bool IsOpen() const;

    // 0 selects every type. Clears the cached command interface.
    void SelectDeviceType(int device_type);
    // False, leaving `out` untouched, when nothing is open; otherwise replaces `out` with the records of
    // the selected type.
    bool CollectDevices(std::vector<HidDeviceInfo>& out) const;
    // Index of the first record with these ids and mode (and product string, when a name is given); -1.
    int FindDevice(std::uint16_t vendor_id, std::uint16_t product_id, const std::string& product_name,
                   int mode) const;
    // For the selected type: 0 when the cable is present, else 2 for Bluetooth, else 1 for the receiver,
    // else -1.
    int ConnectionMode() const;
    // The interface commands go to: the cable's, else the receiver's, else Bluetooth's (note the order
    // differs from ConnectionMode), remembered until the type selection changes.
    std::optional<HidDeviceInfo> CommandHandle();
    bool HasLightingChannel() const;

    // Report operations. Each fails at once, without I/O or pauses, when nothing is open or (except the
    // lighting write) no command interface exists.
    // 65-byte output report; one retry after 10 ms. True when either attempt wrote something.
    bool WriteReport(const OutputReport& report);
    // The same on the lighting channel (interface 3).
    bool WriteLightingReport(const OutputReport& report);
    // 64-byte framed payload behind report id 0; one retry after 32 ms. True when the last attempt wrote.
    bool WritePayload(const FramedPayload& payload);
    // 8-byte feature report; paced sends wait 16 ms first, since the keyboard takes one at a time.
    bool SendFeature(const FeatureReport& report, bool paced);
    // Slot table exchange (0xFB): one set, then four paced gets of 7 table bytes each. A failed get
    // leaves its 7 bytes as they were. True once the exchange ran.
    bool QuerySlotTable(SlotTable& table);
    // Firmware version exchange (0xFD); none when the keyboard did not answer.
    std::optional<std::uint16_t> QueryFirmwareVersion();

    // The transport's text for the last failed operation.
    std::string LastError() const;

private:
    struct Record;

    void CloseAllLocked();
    void EnumerateLocked();
    HidBackend& BackendLocked();
    const DeviceFilter* FilterFor(std::uint16_t vendor_id, std::uint16_t product_id) const;
    bool MatchesFilter(const HidInterfaceInfo& info) const;
    Record* CommandRecordLocked();
    // One write of a 65-byte report, padded to the interface's declared length.
    int WriteOnce(HidDevice& device, std::size_t declared_length, std::span<const std::uint8_t> report);
    bool WriteWithRetry(HidDevice& device, std::size_t declared_length, std::span<const std::uint8_t> report,
                        int retry_pause_ms);
    int GetFeatureLocked(HidDevice& device, FeatureReport& buffer);
    void RememberError(const HidDevice& device);

    mutable std::mutex mutex_;
    std::shared_ptr<HidBackend> backend_;
    Sleeper* sleeper_;
    bool open_ = false;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<DeviceFilter> filters_;
    int selected_type_ = 0;
    Record* cached_command_ = nullptr;
    std::unique_ptr<HidDevice> lighting_channel_;
    std::size_t lighting_output_length_ = 0;
    std::string last_error_;
};

}  // namespace tastrel
