#pragma once
// What a page may ask of the main window that hosts it: the shared window state, the keyboard jobs and
// the wait dialog, message boxes and texts, the record store, the engines, and the desktop services a
// page uses (file chooser, clipboard, keyboard grab, opener, autostart). The main window implements it;
// page tests may hand in their own.

#include <deque>
#include <memory>
#include <string>

#include "app/core/product_description.h"
#include "app/core/settings_store.h"
#include "app/keys/keyboard_hook.h"
#include "app/store/keyboard_db.h"
#include "app/window/window_state.h"

namespace quorvi {
class MWindow;
}

namespace tastrel {

class AppProfileSwitcher;
class ClipboardText;
class DesktopServices;
class FileChooser;
class ProgramEngines;
struct UpdateFindings;

class PageHost {
public:
    // ---- the window ----
    virtual WindowState& State() = 0;
    // The main window, as the owner of a page's dialogs and the target of its posted messages.
    virtual quorvi::MWindow& Window() = 0;
    virtual const ProductDescription& Product() const = 0;
    // The folder of the product's files (language files, the shipped firmware updater); no trailing slash.
    virtual const std::string& ProgramFolder() const = 0;
    // Loads the layout of a model: its pages, its database and its light modes; every page follows.
    virtual void LoadLayoutFor(int device_type) = 0;

    // ---- the keyboard, through the worker ----
    // Appends a job for the worker.
    virtual void QueueJob(int code) = 0;
    // Appends a job unless the same job is already waiting to start: a waiting job reads what it sends
    // when it runs, so it carries this change too.
    virtual void QueueJobOnce(int code) = 0;
    virtual std::deque<int> PendingJobs() const = 0;
    // Appends a job and waits in the wait dialog until that job is over (done, or dropped because no
    // keyboard is there). Other jobs never end this wait.
    virtual void RunJobWithWait(int code) = 0;
    // Has the worker look again at the work it does between jobs (the live lighting of the lighting page),
    // which it otherwise does only after a job or a change of page or window.
    virtual void WakeWorker() = 0;

    // ---- the user ----
    // The message box with language texts; 1 for the first button, 2 otherwise.
    virtual int ShowMessage(int text, int caption, int layout) = 0;
    virtual std::string Text(int number) const = 0;

    // ---- engines, store and desktop ----
    virtual KeyboardDB& Database() = 0;
    virtual ProgramEngines& Engines() = 0;
    virtual SettingsStore& Settings() = 0;
    virtual DesktopServices& Desktop() = 0;
    virtual FileChooser& Files() = 0;
    // The desktop clipboard; null when there is none.
    virtual ClipboardText* Clipboard() = 0;
    // A grab that takes the whole keyboard while a macro is recorded; null when none can be made.
    virtual std::unique_ptr<KeyboardGrab> MakeKeyboardGrab() = 0;
    virtual UpdateFindings Findings() const = 0;
    // What decides the profile by the application in front: told of every profile that comes in use,
    // turned on and off by the settings. Null while nothing follows the application in front.
    virtual AppProfileSwitcher* AppProfiles() { return nullptr; }

protected:
    ~PageHost() = default;
};

}  // namespace tastrel
