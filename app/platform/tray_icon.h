#pragma once
// The program's icon in the desktop panel, with its two-item menu. On Linux this is a
// StatusNotifierItem with a dbusmenu on the session bus, served from a GLib thread of its own. The
// owner learns of clicks and menu commands through one callback that runs on that thread: it must
// only hand the event on (the main window posts it to itself) and never wait for the UI thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/glib_loop_thread.h"
#include "app/platform/status_notifier_item.h"
#include "quorviui/os/messages.h"

namespace tastrel {

// Menu commands, delivered as WM_COMMAND to the main window.
inline constexpr int kTrayCommandCloseOptions = 200;
inline constexpr int kTrayCommandExit = 100;

// The tooltip field of the tray holds this many characters of the device name.
inline constexpr std::size_t kTrayTipCharacters = 128;

struct TrayEvent {
    enum class Kind { Mouse, Command };
    Kind kind = Kind::Mouse;
    // For Mouse: the mouse message (quorvi::WM_LBUTTONDOWN for a click, quorvi::WM_RBUTTONUP for a
    // context-menu request); for Command: kTrayCommandCloseOptions or kTrayCommandExit.
    unsigned code = 0;
    // Screen position the panel reported with a mouse event; 0, 0 when it gave none.
    int x = 0;
    int y = 0;
};

struct TrayIconContent {
    std::string deviceName;        // id, title and tooltip (cut to kTrayTipCharacters)
    std::string iconFile;          // "Tastrel.ico" of the skin folder; missing means a themed stand-in
    std::string closeOptionsText;  // language text 10, command 200
    std::string exitText;          // language text 11, command 100
};

class TrayIcon {
public:
    using EventHandler = std::function<void(const TrayEvent&)>;

    // `watcherName` is the bus name of the panel's watcher; tests give a private one so programs
    // sharing a test bus do not meet.
    explicit TrayIcon(EventHandler onEvent, std::string watcherName = kStatusNotifierWatcherName);
    // Removes the icon when it is shown.
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Puts the icon on the session bus and registers it with the panel's watcher, now or whenever
    // one appears. False when it is already shown or there is no session bus to put it on.
    bool Add(const TrayIconContent& content);
    // Takes the icon off the bus; panels drop it at once. Nothing happens when it is not shown.
    void Remove();
    // Shown from a successful Add until Remove, whether or not a panel displays it right now.
    bool IsShown() const { return shown_.load(); }
    // A panel's watcher has accepted the icon.
    bool IsRegistered() const;

    // New menu texts after a language change; panels re-read the menu.
    void SetMenuTexts(const std::string& closeOptionsText, const std::string& exitText);

private:
    class Session;

    void Notify(const TrayEvent& event) const;

    EventHandler on_event_;
    std::string watcher_name_;
    // Declared before the session so it is destroyed after it: the session ends on this thread.
    GlibLoopThread loop_;
    std::unique_ptr<Session> session_;  // touched on the loop thread only
    std::atomic<bool> shown_{false};
};

}  // namespace tastrel
