#pragma once
// A stand-in service on the test session bus: it owns a well-known name on a connection of its own
// and answers one object's methods from its own GLib thread, as the panel's watcher or the desktop
// portal would. ctest runs programs side by side on one bus, so tests give their services names
// of their own.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "app/platform/glib_handles.h"
#include "app/platform/glib_loop_thread.h"
#include "tests/support/wait_until.h"

namespace tastrel::testing {

class FakeBusService {
public:
    // Runs on the service's thread; the handler answers through the invocation.
    using MethodHandler = std::function<void(const std::string& sender, const std::string& method,
                                             GVariant* parameters, GDBusMethodInvocation* invocation)>;

    FakeBusService(std::string busName, std::string objectPath, const char* introspectionXml,
                   MethodHandler handler);
    ~FakeBusService();
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    // The name is ours and the object answers.
    bool IsReady() const { return ready_; }
    // Emits a signal from the object's connection (on the service thread).
    void EmitSignal(const std::string& destination, const std::string& path, const std::string& interfaceName,
                    const std::string& name, GVariant* parameters);
    // Drops the name and the connection, as a service that crashes or ends would.
    void Vanish();

    GlibLoopThread& Loop() { return loop_; }
    GDBusConnection* Connection() const { return connection_.get(); }

private:
    GlibLoopThread loop_;
    std::string bus_name_;
    MethodHandler handler_;
    GDBusNodeInfoPtr introspection_;
    GObjectPtr<GDBusConnection> connection_;
    unsigned registration_ = 0;
    bool ready_ = false;
};

// A plain synchronous D-Bus client, as a panel or a test script would call the program's objects.
class BusClient {
public:
    BusClient();
    ~BusClient();
    bool IsConnected() const { return connection_ != nullptr; }

    // The reply, or null with the error's text in lastError.
    GVariantPtr Call(const std::string& service, const std::string& path, const std::string& interfaceName,
                     const std::string& method, GVariant* parameters, const char* replyType = nullptr);
    GVariantPtr Property(const std::string& service, const std::string& path, const std::string& interfaceName,
                         const std::string& name);
    bool HasOwner(const std::string& busName);

    std::string lastError;

private:
    GObjectPtr<GDBusConnection> connection_;
};

}  // namespace tastrel::testing
