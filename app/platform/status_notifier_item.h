#pragma once
// The tray icon as desktop panels see it: an org.kde.StatusNotifierItem object on the session bus,
// registered with the panel's org.kde.StatusNotifierWatcher. A watcher may start after us (a panel
// restarting, a session still coming up), so the item registers with every watcher that appears.
// Lives on the tray icon's GLib thread, like its menu.

#include <gio/gio.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/glib_handles.h"
#include "app/platform/icon_pixmap.h"

namespace tastrel {

inline constexpr char kStatusNotifierItemPath[] = "/StatusNotifierItem";
// The watcher's well-known bus name, which is also the name of its interface.
inline constexpr char kStatusNotifierWatcherName[] = "org.kde.StatusNotifierWatcher";

struct StatusNotifierAppearance {
    std::string id;
    std::string title;  // also the tooltip
    std::vector<IconPixmap> pixmaps;
    std::string iconName;  // the themed icon shown when there are no pixmaps
    std::string menuPath;  // object path of the item's com.canonical.dbusmenu
};

// What the panel asked for: a left click, a middle click, or a context menu (at screen x, y).
enum class ItemActivation { Primary, Secondary, ContextMenu };

class StatusNotifierItem {
public:
    using ActivationHandler = std::function<void(ItemActivation, int x, int y)>;

    StatusNotifierItem(StatusNotifierAppearance appearance, ActivationHandler onActivation);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    bool Export(GDBusConnection* connection, GErrorPtr& error);
    // Watches for a watcher under `watcherName` and registers the item, known on the bus as
    // `busName`, with each one that takes that name.
    void RegisterWithWatchers(const std::string& busName, const std::string& watcherName);
    // Stops watching, abandons registrations in flight and removes the object.
    void Unexport();

    // True while a watcher has accepted the item. Readable from any thread.
    bool IsRegistered() const { return registered_.load(); }

private:
    static void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interfaceName,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);
    static GVariant* OnGetProperty(GDBusConnection*, const gchar* sender, const gchar* path,
                                   const gchar* interfaceName, const gchar* property, GError** error, gpointer self);
    static void OnWatcherAppeared(GDBusConnection*, const gchar* name, const gchar* owner, gpointer self);
    static void OnWatcherVanished(GDBusConnection*, const gchar* name, gpointer self);
    static void OnRegistered(GObject* connection, GAsyncResult* result, gpointer self);

    GVariant* Property(const std::string& name) const;

    StatusNotifierAppearance appearance_;
    ActivationHandler on_activation_;
    GDBusNodeInfoPtr introspection_;
    GDBusConnection* connection_ = nullptr;
    unsigned registration_ = 0;
    unsigned watch_ = 0;
    std::string bus_name_;
    GObjectPtr<GCancellable> pending_registrations_;
    std::atomic<bool> registered_{false};
};

}  // namespace tastrel
