/*
 * Emulates HID keyboards behind the HidDevice interface. Each unit is a numbered model with its
 * own EmulatedFirmware, and plugging one of the model's connection modes makes four interfaces
 * appear, named from the connection's ids and a fresh plug number. Open returns an Interface that
 * routes every write and feature report through Transfer. Transfer delivers the report to the
 * unit's firmware under mutex_, but only while that exact plug is still in place, records it in
 * the trace, and then tells the state observers. mutex_ guards units and trace, while listeners
 * and observers each have their own mutex. Notifications run after mutex_ is released.
 */
#include "emulator/keyboard_emulator.h"

#include "app/device/interface_name.h"

#include <algorithm>
#include <string>

namespace tastrel {
namespace {

// Stored as the interface's last error when a transfer is refused. The transfer then returns -1.
constexpr char kNotConnected[] = "Device not connected";
constexpr char kNoFeatureReports[] = "The interface has no feature reports";
// Only interface 1 takes feature reports. Interface 3 has the same layout but refuses them.
constexpr int kCommandInterface = 1;

struct InterfaceLayout {
    int number;
    std::uint16_t usage_page;
    std::uint16_t usage;
    std::size_t output_report_length;
    bool vendor;  // takes the family's vendor usage instead
};

// The four interfaces each plugged connection shows, in this order. The vendor interfaces 1 and 3
// take 65-byte output reports, and interface 2 takes none (length 0).
constexpr InterfaceLayout kInterfaceLayouts[] = {
    {0, 0x0001, 0x0006, 2, false},
    {1, 0, 0, 65, true},
    {2, 0x000C, 0x0001, 0, false},
    {3, 0, 0, 65, true},
};

// Unit 2 on plug 5 gives "emulator/unit2/plug5". Because plug numbers are new each time, a
// re-plugged unit gets names that differ from its old ones.
std::string NodeOf(int unit, int plug) {
    return "emulator/unit" + std::to_string(unit) + "/plug" + std::to_string(plug);
}

}  // namespace

struct KeyboardEmulator::Unit {
    // model is declared before firmware, so it is initialised first and firmware can read its
    // device_type.
    Unit(KeyboardModel m, std::uint16_t version) : model(std::move(m)), firmware(model.device_type, version) {}

    const ConnectionIdentity* Connection(int mode) const {
        for (const auto& connection : model.connections) {
            if (connection.mode == mode) return &connection;
        }
        return nullptr;
    }

    KeyboardModel model;
    EmulatedFirmware firmware;
    // A mode is present only while plugged. The plug number lets a handle be matched to the exact
    // plug it was opened on.
    std::map<int, int> plugs;  // mode -> plug number of the plugged connections
};

class KeyboardEmulator::Interface final : public HidDevice {
public:
    Interface(std::shared_ptr<KeyboardEmulator> bus, Endpoint endpoint)
        : bus_(std::move(bus)), endpoint_(endpoint) {}

    int Write(std::span<const std::uint8_t> report) override {
        // The report is copied because Transfer takes a writable span, the same one the get uses.
        std::vector<std::uint8_t> bytes(report.begin(), report.end());
        // error_ belongs to this handle, so each opened interface keeps its own last error.
        return bus_->Transfer(endpoint_, TraceKind::Output, bytes, error_);
    }
    int SendFeatureReport(std::span<const std::uint8_t> report) override {
        std::vector<std::uint8_t> bytes(report.begin(), report.end());
        return bus_->Transfer(endpoint_, TraceKind::SetFeature, bytes, error_);
    }
    int GetFeatureReport(std::span<std::uint8_t> buffer) override {
        // The caller's buffer is passed on directly, so the firmware's answer can go into it.
        return bus_->Transfer(endpoint_, TraceKind::GetFeature, buffer, error_);
    }
    std::string LastError() const override { return error_; }

private:
    std::shared_ptr<KeyboardEmulator> bus_;
    Endpoint endpoint_;
    std::string error_;
};

std::shared_ptr<KeyboardEmulator> KeyboardEmulator::Create() {
    // Always owned by a shared_ptr, which Open relies on through shared_from_this.
    return std::shared_ptr<KeyboardEmulator>(new KeyboardEmulator());
}

std::shared_ptr<KeyboardEmulator> KeyboardEmulator::CreateWithDefaultUnit() {
    auto emulator = Create();
    // The default model is plugged in at once through connection mode 0.
    emulator->Plug(emulator->AddKeyboard(TastrelK1Model()), 0);
    return emulator;
}

int KeyboardEmulator::AddKeyboard(const KeyboardModel& model, std::uint16_t firmware_version) {
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        // Each new unit is numbered one above the highest so far, so the first unit gets 1.
        number = units_.empty() ? 1 : units_.rbegin()->first + 1;
        units_[number] = std::make_unique<Unit>(model, firmware_version);
    }
    // Observers are called outside mutex_, so an observer may read the emulator's state.
    NotifyStateChanged(number);
    return number;
}

bool KeyboardEmulator::Plug(int unit_number, int mode) {
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        const auto unit = units_.find(unit_number);
        // Refuses an unknown unit, a mode the model has no connection for, and a mode that is
        // already plugged.
        if (unit == units_.end() || !unit->second->Connection(mode) || unit->second->plugs.contains(mode)) {
            return false;
        }
        // Each plug takes a new number, and none is handed out twice.
        const int plug = next_plug_++;
        unit->second->plugs[mode] = plug;
        for (const auto& info : InterfacesOf(unit_number, *unit->second, mode, plug)) names.push_back(info.path);
    }
    // Listeners get one Arrival per interface name, which is four per plug.
    Notify(DeviceChange::Arrival, names);
    NotifyStateChanged(unit_number);
    return true;
}

bool KeyboardEmulator::Unplug(int unit_number, int mode) {
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        const auto unit = units_.find(unit_number);
        if (unit == units_.end()) return false;
        const auto plugged = unit->second->plugs.find(mode);
        if (plugged == unit->second->plugs.end()) return false;
        for (const auto& info : InterfacesOf(unit_number, *unit->second, mode, plugged->second)) {
            names.push_back(info.path);
        }
        unit->second->plugs.erase(plugged);
        // The plug is gone from this point, so handles opened on it fail in Deliver, which
        // compares plug numbers.
        unit->second->firmware.OnDisconnect();
    }
    Notify(DeviceChange::RemoveComplete, names);
    NotifyStateChanged(unit_number);
    return true;
}

bool KeyboardEmulator::IsPlugged(int unit_number, int mode) const {
    std::lock_guard lock(mutex_);
    const auto unit = units_.find(unit_number);
    return unit != units_.end() && unit->second->plugs.contains(mode);
}

FirmwareState KeyboardEmulator::State(int unit_number) const {
    std::lock_guard lock(mutex_);
    const auto unit = units_.find(unit_number);
    // An unknown unit yields a default FirmwareState instead of failing.
    return unit == units_.end() ? FirmwareState{} : unit->second->firmware.State();
}

void KeyboardEmulator::SetFirmwareVersion(int unit_number, std::uint16_t version) {
    {
        std::lock_guard lock(mutex_);
        const auto unit = units_.find(unit_number);
        if (unit == units_.end()) return;
        unit->second->firmware.SetFirmwareVersion(version);
    }
    NotifyStateChanged(unit_number);
}

std::vector<EmulatedUnitSnapshot> KeyboardEmulator::Snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<EmulatedUnitSnapshot> snapshots;
    for (const auto& [number, unit] : units_) {
        EmulatedUnitSnapshot snapshot{number, unit->model, {}, unit->firmware.State()};
        // plugs is a map, so plugged_modes come out in ascending mode order.
        for (const auto& [mode, plug] : unit->plugs) snapshot.plugged_modes.push_back(mode);
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

std::vector<TraceEntry> KeyboardEmulator::Trace() const {
    std::lock_guard lock(mutex_);
    return trace_.Entries();
}

void KeyboardEmulator::ClearTrace() {
    std::lock_guard lock(mutex_);
    trace_.Clear();
}

void KeyboardEmulator::SetTraceCapacity(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    trace_.SetCapacity(capacity);
}

int KeyboardEmulator::AddListener(DeviceChangeCallback listener) {
    std::lock_guard lock(listeners_mutex_);
    const int id = next_listener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void KeyboardEmulator::RemoveListener(int id) {
    // Waits for a notification in progress on another thread, so the listener is not called afterwards.
    std::lock_guard lock(listeners_mutex_);
    listeners_.erase(id);
}

int KeyboardEmulator::AddStateObserver(StateObserver observer) {
    std::lock_guard lock(observers_mutex_);
    const int id = next_observer_++;
    // Held through a shared_ptr so NotifyStateChanged can keep the callable alive during its call
    // even if it is erased from the map meanwhile.
    observers_[id] = std::make_shared<const StateObserver>(std::move(observer));
    return id;
}

void KeyboardEmulator::RemoveStateObserver(int id) {
    // Waits for a notification in progress on another thread, so the observer is not called afterwards.
    std::lock_guard lock(observers_mutex_);
    observers_.erase(id);
}

void KeyboardEmulator::NotifyStateChanged(int unit) {
    std::lock_guard lock(observers_mutex_);
    // Looked up afresh after each call, since an observer may add or remove observers; no copy of the
    // list, as this runs after every report.
    for (auto next = observers_.begin(); next != observers_.end();) {
        const int id = next->first;
        const std::shared_ptr<const StateObserver> observer = next->second;
        (*observer)(unit);
        // upper_bound on the last id resumes after it even if that entry was erased. It also
        // reaches observers added during the loop with higher ids.
        next = observers_.upper_bound(id);
    }
}

void KeyboardEmulator::Notify(DeviceChange change, const std::vector<std::string>& names) {
    std::lock_guard lock(listeners_mutex_);
    // A copy, since a listener may add or remove listeners while it is called.
    const auto listeners = listeners_;
    for (const std::string& name : names) {
        for (const auto& [id, listener] : listeners) {
            // Skips a listener that an earlier call in this round removed. Listeners added
            // meanwhile are not in the copy, so they wait for the next notification.
            if (listeners_.contains(id)) listener(change, name);
        }
    }
}

std::vector<HidInterfaceInfo> KeyboardEmulator::InterfacesOf(int unit_number, const Unit& unit, int mode,
                                                             int plug) const {
    std::vector<HidInterfaceInfo> interfaces;
    const ConnectionIdentity* identity = unit.Connection(mode);
    const bool output_family = SpeaksOutputFamily(unit.model.device_type);
    for (const InterfaceLayout& layout : kInterfaceLayouts) {
        HidInterfaceInfo info;
        info.path = MakeInterfaceName(identity->vendor_id, identity->product_id, layout.number, NodeOf(unit_number, plug));
        info.vendor_id = identity->vendor_id;
        info.product_id = identity->product_id;
        // Uses the firmware version at the time of the call, so a version set with
        // SetFirmwareVersion shows in the next enumeration.
        info.release_number = unit.firmware.State().firmware_version;
        // Vendor interfaces report usage page and usage by family: 0xFF01 and 1 for the output
        // family, 0xFF02 and 2 for the feature family.
        info.usage_page = layout.vendor ? (output_family ? 0xFF01 : 0xFF02) : layout.usage_page;
        info.usage = layout.vendor ? (output_family ? 1 : 2) : layout.usage;
        info.interface_number = layout.number;
        info.output_report_length = layout.output_report_length;
        interfaces.push_back(std::move(info));
    }
    return interfaces;
}

std::vector<HidInterfaceInfo> KeyboardEmulator::Enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<HidInterfaceInfo> interfaces;
    for (const auto& [number, unit] : units_) {
        for (const auto& [mode, plug] : unit->plugs) {
            auto unit_interfaces = InterfacesOf(number, *unit, mode, plug);
            interfaces.insert(interfaces.end(), unit_interfaces.begin(), unit_interfaces.end());
        }
    }
    return interfaces;
}

// Matches the path against the interfaces of every plugged connection. The path of an unplugged
// connection finds nothing and yields nullptr.
std::unique_ptr<HidDevice> KeyboardEmulator::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const auto& [number, unit] : units_) {
        for (const auto& [mode, plug] : unit->plugs) {
            for (const auto& info : InterfacesOf(number, *unit, mode, plug)) {
                if (info.path == path) {
                    // The endpoint keeps the plug number, which Deliver later checks against the
                    // current plug.
                    return std::make_unique<Interface>(shared_from_this(), Endpoint{number, mode, info.interface_number, plug});
                }
            }
        }
    }
    return nullptr;
}

int KeyboardEmulator::Transfer(const Endpoint& endpoint, TraceKind kind, std::span<std::uint8_t> bytes,
                               std::string& error) {
    // Deliver has released mutex_ by the time observers run.
    const int result = Deliver(endpoint, kind, bytes, error);
    // A get only reads; a refused report changed nothing.
    if (result >= 0 && kind != TraceKind::GetFeature) NotifyStateChanged(endpoint.unit);
    return result;
}

int KeyboardEmulator::Deliver(const Endpoint& endpoint, TraceKind kind, std::span<std::uint8_t> bytes,
                              std::string& error) {
    std::lock_guard lock(mutex_);
    TraceEntry entry{std::chrono::steady_clock::now(), endpoint.unit, endpoint.mode, endpoint.interface_number, kind, {}, false};
    const auto unit = units_.find(endpoint.unit);
    // Connected only when the mode is plugged with the same plug number the handle was opened on.
    // For example, a handle from plug 3 is refused once the unit is unplugged and plugged back in
    // as plug 4.
    const bool connected = unit != units_.end() && [&] {
        const auto plugged = unit->second->plugs.find(endpoint.mode);
        return plugged != unit->second->plugs.end() && plugged->second == endpoint.plug;
    }();

    int result = -1;
    if (!connected) {
        error = kNotConnected;
    } else {
        EmulatedFirmware& firmware = unit->second->firmware;
        switch (kind) {
            // Output reports go to the firmware on any interface. Feature reports only reach it on
            // interface 1.
            case TraceKind::Output: result = firmware.OnOutputReport(endpoint.interface_number, bytes); break;
            case TraceKind::SetFeature:
            case TraceKind::GetFeature:
                if (endpoint.interface_number != kCommandInterface) {
                    error = kNoFeatureReports;
                } else {
                    result = kind == TraceKind::SetFeature ? firmware.OnSetFeature(bytes) : firmware.OnGetFeature(bytes);
                }
                break;
        }
    }
    // Every attempt is traced, refused ones too, marked not delivered. For a get, the bytes
    // recorded are the buffer as it stands after the call.
    entry.bytes.assign(bytes.begin(), bytes.end());
    entry.delivered = result >= 0;
    trace_.Add(std::move(entry));
    return result;
}

}  // namespace tastrel
