/*
 * Opens a session-bus connection of its own rather than the shared one, takes well-known names on
 * it, and closes it again. ConnectToSessionBus comes first; OwnBusName and CloseSessionBus work on
 * the handle it returned.
 */
#include "app/platform/session_bus.h"

namespace tastrel {

GObjectPtr<GDBusConnection> ConnectToSessionBus(GErrorPtr& error) {
    // The address is resolved first, then a fresh authenticated message-bus connection is opened
    // to it; if either step fails, error is filled and null comes back.
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, ErrorOut(error)));
    if (!address) return nullptr;
    GObjectPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, ErrorOut(error)));
    if (connection) g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
    return connection;
}

bool OwnBusName(GDBusConnection* connection, const std::string& name, GErrorPtr& error) {
    // These are the standard RequestName flag and reply code: the request never waits in the
    // queue, and any reply other than primary owner gives false.
    constexpr guint32 kDoNotQueue = 4;
    constexpr guint32 kPrimaryOwner = 1;
    GVariantPtr reply(g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", name.c_str(), kDoNotQueue),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                  ErrorOut(error)));
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply.get(), "(u)", &result);
    return result == kPrimaryOwner;
}

void CloseSessionBus(GObjectPtr<GDBusConnection>& connection) {
    // With a null handle, nothing is closed and only the reset happens.
    if (connection) g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
    connection.reset();
}

}  // namespace tastrel
