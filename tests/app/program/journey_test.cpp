// A user's day with the real program: `tastrel --emulator` runs on an X server, sound server and session
// bus of its own and is driven only through the X server, with XTest clicks and key taps where the
// window shows its controls. Where a control is comes from the same window built here off-screen (the
// pages lay out the 1280 x 720 window the same way every time), kept on the same page as the real one.
// After each step the emulated keyboard's state file, the database or the settings show what the user
// did, and the window's picture goes to the journey album (build/journey/index.html).

#include "tests/app/pages/page_fixture.h"
// After gtest (through the fixture): Xlib's macros would break its headers.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/core/language_text.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/profile_list_panel.h"
#include "app/pages/settings_page.h"
#include "app/platform/status_notifier_item.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/keyboard/dlist_box.h"
#include "tests/app/core/program_process.h"
#include "tests/app/platform/fake_bus_service.h"
#include "tests/app/program/journey_album.h"
#include "tests/app/program/journey_screen.h"

namespace tastrel::testing {
namespace {

namespace fs = std::filesystem;
using quorvi::CPoint;
using quorvi::CRect;

constexpr char kTitle[] = "Tastrel";
// Light modes of the tri-mode keyboard's layout.
constexpr int kSingleColourMode = 4;
constexpr int kGreenSwatch = 2;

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

    // The state file of the emulated keyboard, asked with a Python expression over `u`, the tri-mode
    // keyboard's entry; waits until it holds.
    bool KeyboardShows(const std::string& expression) {
        const std::string check = "python3 -c \"import json,sys; u=json.load(open(sys.argv[1]))['units'][0]; "
                                  "sys.exit(0 if (" + expression + ") else 1)\" '" + StatePath() + "' 2>/dev/null";
        return WaitUntil([&] { return std::system(check.c_str()) == 0; }, kSlowly);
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
        ui.Click(*window, client);
        screen_.ClickAt(screen_.ClientOrigin(window_id_) + client);
    }
    void Click(quorvi::UINT id) { ClickAt(CentreOf(id)); }
    void ClickIn(quorvi::UINT id, CPoint offset) {
        const CRect rect = Find(id)->GetRect();
        ClickAt({rect.left + offset.x, rect.top + offset.y});
    }
    void ChooseNavigation(int index) {
        // The navigation bar's items are 80 pixels high from y 60.
        ClickAt({40, 60 + 80 * index + 40});
    }
    void ChooseListRow(quorvi::UINT id, int row) {
        auto* list = FindAs<quorvi::DListBox>(id);
        ASSERT_NE(list, nullptr);
        list->EnsureVisible(row);
        ClickAt({list->GetItemRect(row).left + 40, list->GetItemRect(row).CenterPoint().y});
    }

    // The window's picture once it stopped changing, put in the album under the step's name.
    void Snap(const std::string& step) {
        quorvi::Surface last = screen_.Picture(window_id_);
        // Animated parts may never rest: after a while the latest picture is taken as it is.
        WaitUntil([&] {
            quorvi::Surface next = screen_.Picture(window_id_);
            const bool same = SamePicture(next, last);
            last = std::move(next);
            return same;
        }, std::chrono::seconds(2));
        album_.Add(step, last);
    }
    // Waits until the window's picture differs from `before` (the program took the input).
    bool PictureChangesFrom(const quorvi::Surface& before) {
        return WaitUntil([&] { return !SamePicture(screen_.Picture(window_id_), before); }, kSlowly);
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
    Snap("first-start");

    // The model: the window opened on the key-assignment page once it found the keyboard; back home,
    // the entry of the connected keyboard.
    ChooseNavigation(kNavHome);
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
    ChooseNavigation(kNavLighting);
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

    // A new profile, chosen.
    ChooseNavigation(kNavKeyAssignment);
    ASSERT_TRUE(Settle());
    const long long profiles = Stored("SELECT COUNT(*) FROM t_profile_data").value_or(-1);
    Click(ProfileListPanel::kNewId);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data", profiles + 1));
    ChooseListRow(ProfileListPanel::kListId, int(profiles));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(StoredBecomes("SELECT status FROM t_profile_data ORDER BY profile DESC LIMIT 1", 1))
        << "the new profile is the active one";
    Snap("new-profile");

    // Brazilian Portuguese on the settings page: the combo box opens its list in a window of its own.
    ChooseNavigation(kNavSettings);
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
    album_.Add("close-question", screen_.Picture(question));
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

    // Exit from the tray menu (its second entry).
    EXPECT_TRUE(bus.Call(item, "/MenuBar", "com.canonical.dbusmenu", "Event",
                         g_variant_new("(isvu)", 2, "clicked", g_variant_new_int32(0), 0u)))
        << bus.lastError;
    EXPECT_EQ(program_->WaitForExit(kSlowly), 0);

    // The next morning: everything as it was left.
    StartProgram("en_US.UTF-8");
    EXPECT_TRUE(SettingsHold("LCID=1046")) << "the chosen language outlives the locale";
    EXPECT_TRUE(StoredBecomes("SELECT COUNT(*) FROM t_profile_data", profiles + 1));
    EXPECT_TRUE(StoredBecomes("SELECT status FROM t_profile_data ORDER BY profile DESC LIMIT 1", 1));
    Snap("next-morning");
    ASSERT_TRUE(WaitUntil([&] { return !panel.LastItem().empty() && panel.LastItem() != item; }, kSlowly));
    EXPECT_TRUE(bus.Call(panel.LastItem(), "/MenuBar", "com.canonical.dbusmenu", "Event",
                         g_variant_new("(isvu)", 2, "clicked", g_variant_new_int32(0), 0u)));
    EXPECT_EQ(program_->WaitForExit(kSlowly), 0);
}

}  // namespace
}  // namespace tastrel::testing
