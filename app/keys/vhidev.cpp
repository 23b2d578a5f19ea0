/*
 * Keeps the held state of four sub-reports and writes each one as a 64-byte report to the device
 * its finder supplies, all under one mutex. A process-wide instance over XTest is made on first
 * use and can be swapped. Each setter changes one bit or value, then writes the whole sub-report,
 * so every write carries everything held. While no device is found, writes return false but the
 * held state still changes.
 */
#include "app/keys/vhidev.h"

#include <algorithm>

#include "app/keys/xtest_virtual_device.h"

namespace tastrel {
namespace {

// 32 bytes of key map give usages 0..255.
constexpr int kKeyMapBytes = 32;
constexpr int kMouseButtonBits = 8;

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Both users hold InstanceMutex while touching the slot.
std::unique_ptr<VHidev>& InstanceSlot() {
    static std::unique_ptr<VHidev> instance;
    return instance;
}

std::unique_ptr<VHidev> MakeX11Writer() {
    return std::make_unique<VHidev>(std::make_unique<XTestVirtualDeviceFinder>());
}

}  // namespace

VHidev::VHidev(std::unique_ptr<VirtualDeviceFinder> finder) : finder_(std::move(finder)) {}

VHidev& VHidev::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& instance = InstanceSlot();
    if (!instance) instance = MakeX11Writer();
    return *instance;
}

std::unique_ptr<VHidev> VHidev::ReplaceInstance(std::unique_ptr<VHidev> replacement) {
    std::lock_guard lock(InstanceMutex());
    if (!replacement) replacement = MakeX11Writer();
    InstanceSlot().swap(replacement);
    return replacement;
}

// A disconnected device is dropped before the search, so a failed search leaves none and IsFound
// turns false.
bool VHidev::FindVirtualDevice() {
    std::lock_guard lock(mutex_);
    if (device_ && device_->IsConnected()) return true;
    device_.reset();
    if (finder_) device_ = finder_->Find();
    return device_ != nullptr;
}

bool VHidev::IsFound() const {
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

bool VHidev::SetKey(int usage, bool pressed) {
    // Usage 0xE1 is 225: byte 1 + 225/8 = 29, bit 225 % 8 = 1. Byte 0 of keyboard_ stays 0.
    if (usage < 0 || usage >= kKeyMapBytes * 8) return false;
    std::lock_guard lock(mutex_);
    std::uint8_t& byte = keyboard_[1 + usage / 8];
    const auto bit = static_cast<std::uint8_t>(1u << (usage % 8));
    byte = pressed ? (byte | bit) : (byte & ~bit);
    return WriteLocked(keyboard_.data(), keyboard_.size(), kKeyboardSubReport);
}

bool VHidev::SetMouseButton(int bit, bool pressed) {
    // Only mouse_[0] is ever set, so the motion bytes go out as 0 on every write.
    if (bit < 0 || bit >= kMouseButtonBits) return false;
    std::lock_guard lock(mutex_);
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    mouse_[0] = pressed ? (mouse_[0] | mask) : (mouse_[0] & ~mask);
    return WriteLocked(mouse_.data(), mouse_.size(), kMouseSubReport);
}

bool VHidev::SetConsumer(std::uint16_t usage) {
    std::lock_guard lock(mutex_);
    consumer_[0] = static_cast<std::uint8_t>(usage & 0xFF);
    consumer_[1] = static_cast<std::uint8_t>(usage >> 8);
    return WriteLocked(consumer_.data(), consumer_.size(), kConsumerSubReport);
}

// All four writes run even when one fails; their results are not reported.
void VHidev::ReleaseAll() {
    std::lock_guard lock(mutex_);
    keyboard_.fill(0);
    mouse_.fill(0);
    consumer_.fill(0);
    reserved_.fill(0);
    WriteLocked(keyboard_.data(), keyboard_.size(), kKeyboardSubReport);
    WriteLocked(mouse_.data(), mouse_.size(), kMouseSubReport);
    WriteLocked(consumer_.data(), consumer_.size(), kConsumerSubReport);
    WriteLocked(reserved_.data(), reserved_.size(), kReservedSubReport);
}

bool VHidev::Send(const std::uint8_t* data, std::size_t length, std::uint8_t sub_report_id) {
    std::lock_guard lock(mutex_);
    return WriteLocked(data, length, sub_report_id);
}

// Called with mutex_ held. Data is cut to the room left, 62 bytes after a sub-report id or 63
// without; the 33-byte keyboard sub-report fills bytes 2..34.
bool VHidev::WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t sub_report_id) {
    if (!device_) return false;
    std::array<std::uint8_t, kVirtualReportSize> report{};
    report[0] = kVirtualReportId;
    std::size_t offset = 1;
    if (sub_report_id != 0) report[offset++] = sub_report_id;
    if (data != nullptr) std::copy_n(data, std::min(length, report.size() - offset), report.begin() + offset);
    return device_->Write(report);
}

}  // namespace tastrel
