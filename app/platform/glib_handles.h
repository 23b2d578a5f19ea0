#pragma once
// Owning handles for the GLib values the desktop services hold: every reference taken is given back
// on every way out, including early returns on D-Bus errors.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace tastrel {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GVariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
// Holds a variant that is not floating: a call's reply, or one passed through g_variant_ref_sink.
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GDBusNodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
using GDBusNodeInfoPtr = std::unique_ptr<GDBusNodeInfo, GDBusNodeInfoUnref>;

// Lets a GLib call fill in an error that the handle then owns: `Call(..., ErrorOut(error))`.
class ErrorOut {
public:
    explicit ErrorOut(GErrorPtr& target) : target_(target) {}
    ~ErrorOut() { target_.reset(raw_); }
    ErrorOut(const ErrorOut&) = delete;
    ErrorOut& operator=(const ErrorOut&) = delete;
    operator GError**() { return &raw_; }

private:
    GErrorPtr& target_;
    GError* raw_ = nullptr;
};

inline std::string ErrorText(const GErrorPtr& error) { return error ? error->message : std::string(); }

}  // namespace tastrel
