// The settings page as a user works it: the language, the autostart entry, the two resets and the update
// buttons, the last against a local update server.

#include <filesystem>
#include <set>

#include "app/core/language_text.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/keys/app_profile_switcher.h"
#include "app/pages/profile_list_panel.h"
#include "app/pages/settings_page.h"
#include "app/platform/autostart.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mprogress.h"
#include "quorviui/controls/upgrade_button.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/os/input_injection.h"
#include "tests/app/core/scoped_env.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/pages/page_fixture.h"
#include "tests/app/pages/page_messages.h"
#include "tests/app/update/support/zip_builder.h"

namespace tastrel::testing {
namespace {

namespace fs = std::filesystem;
using Settings = SettingsPage;

// Adds helpers over PageTest for the settings page: opening on it, reading the stored settings,
// finding the update buttons, reading the profile list, and choosing a language through the combo
// box's drop-down.
class SettingsPageTest : public PageTest {
protected:
    void OpenOnSettings() {
        OpenConnected();
        ShowPage(kNavSettings);
    }
    // Reads the settings file the program writes under the scratch folder, so a test sees what the
    // next start would read; a new store is built on each call.
    SettingsStore Stored() const { return SettingsStore(folder.File("config/settings.ini")); }
    // Dereferenced without a check: the id must name an update button on the page being shown.
    quorvi::UpgradeButton& Button(quorvi::UINT id) { return *FindAs<quorvi::UpgradeButton>(id); }
    // Profile names in list order; tests use them both for the language the names appear in and
    // for the number of profiles.
    std::vector<std::string> ProfileRows() {
        std::vector<std::string> rows;
        auto* list = FindAs<quorvi::DListBox>(ProfileListPanel::kListId);
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i));
        return rows;
    }
    // Opens the language combo box and clicks the entry with that language's id in its drop-down.
    void ChooseLanguage(int language_id) {
        auto* combo = FindAs<quorvi::MComboBox>(Settings::kLanguageId);
        ClickOn(Settings::kLanguageId);
        // Clicking the box must have opened its drop-down before a row can be picked.
        ASSERT_NE(combo->GetDropDown(), nullptr);
        const quorvi::HWND drop_down = combo->GetDropDown()->GetSafeHwnd();
        // The row is found through the language id with FindData, not by its position, so the
        // order of entries in the box does not matter; the target point is the centre of that row.
        const quorvi::CPoint row = combo->GetDropDown()->GetList()->GetItemRect(combo->FindData(language_id)).CenterPoint();
        // Move, press and release at the same point make one full click inside the drop-down; Pump
        // then lets the window handle those events before the caller checks anything.
        quorvi::input::MouseMove(drop_down, row);
        quorvi::input::MouseButtonEvent(drop_down, quorvi::MouseButton::Left, true, row);
        quorvi::input::MouseButtonEvent(drop_down, quorvi::MouseButton::Left, false, row);
        ui.Pump();
    }
};

TEST_F(SettingsPageTest, TheLanguageBoxOffersEveryLanguageFileByItsOwnName) {
    OpenOnSettings();
    auto* combo = FindAs<quorvi::MComboBox>(Settings::kLanguageId);
    // Exactly two language files are expected, each listed under its own name with its language id
    // as data; the second name is compared as UTF-8 bytes, and English is selected at the start.
    ASSERT_EQ(combo->GetItemCount(), 2);
    EXPECT_EQ(combo->GetItems()[0].text, "English");
    EXPECT_EQ(combo->GetItems()[0].data, kLanguageEnglish);
    EXPECT_EQ(combo->GetItems()[1].text, "Portugu\xC3\xAAs (Brasil)");
    EXPECT_EQ(combo->GetItems()[1].data, kLanguagePortugueseBrazil);
    EXPECT_EQ(combo->GetCurData(), kLanguageEnglish);
}

// Walks every control of the window: after a change of language no text of the old language is left,
// and the window shows just what one opened in the new language shows.
TEST_F(SettingsPageTest, AChosenLanguageIsStoredAndEveryTextOfEveryPageFollowsIt) {
    OpenConnected();
    // Visiting every page first means the texts checked below cover the controls of all pages, not
    // just the settings page.
    for (int page : {kNavKeyAssignment, kNavMacros, kNavLighting, kNavSettings}) ShowPage(page);
    ChooseLanguage(kLanguagePortugueseBrazil);
    EXPECT_EQ(ProcessState::Instance().LanguageId(), kLanguagePortugueseBrazil);
    EXPECT_EQ(Stored().ReadLanguageId(), kLanguagePortugueseBrazil) << "the next start speaks it too";
    // The default profile names follow the language too.
    EXPECT_EQ(ProfileRows(), (std::vector<std::string>{"Perfil 1", "Perfil 2", "Perfil 3"}));

    // Every English text that Portuguese says otherwise; the languages' own names are meant to stay.
    std::set<std::string> english_only;
    // Scans text numbers 1 to 999 in the product's language files; empty English texts and texts
    // both languages share are skipped, since finding those on screen would prove nothing.
    const std::string product = std::string(TASTREL_SOURCE_DIR) + "/product/";
    for (int number = 1; number < 1000; ++number) {
        const std::string english = LanguageText(product, kLanguageEnglish, number);
        if (number != kLanguageOwnNameText && !english.empty() &&
            english != LanguageText(product, kLanguagePortugueseBrazil, number)) {
            english_only.insert(english);
        }
    }
    const std::vector<std::string> switched = ShownTexts();
    for (const std::string& shown : switched) {
        // Each shown entry has a label before ": "; only the text after it is looked up among the
        // English-only texts.
        const std::string text = shown.substr(shown.find(": ") + 2);
        EXPECT_FALSE(english_only.contains(text)) << "still in English: " << shown;
    }

    // Closes the window and unplugs the emulated keyboard so OpenConnected can plug it in again;
    // the new window starts from the stored language, and its texts must equal the switched ones
    // exactly.
    window.reset();
    ui.Pump();
    ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    OpenConnected();
    for (int page : {kNavKeyAssignment, kNavMacros, kNavLighting, kNavSettings}) ShowPage(page);
    EXPECT_EQ(ShownTexts(), switched);
}

// The desktop of the tests, but with the real autostart entry below a private config folder.
class AutostartDesktopTest : public SettingsPageTest {
protected:
    // Forwards the tray and opening calls to the tests' fake desktop, but autostart goes to a real
    // Autostart entry for "Tastrel", so ticking the box writes a real file.
    class Desktop final : public DesktopServices {
    public:
        explicit Desktop(FakeDesktop& tray) : tray_(tray) {}
        bool AddTrayIcon(const TrayIconContent& content, std::function<void(const TrayEvent&)> on_event) override {
            return tray_.AddTrayIcon(content, std::move(on_event));
        }
        void RemoveTrayIcon() override { tray_.RemoveTrayIcon(); }
        bool IsTrayIconShown() const override { return tray_.IsTrayIconShown(); }
        bool SetAutostart(bool enabled) override {
            // Any absolute program path will do here; nothing ever runs the entry.
            return enabled ? entry_.Enable("/opt/tastrel/tastrel") : entry_.Disable();
        }
        bool IsAutostartEnabled() const override { return entry_.IsEnabled(); }
        bool OpenWebAddress(const std::string& address) override { return tray_.OpenWebAddress(address); }
        bool OpenTarget(const std::string& target) override { return tray_.OpenTarget(target); }

    private:
        FakeDesktop& tray_;
        Autostart entry_ = Autostart::ForDevice("Tastrel");
    };

    // The window under test gets this desktop instead of the plain fake one.
    DesktopServices& DesktopInUse() override { return real_entry_desktop_; }
    std::string EntryPath() const { return folder.File("xdg-config/autostart/Tastrel.desktop"); }

    // Declared before real_entry_desktop_, and members are built in declaration order, so
    // XDG_CONFIG_HOME already points into the scratch folder when the entry inside Desktop is
    // built and whenever it is used.
    ScopedEnv config_home_{"XDG_CONFIG_HOME", folder.File("xdg-config")};
    Desktop real_entry_desktop_{desktop};
};

TEST_F(AutostartDesktopTest, TheBoxWritesAndRemovesTheEntryAndShowsWhatIsThere) {
    OpenOnSettings();
    auto* box = FindAs<quorvi::CCheckButton>(Settings::kAutostartId);
    // The box starts unticked; each click must both change the tick and write or remove the file.
    EXPECT_FALSE(box->GetCheck());
    ClickOn(Settings::kAutostartId);
    EXPECT_TRUE(box->GetCheck());
    ASSERT_TRUE(fs::exists(EntryPath()));
    ClickOn(Settings::kAutostartId);
    EXPECT_FALSE(box->GetCheck());
    EXPECT_FALSE(fs::exists(EntryPath()));

    // Made outside the program: the page shows it when it comes up again.
    ASSERT_TRUE(Autostart::ForDevice("Tastrel").Enable("/usr/bin/tastrel"));
    ShowPage(kNavMacros);
    ShowPage(kNavSettings);
    EXPECT_TRUE(box->GetCheck());
}

TEST_F(SettingsPageTest, ResettingKeyAssignmentsEmptiesTheProfileInUseOnlyAfterYes) {
    OpenOnSettings();
    const std::vector<ProfileRecord> profiles = database.GetProfiles();
    // One assignment is set in the profile in use and one in the second profile, so the test can
    // show that only the first is emptied.
    const int active = window->State().active_profile, other = profiles.at(1).id;
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(active, 'A', 2, 0x05)), 0);
    ASSERT_GT(database.SetKeyAssignment(AssignmentRow(other, 'B', 2, 0x04)), 0);

    // Second answers no, and the assignment stays; First answers yes, and the reset is only
    // complete after the queued jobs settle.
    AnswerNextMessage(BoxAnswer::Second);
    ClickOn(Settings::kResetKeysId);
    EXPECT_EQ(database.GetKeyAssignments(active, 0).size(), 1u);

    AnswerNextMessage(BoxAnswer::First);
    ClickOn(Settings::kResetKeysId);
    SettleJobs();
    EXPECT_TRUE(database.GetKeyAssignments(active, 0).empty());
    EXPECT_EQ(database.GetKeyAssignments(other, 0).size(), 1u);
}

// What a factory reset leaves, with the keyboard there and without it.
TEST_F(AutostartDesktopTest, FactoryResetStartsAgainFromTheDefaults) {
    // Runs the whole scenario twice in one test, with and without a keyboard; each round opens its
    // own window and closes it at the end, and the scratch folder carries over, so the second
    // round starts from what the first round's reset left.
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard connected" : "no keyboard");
        Open();
        ASSERT_TRUE(Settle());
        // Only the keyboard round plugs the emulated keyboard, so only that round unplugs it at
        // the end.
        if (keyboard) {
            Plug(kK1, kModeCable);
        } else {
            // The user picks the model on the home page.
            ui.Click(*window, FindAs<quorvi::CDeviceCtrl>(kDeviceListId)->GetDevices().front().rect.CenterPoint());
        }
        ShowPage(kNavKeyAssignment);
        // Sets up everything the reset should undo: a fourth profile, the autostart entry, an exit
        // mode written straight into the settings file, and following the front application
        // switched off.
        ClickOn(ProfileListPanel::kNewId);
        SettleJobs();
        ASSERT_EQ(ProfileRows().size(), 4u);
        ShowPage(kNavSettings);
        ClickOn(Settings::kAutostartId);
        ASSERT_TRUE(fs::exists(EntryPath()));
        Stored().WriteSetting(kSettingExitMode, "1");
        ClickOn(Settings::kFollowFrontApplicationId);
        ASSERT_EQ(Stored().ReadSetting(kSettingAppProfilesOff), 1);
        // The keyboard's count of factory resets must grow by one when it is connected and stay
        // the same without it.
        const int resets_before = Keyboard().factory_resets;

        AnswerNextMessage(BoxAnswer::First);
        ClickOn(Settings::kFactoryResetId);
        SettleJobs();

        // After yes and settled jobs: exit mode 0, English, no autostart entry with the box
        // unticked, following applications on in the file, the box and the switcher, three default
        // profile names, and the first profile active in both the database and the window.
        EXPECT_EQ(Stored().ReadSetting(kSettingExitMode), 0) << "the next close asks again";
        EXPECT_EQ(Stored().ReadLanguageId(), kLanguageEnglish);
        EXPECT_FALSE(fs::exists(EntryPath()));
        EXPECT_FALSE(FindAs<quorvi::CCheckButton>(Settings::kAutostartId)->GetCheck());
        EXPECT_EQ(Stored().ReadSetting(kSettingAppProfilesOff), 0) << "profiles follow applications again";
        EXPECT_TRUE(FindAs<quorvi::CCheckButton>(Settings::kFollowFrontApplicationId)->GetCheck());
        EXPECT_TRUE(window->AppProfiles()->IsEnabled());
        EXPECT_EQ(ProfileRows(), (std::vector<std::string>{"Profile 1", "Profile 2", "Profile 3"}));
        EXPECT_EQ(database.GetProfiles().size(), 3u);
        EXPECT_EQ(database.GetActiveProfile(), database.GetProfiles().front().id);
        EXPECT_EQ(window->State().active_profile, database.GetActiveProfile());
        EXPECT_EQ(Keyboard().factory_resets, resets_before + (keyboard ? 1 : 0));

        // Because the exit mode went back to 0, clicking close must ask again; WM_CLOSE is posted
        // to the question as soon as it shows, so it closes without a choice and the test goes on.
        WhenWindowShows(CloseWindowTipDlg::kTitle, [](quorvi::HWND question) {
            quorvi::WindowSystem::Instance().PostMessage(question, quorvi::WM_CLOSE, 0, 0);
        });
        ModalWatchdog asked(CloseWindowTipDlg::kTitle);
        ForgetTextsAsked();
        ClickOn(kCloseButtonId);
        EXPECT_TRUE(TextAsked(170)) << "the close question came up";

        // Closing the window and unplugging the keyboard lets the next round open a fresh window.
        window.reset();
        ui.Pump();
        if (keyboard) {
            ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
        }
    }
}

// ---- updates, against a local server ----

class UpdateButtonsTest : public SettingsPageTest {
protected:
    // The server offers `newest` with an archive holding its installer (cut short when `truncated`).
    void OfferSoftware(const std::string& newest, bool truncated = false) {
        // One entry named like the installer holds 30000 stored bytes; cutting the last 100 bytes
        // removes the end of the zip, where its directory is kept, so a truncated download cannot
        // be a whole archive.
        const fs::path built = folder.File("built.zip");
        ASSERT_TRUE(WriteZip(built, {{.name = "Keyboard-Software-" + newest, .data = std::string(30000, 'i'), .compress = false}}));
        std::string zip = ReadWholeFile(built);
        TestResponse archive;
        archive.body = zip;
        if (truncated) archive.close_after = zip.size() - 100;
        // The version file's body is just the version string; the archive's path is built from the
        // same string.
        server.Serve("software/version", {.body = newest});
        server.Serve("software/Keyboard-Software-" + newest + ".zip", archive);
    }
    // The program's own version, as config.xml gives it.
    void UseProgramVersion(const std::string& version) {
        std::string config = ReadWholeFile(folder.File("program/config.xml"));
        // The shipped file must hold version "1.0.0"; the assert makes a changed config.xml fail
        // here instead of quietly testing with the old version.
        const std::string shipped = "version=\"1.0.0\"";
        const std::size_t at = config.find(shipped);
        ASSERT_NE(at, std::string::npos);
        config.replace(at, shipped.size(), "version=\"" + version + "\"");
        folder.Write("program/config.xml", config);
    }
    // The server records paths with a leading "/", hence the prefix.
    bool Fetched(const std::string& path) {
        const std::vector<std::string> paths = server.RequestedPaths();
        return std::find(paths.begin(), paths.end(), "/" + path) != paths.end();
    }
    // What the program has done so far, without waiting for more.
    bool Started() { return HasLogged([](const std::string& e) { return e.starts_with("start "); }); }
    bool Ended() { return HasLogged([](const std::string& e) { return e == "end process 0"; }); }
    // Takes the log entries as they are now and looks for a match, without waiting.
    bool HasLogged(const std::function<bool(const std::string&)>& match) {
        const std::vector<std::string> entries = log.Entries();
        return std::any_of(entries.begin(), entries.end(), match);
    }

    HttpTestServer& server = UseUpdateServer();
};

TEST_F(UpdateButtonsTest, ANewerVersionIsOfferedAndInstalledOnlyAfterYes) {
    OfferSoftware("1.0.1");
    OpenOnSettings();
    // Status 1 marks a newer version; the check fetches only the version file, never the archive.
    ASSERT_TRUE(WaitFor([&] { return Button(Settings::kSoftwareUpdateId).GetUpgradeStatus() == 1; }));
    EXPECT_FALSE(Fetched("software/Keyboard-Software-1.0.1.zip")) << "the check only marks the button";

    ForgetTextsAsked();
    // Second answers no: nothing may be downloaded. First then answers yes: the progress bar
    // shows, and the test waits for the logged process end before checking that progress reached
    // 100.
    AnswerNextMessage(BoxAnswer::Second);
    ClickOn(Settings::kSoftwareUpdateId);
    EXPECT_TRUE(TextAsked(953)) << "the question names both versions";
    SettleJobs();
    EXPECT_FALSE(Fetched("software/Keyboard-Software-1.0.1.zip")) << "no means nothing is downloaded";

    AnswerNextMessage(BoxAnswer::First);
    ClickOn(Settings::kSoftwareUpdateId);
    auto* progress = FindAs<quorvi::MProgress>(Settings::kDownloadProgressId);
    EXPECT_TRUE(progress->IsVisible());
    ASSERT_TRUE(Logged("end process 0"));
    EXPECT_TRUE(WaitFor([&] { return progress->GetProgress() == 100; })) << "the progress reached the end";
    const std::vector<std::string> entries = log.Entries();
    // The "start " entry is followed by the installer's path, which begins after its 6 characters;
    // the installer must be a real file in a folder directly under data/temp.
    const auto start = std::find_if(entries.begin(), entries.end(), [](const std::string& e) { return e.starts_with("start "); });
    ASSERT_NE(start, entries.end());
    const fs::path installer = start->substr(6);
    EXPECT_EQ(installer.filename(), "Keyboard-Software-1.0.1");
    EXPECT_TRUE(fs::is_regular_file(installer)) << "unpacked before it was started";
    EXPECT_EQ(installer.parent_path().parent_path(), fs::path(folder.File("data/temp")));
}

TEST_F(UpdateButtonsTest, AnOlderOrTheSameVersionIsNeverOffered) {
    // With the program at 1.2.0, the server offers "1.1", which is older, and "1.2", which must
    // count as the same as 1.2.0 and so not newer; in both rounds the button stays unmarked, one
    // OK says the newest version is installed, and no archive is fetched.
    UseProgramVersion("1.2.0");
    for (const char* served : {"1.1", "1.2"}) {
        SCOPED_TRACE(served);
        OfferSoftware(served);
        OpenOnSettings();
        EXPECT_TRUE(WaitFor([&] { return Fetched("software/version"); }));
        SettleJobs();
        EXPECT_EQ(Button(Settings::kSoftwareUpdateId).GetUpgradeStatus(), 0);
        ForgetTextsAsked();
        AnswerNextMessage(BoxAnswer::Only);
        ClickOn(Settings::kSoftwareUpdateId);
        EXPECT_TRUE(TextAsked(175)) << "you have the newest version";
        SettleJobs();
        EXPECT_FALSE(Fetched(std::string("software/Keyboard-Software-") + served + ".zip"));
        // Closing and unplugging lets the next round open again and check again against the new
        // offer.
        window.reset();
        ui.Pump();
        ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    }
}

TEST_F(UpdateButtonsTest, ATruncatedDownloadIsNeverRunAndTheUserHearsOfIt) {
    OfferSoftware("1.0.1", /*truncated=*/true);
    OpenOnSettings();
    ASSERT_TRUE(WaitFor([&] { return Button(Settings::kSoftwareUpdateId).GetUpgradeStatus() == 1; }));
    ForgetTextsAsked();
    // Yes to the question; the failure may be told before the click has been handled.
    const auto told = AnswerNextTwoMessages(BoxAnswer::First, BoxAnswer::Only);
    ClickOn(Settings::kSoftwareUpdateId);
    ASSERT_TRUE(WaitFor([&] { return *told; })) << "the failure is reported";
    EXPECT_TRUE(TextAsked(956));
    // The cut archive must never be started and no process may end; the progress bar is hidden
    // again and the button stays enabled.
    EXPECT_FALSE(Started());
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(FindAs<quorvi::MProgress>(Settings::kDownloadProgressId)->IsVisible());
    EXPECT_TRUE(Button(Settings::kSoftwareUpdateId).IsEnabled()) << "the user can try again";
}

TEST_F(UpdateButtonsTest, FirmwareIsOfferedWithBothVersionsAndNothingIsFetchedWithoutYes) {
    // The emulated keyboard reports firmware 102: a served 106 marks the button and its question
    // is answered no, while a served 102 leaves it unmarked and its message is closed with OK.
    const struct {
        const char* served;
        bool marked;
        int message;
    } cases[] = {
        {"106", true, 954},   // the keyboard has 102
        {"102", false, 955},  // nothing newer: said so, and OK downloads nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        server.Serve("firmware/k1/version", {.body = c.served});
        OpenOnSettings();
        ASSERT_TRUE(WaitFor([&] { return Fetched("firmware/k1/version"); }));
        SettleJobs();
        EXPECT_EQ(Button(Settings::kFirmwareUpdateId).GetUpgradeStatus(), c.marked ? 1 : 0);
        ForgetTextsAsked();
        AnswerNextMessage(c.marked ? BoxAnswer::Second : BoxAnswer::Only);
        ClickOn(Settings::kFirmwareUpdateId);
        EXPECT_TRUE(TextAsked(c.message));
        SettleJobs();
        // In both cases nothing is fetched and nothing is started.
        EXPECT_FALSE(Fetched(std::string("firmware/k1/FirmwareUpdateTool-") + c.served + ".zip"));
        EXPECT_FALSE(Started());
        window.reset();
        ui.Pump();
        ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    }
}

}  // namespace
}  // namespace tastrel::testing
