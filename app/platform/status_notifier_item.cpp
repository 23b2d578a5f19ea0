/*
 * Serves the tray item's D-Bus interface from a fixed introspection and offers it to every watcher
 * that appears. Export registers the object with this item as the callback data.
 * RegisterWithWatchers only works after a successful Export; it watches the watcher's name and
 * sends an asynchronous registration to each owner, and the reply sets the atomic registered_.
 * GDBus enters through the static callbacks: property reads go to Property, and clicks go to
 * on_activation_. Unexport undoes this in reverse order, and the destructor runs it.
 */
#include "app/platform/status_notifier_item.h"

#include "app/platform/utf8_text.h"

namespace tastrel {
namespace {

// The object path of the watcher, called on the unique name of whoever owns the watcher name.
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";

// Parsed once per item by the constructor; its first interface is the one Export registers. The
// types declared here must agree with the values Property builds.
constexpr char kIntrospection[] = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Activate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Scroll">
      <arg type="i" name="delta" direction="in"/>
      <arg type="s" name="orientation" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg type="s" name="status"/>
    </signal>
  </interface>
</node>)xml";

// Builds a fresh array with one (width, height, bytes) entry per pixmap; an empty vector gives an
// empty array, which is how the unused overlay, attention and tooltip icons are filled. The
// returned value is floating and is consumed by the enclosing g_variant_new or by GDBus.
GVariant* PixmapArray(const std::vector<IconPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const IconPixmap& pixmap : pixmaps) {
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.argb.data(), pixmap.argb.size(), 1);
        g_variant_builder_add(&builder, "(ii@ay)", pixmap.width, pixmap.height, bytes);
    }
    return g_variant_builder_end(&builder);
}

// Every text taken from the appearance passes through here, so a broken byte becomes U+FFFD
// instead of a refused string.
GVariant* Text(const std::string& text) { return g_variant_new_string(ValidUtf8(text).c_str()); }

}  // namespace

// The appearance is fixed for the item's lifetime; there is no setter, so new content means a new
// item.
StatusNotifierItem::StatusNotifierItem(StatusNotifierAppearance appearance, ActivationHandler onActivation)
    : appearance_(std::move(appearance)),
      on_activation_(std::move(onActivation)),
      introspection_(g_dbus_node_info_new_for_xml(kIntrospection, nullptr)) {}

// Unregistering here means GDBus never calls back into a freed item through the this pointer it
// was given.
StatusNotifierItem::~StatusNotifierItem() { Unexport(); }

bool StatusNotifierItem::Export(GDBusConnection* connection, GErrorPtr& error) {
    // There is no set-property handler, matching the read-only properties declared in the
    // introspection.
    static const GDBusInterfaceVTable vtable = {OnMethodCall, OnGetProperty, nullptr, {}};
    // Calling Export again first drops the earlier registration and watch, so at most one of each
    // exists.
    Unexport();
    registration_ = g_dbus_connection_register_object(connection, kStatusNotifierItemPath,
                                                      introspection_->interfaces[0], &vtable, this, nullptr,
                                                      ErrorOut(error));
    // On failure, connection_ stays null after Unexport, so a later RegisterWithWatchers does
    // nothing.
    if (registration_ == 0) return false;
    connection_ = connection;
    return true;
}

void StatusNotifierItem::RegisterWithWatchers(const std::string& busName, const std::string& watcherName) {
    // A second call while watching is ignored, and the busName from the first call is kept.
    if (connection_ == nullptr || watch_ != 0) return;
    bus_name_ = busName;
    // A fresh cancellable groups every registration call made under this watch, so Unexport can
    // abandon them all at once.
    pending_registrations_.reset(g_cancellable_new());
    // Reports a watcher already present at once, and every later one as it takes the name.
    watch_ = g_bus_watch_name_on_connection(connection_, watcherName.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                            OnWatcherAppeared, OnWatcherVanished, this, nullptr);
}

// The order matters: unwatch first so no new registration starts, then cancel those in flight,
// then remove the object.
void StatusNotifierItem::Unexport() {
    if (watch_ != 0) g_bus_unwatch_name(watch_);
    watch_ = 0;
    if (pending_registrations_) g_cancellable_cancel(pending_registrations_.get());
    pending_registrations_.reset();
    if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
    registration_ = 0;
    connection_ = nullptr;
    registered_ = false;
}

// Runs each time the watcher name gains an owner. A replacement watcher is asked again, and
// registered_ stays false until its reply arrives.
void StatusNotifierItem::OnWatcherAppeared(GDBusConnection* connection, const gchar*, const gchar* owner,
                                           gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->registered_ = false;
    // No reply type is given, so any successful reply counts as acceptance.
    g_dbus_connection_call(connection, owner, kWatcherPath, kStatusNotifierWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", item->bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           item->pending_registrations_.get(), OnRegistered, item);
}

void StatusNotifierItem::OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
    // With no watcher, no panel is listing the item any more.
    static_cast<StatusNotifierItem*>(self)->registered_ = false;
}

void StatusNotifierItem::OnRegistered(GObject* connection, GAsyncResult* result, gpointer self) {
    GErrorPtr error;
    // The reply and error are released by their handles on every path out of this function.
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, ErrorOut(error)));
    // A cancelled call belongs to an item that may be gone already: do not touch it.
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    // A refusal leaves the item exported; the next watcher that appears gets asked again.
    static_cast<StatusNotifierItem*>(self)->registered_ = reply != nullptr;
}

// Maps the call to an activation: Activate becomes Primary, SecondaryActivate becomes Secondary,
// ContextMenu becomes ContextMenu, and Scroll is answered and ignored. Any other name gets an
// unknown-method error. For example, a middle click sent as SecondaryActivate(120, 900) reaches
// the handler as (Secondary, 120, 900).
void StatusNotifierItem::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                                      gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    const std::string name = method;
    if (name == "Scroll") {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    ItemActivation activation = ItemActivation::Primary;
    if (name == "SecondaryActivate") activation = ItemActivation::Secondary;
    else if (name == "ContextMenu") activation = ItemActivation::ContextMenu;
    else if (name != "Activate") {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "unknown method %s", method);
        return;
    }
    gint32 x = 0;
    gint32 y = 0;
    // GDBus has already checked the arguments against the introspection's (ii), so the read cannot
    // mismatch.
    g_variant_get(parameters, "(ii)", &x, &y);
    // Answer before acting: what the click starts in the program is not the panel's business.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // The handler runs on the thread dispatching the connection, and an empty handler is skipped.
    if (item->on_activation_) item->on_activation_(activation, x, y);
}

GVariant* StatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                            const gchar* property, GError** error, gpointer self) {
    // A null value means an unlisted name, which is turned into an unknown-property error.
    GVariant* value = static_cast<StatusNotifierItem*>(self)->Property(property);
    if (!value) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "unknown property %s", property);
    return value;
}

// Builds a new floating value for each read. Category and Status are constant, and IconName is
// empty whenever pixmaps exist, so panels draw the pixmaps; with none, they show the themed
// appearance_.iconName.
GVariant* StatusNotifierItem::Property(const std::string& name) const {
    if (name == "Category") return g_variant_new_string("Hardware");
    if (name == "Id") return Text(appearance_.id);
    if (name == "Title") return Text(appearance_.title);
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconName") return Text(appearance_.pixmaps.empty() ? appearance_.iconName : std::string());
    if (name == "IconPixmap") return PixmapArray(appearance_.pixmaps);
    if (name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return PixmapArray({});
    if (name == "ToolTip") {
        // The tooltip has no icon name and no pixmaps, the title as its heading, and an empty
        // body.
        return g_variant_new("(s@a(iiay)@s@s)", "", PixmapArray({}), Text(appearance_.title), Text(""));
    }
    // False, so panels send Activate on a primary click instead of only opening the menu.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (name == "Menu") {
        // An object path cannot be empty, so an item with no menu path reports the root path "/".
        return g_variant_new_object_path(appearance_.menuPath.empty() ? "/" : appearance_.menuPath.c_str());
    }
    return nullptr;
}

}  // namespace tastrel
