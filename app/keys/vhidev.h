#pragma once
// VHidev writes the virtual device's reports: a keyboard report with one bit per held HID usage, a mouse
// report with five button bits, a consumer report with the media usage held, and a fourth report that is
// only ever cleared. Each change is sent at once as one 64-byte write.
//
// Key events (notification thread) and macro playback (worker) both change the reports. Both the change
// and the write happen under one mutex, so a remapped key held during a macro combines with it in one
// key map and no change of one thread overwrites the other's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "app/keys/virtual_device.h"

namespace tastrel {

class IVHidevProxy {
public:
    virtual ~IVHidevProxy() = default;
    // Writes one sub-report: byte 0 = 5, byte 1 = the id (when not 0), then up to 62 data bytes (63
    // without an id), the rest zero. True when the device took it.
    virtual bool Send(const std::uint8_t* data, std::size_t length, std::uint8_t sub_report_id) = 0;
};

class VHidev final : public IVHidevProxy {
public:
    explicit VHidev(std::unique_ptr<VirtualDeviceFinder> finder);
    VHidev(const VHidev&) = delete;
    VHidev& operator=(const VHidev&) = delete;

    // The process-wide writer over the X11 virtual keyboard, made on first use.
    static VHidev& Instance();
    // Puts another writer (or a fresh X11 one, for nullptr) in place of the process-wide one and hands
    // back the old one. For tests; nothing may be using the old writer at the time.
    static std::unique_ptr<VHidev> ReplaceInstance(std::unique_ptr<VHidev> replacement);

    // Makes sure the device is there: a device that is still connected is kept, otherwise it is looked
    // for again. Run before every use; false when there is none.
    bool FindVirtualDevice();
    bool IsFound() const;

    // Sets or clears the usage's bit (0..255) and sends the keyboard report.
    bool SetKey(int usage, bool pressed);
    // Sets or clears a button bit (0..7) and sends the mouse report.
    bool SetMouseButton(int bit, bool pressed);
    // Holds a consumer usage (0 for none) and sends the consumer report.
    bool SetConsumer(std::uint16_t usage);
    // Clears all four reports and sends each: keyboard, mouse, consumer, the fourth.
    void ReleaseAll();

    bool Send(const std::uint8_t* data, std::size_t length, std::uint8_t sub_report_id) override;

private:
    bool WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t sub_report_id);

    mutable std::mutex mutex_;
    std::unique_ptr<VirtualDeviceFinder> finder_;
    std::unique_ptr<VirtualDevice> device_;
    std::array<std::uint8_t, kKeyboardSubReportSize> keyboard_{};
    std::array<std::uint8_t, kMouseSubReportSize> mouse_{};
    std::array<std::uint8_t, kConsumerSubReportSize> consumer_{};
    std::array<std::uint8_t, kReservedSubReportSize> reserved_{};
};

}  // namespace tastrel
