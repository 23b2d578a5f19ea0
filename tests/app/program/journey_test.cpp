// A user's day with the real program: `tastrel --emulator` runs on an X server, sound server and session
// bus of its own and is driven only through the X server, with XTest clicks and key taps where the
// window shows its controls. Where a control is comes from the same window built here off-screen (the
// pages lay out the 1280 x 720 window the same way every time), kept on the same page as the real one.
// After each step the emulated keyboard's state file, the database or the settings show what the user
// did, and the window's picture goes to the journey album (build/journey/index.html).

#include "tests/app/pages/page_fixture.h"
// After gtest (through the fixture): Xlib's macros would break its headers.
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/core/language_text.h"
#include "app/keys/assignment_types.h"
#include "app/pages/custom_key_dlg.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/key_menu.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/macro_page_layout.h"
#include "app/pages/profile_list_panel.h"
#include "app/pages/settings_page.h"
#include "app/platform/portal_file_chooser.h"
#include "app/platform/status_notifier_item.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
#include "app/window/wait_dlg.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/popup/menu_wnd.h"
#include "tests/app/core/program_process.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/platform/fake_bus_service.h"
#include "tests/app/platform/fake_portal.h"
#include "tests/app/program/journey_album.h"
#include "tests/app/program/journey_screen.h"

namespace tastrel::testing {
namespace {

namespace fs = std::filesystem;
using quorvi::CPoint;
using quorvi::CRect;

using Events = std::vector<std::string>;

constexpr char kTitle[] = "Tastrel";
// Light modes of the tri-mode keyboard's layout.
constexpr int kSingleColourMode = 4;
constexpr int kUserLightMode = 10;
// Swatches of the fixed colours' row.
constexpr int kRedSwatch = 1;
constexpr int kGreenSwatch = 2;
// Keys by their codes in the layout.
constexpr std::uint32_t kKeyA = 'A';
constexpr std::uint32_t kKeyB = 'B';
constexpr std::uint32_t kKeyQ = 'Q';
constexpr std::uint32_t kKeyW = 'W';
constexpr std::uint32_t kKeyE = 'E';

// The middles of the key menu's entries, from its top: "restore" and "disable", a separator, then "key
// combination" and "macro".
constexpr int kKeyCombinationEntryY =
    quorvi::MenuWnd::kPadding + 2 * quorvi::MenuWnd::kItemHeight + quorvi::MenuWnd::kSeparatorHeight +
    quorvi::MenuWnd::kItemHeight / 2;
constexpr int kMacroEntryY = kKeyCombinationEntryY + quorvi::MenuWnd::kItemHeight;

constexpr char kWatcherIntrospection[] = R"xml(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
  </interface>
</node>)xml";

// The panel: the desktop's tray watcher, on the journey's own bus, noting the items that register.
class PanelWatcher {
public:
    PanelWatcher()
        : service_(kStatusNotifierWatcherName, "/StatusNotifierWatcher", kWatcherIntrospection,
                   [this](const std::string& sender, const std::string& method, GVariant* parameters,
                          GDBusMethodInvocation* invocation) {
                       if (method == "RegisterStatusNotifierItem") {
                           const gchar* service = nullptr;
                           g_variant_get(parameters, "(&s)", &service);
                           std::lock_guard lock(mutex_);
                           // An item may register by its path: then the caller's name is the item.
                           items_.emplace_back(service && service[0] != '/' ? service : sender);
                       }
                       g_dbus_method_invocation_return_value(invocation, nullptr);
                   }) {}
    bool IsReady() const { return service_.IsReady(); }
    std::string LastItem() {
        std::lock_guard lock(mutex_);
        return items_.empty() ? std::string() : items_.back();
    }

private:
    std::mutex mutex_;
    std::vector<std::string> items_;
    FakeBusService service_;  // last: its thread calls back into the members above
};

class UsersDay : public PageTest {
protected:
    void StartProgram(const std::string& locale) {
        program_ = std::make_unique<ProgramProcess>(
            home_, std::vector<std::string>{"--emulator", "--emulator-state", StatePath()}, locale);
        ASSERT_TRUE(program_->Started());
        // SDL may replace its first window while it sets up: the one window of that title, shown.
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<JourneyScreen::WindowId> windows = screen_.WindowsTitled(kTitle);
            return windows.size() == 1 && screen_.IsMapped(windows[0]) && (window_id_ = windows[0]) != 0;
        }, kSlowly)) << "the window shows";
    }
    std::string StatePath() const { return home_.File("state.json"); }
    // The running program says it has the keyboard, asked as a user asks it from a terminal.
    bool ProgramHasTheKeyboard() {
        const std::string command = "XDG_RUNTIME_DIR='" + home_.Path() + "' XDG_DATA_HOME='" + home_.File("data") +
                                    "' XDG_CONFIG_HOME='" + home_.File("config") + "' '" + TASTREL_PROGRAM_DIR +
                                    "/tastrelctl' status > /dev/null 2>&1";
        return WaitUntil([&] { return std::system(command.c_str()) == 0; }, kSlowly);
    }

    // The state file of the emulated keyboard, asked with a Python expression over `u`, the tri-mode
    // keyboard's entry; waits until it holds.
    bool KeyboardShows(const std::string& expression, std::chrono::milliseconds within = kSlowly) {
        const std::string check = "python3 -c \"import json,sys; u=json.load(open(sys.argv[1]))['units'][0]; "
                                  "sys.exit(0 if (" + expression + ") else 1)\" '" + StatePath() + "' 2>/dev/null";
        return WaitUntil([&] { return std::system(check.c_str()) == 0; }, within);
    }
    std::string KeyboardValue(const std::string& expression) {
        const std::string out = home_.File("value.txt");
        const std::string command = "python3 -c \"import json,sys; u=json.load(open(sys.argv[1]))['units'][0]; "
                                    "print(" + expression + ")\" '" + StatePath() + "' > '" + out + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::string text = home_.Read("value.txt");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // A number the program's database holds, asked while the program has it open.
    std::optional<long long> Stored(const std::string& sql) {
        std::optional<long long> value;
        const fs::path folder = home_.File("data/Tastrel Files/db");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().string().ends_with("_data_v1.db")) value = Query(entry.path().string(), sql);
            if (value) break;
        }
        return value;
    }
    bool StoredBecomes(const std::string& sql, long long expected) {
        return WaitUntil([&] { return Stored(sql) == expected; }, kSlowly);
    }
    bool SettingsHold(const std::string& line) {
        return WaitUntil([&] { return home_.Read("config/Tastrel/settings.ini").find(line) != std::string::npos; },
                         kSlowly);
    }

    // Input at a point of the window's client area, given to the real window through the X server and
    // to the off-screen one directly, so both stay on the same page.
    void ClickAt(CPoint client) {
        // Without a window manager the keyboard's focus does not follow clicks; one would give it here.
        if (screen_.FocusedWindow() != window_id_) screen_.Focus(window_id_);
        ui.Click(*window, client);
        screen_.ClickAt(screen_.ClientOrigin(window_id_) + client);
    }
    void Click(quorvi::UINT id) { ClickAt(CentreOf(id)); }
    // A click the copy does not follow: what it starts there (recording, a menu, a dialog) would need
    // what only the real program has.
    void ClickOnlyTheProgram(CPoint client, unsigned int button = 1) {
        if (screen_.FocusedWindow() != window_id_) screen_.Focus(window_id_);
        screen_.ClickAt(screen_.ClientOrigin(window_id_) + client, button);
    }
    void ClickIn(quorvi::UINT id, CPoint offset) {
        const CRect rect = Find(id)->GetRect();
        ClickAt({rect.left + offset.x, rect.top + offset.y});
    }
    // True once the real window shows another page heading than before. A click that lands while the
    // program is busy with the keyboard is not taken, so it is given again, as the user would.
    [[nodiscard]] bool ChooseNavigation(int index) {
        const quorvi::Surface before = screen_.Picture(window_id_);
        return WaitUntil([&] {
            // The navigation bar's items are 80 pixels high from y 60.
            ClickAt({40, 60 + 80 * index + 40});
            return WaitUntil([&] { return !SameArea(screen_.Picture(window_id_), before, HeadingArea()); },
                             std::chrono::seconds(2));
        }, kSlowly);
    }
    // Where the page's icon and title show; empty on the home page.
    CRect HeadingArea() {
        return Find(kPageIconId)->GetRect().Union(Find(kPageTitleId)->GetRect());
    }
    // Typing into the real window through the X server, which has the focus since the last click, and
    // into the copy.
    void Type(const std::string& text) {
        for (const char c : text) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            screen_.Tap(std::string(1, char(std::tolower(static_cast<unsigned char>(c)))),
                        upper ? std::vector<std::string>{"Shift_L"} : std::vector<std::string>{});
        }
        ui.Type(*window, text);
    }
    void PressReturn() {
        screen_.Tap("Return");
        PressKey(quorvi::VK_RETURN);
    }
    void ChooseListRow(quorvi::UINT id, int row) {
        auto* list = FindAs<quorvi::DListBox>(id);
        ASSERT_NE(list, nullptr);
        ScrollToRow(*list, row);
        ClickAt({list->GetItemRect(row).left + 40, list->GetItemRect(row).CenterPoint().y});
    }
    // Turns the wheel over the list in both windows until the row shows whole.
    void ScrollToRow(quorvi::DListBox& list, int row) {
        const CPoint centre = list.GetRect().CenterPoint();
        for (int turn = 0; turn < 50; ++turn) {
            const CRect box = list.GetRect();
            const CRect item = list.GetItemRect(row);
            if (item.top >= box.top && item.bottom <= box.bottom) return;
            const int steps = item.top < box.top ? 1 : -1;
            ui.Wheel(*window, centre, steps);
            screen_.Wheel(screen_.ClientOrigin(window_id_) + centre, steps);
        }
        ADD_FAILURE() << "row " << row << " never came into view";
    }
    // The middle of a key of a keyboard view, in the window.
    CPoint KeyCentre(quorvi::UINT view_id, std::uint32_t code) {
        auto* view = FindAs<quorvi::KeyboardCtrl>(view_id);
        if (view == nullptr) {
            ADD_FAILURE() << "no keyboard view " << view_id;
            return {};
        }
        for (const quorvi::KEY_INFO& key : view->GetKeyItems()) {
            if (key.code == code) return key.rect.Offset(view->GetPictureOffset() + view->GetRect().TopLeft()).CenterPoint();
        }
        ADD_FAILURE() << "no key " << code;
        return {};
    }

    // A window of the program that opens in front, once it is painted; 0 when none came.
    JourneyScreen::WindowId WindowComes(const std::string& title) {
        JourneyScreen::WindowId shown = 0;
        WaitUntil([&] { return (shown = screen_.MappedWindowTitled(title)) != 0 && IsPainted(screen_.Picture(shown)); },
                  kSlowly);
        return shown;
    }
    // On the key-assignment page: the key's menu, opened with a right click, and its entry at `entry_y`;
    // the custom-key dialog that entry opens.
    JourneyScreen::WindowId OpenKeyDialog(std::uint32_t code, int entry_y) {
        ClickOnlyTheProgram(KeyCentre(KeyAssignmentPage::kKeyViewId, code), 3);
        const JourneyScreen::WindowId menu = WindowComes("Menu Window");
        if (menu == 0) {
            ADD_FAILURE() << "the key menu did not open";
            return 0;
        }
        screen_.ClickAt(screen_.ClientOrigin(menu) + CPoint{quorvi::MenuWnd::kTextMargin + 20, entry_y});
        return WindowComes(CustomKeyDlg::kTitle);
    }
    // A key tap for the program's window in front, the wait dialog while it shows, else the main window:
    // the one a window manager would give the keyboard's focus.
    void TapInTheProgram(const std::string& keysym, const std::vector<std::string>& modifiers = {}) {
        const JourneyScreen::WindowId wait = screen_.MappedWindowTitled(WaitDlg::kTitle);
        TapInto(wait != 0 ? wait : window_id_, keysym, modifiers);
    }
    void TapInto(JourneyScreen::WindowId window, const std::string& keysym,
                 const std::vector<std::string>& modifiers = {}) {
        // The window that had it before may have just closed and handed the focus back to the root.
        if (screen_.FocusedWindow() != window) screen_.Focus(window);
        screen_.Tap(keysym, modifiers);
    }
    // The program is not busy with the keyboard: no wait dialog shows.
    bool NothingToWaitFor() {
        return WaitUntil([&] { return screen_.MappedWindowTitled(WaitDlg::kTitle) == 0; }, kSlowly);
    }
    void ClickInDialog(JourneyScreen::WindowId dialog, quorvi::UINT id) {
        screen_.ClickAt(screen_.ClientOrigin(dialog) + CustomKeyDlg::ControlRect(id).CenterPoint());
    }
    // What another program in front gets when the user taps a key; the assignment may take a moment to
    // reach the key filter after it is stored, so a tap that still came through as itself is tried again.
    Events TypedInFrontWhenTapping(const std::string& keysym, std::size_t events) {
        // One keyboard of fingers for the whole day: each one adds a master device to the server and takes
        // it away again, and the fewer changes of the device hierarchy the journey makes, the better.
        if (!fingers_) fingers_.emplace();
        KeyRecorder recorder(fingers_->MasterKeyboard());
        Events typed;
        for (int attempt = 0; attempt < 3; ++attempt) {
            fingers_->Tap(keysym);
            typed = recorder.Take(events);
            if (typed != Events{"+" + keysym, "-" + keysym}) break;
        }
        return typed;
    }
    // The assignment type a profile gives a key; -1 for none.
    long long StoredAssignmentType(std::uint32_t code, long long profile) {
        return Stored("SELECT macro_type FROM t_key_macro_data WHERE profile = " + std::to_string(profile) +
                      " AND key_code = " + std::to_string(code)).value_or(-1);
    }

    // The window's picture once it held still for a moment, put in the album under the step's name: the
    // program may still be taking the step's input when the test's own check already holds.
    void Snap(const std::string& step, JourneyScreen::WindowId window = 0) {
        using Clock = std::chrono::steady_clock;
        if (window == 0) window = window_id_;
        quorvi::Surface last = screen_.Picture(window);
        auto held_since = Clock::now();
        // Animated parts may never rest: after a while the latest picture is taken as it is.
        const auto until = held_since + std::chrono::seconds(3);
        while (Clock::now() < until && Clock::now() - held_since < std::chrono::milliseconds(400)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            quorvi::Surface next = screen_.Picture(window);
            if (!SamePicture(next, last)) {
                last = std::move(next);
                held_since = Clock::now();
            }
        }
        album_.Add(step, last);
    }
    // Waits until the window's picture differs from `before` (the program took the input).
    bool PictureChangesFrom(const quorvi::Surface& before) {
        return WaitUntil([&] { return !SamePicture(screen_.Picture(window_id_), before); }, kSlowly);
    }

    // Exit from the tray menu (its second entry), sent as a panel sends it once the menu is on the bus
    // (the icon may register first). The program may end before it answers.
    void ExitFromTheTray(BusClient& bus, const std::string& item) {
        EXPECT_TRUE(WaitUntil([&] {
            return bus.Call(item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                            g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0))) != nullptr;
        }, kSlowly)) << "the tray menu is on the bus: " << bus.lastError;
        bus.Call(item, "/MenuBar", "com.canonical.dbusmenu", "Event",
                 g_variant_new("(isvu)", 2, "clicked", g_variant_new_int32(0), 0u));
        EXPECT_EQ(program_->WaitForExit(kSlowly), 0);
    }

    static std::optional<long long> Query(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        std::optional<long long> value;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }

    static constexpr std::chrono::milliseconds kSlowly{15000};
    JourneyScreen screen_;
    ScratchFolder home_;
    JourneyAlbum album_{TASTREL_JOURNEY_DIR};
    std::unique_ptr<ProgramProcess> program_;
    JourneyScreen::WindowId window_id_ = 0;
    std::optional<FingerKeyboard> fingers_;
};

TEST_F(UsersDay, FromTheFirstStartToTheNextMorning) {
    ASSERT_TRUE(screen_.IsOpen()) << "needs the private test desktop (scripts/with-test-env)";
    PanelWatcher panel;
    ASSERT_TRUE(panel.IsReady());
    OpenConnected();

    // First start: the language comes from the locale, the keyboard is found on its cable.
    StartProgram("en_US.UTF-8");
    EXPECT_TRUE(SettingsHold("LCID=1033"));
    ASSERT_TRUE(KeyboardShows("u['plugged']['cable'] and u['device_type']==201"));
    EXPECT_TRUE(ProgramHasTheKeyboard());
    Snap("first-start");

    // The model: the window opened on the key-assignment page once it found the keyboard; back home,
    // the entry of the connected keyboard.
    ASSERT_TRUE(ChooseNavigation(kNavHome));
    Snap("home-page");
    {
        auto* models = FindAs<quorvi::CDeviceCtrl>(kDeviceListId);
        ASSERT_NE(models, nullptr);
        const auto& devices = models->GetDevices();
        const auto present = std::find_if(devices.begin(), devices.end(),
                                          [](const quorvi::DeviceEntry& d) { return d.state == quorvi::CDeviceCtrl::kStatePresent; });
        ASSERT_NE(present, devices.end()) << "the home page lists the connected keyboard";
        const quorvi::Surface before = screen_.Picture(window_id_);
        ClickAt(present->rect.CenterPoint());
        EXPECT_TRUE(PictureChangesFrom(before)) << "choosing the model opens the pages";
        Snap("choose-the-model");
    }

    // Lighting: one colour, less bright, green.
    ASSERT_TRUE(ChooseNavigation(kNavLighting));
    ASSERT_TRUE(Settle());
    Snap("lighting-page");
    const std::string first_light = KeyboardValue("u['light']");
    ChooseListRow(lighting::kModeListId, FindAs<quorvi::DListBox>(lighting::kModeListId)->FindItemData(kSingleColourMode));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(KeyboardShows("str(u['light']) != " + std::string("'''") + first_light + "'''"));
    Snap("light-mode");
    const std::string brightness = KeyboardValue("u['light']['brightness']");
    ClickIn(lighting::kBrightnessId, {Find(lighting::kBrightnessId)->GetRect().Width() / 4,
                                      Find(lighting::kBrightnessId)->GetRect().Height() / 2});
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(KeyboardShows("u['light']['brightness'] != " + brightness));
    Snap("brightness");
    Click(lighting::kFixedColoursFirstId + kGreenSwatch);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(KeyboardShows("u['light']['colour'] == '#00FF00'"));
    Snap("colour");

    // Three keys painted red in the user light mode.
    const std::string single_colour_light = KeyboardValue("u['light']");
    ChooseListRow(lighting::kModeListId, FindAs<quorvi::DListBox>(lighting::kModeListId)->FindItemData(kUserLightMode));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(KeyboardShows("str(u['light']) != " + std::string("'''") + single_colour_light + "'''"));
    Click(lighting::kFixedColoursFirstId + kRedSwatch);
    ASSERT_TRUE(Settle());
    int painted = 0;
    for (const std::uint32_t key : {kKeyQ, kKeyW, kKeyE}) {
        ClickAt(KeyCentre(lighting::kViewId, key));
        ASSERT_TRUE(Settle());
        // Each stroke goes out behind the wait dialog; the next click waits for it, as the user does.
        EXPECT_TRUE(KeyboardShows("u['key_colours'].count('#FF0000') == " + std::to_string(++painted)))
            << KeyboardValue("u['key_colours']");
        EXPECT_TRUE(NothingToWaitFor());
    }
    Snap("paint-three-keys");

    // Key A types Ctrl+C: the key menu's "key combination", C caught in the key field, Ctrl ticked.
    ASSERT_TRUE(ChooseNavigation(kNavKeyAssignment));
    ASSERT_TRUE(Settle());
    const long long first_profile = Stored("SELECT profile FROM t_profile_data WHERE status = 1").value_or(-1);
    {
        const JourneyScreen::WindowId dialog = OpenKeyDialog(kKeyA, kKeyCombinationEntryY);
        ASSERT_NE(dialog, 0u) << "the custom-key dialog opens";
        ClickInDialog(dialog, CustomKeyDlg::kKeyFieldId);
        // The pointer leaves the field before its tip shows: without a window manager the tip's window
        // takes the keyboard's focus as it shows, and on a busy machine the dialog may hear of the loss
        // before it hears that the focus came back, and stop listening.
        screen_.MoveTo(screen_.ClientOrigin(dialog) + CPoint{20, CustomKeyDlg::kHeight - 20});
        const quorvi::Surface empty_field = screen_.Picture(dialog);
        TapInto(dialog, "c");
        EXPECT_TRUE(WaitUntil([&] { return !SamePicture(screen_.Picture(dialog), empty_field); }, kSlowly))
            << "the key field caught C";
        ClickInDialog(dialog, CustomKeyDlg::kCtrlId);
        Snap("ctrl-c-dialog", dialog);
        ClickInDialog(dialog, CustomKeyDlg::kOkId);
        EXPECT_TRUE(WaitUntil([&] { return StoredAssignmentType(kKeyA, first_profile) == kAssignmentKey; }, kSlowly));
        EXPECT_TRUE(WaitUntil([&] { return !screen_.IsMapped(dialog); }, kSlowly)) << "the dialog closes";
        EXPECT_EQ(TypedInFrontWhenTapping("a", 4), (Events{"+Control_L", "+c", "-c", "-Control_L"}));
        Snap("ctrl-c");
    }

    // A macro of four keys, recorded on the macro page, then given to key B.
    ASSERT_TRUE(ChooseNavigation(kNavMacros));
    ASSERT_TRUE(Settle());
    const long long macros = Stored("SELECT COUNT(*) FROM t_macro_data").value_or(-1);
    ASSERT_EQ(macros, 0) << "the recorded macro is the first the dialog offers";
    Click(kNewMacroId);
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_macro_data", 1));
    const long long macro = Stored("SELECT MAX(macro_id) FROM t_macro_data").value_or(-1);
    {
        const quorvi::Surface before = screen_.Picture(window_id_);
        ClickOnlyTheProgram(CentreOf(kStartRecordingId));
        ASSERT_TRUE(PictureChangesFrom(before)) << "recording starts";
        // The page holds the keyboard while it records: the keys reach it wherever the focus is.
        for (const char* key : {"t", "r", "i", "p"}) screen_.Tap(key);
        Snap("macro-recording");
        ClickOnlyTheProgram(CentreOf(kStopRecordingId));
        EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_macrorecord WHERE macro_id = " + std::to_string(macro), 8));
        Snap("macro-recorded");
    }
    ASSERT_TRUE(ChooseNavigation(kNavKeyAssignment));
    ASSERT_TRUE(Settle());
    {
        const JourneyScreen::WindowId dialog = OpenKeyDialog(kKeyB, kMacroEntryY);
        ASSERT_NE(dialog, 0u) << "the custom-key dialog opens";
        Snap("macro-dialog", dialog);
        ClickInDialog(dialog, CustomKeyDlg::kOkId);
        EXPECT_TRUE(WaitUntil([&] { return StoredAssignmentType(kKeyB, first_profile) == kAssignmentMacro; }, kSlowly));
        EXPECT_EQ(Stored("SELECT macro_value FROM t_key_macro_data WHERE key_code = " + std::to_string(kKeyB)), macro);
        EXPECT_TRUE(WaitUntil([&] { return !screen_.IsMapped(dialog); }, kSlowly)) << "the dialog closes";
        EXPECT_EQ(TypedInFrontWhenTapping("b", 8), (Events{"+t", "-t", "+r", "-r", "+i", "-i", "+p", "-p"}));
        Snap("macro-on-a-key");
    }

    // A new profile, chosen.
    const long long profiles = Stored("SELECT COUNT(*) FROM t_profile_data").value_or(-1);
    Click(ProfileListPanel::kNewId);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data", profiles + 1));
    ChooseListRow(ProfileListPanel::kListId, int(profiles));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(StoredBecomes("SELECT status FROM t_profile_data ORDER BY profile DESC LIMIT 1", 1))
        << "the new profile is the active one";
    Snap("new-profile");
    Click(ProfileListPanel::kRenameId);
    Type("Trip");
    PressReturn();
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data WHERE name = 'Trip' AND status = 1", 1))
        << "the active profile is renamed";
    Snap("rename");

    // The profile goes out to a file through the desktop's file dialog and comes back as one more.
    {
        const std::string exported = home_.File("Trip-shared.xml");
        FakePortal portal({0, {"file://" + exported}}, kDesktopPortalName);
        ASSERT_TRUE(portal.IsReady());
        chooser.Answer(home_.File("copy-of-the-window.xml"));
        Click(ProfileListPanel::kExportId);
        EXPECT_TRUE(WaitUntil([&] { return home_.Read("Trip-shared.xml").find("Trip") != std::string::npos; }, kSlowly))
            << "the exported file holds the profile";
        chooser.Answer(home_.File("copy-of-the-window.xml"));
        Click(ProfileListPanel::kImportId);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data WHERE name = 'Trip-shared' AND status = 1", 1))
            << "the imported profile is the active one";
        EXPECT_EQ(portal.Calls().size(), 2u) << "export and import each asked the desktop once";
        Snap("export-and-import");
    }

    // The cable pulled (Ctrl+1 of the emulated keyboard) while the whole keyboard's colours go out: the
    // program lets go of the keyboard and stays usable; plugged back, the same upload goes through.
    ASSERT_TRUE(ChooseNavigation(kNavLighting));
    ASSERT_TRUE(Settle());
    {
        // Filled, every key with a light shows the brush's colour, the colour key Q was painted with.
        const std::shared_ptr<const LayoutState> layout = window->State().Layout();
        ASSERT_TRUE(layout);
        std::size_t lit_keys = 0;
        for (const KeyItem& key : layout->keys) lit_keys += layout->LightIndex(key.code).has_value() ? 1 : 0;
        const std::string brush = "u['key_colours'][" + std::to_string(layout->LightIndex(kKeyQ).value_or(0)) + "]";
        const std::string filled = "u['key_colours'].count(" + brush + ") == " + std::to_string(lit_keys) + " and " +
                                   brush + " != '#000000'";
        ClickOnlyTheProgram(CentreOf(lighting::kFillAllId));
        // Pulled once the upload is under way, its wait dialog up, unless it was over before that showed.
        WaitUntil([&] { return screen_.MappedWindowTitled(WaitDlg::kTitle) != 0; }, std::chrono::seconds(2));
        TapInTheProgram("1", {"Control_L"});
        EXPECT_TRUE(KeyboardShows("not u['plugged']['cable']"));
        EXPECT_TRUE(NothingToWaitFor()) << "no wait is left behind";
        Snap("cable-pulled");
        const quorvi::Surface at_home = screen_.Picture(window_id_);
        TapInTheProgram("1", {"Control_L"});
        EXPECT_TRUE(KeyboardShows("u['plugged']['cable']"));
        EXPECT_TRUE(ProgramHasTheKeyboard());
        // Found again, the keyboard's pages open on key assignment; the user waits for them.
        EXPECT_TRUE(WaitUntil([&] { return !SameArea(screen_.Picture(window_id_), at_home, HeadingArea()); }, kSlowly))
            << "the pages open again";
        ASSERT_TRUE(ChooseNavigation(kNavLighting));
        // The program takes no clicks while it brings the keyboard up to date, so the user may have to
        // click again; filling twice does no harm.
        EXPECT_TRUE(WaitUntil([&] {
            ClickOnlyTheProgram(CentreOf(lighting::kFillAllId));
            return KeyboardShows(filled, std::chrono::seconds(5));
        }, kSlowly)) << KeyboardValue("u['key_colours']");
        Snap("cable-back");
    }

    // Brazilian Portuguese on the settings page: the combo box opens its list in a window of its own.
    ASSERT_TRUE(ChooseNavigation(kNavSettings));
    ASSERT_TRUE(Settle());
    {
        auto* combo = FindAs<quorvi::MComboBox>(SettingsPage::kLanguageId);
        ASSERT_NE(combo, nullptr);
        Click(SettingsPage::kLanguageId);
        ASSERT_NE(combo->GetDropDown(), nullptr);
        const CPoint row =
            combo->GetDropDown()->GetList()->GetItemRect(combo->FindData(kLanguagePortugueseBrazil)).CenterPoint();
        JourneyScreen::WindowId list_window = 0;
        ASSERT_TRUE(WaitUntil([&] { return (list_window = screen_.MappedWindowTitled("ComboWnd")) != 0; }, kSlowly))
            << "the language list opens";
        const CPoint on_screen = screen_.ClientOrigin(list_window) + row;
        screen_.ClickAt(on_screen);
        SwitchLanguage(kLanguagePortugueseBrazil);
        combo->CloseDropDown();
        EXPECT_TRUE(SettingsHold("LCID=1046"));
        Snap("portuguese");
    }

    // Closing to the tray: the close button asks once what it should do; hiding is the offered choice.
    // The question is modal: only the real window is asked.
    screen_.ClickAt(screen_.ClientOrigin(window_id_) + CentreOf(kCloseButtonId));
    JourneyScreen::WindowId question = 0;
    ASSERT_TRUE(WaitUntil([&] { return (question = screen_.MappedWindowTitled(CloseWindowTipDlg::kTitle)) != 0; }, kSlowly));
    EXPECT_TRUE(WaitUntil([&] { return IsPainted(screen_.Picture(question)); }, kSlowly));
    Snap("close-question", question);
    const CPoint confirm = screen_.ClientOrigin(question) +
                           CPoint{CloseWindowTipDlg::kWidth - 70, CloseWindowTipDlg::kHeight - 35};
    screen_.ClickAt(confirm);
    EXPECT_TRUE(SettingsHold("exit_mode=1"));
    EXPECT_TRUE(WaitUntil([&] { return !screen_.IsMapped(window_id_); }, kSlowly)) << "the window went to the tray";

    // Back from the tray: the panel's click on the item.
    BusClient bus;
    ASSERT_TRUE(WaitUntil([&] { return !panel.LastItem().empty(); }, kSlowly)) << "the tray icon registered";
    const std::string item = panel.LastItem();
    EXPECT_TRUE(bus.Call(item, kStatusNotifierItemPath, "org.kde.StatusNotifierItem", "Activate",
                         g_variant_new("(ii)", 0, 0)))
        << bus.lastError;
    ASSERT_TRUE(WaitUntil([&] { return screen_.IsMapped(window_id_); }, kSlowly)) << "the window is back";
    Snap("back-from-the-tray");

    // Exit from the tray menu, the light mode and painted colours noted for the next morning.
    const std::string mode_at_exit = KeyboardValue("u['light']['mode']");
    const std::string red_keys = "SELECT COUNT(*) FROM t_key_light_data WHERE key_rgb = 255";
    const long long red_keys_at_exit = Stored(red_keys).value_or(-1);
    EXPECT_GT(red_keys_at_exit, 3);
    ExitFromTheTray(bus, item);

    // The next morning: everything as it was left.
    StartProgram("en_US.UTF-8");
    EXPECT_TRUE(SettingsHold("LCID=1046")) << "the chosen language outlives the locale";
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data", profiles + 2));
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data WHERE name = 'Trip'", 1));
    EXPECT_TRUE(StoredBecomes("SELECT status FROM t_profile_data WHERE name = 'Trip-shared'", 1));
    EXPECT_EQ(StoredAssignmentType(kKeyA, first_profile), kAssignmentKey);
    EXPECT_EQ(StoredAssignmentType(kKeyB, first_profile), kAssignmentMacro);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM t_macrorecord WHERE macro_id = " + std::to_string(macro)), 8);
    // The emulated keyboard starts afresh with the program, unlike a real one that keeps its painted
    // colours: it gets the light mode back, the colours stay in the store.
    EXPECT_TRUE(KeyboardShows("u['light']['mode'] == " + mode_at_exit));
    EXPECT_EQ(Stored(red_keys), red_keys_at_exit);
    EXPECT_TRUE(ProgramHasTheKeyboard());
    Snap("next-morning");
    ASSERT_TRUE(WaitUntil([&] { return !panel.LastItem().empty() && panel.LastItem() != item; }, kSlowly));
    ExitFromTheTray(bus, panel.LastItem());
}

}  // namespace
}  // namespace tastrel::testing
