#pragma once
// What the program does with an X protocol error on a connection that does not trap its own. Xlib's
// default ends the process; but some requests race with other clients by nature (the focus given to a
// window that a window manager or another program unmapped a moment before is refused with BadMatch),
// and a configuration program must not vanish over a refused focus. The error is reported on standard
// error and the program goes on. A lost connection still ends the program: that is Xlib's other handler.

namespace tastrel {

// Installs the report-and-continue handler for every connection of the process. Call once, before any
// connection is opened; connections that trap their own errors chain to it for the others.
void ReportX11ProtocolErrors();

}  // namespace tastrel
