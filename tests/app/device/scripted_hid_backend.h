#pragma once
// A HID backend whose interfaces and answers a test writes down: it provokes what the emulator will not
// (a write that takes 0 bytes, an interface that will not open, lower-case paths, long output reports)
// and logs every call in order. Single-threaded use only.

#include "app/device/hid_backend.h"
#include "app/device/report_types.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generated/product_models.h"

namespace tastrel::testing {

struct ScriptedCall {
    std::string path;
    std::string operation;  // "write", "send", "get"
    std::vector<std::uint8_t> bytes;
};

struct ScriptedReply {
    int result = 8;
    FeatureReport reply{};
};

class ScriptedHidBackend : public HidBackend, public std::enable_shared_from_this<ScriptedHidBackend> {
public:
    // Results to return, in order, per path; once a queue is empty every call succeeds in full
    // (a get then answers with zeros behind the report id).
    struct Script {
        std::deque<int> writes;
        std::deque<int> sends;
        std::deque<ScriptedReply> gets;
    };

    std::vector<HidInterfaceInfo> interfaces;
    std::set<std::string> unopenable;
    std::map<std::string, Script> scripts;
    std::vector<ScriptedCall> calls;
    std::vector<std::string> opened;
    std::vector<std::string> closed;

    std::vector<HidInterfaceInfo> Enumerate() override { return interfaces; }

    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        if (unopenable.contains(path)) return nullptr;
        opened.push_back(path);
        return std::make_unique<Device>(shared_from_this(), path);
    }

    std::vector<ScriptedCall> CallsOn(const std::string& path) const {
        std::vector<ScriptedCall> result;
        for (const auto& call : calls) {
            if (call.path == path) result.push_back(call);
        }
        return result;
    }

private:
    class Device : public HidDevice {
    public:
        Device(std::shared_ptr<ScriptedHidBackend> backend, std::string path)
            : backend_(std::move(backend)), path_(std::move(path)) {}
        ~Device() override { backend_->closed.push_back(path_); }

        int Write(std::span<const std::uint8_t> report) override {
            return Log("write", report, backend_->scripts[path_].writes, int(report.size()));
        }
        int SendFeatureReport(std::span<const std::uint8_t> report) override {
            return Log("send", report, backend_->scripts[path_].sends, int(report.size()));
        }
        int GetFeatureReport(std::span<std::uint8_t> buffer) override {
            backend_->calls.push_back({path_, "get", {buffer.begin(), buffer.end()}});
            auto& gets = backend_->scripts[path_].gets;
            ScriptedReply reply{int(buffer.size()), FeatureReport{buffer[0]}};
            if (!gets.empty()) {
                reply = gets.front();
                gets.pop_front();
            }
            if (reply.result > 0) std::copy_n(reply.reply.begin(), std::min(buffer.size(), reply.reply.size()), buffer.begin());
            if (reply.result < 0) error_ = "scripted get failure";
            return reply.result;
        }
        std::string LastError() const override { return error_; }

    private:
        int Log(const char* operation, std::span<const std::uint8_t> bytes, std::deque<int>& results, int full) {
            backend_->calls.push_back({path_, operation, {bytes.begin(), bytes.end()}});
            int result = full;
            if (!results.empty()) {
                result = results.front();
                results.pop_front();
            }
            if (result <= 0) error_ = std::string("scripted ") + operation + " failure";
            return result;
        }

        std::shared_ptr<ScriptedHidBackend> backend_;
        std::string path_;
        std::string error_;
    };
};

// The vendor id config.xml gives the product's keyboards.
inline constexpr std::uint16_t kProductVendorId = product::ConnectionOf(201, 0).vendor_id;

// A vendor command interface (or, with interface 3, the lighting channel) of the given identity.
inline HidInterfaceInfo VendorInterface(std::uint16_t product_id, int interface_number = 1,
                                        std::uint16_t usage_page = 0xFF02, std::uint16_t usage = 2) {
    HidInterfaceInfo info;
    info.vendor_id = kProductVendorId;
    info.product_id = product_id;
    info.interface_number = interface_number;
    info.usage_page = usage_page;
    info.usage = usage;
    info.output_report_length = 65;
    char path[64];
    std::snprintf(path, sizeof path, "HID#VID_%04X&PID_%04X&MI_%02X#node%d", kProductVendorId, product_id, interface_number,
                  interface_number);
    info.path = path;
    return info;
}

}  // namespace tastrel::testing
