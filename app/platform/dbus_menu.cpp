/*
 * Serves a flat menu over D-Bus in the com.canonical.dbusmenu shape. Export registers the object
 * with OnMethodCall and OnGetProperty, which route into HandleMethod and the per-method handlers.
 * Those handlers read items_ through IsKnownId, Properties and Layout, and Activate turns a click
 * into the stored command. SetItems replaces the items and bumps revision_, which GetLayout
 * reports and LayoutUpdated announces while the menu is exported. The registration holds `this` as
 * user data, so the object must stay in place until Unexport, which the destructor calls.
 */
#include "app/platform/dbus_menu.h"

#include <algorithm>

#include "app/platform/utf8_text.h"

namespace tastrel {
namespace {

constexpr char kInterface[] = "com.canonical.dbusmenu";

// This text is parsed once in the constructor, and Export registers its first interface. Its
// method and property names must therefore match HandleMethod's table and OnGetProperty.
constexpr char kIntrospection[] = R"xml(
<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// The "&s" format borrows each string from the variant, so each one is copied into a std::string
// before the caller drops the variant.
std::vector<std::string> StringList(GVariant* strings) {
    std::vector<std::string> list;
    GVariantIter iter;
    g_variant_iter_init(&iter, strings);
    const gchar* text = nullptr;
    while (g_variant_iter_next(&iter, "&s", &text)) list.emplace_back(text);
    return list;
}

std::vector<int> IdList(GVariant* ids) {
    std::vector<int> list;
    GVariantIter iter;
    g_variant_iter_init(&iter, ids);
    gint32 id = 0;
    while (g_variant_iter_next(&iter, "i", &id)) list.push_back(id);
    return list;
}

// The builder's result is floating, so passing it with @ai into g_variant_new hands it over
// without an extra reference to drop.
GVariant* IdArray(const std::vector<int>& ids) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("ai"));
    for (int id : ids) g_variant_builder_add(&builder, "i", id);
    return g_variant_builder_end(&builder);
}

void ReturnUnknownId(GDBusMethodInvocation* invocation, int id) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                          "no menu item with id %d", id);
}

}  // namespace

std::string MenuLabel(const std::string& text) {
    std::string label;
    label.reserve(text.size() + 2);
    // Example: "&Exit" gives "_Exit", "A&&B" gives "A&B" and "a_b" gives "a__b". An "&" at the
    // very end is copied as it is, because the i + 1 test fails.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_') {
            label += "__";
        } else if (c == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] == '&') {
                label += '&';
            } else {
                label += '_';
                --i;  // the mnemonic letter itself is copied by the next round
            }
        } else {
            label += c;
        }
    }
    return label;
}

DBusMenu::DBusMenu(CommandHandler onCommand)
    : on_command_(std::move(onCommand)), introspection_(g_dbus_node_info_new_for_xml(kIntrospection, nullptr)) {}

DBusMenu::~DBusMenu() { Unexport(); }

void DBusMenu::SetItems(std::vector<DBusMenuItem> items) {
    items_ = std::move(items);
    // The revision grows even while the menu is not exported, so the next GetLayout reports a
    // number above any a panel has seen.
    ++revision_;
    if (registration_ == 0) return;
    // Panels re-read the whole layout on this signal, which covers new labels and a changed count.
    g_dbus_connection_emit_signal(connection_, nullptr, path_.c_str(), kInterface, "LayoutUpdated",
                                  g_variant_new("(ui)", revision_, 0), nullptr);
}

bool DBusMenu::Export(GDBusConnection* connection, const std::string& objectPath, GErrorPtr& error) {
    // Unexporting first lets Export move the menu to another connection or path. connection_ and
    // path_ change only when registration succeeds; a zero id means failure, reported through
    // error.
    static const GDBusInterfaceVTable vtable = {OnMethodCall, OnGetProperty, nullptr, {}};
    Unexport();
    registration_ = g_dbus_connection_register_object(connection, objectPath.c_str(), introspection_->interfaces[0],
                                                      &vtable, this, nullptr, ErrorOut(error));
    if (registration_ == 0) return false;
    connection_ = connection;
    path_ = objectPath;
    return true;
}

void DBusMenu::Unexport() {
    // Unregistering stops GDBus from calling back into this object. Resetting registration_ to 0
    // also stops SetItems from emitting signals.
    if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
    registration_ = 0;
    connection_ = nullptr;
}

GVariant* DBusMenu::Properties(int id, const std::vector<std::string>& wanted) const {
    auto is_wanted = [&](const char* name) {
        // An empty name list counts as a request for every property.
        return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
    };
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    // The root carries only children-display, set to submenu. Every other id maps to items_[id -
    // 1] and carries only its label, passed through ValidUtf8 and then MenuLabel.
    if (id == 0) {
        if (is_wanted("children-display")) {
            g_variant_builder_add(&builder, "{sv}", "children-display", g_variant_new_string("submenu"));
        }
    } else if (is_wanted("label")) {
        // The id is in 1..size here, because every caller checks it with IsKnownId first.
        const std::string label = MenuLabel(ValidUtf8(items_[static_cast<std::size_t>(id - 1)].label));
        g_variant_builder_add(&builder, "{sv}", "label", g_variant_new_string(label.c_str()));
    }
    return g_variant_builder_end(&builder);
}

GVariant* DBusMenu::Layout(int id, int depth, const std::vector<std::string>& wanted) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    // Only the root has children; depth 0 asks for the node alone, -1 for everything below it.
    if (id == 0 && depth != 0) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Children are built with depth 0, so each is a leaf with an empty child list. For
            // three items the root answer is (0, props, [item 1, item 2, item 3]).
            g_variant_builder_add(&children, "v", Layout(static_cast<int>(i + 1), 0, wanted));
        }
    }
    // g_variant_new consumes both the floating property dictionary and the child array, so the
    // result is floating and is owned by whoever wraps it.
    return g_variant_new("(i@a{sv}av)", id, Properties(id, wanted), &children);
}

void DBusMenu::Activate(int id, const std::string& eventId) {
    // Panels also report "opened", "closed" and "hovered"; only a click carries a command.
    if (id != 0 && eventId == "clicked" && on_command_) on_command_(items_[static_cast<std::size_t>(id - 1)].command);
}

void DBusMenu::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    // GDBus passes back the user data given at registration, which is this object.
    static_cast<DBusMenu*>(self)->HandleMethod(method, parameters, invocation);
}

void DBusMenu::HandleMethod(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    using Handler = void (DBusMenu::*)(GVariant*, GDBusMethodInvocation*);
    // Each method name maps to a member handler; a name missing from the table gets UnknownMethod.
    static const std::pair<const char*, Handler> kMethods[] = {
        {"GetLayout", &DBusMenu::GetLayout},
        {"GetGroupProperties", &DBusMenu::GetGroupProperties},
        {"GetProperty", &DBusMenu::GetProperty},
        {"Event", &DBusMenu::Event},
        {"EventGroup", &DBusMenu::EventGroup},
        {"AboutToShow", &DBusMenu::AboutToShow},
        {"AboutToShowGroup", &DBusMenu::AboutToShowGroup},
    };
    for (const auto& [name, handler] : kMethods) {
        // Returning the void call ends the search at the first match.
        if (method == name) return (this->*handler)(parameters, invocation);
    }
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "unknown method %s",
                                          method.c_str());
}

void DBusMenu::GetLayout(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 parent = 0;
    gint32 depth = 0;
    GVariant* names = nullptr;
    // The @as form hands back a new reference, which names_owner adopts at once so it is released
    // on every return path.
    g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
    GVariantPtr names_owner(names);
    // An unknown parent gets an error. A known one gets the current revision and its layout:
    // parent 2 at any depth returns item 2 alone.
    if (!IsKnownId(parent)) return ReturnUnknownId(invocation, parent);
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(u@(ia{sv}av))", revision_, Layout(parent, depth, StringList(names))));
}

void DBusMenu::GetGroupProperties(GVariant* parameters, GDBusMethodInvocation* invocation) {
    GVariant* ids = nullptr;
    GVariant* names = nullptr;
    g_variant_get(parameters, "(@ai@as)", &ids, &names);
    GVariantPtr ids_owner(ids);
    GVariantPtr names_owner(names);
    std::vector<int> wanted_ids = IdList(ids);
    // An empty id list asks for every item; unknown ids are left out of the answer.
    if (wanted_ids.empty()) {
        // Ids run from 0 for the root up to items_.size(), so two items give 0, 1, 2.
        for (int id = 0; id <= static_cast<int>(items_.size()); ++id) wanted_ids.push_back(id);
    }
    const std::vector<std::string> wanted_names = StringList(names);
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ia{sv})"));
    for (int id : wanted_ids) {
        // Each known id gets one (id, properties) pair in the order asked, so a duplicate id is
        // answered twice.
        if (IsKnownId(id)) g_variant_builder_add(&builder, "(i@a{sv})", id, Properties(id, wanted_names));
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &builder));
}

void DBusMenu::GetProperty(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 id = 0;
    const gchar* name = nullptr;
    g_variant_get(parameters, "(i&s)", &id, &name);
    if (!IsKnownId(id)) return ReturnUnknownId(invocation, id);
    // Properties returns a floating value; ref_sink makes `properties` own it, so the lookup and
    // the later release work on a held reference.
    GVariantPtr properties(g_variant_ref_sink(Properties(id, {name})));
    GVariantPtr value(g_variant_lookup_value(properties.get(), name, nullptr));
    // Only a property that Properties would emit can be found: label on an item and
    // children-display on the root. Anything else, such as label on the root, is answered with an
    // error.
    if (!value) {
        return g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                     "menu item %d has no property %s", id, name);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value.get()));
}

void DBusMenu::Event(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 id = 0;
    const gchar* event_id = nullptr;
    // Passing null for the data variant and the timestamp skips them. event_id borrows from
    // parameters, which outlives this call.
    g_variant_get(parameters, "(i&svu)", &id, &event_id, nullptr, nullptr);
    if (!IsKnownId(id)) return ReturnUnknownId(invocation, id);
    // Answer first: the command may open a modal dialog in the program, and the panel should not
    // wait for that.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    Activate(id, event_id);
}

void DBusMenu::EventGroup(GVariant* parameters, GDBusMethodInvocation* invocation) {
    GVariantIter* events = nullptr;
    g_variant_get(parameters, "(a(isvu))", &events);
    std::vector<std::pair<int, std::string>> accepted;
    std::vector<int> errors;
    gint32 id = 0;
    const gchar* event_id = nullptr;
    // Every event is sorted before the reply is sent. Known ones are only collected here, so their
    // commands run after the answer and cannot hold it up.
    while (g_variant_iter_next(events, "(i&svu)", &id, &event_id, nullptr, nullptr)) {
        if (IsKnownId(id)) accepted.emplace_back(id, event_id);
        else errors.push_back(id);
    }
    // The iterator returned by the array form is a heap copy owned here, so it is freed once the
    // loop is done.
    g_variant_iter_free(events);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai)", IdArray(errors)));
    for (const auto& [item, name] : accepted) Activate(item, name);
}

void DBusMenu::AboutToShow(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 id = 0;
    g_variant_get(parameters, "(i)", &id);
    if (!IsKnownId(id)) return ReturnUnknownId(invocation, id);
    // The items never change on their own, so the panel never needs to re-read them here.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
}

void DBusMenu::AboutToShowGroup(GVariant* parameters, GDBusMethodInvocation* invocation) {
    GVariant* ids = nullptr;
    g_variant_get(parameters, "(@ai)", &ids);
    GVariantPtr ids_owner(ids);
    std::vector<int> errors;
    for (int id : IdList(ids)) {
        if (!IsKnownId(id)) errors.push_back(id);
    }
    // No item ever needs an update, so the first list is always empty. The second list holds each
    // unknown id as it was given.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", IdArray({}), IdArray(errors)));
}

GVariant* DBusMenu::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                  GError** error, gpointer) {
    const std::string name = property;
    // Fixed answers for the four read-only properties the introspection declares. Any other name
    // sets UnknownProperty and returns null.
    if (name == "Version") return g_variant_new_uint32(3);
    if (name == "TextDirection") return g_variant_new_string("ltr");
    if (name == "Status") return g_variant_new_string("normal");
    if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "unknown property %s", property);
    return nullptr;
}

}  // namespace tastrel
