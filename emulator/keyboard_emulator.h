#pragma once
// A stand-in for the keyboard: an emulated HID bus with any number of keyboard units, each reachable
// through the connection paths of its model (cable, receiver, Bluetooth) which are plugged and
// unplugged one by one. It is a HidBackend, so the device manager and everything above it run against
// it unchanged; tests read each unit's firmware state and the trace of every report.
//
// Each plugged connection presents the interfaces a real unit does, under names of the form
// HID#VID_%04X&PID_%04X&MI_%02X#emulator/unit<u>/plug<p> (a new plug number at every plug, as a real
// device gets a new node):
//   MI_00  boot keyboard, usage page 0x0001 usage 0x06, 2-byte output report (the LED report)
//   MI_01  vendor command interface, 0xFF02/2 (type 201..299) or 0xFF01/1 (types up to 200), 65 bytes
//   MI_02  consumer and system controls, 0x000C/1, no output report
//   MI_03  lighting channel, the same vendor usage as MI_01, 65 bytes
// The release number is the firmware version. How the firmware treats the reports is described in
// emulated_firmware.h. All the connections of a unit lead to one firmware: settings made by cable are
// there when the receiver is used, and they survive unplugging (the keyboard keeps them in flash).
//
// Plugging and unplugging raise the arrival and removal of each interface's name to every listener,
// like the udev monitor does for real devices. An interface opened before an unplug stays dead: its
// reads and writes fail with "Device not connected", and nothing a failed call does reaches the
// firmware.
//
// State observers hear of every change of a unit: a report its firmware took, a plug or unplug, the unit's
// arrival, a new firmware version. They are told which unit, not what changed, and may also hear of a
// report that left the state as it was (a query, a part of a slot block); they read the state again.
// They run on the thread that made the change, the report path included, so they must be quick.
//
// Thread-safe: one lock guards the bus, the firmware and the trace; listeners and observers are called
// without it, one notification at a time.

#include "app/device/device_monitor.h"
#include "app/device/hid_backend.h"
#include "emulator/emulated_firmware.h"
#include "emulator/emulated_models.h"
#include "emulator/report_trace.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tastrel {

inline constexpr std::uint16_t kDefaultEmulatedFirmwareVersion = 0x0102;
inline constexpr std::size_t kDefaultTraceCapacity = 100000;

// One unit as a whole, read under one lock.
struct EmulatedUnitSnapshot {
    int unit = 0;
    KeyboardModel model;
    std::vector<int> plugged_modes;  // ascending
    FirmwareState firmware;
};

using StateObserver = std::function<void(int unit)>;

class KeyboardEmulator final : public HidBackend, public std::enable_shared_from_this<KeyboardEmulator> {
public:
    static std::shared_ptr<KeyboardEmulator> Create();
    // One TastrelK1 on its cable: what `tastrel --emulator` starts with.
    static std::shared_ptr<KeyboardEmulator> CreateWithDefaultUnit();

    // Returns the unit number (from 1); no connection is plugged yet.
    int AddKeyboard(const KeyboardModel& model, std::uint16_t firmware_version = kDefaultEmulatedFirmwareVersion);
    // False for an unknown unit or a mode its model lacks, and for plugging what is plugged (or the reverse).
    bool Plug(int unit, int mode);
    bool Unplug(int unit, int mode);
    bool IsPlugged(int unit, int mode) const;

    FirmwareState State(int unit) const;
    void SetFirmwareVersion(int unit, std::uint16_t version);
    // Every unit, in the order of their numbers.
    std::vector<EmulatedUnitSnapshot> Snapshot() const;

    std::vector<TraceEntry> Trace() const;
    void ClearTrace();
    void SetTraceCapacity(std::size_t capacity);

    // Returns an id for RemoveListener. After RemoveListener returns the listener is not called again.
    int AddListener(DeviceChangeCallback listener);
    void RemoveListener(int id);
    // The same for state observers.
    int AddStateObserver(StateObserver observer);
    void RemoveStateObserver(int id);

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

private:
    class Interface;
    struct Unit;
    struct Endpoint {
        int unit = 0;
        int mode = 0;
        int interface_number = 0;
        int plug = 0;
    };

    KeyboardEmulator() = default;

    // The bridge for Interface: one report to or from the firmware behind an endpoint.
    int Transfer(const Endpoint& endpoint, TraceKind kind, std::span<std::uint8_t> bytes, std::string& error);
    // Transfer's part under the bus lock.
    int Deliver(const Endpoint& endpoint, TraceKind kind, std::span<std::uint8_t> bytes, std::string& error);
    std::vector<HidInterfaceInfo> InterfacesOf(int unit_number, const Unit& unit, int mode, int plug) const;
    void Notify(DeviceChange change, const std::vector<std::string>& names);
    void NotifyStateChanged(int unit);

    mutable std::mutex mutex_;
    std::map<int, std::unique_ptr<Unit>> units_;
    int next_plug_ = 1;
    ReportTrace trace_{kDefaultTraceCapacity};

    std::recursive_mutex listeners_mutex_;
    std::map<int, DeviceChangeCallback> listeners_;
    int next_listener_ = 1;

    std::recursive_mutex observers_mutex_;
    // Shared, so an observer that removes itself is not destroyed while it runs.
    std::map<int, std::shared_ptr<const StateObserver>> observers_;
    int next_observer_ = 1;
};

}  // namespace tastrel
