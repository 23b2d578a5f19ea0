/*
 * Keeps the HID interfaces of the filtered vendor and product ids open and routes reports to them.
 * Refresh closes everything and re-enumerates through the backend: vendor command collections
 * become indexed records, an interface whose path carries the lighting marker becomes the lighting
 * channel, and other interfaces are closed at once. SelectDeviceType narrows which records count,
 * and the command record is picked by connection mode and cached until the next refresh, selection
 * or close. Every public call takes the one mutex, so retry pauses and feature pacing hold up
 * other callers too.
 */
#include "app/device/hid_device_manager.h"

#include "app/device/control_reports.h"
#include "app/device/hidapi_backend.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tastrel {
namespace {

// Pause before the single retry of an output report on the command record or the lighting channel.
constexpr int kWriteRetryPauseMs = 10;
// Framed payloads wait longer before their one retry than plain output reports.
constexpr int kPayloadRetryPauseMs = 32;
// Sleep taken before each feature transfer that asks for pacing, and between the sends and gets of
// the queries.
constexpr int kFeaturePacingMs = 16;
// The slot table arrives in four gets of seven bytes each, filling 28 table bytes in order.
constexpr int kSlotTableParts = 4;
constexpr std::size_t kSlotTableBytesPerPart = 7;

// Interface 3 of the keyboard carries the streamed colours; its path names it.
constexpr std::string_view kLightingChannelMarker = "&MI_03";

// Only these two usage-page and usage pairs are kept open; every other collection of a matched id
// is closed again during enumeration.
bool IsVendorCollection(const HidInterfaceInfo& info) {
    return (info.usage_page == 0xFF02 && info.usage == 2) || (info.usage_page == 0xFF01 && info.usage == 1);
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Owns the open handle; output_report_length is what WriteOnce pads a short report up to.
struct HidDeviceManager::Record {
    HidDeviceInfo info;
    std::unique_ptr<HidDevice> handle;
    std::size_t output_report_length = 0;
};

// With no sleeper, the process-wide RealSleeper is used. A null backend is replaced by a hidapi
// backend on first use in BackendLocked.
HidDeviceManager::HidDeviceManager(std::shared_ptr<HidBackend> backend, Sleeper* sleeper)
    : backend_(std::move(backend)), sleeper_(sleeper ? sleeper : &RealSleeper::Instance()) {}

HidDeviceManager::~HidDeviceManager() = default;

HidDeviceManager& HidDeviceManager::Instance() {
    static HidDeviceManager manager;
    return manager;
}

// All handles are closed before the switch, so no device opened by the old backend stays open.
// Nothing is reopened until the next Refresh.
void HidDeviceManager::SetBackend(std::shared_ptr<HidBackend> backend) {
    std::lock_guard lock(mutex_);
    CloseAllLocked();
    backend_ = std::move(backend);
}

void HidDeviceManager::SetSleeper(Sleeper& sleeper) {
    std::lock_guard lock(mutex_);
    sleeper_ = &sleeper;
}

void HidDeviceManager::AddFilter(const DeviceFilter& filter) {
    std::lock_guard lock(mutex_);
    filters_.push_back(filter);
}

void HidDeviceManager::CloseAll() {
    std::lock_guard lock(mutex_);
    CloseAllLocked();
}

// The caller holds the mutex. The cached command pointer is dropped along with the records it
// points into, and clearing records_ and the lighting channel destroys their handles, which closes
// the interfaces.
void HidDeviceManager::CloseAllLocked() {
    open_ = false;
    cached_command_ = nullptr;
    records_.clear();
    lighting_channel_.reset();
    lighting_output_length_ = 0;
}

// open_ becomes true even when enumeration opened nothing. The selected type goes back to 0 (all
// types), so a caller wanting one family must select it again afterwards.
void HidDeviceManager::Refresh() {
    std::lock_guard lock(mutex_);
    CloseAllLocked();
    EnumerateLocked();
    open_ = true;
    selected_type_ = 0;
    cached_command_ = nullptr;
}

bool HidDeviceManager::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

HidBackend& HidDeviceManager::BackendLocked() {
    if (!backend_) backend_ = std::make_shared<HidapiBackend>();
    return *backend_;
}

// The first filter with these ids wins; a later filter with the same ids is never returned.
const DeviceFilter* HidDeviceManager::FilterFor(std::uint16_t vendor_id, std::uint16_t product_id) const {
    for (const auto& filter : filters_) {
        if (filter.vendor_id == vendor_id && filter.product_id == product_id) return &filter;
    }
    return nullptr;
}

bool HidDeviceManager::MatchesFilter(const HidInterfaceInfo& info) const {
    // The product string of every interface is empty, so only filters without a name can match.
    return std::any_of(filters_.begin(), filters_.end(), [&](const DeviceFilter& filter) {
        return filter.vendor_id == info.vendor_id && filter.product_id == info.product_id &&
               filter.product_name.empty();
    });
}

void HidDeviceManager::EnumerateLocked() {
    HidBackend& backend = BackendLocked();
    for (const HidInterfaceInfo& info : backend.Enumerate()) {
        // An oversized declared report length is rejected before the interface is opened, so no
        // padded write of that size can happen.
        if (!MatchesFilter(info) || info.output_report_length > kMaxHidReportLength) continue;
        auto handle = backend.Open(info.path);
        if (!handle) continue;
        // Anything but the vendor command collections (the boot keyboard, consumer controls, a vendor
        // page of some other purpose) is closed again as `handle` goes out of scope.
        if (!IsVendorCollection(info)) continue;

        // The path is upper-cased because the marker is upper case. The lighting channel gets no
        // record and no index; a second marked interface would replace the first and close it.
        if (UpperCase(info.path).find(kLightingChannelMarker) != std::string::npos) {
            lighting_channel_ = std::move(handle);
            lighting_output_length_ = info.output_report_length;
            continue;
        }
        auto record = std::make_unique<Record>();
        // The index is the record's position in records_, so it counts only command records, in
        // enumeration order.
        record->info.index = static_cast<int>(records_.size());
        record->info.vendor_id = info.vendor_id;
        record->info.product_id = info.product_id;
        record->info.path = info.path;
        record->info.release_number = info.release_number;
        // Type and mode come from the first filter with these ids, so two description entries with the
        // same ids give the first one's.
        if (const DeviceFilter* filter = FilterFor(info.vendor_id, info.product_id)) {
            record->info.device_type = filter->device_type;
            record->info.mode = filter->mode;
        }
        // Only cable-mode records are marked primary.
        record->info.primary = record->info.mode == kModeCable;
        record->handle = std::move(handle);
        record->output_report_length = info.output_report_length;
        records_.push_back(std::move(record));
    }
}

void HidDeviceManager::SelectDeviceType(int device_type) {
    std::lock_guard lock(mutex_);
    selected_type_ = device_type;
    // The cache is dropped so the next command call picks among records of the new type.
    cached_command_ = nullptr;
}

// Returns false and leaves out untouched when no record is open. It returns true even when no
// record has the selected type, with out then empty.
bool HidDeviceManager::CollectDevices(std::vector<HidDeviceInfo>& out) const {
    std::lock_guard lock(mutex_);
    if (records_.empty()) return false;
    out.clear();
    for (const auto& record : records_) {
        if (selected_type_ == 0 || record->info.device_type == selected_type_) out.push_back(record->info);
    }
    return true;
}

// Returns the record's index, or -1. An empty product_name accepts any product string.
int HidDeviceManager::FindDevice(std::uint16_t vendor_id, std::uint16_t product_id,
                                 const std::string& product_name, int mode) const {
    std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        const HidDeviceInfo& info = record->info;
        if (info.vendor_id == vendor_id && info.product_id == product_id && info.mode == mode &&
            (product_name.empty() || info.product_string == product_name)) {
            return info.index;
        }
    }
    return -1;
}

// Prefers cable, then Bluetooth, then receiver, among records of the selected type (all types when
// it is 0). This differs from the order CommandRecordLocked uses: with both receiver and Bluetooth
// records present, this reports Bluetooth while commands go through the receiver.
int HidDeviceManager::ConnectionMode() const {
    std::lock_guard lock(mutex_);
    auto present = [&](int mode) {
        return std::any_of(records_.begin(), records_.end(), [&](const auto& record) {
            return (selected_type_ == 0 || record->info.device_type == selected_type_) &&
                   record->info.mode == mode;
        });
    };
    for (int mode : {kModeCable, kModeBluetooth, kModeReceiver}) {
        if (present(mode)) return mode;
    }
    return -1;
}

// The cached pointer stays valid because every call that clears records_ also clears the cache.
// Otherwise the first record of the selected type in cable, receiver, Bluetooth order is taken,
// and null when there is none.
HidDeviceManager::Record* HidDeviceManager::CommandRecordLocked() {
    if (cached_command_) return cached_command_;
    for (int mode : {kModeCable, kModeReceiver, kModeBluetooth}) {
        for (const auto& record : records_) {
            if ((selected_type_ == 0 || record->info.device_type == selected_type_) &&
                record->info.mode == mode) {
                cached_command_ = record.get();
                return cached_command_;
            }
        }
    }
    return nullptr;
}

std::optional<HidDeviceInfo> HidDeviceManager::CommandHandle() {
    std::lock_guard lock(mutex_);
    if (const Record* record = CommandRecordLocked()) return record->info;
    return std::nullopt;
}

bool HidDeviceManager::HasLightingChannel() const {
    std::lock_guard lock(mutex_);
    return lighting_channel_ != nullptr;
}

void HidDeviceManager::RememberError(const HidDevice& device) {
    last_error_ = device.LastError();
}

// A declared length of 0 (unknown) or one no longer than the report sends it as it is. A shorter
// report gets zeros appended up to the declared length. A write of 0 bytes counts as a failure,
// and its error text is kept.
int HidDeviceManager::WriteOnce(HidDevice& device, std::size_t declared_length,
                                std::span<const std::uint8_t> report) {
    int written;
    if (declared_length > report.size()) {
        // Interfaces with longer output reports expect whole reports: pad with zeros.
        std::vector<std::uint8_t> padded(declared_length, 0);
        std::copy(report.begin(), report.end(), padded.begin());
        written = device.Write(padded);
    } else {
        written = device.Write(report);
    }
    if (written <= 0) RememberError(device);
    return written;
}

// At most two attempts with one pause between them; last_error_ holds the text of the latest
// failure.
bool HidDeviceManager::WriteWithRetry(HidDevice& device, std::size_t declared_length,
                                      std::span<const std::uint8_t> report, int retry_pause_ms) {
    if (WriteOnce(device, declared_length, report) > 0) return true;
    sleeper_->SleepMs(retry_pause_ms);
    return WriteOnce(device, declared_length, report) > 0;
}

// Fails at once, without a retry, when the manager is closed or no record of the selected type
// exists.
bool HidDeviceManager::WriteReport(const OutputReport& report) {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    Record* record = CommandRecordLocked();
    if (!record) return false;
    return WriteWithRetry(*record->handle, record->output_report_length, report, kWriteRetryPauseMs);
}

// Writes only to the lighting channel; it does not depend on the selected type or the command
// record.
bool HidDeviceManager::WriteLightingReport(const OutputReport& report) {
    std::lock_guard lock(mutex_);
    if (!open_ || !lighting_channel_) return false;
    // The real outcome, so a colour stream stops its pass when the keyboard stops taking reports.
    return WriteWithRetry(*lighting_channel_, lighting_output_length_, report, kWriteRetryPauseMs);
}

bool HidDeviceManager::WritePayload(const FramedPayload& payload) {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    Record* record = CommandRecordLocked();
    if (!record) return false;
    // The report id goes in byte 0 and the payload is copied from byte 1, with the remaining bytes
    // zero.
    OutputReport report{};
    report[0] = kOutputReportId;
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    return WriteWithRetry(*record->handle, record->output_report_length, report, kPayloadRetryPauseMs);
}

bool HidDeviceManager::SendFeature(const FeatureReport& report, bool paced) {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    Record* record = CommandRecordLocked();
    if (!record) return false;
    // The pacing sleep happens while the mutex is held.
    if (paced) sleeper_->SleepMs(kFeaturePacingMs);
    if (record->handle->SendFeatureReport(report) > 0) return true;
    RememberError(*record->handle);
    return false;
}

// Wraps GetFeatureReport so a failed or empty get records the device's error text.
int HidDeviceManager::GetFeatureLocked(HidDevice& device, FeatureReport& buffer) {
    const int received = device.GetFeatureReport(buffer);
    if (received <= 0) RememberError(device);
    return received;
}

bool HidDeviceManager::QuerySlotTable(SlotTable& table) {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    Record* record = CommandRecordLocked();
    if (!record) return false;
    HidDevice& device = *record->handle;
    const FeatureReport query = BuildSlotTableQuery();
    if (device.SendFeatureReport(query) <= 0) RememberError(device);
    for (int part = 0; part < kSlotTableParts; ++part) {
        sleeper_->SleepMs(kFeaturePacingMs);
        // Each get starts from the query bytes, so byte 0 carries the report id that selects the
        // report.
        FeatureReport reply = query;
        const int received = GetFeatureLocked(device, reply);
        // Only the bytes the keyboard actually returned replace table bytes.
        const std::size_t count = std::min<std::size_t>(kSlotTableBytesPerPart, std::max(received - 1, 0));
        std::copy_n(reply.begin() + 1, count, table.begin() + part * kSlotTableBytesPerPart);
    }
    return true;
}

// The order is pause, send, pause, get, and if the reply is not a version, one more pause and get.
// It returns nothing when the send fails or neither get answers.
std::optional<std::uint16_t> HidDeviceManager::QueryFirmwareVersion() {
    std::lock_guard lock(mutex_);
    if (!open_) return std::nullopt;
    Record* record = CommandRecordLocked();
    if (!record) return std::nullopt;
    HidDevice& device = *record->handle;
    const FeatureReport query = BuildFirmwareVersionQuery();
    sleeper_->SleepMs(kFeaturePacingMs);
    if (device.SendFeatureReport(query) <= 0) {
        RememberError(device);
        return std::nullopt;
    }
    sleeper_->SleepMs(kFeaturePacingMs);
    FeatureReport reply = query;
    int received = GetFeatureLocked(device, reply);
    // A reply counts only when it holds the report id and at least the two version bytes, so 3
    // bytes or more.
    auto answered = [&] { return received >= 3 && reply[0] == kFeatureReportId; };
    if (!answered()) {
        sleeper_->SleepMs(kFeaturePacingMs);
        reply = query;
        received = GetFeatureLocked(device, reply);
    }
    // A get that failed leaves the query bytes in the buffer; they are no version.
    if (!answered()) return std::nullopt;
    return ParseFirmwareVersion(reply);
}

// Holds the text of the most recent failure; a later success does not clear it.
std::string HidDeviceManager::LastError() const {
    std::lock_guard lock(mutex_);
    return last_error_;
}

}  // namespace tastrel
