/*
 * Puts the tray icon on the bus through a Session that owns a private connection, the exported
 * item and menu, and a unique well-known name. All Session work runs inside loop_.Invoke: it is
 * created, started and destroyed on the loop thread. Clicks and menu commands come back from that
 * thread through Notify as TrayEvents. shown_ keeps Add and Remove paired.
 */
#include "app/platform/tray_icon.h"

#include <unistd.h>

#include "app/platform/dbus_menu.h"
#include "app/platform/glib_handles.h"
#include "app/platform/icon_pixmap.h"
#include "app/platform/session_bus.h"
#include "app/platform/utf8_text.h"

namespace tastrel {
namespace {

constexpr char kMenuPath[] = "/MenuBar";
// Freedesktop icon naming: what a panel shows for us when our own picture is missing.
constexpr char kStandInIconName[] = "input-keyboard";

// The well-known name watchers expect from an item: unique per process and per icon.
std::string ItemBusName() {
    static std::atomic<unsigned> counter{0};
    // The counter is shared by every TrayIcon in the process; for example, the second icon of
    // process 4242 is named "org.kde.StatusNotifierItem-4242-2".
    return "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::vector<DBusMenuItem> MenuItems(const std::string& closeOptionsText, const std::string& exitText) {
    // The menu order is fixed: close options first, exit second.
    return {{kTrayCommandCloseOptions, closeOptionsText}, {kTrayCommandExit, exitText}};
}

}  // namespace

// One appearance on the bus: the connection, the exported item and menu, and the owned name.
class TrayIcon::Session {
public:
    Session(const TrayIcon& owner, StatusNotifierAppearance appearance, std::vector<DBusMenuItem> items)
        : item_(std::move(appearance), [&owner](ItemActivation activation, int x, int y) {
              // Primary and secondary activations both arrive as a left-button press; only a
              // context-menu request becomes a right-button release.
              const unsigned message =
                  activation == ItemActivation::ContextMenu ? quorvi::WM_RBUTTONUP : quorvi::WM_LBUTTONDOWN;
              owner.Notify({TrayEvent::Kind::Mouse, message, x, y});
          }),
          menu_([&owner](int command) { owner.Notify({TrayEvent::Kind::Command, static_cast<unsigned>(command)}); }) {
        menu_.SetItems(std::move(items));
    }

    // The item and menu are removed from the connection before it is closed; otherwise the
    // connection would be closed with them still registered on it.
    ~Session() {
        item_.Unexport();
        menu_.Unexport();
        // Closing our own connection releases the name too, which tells the watcher the item is gone.
        CloseSessionBus(connection_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Both objects are exported before the name is taken, so anyone who sees the name appear finds
    // them already in place. On any failure, Add discards the session, whose destructor closes the
    // connection.
    bool Start(const std::string& watcherName) {
        GErrorPtr error;
        connection_ = ConnectToSessionBus(error);
        if (!connection_ || !menu_.Export(connection_.get(), kMenuPath, error) ||
            !item_.Export(connection_.get(), error)) {
            return false;
        }
        const std::string name = ItemBusName();
        // Fails when the bus refuses or another connection already holds the name.
        if (!OwnBusName(connection_.get(), name, error)) return false;
        item_.RegisterWithWatchers(name, watcherName);
        return true;
    }

    bool IsRegistered() const { return item_.IsRegistered(); }
    void SetMenuItems(std::vector<DBusMenuItem> items) { menu_.SetItems(std::move(items)); }

private:
    GObjectPtr<GDBusConnection> connection_;
    StatusNotifierItem item_;
    DBusMenu menu_;
};

TrayIcon::TrayIcon(EventHandler onEvent, std::string watcherName)
    : on_event_(std::move(onEvent)), watcher_name_(std::move(watcherName)) {}

TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::Add(const TrayIconContent& content) {
    if (shown_) return false;
    StatusNotifierAppearance appearance;
    // The id and title are cut on the calling thread; only the bus work is moved to the loop
    // thread.
    appearance.id = CutToCharacters(content.deviceName, kTrayTipCharacters);
    appearance.title = appearance.id;
    appearance.pixmaps = LoadIconPixmaps(content.iconFile);
    appearance.iconName = kStandInIconName;
    appearance.menuPath = kMenuPath;

    bool started = false;
    // The code relies on Invoke running the block before it returns, since started is read right
    // after it and the block captures locals by reference.
    loop_.Invoke([&] {
        session_ = std::make_unique<Session>(*this, std::move(appearance),
                                             MenuItems(content.closeOptionsText, content.exitText));
        started = session_->Start(watcher_name_);
        if (!started) session_.reset();
    });
    shown_ = started;
    return started;
}

void TrayIcon::Remove() {
    if (!shown_) return;
    // The session is destroyed on the loop thread, which is the same thread that created it.
    loop_.Invoke([&] { session_.reset(); });
    shown_ = false;
}

bool TrayIcon::IsRegistered() const { return session_ && session_->IsRegistered(); }

void TrayIcon::SetMenuTexts(const std::string& closeOptionsText, const std::string& exitText) {
    loop_.Invoke([&] {
        // When no icon is shown there is no session, and the new texts are dropped.
        if (session_) session_->SetMenuItems(MenuItems(closeOptionsText, exitText));
    });
}

void TrayIcon::Notify(const TrayEvent& event) const {
    // An empty handler drops the event.
    if (on_event_) on_event_(event);
}

}  // namespace tastrel
