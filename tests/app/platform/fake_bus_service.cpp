/*
 * Runs a scripted D-Bus object on a session-bus connection driven by a GlibLoopThread, and gives
 * tests a blocking client to call it. The FakeBusService constructor does three things inside
 * loop_.Invoke: it connects, registers the object from the first interface of the introspection
 * XML, and claims the bus name. Incoming method calls reach the stored MethodHandler through
 * OnMethodCall. EmitSignal and Vanish also run their bus work through the loop, and the destructor
 * ends through Vanish. BusClient holds a connection of its own, waits up to five seconds per call
 * and keeps the latest error text in lastError.
 */
#include "tests/app/platform/fake_bus_service.h"

#include <thread>

#include "app/platform/session_bus.h"

namespace tastrel::testing {
namespace {

// The user data is the address of handler_, given at registration. A null sender becomes an empty
// string, because building a std::string from a null pointer is undefined.
void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer handler) {
    (*static_cast<FakeBusService::MethodHandler*>(handler))(sender ? sender : "", method, parameters, invocation);
}

}  // namespace

// introspection_ is parsed in the initializer list with the parse error discarded. If the XML does
// not parse, introspection_ is null and ready_ stays false.
FakeBusService::FakeBusService(std::string busName, std::string objectPath, const char* introspectionXml,
                               MethodHandler handler)
    : bus_name_(std::move(busName)),
      handler_(std::move(handler)),
      introspection_(g_dbus_node_info_new_for_xml(introspectionXml, nullptr)) {
    // The lambda captures objectPath and error by reference, so it relies on its body having run
    // by the time Invoke returns.
    loop_.Invoke([&] {
        GErrorPtr error;
        connection_ = ConnectToSessionBus(error);
        // Without a connection or parsed XML, nothing is registered and ready_ keeps its false
        // default.
        if (!connection_ || !introspection_) return;
        // Only method calls are routed; the get-property and set-property slots are null.
        static const GDBusInterfaceVTable vtable = {OnMethodCall, nullptr, nullptr, {}};
        // Only the first interface in the XML is served. &handler_ is the user data, so handler_
        // must stay at its address while registered; the deleted copy operations leave the class
        // with no copy or move.
        registration_ = g_dbus_connection_register_object(connection_.get(), objectPath.c_str(),
                                                          introspection_->interfaces[0], &vtable, &handler_, nullptr,
                                                          nullptr);
        // Ready needs both a registration and the owned name; OwnBusName is skipped when
        // registration failed.
        ready_ = registration_ != 0 && OwnBusName(connection_.get(), bus_name_, error);
    });
}

// loop_ is the first member, so it is destroyed last, after Vanish has used it to unregister and
// close.
FakeBusService::~FakeBusService() { Vanish(); }

void FakeBusService::EmitSignal(const std::string& destination, const std::string& path,
                                const std::string& interfaceName, const std::string& name, GVariant* parameters) {
    // Sinking takes over a floating reference, such as one fresh from g_variant_new. held then
    // frees it after the emit, even when there is no connection.
    GVariantPtr held(g_variant_ref_sink(parameters));
    loop_.Invoke([&] {
        if (connection_) {
            // An empty destination broadcasts the signal; otherwise only that bus name receives
            // it.
            g_dbus_connection_emit_signal(connection_.get(), destination.empty() ? nullptr : destination.c_str(),
                                          path.c_str(), interfaceName.c_str(), name.c_str(), held.get(), nullptr);
        }
    });
}

void FakeBusService::Vanish() {
    loop_.Invoke([&] {
        // registration_ is reset to 0, so a later Vanish or the destructor does not unregister the
        // same id again.
        if (registration_ != 0) g_dbus_connection_unregister_object(connection_.get(), registration_);
        registration_ = 0;
        CloseSessionBus(connection_);
    });
    ready_ = false;
}

// Connects on the calling thread, with no loop. On failure connection_ stays null, IsConnected is
// false, and the reason is in lastError.
BusClient::BusClient() {
    GErrorPtr error;
    connection_ = ConnectToSessionBus(error);
    lastError = ErrorText(error);
}

BusClient::~BusClient() { CloseSessionBus(connection_); }

GVariantPtr BusClient::Call(const std::string& service, const std::string& path, const std::string& interfaceName,
                            const std::string& method, GVariant* parameters, const char* replyType) {
    GErrorPtr error;
    // Blocks up to 5000 ms. A non-null replyType makes GDBus check the reply's signature.
    // lastError is rewritten on every call, so it describes only the latest one.
    GVariantPtr reply(g_dbus_connection_call_sync(connection_.get(), service.c_str(), path.c_str(),
                                                  interfaceName.c_str(), method.c_str(), parameters,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, ErrorOut(error)));
    lastError = ErrorText(error);
    return reply;
}

GVariantPtr BusClient::Property(const std::string& service, const std::string& path,
                                const std::string& interfaceName, const std::string& name) {
    // Properties.Get replies with a tuple holding one variant; passing "(v)" makes any other reply
    // shape fail the call.
    GVariantPtr reply = Call(service, path, "org.freedesktop.DBus.Properties", "Get",
                             g_variant_new("(ss)", interfaceName.c_str(), name.c_str()), "(v)");
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    // Unpacking "v" yields a new reference to the inner value, which the returned pointer owns.
    g_variant_get(reply.get(), "(v)", &value);
    return GVariantPtr(value);
}

bool BusClient::HasOwner(const std::string& busName) {
    GVariantPtr reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", g_variant_new("(s)", busName.c_str()), "(b)");
    // A failed call leaves has_owner FALSE, so an unreachable bus reads as no owner.
    gboolean has_owner = FALSE;
    if (reply) g_variant_get(reply.get(), "(b)", &has_owner);
    return has_owner;
}

}  // namespace tastrel::testing
