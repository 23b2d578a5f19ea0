#pragma once
// A private connection to the session bus, for desktop services that come and go with their own
// connection: closing it takes everything they put on the bus away in one step.

#include <gio/gio.h>

#include <string>

#include "app/platform/glib_handles.h"

namespace tastrel {

// Connects in the calling thread's default main context. Unlike the process's shared connection,
// this one never ends the program when the bus goes away. Null, with the reason in `error`, when
// there is no session bus.
GObjectPtr<GDBusConnection> ConnectToSessionBus(GErrorPtr& error);

// Takes the well-known name for the connection, without queueing behind another owner. True when
// the connection now owns it.
bool OwnBusName(GDBusConnection* connection, const std::string& name, GErrorPtr& error);

// Closes the connection (flushing what is queued) and lets it go.
void CloseSessionBus(GObjectPtr<GDBusConnection>& connection);

}  // namespace tastrel
