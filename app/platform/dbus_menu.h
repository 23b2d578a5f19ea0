#pragma once
// A flat menu exported over D-Bus as com.canonical.dbusmenu, the menu protocol StatusNotifierItem
// panels read: a root with one level of plain text items, each standing for a command number.
// Lives on the tray icon's GLib thread: every call, and the command callback, happen there.

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "app/platform/glib_handles.h"

namespace tastrel {

struct DBusMenuItem {
    int command = 0;
    std::string label;  // may carry Windows mnemonics ("&Exit"); see MenuLabel
};

// The label in dbusmenu form: a Windows "&" mnemonic becomes "_", "&&" a plain "&", and a plain
// "_" is doubled so the panel does not take it for a mnemonic.
std::string MenuLabel(const std::string& text);

class DBusMenu {
public:
    using CommandHandler = std::function<void(int command)>;

    explicit DBusMenu(CommandHandler onCommand);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    // Item ids on the bus are 1, 2, ... in this order; id 0 is the root.
    void SetItems(std::vector<DBusMenuItem> items);

    bool Export(GDBusConnection* connection, const std::string& objectPath, GErrorPtr& error);
    void Unexport();

private:
    static void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interfaceName,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);
    static GVariant* OnGetProperty(GDBusConnection*, const gchar* sender, const gchar* path,
                                   const gchar* interfaceName, const gchar* property, GError** error, gpointer);

    void HandleMethod(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation);
    // The methods of com.canonical.dbusmenu; each answers through the invocation.
    void GetLayout(GVariant* parameters, GDBusMethodInvocation* invocation);
    void GetGroupProperties(GVariant* parameters, GDBusMethodInvocation* invocation);
    void GetProperty(GVariant* parameters, GDBusMethodInvocation* invocation);
    void Event(GVariant* parameters, GDBusMethodInvocation* invocation);
    void EventGroup(GVariant* parameters, GDBusMethodInvocation* invocation);
    void AboutToShow(GVariant* parameters, GDBusMethodInvocation* invocation);
    void AboutToShowGroup(GVariant* parameters, GDBusMethodInvocation* invocation);
    bool IsKnownId(int id) const { return id >= 0 && id <= static_cast<int>(items_.size()); }
    GVariant* Properties(int id, const std::vector<std::string>& wanted) const;
    GVariant* Layout(int id, int depth, const std::vector<std::string>& wanted) const;
    void Activate(int id, const std::string& eventId);

    CommandHandler on_command_;
    std::vector<DBusMenuItem> items_;
    unsigned revision_ = 1;
    GDBusNodeInfoPtr introspection_;
    GDBusConnection* connection_ = nullptr;
    std::string path_;
    unsigned registration_ = 0;
};

}  // namespace tastrel
