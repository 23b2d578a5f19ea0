/*
 * Installs one process-wide Xlib error handler. It prints the failed request's codes and error
 * text to standard error, then returns, so the process continues.
 */
#include "app/program/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace tastrel {
namespace {

int ReportError(Display* display, XErrorEvent* event) {
    char description[128] = "";
    XGetErrorText(display, event->error_code, description, sizeof description);
    std::fprintf(stderr, "tastrel: the X server refused request %d.%d (%s); going on\n", event->request_code,
                 event->minor_code, description);
    return 0;
}

}  // namespace

void ReportX11ProtocolErrors() { XSetErrorHandler(ReportError); }

}  // namespace tastrel
