/*
 * Asks the desktop portal for a file dialog and waits for the answer on a private main context of
 * the calling thread. Choose first subscribes to the Response signal on the request path it
 * expects, then calls OpenFile or SaveFile. It subscribes again when the portal returns another
 * path, then iterates the context until OnResponse or OnPortalVanished marks the shared
 * PendingAnswer. AnswerOf turns the response code and the first returned URI into a chosen local
 * path, a cancel, or NoDialog.
 */
#include "app/platform/portal_file_chooser.h"

#include <atomic>
#include <cstdio>

#include "app/platform/glib_handles.h"
#include "app/platform/session_bus.h"
#include "app/platform/utf8_text.h"

namespace tastrel {
namespace {

constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kFileChooserInterface[] = "org.freedesktop.portal.FileChooser";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";

// AnswerOf treats any code other than these two as the portal having failed to show its dialog.
enum PortalResponse : guint32 { kSuccess = 0, kCancelled = 1 };

// The subscription and the name watch are made while the private context is the thread default, so
// both callbacks run inside context.Wait on the calling thread, and the loop in Choose reads these
// flags between iterations.
struct PendingAnswer {
    bool answered = false;
    bool portal_gone = false;
    guint32 response = 0;
    GVariantPtr results;
};

// The calling thread's own main context for the wait, so whatever else that thread runs (SDL's loop,
// say) is not dispatched from inside it.
class PrivateContext {
public:
    PrivateContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
    ~PrivateContext() {
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    PrivateContext(const PrivateContext&) = delete;
    PrivateContext& operator=(const PrivateContext&) = delete;
    // Blocks until a source on the context is dispatched, so the caller must test its condition
    // again after each return.
    void Wait() { g_main_context_iteration(context_, TRUE); }

private:
    GMainContext* context_;
};

// The atomic counter keeps tokens distinct across every dialog of the process, on any thread, so
// each request gets its own path.
std::string HandleToken() {
    static std::atomic<unsigned> counter{0};
    return "tastrel" + std::to_string(++counter);
}

// The portal names its request object after our unique name and the token we pass, so we can
// listen for the answer before asking and cannot miss it.
std::string RequestPath(GDBusConnection* connection, const std::string& token) {
    // A unique name ":1.42" with token "tastrel3" gives
    // "/org/freedesktop/portal/desktop/request/1_42/tastrel3".
    std::string sender = g_dbus_connection_get_unique_name(connection);
    if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// Builds one (description, [(0, pattern)]) entry, where 0 marks the pattern as a glob; the inner
// floating array is consumed by g_variant_new.
GVariant* FilterValue(const FileFilter& filter) {
    return g_variant_new("(s@a(us))", ValidUtf8(filter.description).c_str(),
                         g_variant_new_parsed("[(uint32 0, %s)]", ValidUtf8(filter.pattern).c_str()));
}

// The single filter is both the only entry of "filters" and "current_filter"; FilterValue is
// called once for each because each floating value is consumed by its container.
GVariant* Arguments(const FileDialogRequest& request, const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    g_variant_builder_add_value(&filters, FilterValue(request.filter));
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
    g_variant_builder_add(&options, "{sv}", "current_filter", FilterValue(request.filter));

    // An empty string means no parent; window 0x3a00007 is written "x11:3a00007".
    char parent[32] = "";
    if (request.parentWindow != 0) std::snprintf(parent, sizeof parent, "x11:%lx", request.parentWindow);
    return g_variant_new("(ss@a{sv})", parent, ValidUtf8(request.title).c_str(), g_variant_builder_end(&options));
}

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* pending = static_cast<PendingAnswer*>(data);
    // A signal of any other shape is ignored and the wait goes on.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &pending->response, &results);
    pending->results.reset(results);
    pending->answered = true;
}

void OnPortalVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<PendingAnswer*>(data)->portal_gone = true;
}

ChooserAnswer AnswerOf(const PendingAnswer& pending) {
    if (pending.response == kCancelled) return ChooserAnswer::Cancelled();
    // Any other failure means the portal could not show its dialog; another way may still work.
    if (pending.response != kSuccess) return ChooserAnswer::NoDialog();
    const gchar** uris = nullptr;
    // A success without a "uris" entry counts as a cancel.
    if (!pending.results || !g_variant_lookup(pending.results.get(), "uris", "^a&s", &uris)) {
        return ChooserAnswer::Cancelled();
    }
    // Only the first URI is used; g_filename_from_uri gives null for one that is not a local file
    // URI.
    GCharPtr path(uris[0] ? g_filename_from_uri(uris[0], nullptr, nullptr) : nullptr);
    // The "^a&s" form gives an array of pointers into the results variant, so only the array
    // itself is freed here.
    g_free(uris);
    // Only local files can be read and written by path.
    if (!path) return ChooserAnswer::Cancelled();
    return ChooserAnswer::Chosen(path.get());
}

// One subscription to a request's Response signal, dropped on every way out.
class ResponseSubscription {
public:
    ResponseSubscription(GDBusConnection* connection, const std::string& busName, const std::string& path,
                         PendingAnswer* pending)
        : connection_(connection),
          id_(g_dbus_connection_signal_subscribe(connection, busName.c_str(), kRequestInterface, "Response",
                                                 path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnResponse,
                                                 pending, nullptr)) {}
    ~ResponseSubscription() { g_dbus_connection_signal_unsubscribe(connection_, id_); }
    ResponseSubscription(const ResponseSubscription&) = delete;
    ResponseSubscription& operator=(const ResponseSubscription&) = delete;

private:
    GDBusConnection* connection_;
    guint id_;
};

}  // namespace

ChooserAnswer PortalFileChooser::Choose(const FileDialogRequest& request) const {
    PrivateContext context;
    GErrorPtr error;
    // Without a session bus no portal can be reached, and NoDialog lets the caller try another
    // way.
    GObjectPtr<GDBusConnection> connection = ConnectToSessionBus(error);
    if (!connection) return ChooserAnswer::NoDialog();

    PendingAnswer pending;
    ChooserAnswer answer = ChooserAnswer::NoDialog();
    {
        // The block ends the subscription before the connection is closed, so OnResponse cannot
        // reach `pending` after the wait.
        const std::string token = HandleToken();
        const std::string expected_path = RequestPath(connection.get(), token);
        auto subscription =
            std::make_unique<ResponseSubscription>(connection.get(), bus_name_, expected_path, &pending);
        const char* method = request.kind == FileDialogRequest::Kind::Save ? "SaveFile" : "OpenFile";
        GVariantPtr reply(g_dbus_connection_call_sync(connection.get(), bus_name_.c_str(), kPortalPath,
                                                      kFileChooserInterface, method, Arguments(request, token),
                                                      G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      ErrorOut(error)));
        if (reply) {
            const gchar* handle = nullptr;
            g_variant_get(reply.get(), "(&o)", &handle);
            // Portals older than the handle_token option pick their own path.
            if (expected_path != handle) {
                subscription.reset();
                subscription = std::make_unique<ResponseSubscription>(connection.get(), bus_name_, handle, &pending);
            }
            // Watched only now: before the call the portal may not have been started yet.
            const guint watch = g_bus_watch_name_on_connection(connection.get(), bus_name_.c_str(),
                                                               G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                                               OnPortalVanished, &pending, nullptr);
            while (!pending.answered && !pending.portal_gone) context.Wait();
            // When the portal vanished without answering, `answered` stays false and the answer
            // stays NoDialog.
            g_bus_unwatch_name(watch);
            if (pending.answered) answer = AnswerOf(pending);
        }
    }
    // A failed call leaves `reply` null and the answer at NoDialog; either way the connection is
    // closed only after its subscription and watch are gone.
    CloseSessionBus(connection);
    return answer;
}

}  // namespace tastrel
