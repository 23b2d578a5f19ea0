/*
 * Serves a scripted file chooser at /org/freedesktop/portal/desktop through FakeBusService.
 * OpenFile and SaveFile reply with a request handle, and a Response signal then follows on that
 * handle. Answer runs on the service's thread for each call and records the call's options under
 * mutex_, so Calls can copy them from the test thread. What follows the reply depends on the
 * Script. UniquePortalName builds names from the process id and a counter, so test programs
 * sharing one bus do not meet.
 */
#include "tests/app/platform/fake_portal.h"

#include <unistd.h>

namespace tastrel::testing {
namespace {

// Both methods take a parent window, a title and an options dictionary, and return an object path.
constexpr char kPortalIntrospection[] = R"xml(
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)xml";

// Prints the value without type annotations; for example a filter list prints as [('Profile
// (*.xml)', [(0, '*.xml')])]. A missing key gives an empty string.
std::string OptionText(GVariant* options, const char* key) {
    GVariantPtr value(g_variant_lookup_value(options, key, nullptr));
    if (!value) return "";
    GCharPtr text(g_variant_print(value.get(), FALSE));
    return text.get();
}

}  // namespace

std::string UniquePortalName() {
    // The pid separates processes and the counter separates portals within one process; the third
    // call in process 1234 gives org.tastrel.test.Portal1234_3.
    static int counter = 0;
    return "org.tastrel.test.Portal" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// service_ is declared last, so name_ and script_ are already built when its thread can call
// Answer. The std::mutex member makes FakePortal neither copyable nor movable, which keeps the
// captured this valid.
FakePortal::FakePortal(Script script, std::string name)
    : name_(std::move(name)),
      script_(std::move(script)),
      service_(name_, "/org/freedesktop/portal/desktop", kPortalIntrospection,
               [this](const std::string& sender, const std::string& method, GVariant* parameters,
                      GDBusMethodInvocation* invocation) { Answer(sender, method, parameters, invocation); }) {}

// Returns a copy taken under the lock, because Answer appends from the service thread.
std::vector<FakePortal::Call> FakePortal::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakePortal::Answer(const std::string& sender, const std::string& method, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
    const gchar* parent = nullptr;
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    // &s borrows strings that stay valid only while parameters lives. @a{sv} yields a new
    // reference to options, owned by options_owner.
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
    GVariantPtr options_owner(options);
    const gchar* token = "";
    // A missing handle_token leaves token as the empty string; a missing modal leaves FALSE.
    g_variant_lookup(options, "handle_token", "&s", &token);
    gboolean modal = FALSE;
    g_variant_lookup(options, "modal", "b", &modal);
    {
        std::lock_guard lock(mutex_);
        // The call is recorded before the reply is sent, so once the client's call returns, Calls
        // already includes it.
        calls_.push_back({method, parent, title, OptionText(options, "filters"),
                          OptionText(options, "current_filter"), modal != FALSE});
    }
    // The sender's unique name loses its first character and has each '.' turned into '_'. For
    // example ':1.42' with token 't7' gives /org/freedesktop/portal/desktop/request/1_42/t7.
    std::string request = sender.substr(1);
    for (char& c : request) {
        if (c == '.') c = '_';
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + request + "/" + token;
    // The handle is returned before the Response signal is emitted, so the client learns the path
    // to watch first.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    // The reply has already gone out, so the client holds a handle that never gets a Response.
    if (script_.vanishInsteadOfAnswering) {
        // Leaving from inside our own handler: the service thread runs the close directly.
        service_.Vanish();
        return;
    }
    GVariantBuilder results;
    // results is always a vardict. It gets a uris entry only when the script lists some, so cancel
    // and failure responses carry an empty dictionary.
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    if (!script_.uris.empty()) {
        std::vector<const gchar*> uris;
        for (const std::string& uri : script_.uris) uris.push_back(uri.c_str());
        g_variant_builder_add(&results, "{sv}", "uris",
                              g_variant_new_strv(uris.data(), static_cast<gssize>(uris.size())));
    }
    // The signal goes only to the caller, from the handle path, with the script's response code.
    // The builder's floating result is consumed by g_variant_new, and EmitSignal sinks the outer
    // tuple.
    service_.EmitSignal(sender, handle, "org.freedesktop.portal.Request", "Response",
                        g_variant_new("(u@a{sv})", script_.response, g_variant_builder_end(&results)));
}

}  // namespace tastrel::testing
