// The main window as a whole: its start-up, device presence, the worker's jobs against the emulated
// keyboard, the close button, the tray and the exit requests.

#include "tests/app/window/main_window_fixture.h"

#include "app/keys/assignment_types.h"
#include "app/lighting/light_flags.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
#include "app/window/job_table.h"
#include "app/window/ui_message_box.h"
#include "app/window/wait_dlg.h"
#include "app/window/window_messages.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "tests/app/window/modal_helpers.h"

namespace tastrel::testing {
namespace {

using quorvi::CPoint;
using quorvi::HWND;

// Click points in window coordinates for the caption's close and website buttons and for the home
// item.
constexpr CPoint kCloseButton{1245, 25};
constexpr CPoint kWebsiteButton{1145, 25};
constexpr CPoint kHomeItem{40, 100};
// The model list on the home page: one 56-pixel entry per model, 8 apart.
constexpr CPoint kFirstModel{646, 346};
// The second entry's centre lies one entry and one gap below the first: 346 + 56 + 8 = 410.
constexpr CPoint kSecondModel{646, 410};
// The close question: its hide choice and its confirm button.
constexpr CPoint kHideChoice{100, 75};
// Both points are relative to the question window, since ClickIn is given its handle.
constexpr CPoint kConfirm{290, 165};

bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The entries of `wanted` that appear in `entries`, in the order they appear there.
std::vector<std::string> OrderOf(const std::vector<std::string>& entries, const std::vector<std::string>& wanted) {
    // Only the first appearance of each wanted entry counts, so repeats later in the log leave the
    // order alone. For entries {b, a, b, c} and wanted {c, b}, the result is {b, c}.
    std::vector<std::string> order;
    for (const std::string& entry : entries) {
        if (Contains(wanted, entry) && !Contains(order, entry)) order.push_back(entry);
    }
    return order;
}

class MainWindowFrameTest : public MainWindowTest {
protected:
    // Null when the control is missing or is not a tab control.
    quorvi::MTabCtrl* Navigation() { return dynamic_cast<quorvi::MTabCtrl*>(Control(kNavigationId)); }
    bool Visible(quorvi::UINT id) { return Control(id) && Control(id)->IsVisible(); }
    bool ShowsConnected() {
        // Connected means: heading text 60; the bar shown with item 1 selected; and the key
        // assignment page in place of the home page, titled with text 51.
        return TextOf(kHomeTextId) == Text(60) && Visible(kNavigationId) && Navigation()->GetSelectItem() == 1 &&
               Visible(kKeyAssignmentPageId) && !Visible(kHomePageId) && TextOf(kPageTitleId) == Text(51);
    }
    bool ShowsNotConnected() {
        // Not connected means: heading text 61; neither the bar nor its back control shown; item 0
        // selected; and the home page showing.
        return TextOf(kHomeTextId) == Text(61) && !Visible(kNavigationId) && !Visible(kNavigationBackId) &&
               Navigation()->GetSelectItem() == 0 && Visible(kHomePageId) && !Visible(kKeyAssignmentPageId);
    }
};

TEST_F(MainWindowFrameTest, StartUpBringsItsPartsUpInOrderAndChecksTheVersionBeforeTheFirstRefresh) {
    // Set before Open so that the version check and later requests reach the local server.
    HttpTestServer& server = UseUpdateServer();
    TestResponse stalled;
    stalled.body = "1.0.0";
    // This response stalls, and WaitForStalls waits until one request has hit it, so the worker
    // stays held inside the version check.
    stalled.stall_after = 0;
    server.Serve("software/version", stalled);
    Open();
    // The version check holds the worker, so both start-up jobs are still there, in their order.
    ASSERT_TRUE(server.WaitForStalls(1));
    EXPECT_EQ(window->PendingJobs(), (std::deque<int>{kJobProgramVersionCheck, kJobInitialRefresh}));
    // Enumeration is among the wanted entries but absent from the expected order, because the
    // first refresh, which enumerates, is queued behind the held check.
    EXPECT_EQ(OrderOf(log.Entries(), {"driver check", "key filter", "tray icon", "device notifications", "enumerate devices"}),
              (std::vector<std::string>{"driver check", "key filter", "tray icon", "device notifications"}));
    EXPECT_TRUE(Logged("sound capture"));

    // The product description and the tri-mode keyboard's layout are applied.
    const auto* list = dynamic_cast<quorvi::CDeviceCtrl*>(Control(kDeviceListId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetDevices().size(), 2u);
    EXPECT_EQ(list->GetDevices()[0].name, "TastrelK1");
    // Entry 1 is the second model added in the constructor; 101 is also the device_type the window
    // takes once that model is plugged.
    EXPECT_EQ(list->GetDevices()[1].type, 101);
    EXPECT_EQ(TextOf(kVersionId), "Ver: 1.0.0");
    EXPECT_NE(TextOf(kCopyrightId).find("Tastrel"), std::string::npos);
    // 201 is the type the window holds from the start-up layout until another model is chosen or
    // arrives.
    EXPECT_EQ(window->State().device_type, 201);
    // The database file is named after the model in use; it changes to the K0 name when that model
    // takes over.
    EXPECT_NE(database.Path().find("TastrelK1_data_v1.db"), std::string::npos);
    EXPECT_EQ(window->GetWindowText(), "Tastrel");
    const TrayIconContent tray = desktop.Content();
    EXPECT_EQ(tray.deviceName, "Tastrel");
    EXPECT_EQ(std::filesystem::path(tray.iconFile).filename(), "Tastrel.ico");
    EXPECT_EQ(tray.closeOptionsText, Text(10));
    EXPECT_EQ(tray.exitText, Text(11));
    EXPECT_EQ(dynamic_cast<quorvi::CImageButton*>(Control(kCloseButtonId))->GetTooltip(), Text(171));
    // No refresh has run yet: the home page asks for a keyboard, with the bar hidden.
    EXPECT_EQ(TextOf(kHomeTextId), Text(60));
    EXPECT_TRUE(Visible(kHomePageId));
    EXPECT_FALSE(Visible(kNavigationId));
}

TEST_F(MainWindowFrameTest, WithoutKeyboardTheFirstRefreshShowsNotConnectedAndStartsTheMusicPicture) {
    Open();
    // With the update address unreachable, the version check cannot stall, so Settle sees both
    // start-up jobs finish.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Logged("enumerate devices"));
    EXPECT_TRUE(WaitFor([&] { return ShowsNotConnected(); }));
    EXPECT_TRUE(Logged("visualizer capture"));
}

TEST_F(MainWindowFrameTest, TheSoundCapturesRestUnlessTheLightingPageShowsTheKeyboardsOwnMusicEffect) {
    KeyboardDlg& shown = Open();
    // Waiting for the visualizer to start first makes the next check prove that both captures were
    // stopped, rather than never started.
    ASSERT_TRUE(Logged("visualizer capture"));
    EXPECT_TRUE(WaitFor([&] { return !music_capture_running.load() && !visualizer_capture_running.load(); }))
        << "the home page needs neither the levels nor the music picture";

    // Each case flips the answer, so every change is seen to be followed.
    struct Case {
        const char* name;
        int page;
        int light_config;
        int device_type;
        bool wanted;
    };
    // In these cases, music is wanted only on the lighting page with LF_MUSIC set and a device
    // type of 201 or 299. Type 150, LF_BRIGHTNESS alone, or the settings page each turn it off.
    const Case cases[] = {
        {"music mode of a keyboard with its own effect", kNavLighting, LF_MUSIC | LF_BRIGHTNESS, 201, true},
        {"a keyboard that takes streamed colours", kNavLighting, LF_MUSIC, 150, false},
        {"back to the keyboard with its own effect", kNavLighting, LF_MUSIC, 299, true},
        {"a mode without music", kNavLighting, LF_BRIGHTNESS, 299, false},
        {"music again", kNavLighting, LF_MUSIC, 299, true},
        {"another page", kNavSettings, LF_MUSIC, 299, false},
    };
    WindowState& state = shown.State();
    for (const Case& c : cases) {
        // The fields are written directly and nothing is posted to the window, so the capture must
        // follow the state itself within WaitFor's five seconds.
        state.device_type = c.device_type;
        state.current_light_config = c.light_config;
        state.current_page = c.page;
        EXPECT_TRUE(WaitFor([&] { return music_capture_running.load() == c.wanted; })) << c.name;
    }
    EXPECT_FALSE(visualizer_capture_running.load()) << "the music picture is not shown meanwhile";
}

TEST_F(MainWindowFrameTest, EachConnectionModeShowsTheKeyboardAndItsRemovalTheNotConnectedState) {
    Open();
    ASSERT_TRUE(Settle());
    // Each mode is plugged and then unplugged, so every mode starts from the not-connected state.
    for (int mode : {kModeCable, kModeReceiver, kModeBluetooth}) {
        SCOPED_TRACE("connection mode " + std::to_string(mode));
        ASSERT_TRUE(emulator->Plug(kK1, mode));
        EXPECT_TRUE(WaitFor([&] { return ShowsConnected(); }));
        EXPECT_TRUE(Visible(kConnectionModeId));
        const auto* list = dynamic_cast<quorvi::CDeviceCtrl*>(Control(kDeviceListId));
        // Entry 0 is the tri-mode keyboard, marked present; entry 1, the cable keyboard, stays 0
        // throughout.
        EXPECT_EQ(list->GetDevices()[0].state, quorvi::CDeviceCtrl::kStatePresent);
        EXPECT_EQ(list->GetDevices()[1].state, 0);
        // Settling after each change keeps jobs of one connection from still running when the next
        // plug or unplug happens.
        ASSERT_TRUE(Settle());

        ASSERT_TRUE(emulator->Unplug(kK1, mode));
        EXPECT_TRUE(WaitFor([&] { return ShowsNotConnected(); }));
        EXPECT_FALSE(Visible(kConnectionModeId));
        EXPECT_EQ(list->GetDevices()[0].state, 0);
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(window->GetWindowText(), "Tastrel") << "the window keeps its title";
}

TEST_F(MainWindowFrameTest, ConnectedKeyboardGetsTheActiveProfileAndItsFirmwareChecked) {
    // Only the requested path is checked afterwards, not what the server answered.
    HttpTestServer& server = UseUpdateServer();
    Open();
    ASSERT_TRUE(Settle());
    Plug(kK1, kModeCable);
    // Job 5 made the default profiles and handed the profile's keys to the key monitor.
    EXPECT_EQ(database.GetProfiles().size(), 3u);
    EXPECT_EQ(window->State().active_profile, database.GetProfiles().front().id);
    bool table_loaded = false;
    for (const ControlRequest& request : filter->Requests()) {
        // Any trigger-table request of the full size counts, whatever the filter received before
        // or after it.
        table_loaded = table_loaded || (request.code == HidUsbFilter::kSetTriggerTable && request.input.size() == kTriggerTableSize);
    }
    EXPECT_TRUE(table_loaded);
    // Job 13 asked the firmware server.
    EXPECT_TRUE(Contains(server.RequestedPaths(), "/firmware/k1/version"));
}

TEST_F(MainWindowFrameTest, AnotherModelThatArrivesTakesOverLayoutAndDatabase) {
    Open();
    ASSERT_TRUE(Settle());
    // Plug waits for the connected view and settles, so the type and the database below have
    // already switched.
    Plug(kK0, kModeCable);
    EXPECT_EQ(window->State().device_type, 101);
    EXPECT_NE(database.Path().find("TastrelK0_data_v1.db"), std::string::npos);
    EXPECT_TRUE(ShowsConnected());
}

TEST_F(MainWindowFrameTest, ChoosingAModelOnTheHomePageOpensItsPages) {
    Open();
    ASSERT_TRUE(Settle());
    Plug(kK1, kModeCable);
    ui.Click(*window, kHomeItem);
    ASSERT_TRUE(Visible(kHomePageId));
    EXPECT_FALSE(Visible(kNavigationId)) << "the home item hides the bar";

    // The model in use: its pages, and nothing for the keyboard to do.
    ui.Click(*window, kFirstModel);
    // Checked straight after the click, with no wait: choosing the model already in use must queue
    // nothing.
    EXPECT_TRUE(ShowsConnected());
    EXPECT_TRUE(window->PendingJobs().empty());

    // Another model: its layout and database.
    ui.Click(*window, kHomeItem);
    // Only the tri-mode keyboard is plugged, yet choosing the second model still switches the
    // layout and the database.
    ui.Click(*window, kSecondModel);
    EXPECT_EQ(window->State().device_type, 101);
    EXPECT_NE(database.Path().find("TastrelK0_data_v1.db"), std::string::npos);
    EXPECT_TRUE(Visible(kKeyAssignmentPageId));
}

TEST_F(MainWindowFrameTest, JobForTheKeyboardIsDroppedWithoutOneAndEndsItsWaitDialog) {
    Open();
    ASSERT_TRUE(Settle());
    // Cleared so that any report seen later can only come from the job under test.
    emulator->ClearTrace();
    ModalWatchdog watchdog(WaitDlg::kTitle);
    // With no keyboard plugged, the lighting job is dropped. The watchdog, on the wait dialog's
    // title, shows whether the window closed that dialog itself.
    window->RunJobWithWait(kJobSendLighting);
    EXPECT_FALSE(watchdog.Fired()) << "the dropped job ended the wait";
    EXPECT_TRUE(window->PendingJobs().empty());
    EXPECT_TRUE(emulator->Trace().empty());
    // Waited for because the window may become enabled only after the dialog's messages are
    // delivered.
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowEnabled(); }));
}

TEST_F(MainWindowFrameTest, MacroKeyIsPlayedByTheWorkerAfterItsJob) {
    Open();
    ASSERT_TRUE(Settle());
    Plug(kK1, kModeCable);
    const int profile = window->State().active_profile;
    MacroRecord greeting;
    greeting.name = "Greeting";
    greeting.play_times = 1;
    const int macro = database.AddMacro(greeting);
    ASSERT_GT(macro, 0);
    // The macro presses 'A' and then releases it.
    database.AddMacroEvents({{0, macro, kRecordKeyDown, 0, 'A', 10, ""}, {0, macro, kRecordKeyUp, 1, 'A', 10, ""}});
    KeyAssignmentRecord row;
    row.profile = profile;
    row.key_code = 'Q';
    // Key Q of the active profile runs the macro.
    row.macro_type = kAssignmentMacro;
    row.macro_value = macro;
    ASSERT_GT(database.SetKeyAssignment(row), 0);
    // Queued and settled so that Q's new assignment is in place before Q is pressed.
    window->QueueJob(kJobSendProfile);
    ASSERT_TRUE(Settle());
    // Discards what the profile job wrote, so only the macro's output is searched.
    keyboard_output.written->Take();

    filter->Queue({'Q', 0, true});
    filter->Queue({'Q', 0, false});
    std::vector<std::string> typed;
    const auto released_after_typing = [&] {
        // Take drains the recorded output, so reports are appended to `typed` across polls and
        // none are lost between them.
        for (const std::string& report : Describe(keyboard_output.written->Take())) typed.push_back(report);
        // "keys 04" is a report holding usage 04, the A key in the HID keyboard table; "keys -"
        // holds no key and must come after the press.
        const auto pressed = std::find(typed.begin(), typed.end(), "keys 04");
        return pressed != typed.end() && std::find(pressed, typed.end(), "keys -") != typed.end();
    };
    EXPECT_TRUE(WaitFor(released_after_typing)) << "the macro types A and lets go of it";
}

TEST_F(MainWindowFrameTest, SecondStartBringsTheHiddenWindowBack) {
    Open();
    window->ShowWindow(quorvi::SW_HIDE);
    ui.Pump();
    ASSERT_FALSE(window->IsWindowVisible());
    // Acts as a second start: the request reaches the window through the instance the constructor
    // acquired under the same name.
    EXPECT_TRUE(SingleInstance::RequestShow(folder.Path(), kInstanceName, sleeper, 3000));
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowVisible() != 0; }));
}

TEST_F(MainWindowFrameTest, CloseButtonHidesOrExitsAsTheStoredChoiceSays) {
    struct Case {
        const char* exit_mode;
        bool hidden;
        bool ended;
    };
    // Mode "1" hides the window and keeps the process; "2" ends it. The hide case must run first,
    // because the log is never cleared between cases and an earlier "end process 0" would fail it.
    const Case cases[] = {{"1", true, false}, {"2", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("exit_mode ") + c.exit_mode);
        // Written before Open so that the new window reads the stored choice at start-up.
        SettingsStore(folder.File("config/settings.ini")).WriteSetting(kSettingExitMode, c.exit_mode);
        Open();
        ModalWatchdog watchdog(CloseWindowTipDlg::kTitle);
        ui.Click(*window, kCloseButton);
        EXPECT_FALSE(watchdog.Fired()) << "no question once the choice is stored";
        EXPECT_EQ(!window->IsWindowVisible(), c.hidden);
        EXPECT_EQ(Contains(log.Entries(), "end process 0"), c.ended);
        EXPECT_EQ(desktop.IsTrayIconShown(), !c.ended) << "the exit takes the tray icon away";
        // Dropped so that the next case builds a fresh window against the newly written setting.
        window.reset();
    }
}

TEST_F(MainWindowFrameTest, FirstCloseAsksOnceAndTheAnswerHoldsForTheNextClose) {
    Open();
    // Registered before the click; when the question opens, it picks the hide choice and confirms.
    WhenWindowShows(CloseWindowTipDlg::kTitle, [](HWND question) {
        ClickIn(question, kHideChoice);
        ClickIn(question, kConfirm);
    });
    {
        ModalWatchdog watchdog(CloseWindowTipDlg::kTitle);
        ui.Click(*window, kCloseButton);
        EXPECT_FALSE(watchdog.Fired());
    }
    EXPECT_FALSE(window->IsWindowVisible());
    // The stored answer is why the second close below asks nothing.
    EXPECT_EQ(SettingsStore(folder.File("config/settings.ini")).ReadSetting(kSettingExitMode), kExitModeHide);

    window->ShowWindow(quorvi::SW_SHOW);
    ui.Pump();
    ModalWatchdog watchdog(CloseWindowTipDlg::kTitle);
    ui.Click(*window, kCloseButton);
    EXPECT_FALSE(watchdog.Fired()) << "asked only once";
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_FALSE(Contains(log.Entries(), "end process 0"));
}

TEST_F(MainWindowFrameTest, QuestionClosedWithoutAnAnswerEndsTheProgram) {
    Open();
    WhenWindowShows(CloseWindowTipDlg::kTitle, [](HWND question) {
        quorvi::WindowSystem::Instance().PostMessage(question, quorvi::WM_CLOSE, 0, 0);
    });
    ui.Click(*window, kCloseButton);
    // Checked right after the click with no wait, because the question ran inside the click's
    // handling.
    EXPECT_TRUE(Contains(log.Entries(), "end process 0"));
}

TEST_F(MainWindowFrameTest, TrayClickShowsTheHiddenWindowAndItsMenuCommandsWork) {
    Open();
    window->ShowWindow(quorvi::SW_HIDE);
    ui.Pump();
    // A right-button release leaves the window hidden; only the left-button press below brings it
    // back.
    desktop.Send({TrayEvent::Kind::Mouse, quorvi::WM_RBUTTONUP, 0, 0});
    ui.Pump();
    EXPECT_FALSE(window->IsWindowVisible()) << "the panel shows the menu itself";
    desktop.Send({TrayEvent::Kind::Mouse, quorvi::WM_LBUTTONDOWN, 0, 0});
    // Send runs the handler on a thread of its own and joins it, so the window's reaction is
    // waited for while WaitFor pumps.
    EXPECT_TRUE(WaitFor([&] { return window->IsWindowVisible() != 0; }));

    // Close options: the question comes up and its answer changes the close button's tip.
    WhenWindowShows(CloseWindowTipDlg::kTitle, [](HWND question) {
        // The choice below kHideChoice stores the exit mode instead of hide.
        ClickIn(question, {100, 110});
        ClickIn(question, kConfirm);
    });
    desktop.Send({TrayEvent::Kind::Command, kTrayCommandCloseOptions, 0, 0});
    {
        ModalWatchdog watchdog(CloseWindowTipDlg::kTitle);
        EXPECT_TRUE(WaitFor([&] {
            // The settings file is read again on every poll, because the window stores the answer
            // only while messages are pumped.
            return SettingsStore(folder.File("config/settings.ini")).ReadSetting(kSettingExitMode) == kExitModeExit;
        }));
        EXPECT_FALSE(watchdog.Fired());
    }
    // The close button's tip follows the stored choice: text 172 here, against text 171 at
    // start-up.
    EXPECT_EQ(dynamic_cast<quorvi::CImageButton*>(Control(kCloseButtonId))->GetTooltip(), Text(172));

    desktop.Send({TrayEvent::Kind::Command, kTrayCommandExit, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return Contains(log.Entries(), "end process 0"); }));
    EXPECT_FALSE(desktop.IsTrayIconShown());
}

TEST_F(MainWindowFrameTest, CloseOptionsAnswerAnOpenMessageBoxWithItsSecondButton) {
    Open();
    // While the box is open, the tray's close options arrive, and the question they raise is
    // confirmed; the box must still return its second button.
    WhenWindowShows(CUIMessageBox::kTitle, [&](HWND) {
        desktop.Send({TrayEvent::Kind::Command, kTrayCommandCloseOptions, 0, 0});
        WhenWindowShows(CloseWindowTipDlg::kTitle, [](HWND question) { ClickIn(question, kConfirm); });
    });
    ModalWatchdog watchdog(CUIMessageBox::kTitle);
    EXPECT_EQ(window->ShowMessage(165, 166, kMessageBoxTwoButtons), kMessageBoxSecondButton);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowFrameTest, ExitMessageEndsTheProgramOnlyWithItsCode) {
    Open();
    // A code other than kExitRequestCode is ignored: the process is not ended and the tray icon
    // stays.
    window->PostMessage(kMsgExitRequest, 611, 0);
    ui.Pump();
    EXPECT_FALSE(Contains(log.Entries(), "end process 0"));
    EXPECT_TRUE(desktop.IsTrayIconShown());
    window->PostMessage(kMsgExitRequest, kExitRequestCode, 0);
    ui.Pump();
    EXPECT_TRUE(Contains(log.Entries(), "end process 0"));
    EXPECT_FALSE(desktop.IsTrayIconShown());
    // The keys went back: the filter's table was cleared on the way out.
    const std::vector<ControlRequest> requests = filter->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().code, HidUsbFilter::kSetTriggerTable);
    // The last filter request must be an all-zero trigger table, sent as the program exits.
    EXPECT_EQ(requests.back().input, std::vector<std::uint8_t>(kClearTriggerTableSize, 0));
}

TEST_F(MainWindowFrameTest, WebsiteButtonOpensTheProductsAddress) {
    Open();
    ui.Click(*window, kWebsiteButton);
    // This address is not an update address, so WriteProductFolder's redirection leaves it as it
    // is.
    EXPECT_EQ(desktop.Opened(), (std::vector<std::string>{"https://www.tastrel.example/"}));
}

TEST_F(MainWindowFrameTest, MissingVirtualKeyboardEndsTheProgramAfterSayingSo) {
    // Set before Open because the driver check runs during start-up.
    driver_present = false;
    // Clicks the box at {190, 175}, in the box's own coordinates, to let the program go on to end.
    WhenWindowShows(CUIMessageBox::kTitle, [](HWND box) { ClickIn(box, {190, 175}); });
    ModalWatchdog watchdog(CUIMessageBox::kTitle);
    Open();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(Contains(log.Entries(), "end process 0"));
    // The program ends before the key filter is opened, so the filter's opener never logs.
    EXPECT_FALSE(Contains(log.Entries(), "key filter"));
}

// Whether any pixel inside `area` differs between the two pictures.
bool Differs(const quorvi::Surface& a, const quorvi::Surface& b, quorvi::CRect area) {
    // Right and bottom are exclusive: {460, 318, 832, 374} covers rows 318 to 373, the 56-pixel
    // first model entry centred on 346.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return true;
        }
    }
    return false;
}

TEST_F(MainWindowFrameTest, ControlDigitsPlugAndUnplugTheEmulatedConnections) {
    Open();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitFor([&] { return ShowsNotConnected(); }));
    // Control+2 reaches the emulated plugs through on_control_key and toggles the tri-mode
    // keyboard's receiver connection; the same keys again unplug it.
    ui.Key(*window, '2', {.control = true});
    EXPECT_TRUE(emulator->IsPlugged(kK1, kModeReceiver));
    EXPECT_TRUE(WaitFor([&] { return ShowsConnected(); }));
    ASSERT_TRUE(Settle());

    ui.Key(*window, '2', {.control = true});
    EXPECT_FALSE(emulator->IsPlugged(kK1, kModeReceiver));
    EXPECT_TRUE(WaitFor([&] { return ShowsNotConnected(); }));

    ui.Key(*window, '2');
    EXPECT_FALSE(emulator->IsPlugged(kK1, kModeReceiver)) << "a digit without Control is the page's";
    ui.Key(*window, '4', {.control = true});
    // Control+4 plugs the cable keyboard by cable, independently of the earlier digit.
    EXPECT_TRUE(emulator->IsPlugged(kK0, kModeCable));
}

// Also makes the pictures of the home page: `make home-shots` sets TASTREL_HOME_SHOTS to the folder
// they go to.
TEST_F(MainWindowFrameTest, HomePageMarksTheConnectedModel) {
    const char* shots = std::getenv("TASTREL_HOME_SHOTS");
    // Without the variable, the pictures go to the test's scratch folder.
    const std::string out = shots ? shots : folder.Path();
    Open();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitFor([&] { return ShowsNotConnected(); }));
    // Rendered once the not-connected view is shown, so the two pictures differ only by the
    // connection.
    const quorvi::Surface not_connected = ui.Render(*window);
    EXPECT_TRUE(not_connected.WritePng(out + "/home-not-connected.png"));

    Plug(kK1, kModeCable);
    ui.Click(*window, kHomeItem);
    ASSERT_TRUE(Visible(kHomePageId));
    const quorvi::Surface connected = ui.Render(*window);
    EXPECT_TRUE(connected.WritePng(out + "/home-connected.png"));

    EXPECT_TRUE(Differs(not_connected, connected, Control(kHomeTextId)->GetRect())) << "the heading changed";
    // The first entry around kFirstModel is {460, 318, 832, 374}; the second, around kSecondModel,
    // is {460, 382, 832, 438}. Each is 56 pixels tall, and they are 8 apart.
    EXPECT_TRUE(Differs(not_connected, connected, {460, 318, 832, 374})) << "the keyboard's entry shows it present";
    EXPECT_FALSE(Differs(not_connected, connected, {460, 382, 832, 438})) << "the older model's entry stays";
    // The top 50 rows hold the caption, which the connection must leave unchanged.
    EXPECT_FALSE(Differs(not_connected, connected, {0, 0, 1000, 50})) << "the caption stays";
    EXPECT_TRUE(Differs(not_connected, connected, Control(kConnectionModeId)->GetRect())) << "the connection is shown";
}

}  // namespace
}  // namespace tastrel::testing
