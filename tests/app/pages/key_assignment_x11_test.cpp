// Keys assigned on the key-assignment page, pressed for real on an X server of their own: the window runs
// with the X11 key filter, the XTest virtual keyboard and the X11 clipboard, XTest events of a separate
// master keyboard stand in for the user's fingers, and other clients' windows take what comes out.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/keys/assignment_types.h"
#include "app/keys/key_layout.h"
#include "app/keys/x11_clipboard.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/xtest_virtual_device.h"
#include "app/pages/custom_key_dlg.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/key_menu.h"
#include "app/platform/desktop_opener.h"
#include "app/window/window_messages.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/pages/page_fixture.h"
#include "tests/app/window/modal_helpers.h"
// Last: Xlib's macros (None, Bool, Success ...) would break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace tastrel::testing {
namespace {

using Events = std::vector<std::string>;
using quorvi::CPoint;
using quorvi::HWND;

// The code looked for among the view's keys and in the stored row; tapping "a" with the test's
// keyboard presses it.
constexpr int kKeyA = 'A';
// The value given to key A in profile 2; the last test expects it to come out as b.
constexpr int kUsageB = 0x05;

// Opens what it is asked to open the way the program does; the tray and autostart are not needed here.
class OpeningDesktop final : public DesktopServices {
public:
    bool AddTrayIcon(const TrayIconContent&, std::function<void(const TrayEvent&)>) override { return true; }
    void RemoveTrayIcon() override {}
    bool IsTrayIconShown() const override { return false; }
    bool SetAutostart(bool) override { return true; }
    bool IsAutostartEnabled() const override { return false; }
    // Both openers report success only when the opener returns OpenResult::Started.
    bool OpenWebAddress(const std::string& address) override { return DesktopOpener().OpenWebAddress(address) == OpenResult::Started; }
    bool OpenTarget(const std::string& target) override { return OpenWithDesktop(target) == OpenResult::Started; }
};

// A program's window with the input focus that pastes what the clipboard holds on Ctrl + V, as text
// fields do: it asks the clipboard's owner for the text and keeps what it got.
class PasteTarget {
public:
    // Uses a display connection of its own. When opening fails, it records a failure and leaves
    // display_ null, so Pump returns nothing and the destructor closes nothing.
    explicit PasteTarget(int other_master) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            ADD_FAILURE() << "no display";
            return;
        }
        int event_base = 0, error_base = 0;
        // Pump uses the XInput major opcode to tell XI2 generic events apart from other events.
        XQueryExtension(display_, "XInputExtension", &xi_opcode_, &event_base, &error_base);
        int major = 2, minor = 2;
        // Announcing XI 2.2 support comes before selecting XI2 events on the window.
        XIQueryVersion(display_, &major, &minor);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(display_, window_, StructureNotifyMask);
        XMapWindow(display_, window_);
        // Blocks until MapNotify arrives, because X refuses input focus for a window that is not
        // yet viewable.
        for (XEvent event; XWindowEvent(display_, window_, StructureNotifyMask, &event), event.type != MapNotify;) {
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_KeyPress);
        XISetMask(bits, XI_KeyRelease);
        // Selecting for all master devices lets key events from the test's separate master
        // keyboard reach this window, and not only those from the core keyboard.
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(display_, window_, &mask, 1);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        // Each master keyboard has its own focus in XI2, so the keyboard that taps is pointed at
        // this window as well.
        XISetFocus(display_, other_master, window_, CurrentTime);
        // XSync makes the server act on the selections and focus changes before the test taps a
        // key.
        XSync(display_, False);
    }
    ~PasteTarget() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    PasteTarget(const PasteTarget&) = delete;
    PasteTarget& operator=(const PasteTarget&) = delete;

    // Takes the events that came; the text of the last paste, if any.
    std::optional<std::string> Pump() {
        // Only drains what is already queued and never blocks, which is why callers poll it inside
        // WaitFor.
        while (display_ != nullptr && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // SelectionNotify answers AskClipboard's request; a None property means the owner sent
            // nothing.
            if (event.type == SelectionNotify) {
                ReadPasted(event.xselection.property);
                continue;
            }
            XGenericEventCookie* cookie = &event.xcookie;
            // Skips non-XInput events and cookies whose data cannot be fetched, so only fetched
            // data is freed.
            if (cookie->type != GenericEvent || cookie->extension != xi_opcode_ || !XGetEventData(display_, cookie)) continue;
            const auto* key = static_cast<const XIDeviceEvent*>(cookie->data);
            // Reads the keysym at group 0, level 0, so V reads as "v" whatever the modifiers; Ctrl
            // is tracked through Control_L presses and releases only.
            const char* name = XKeysymToString(XkbKeycodeToKeysym(display_, static_cast<KeyCode>(key->detail), 0, 0));
            const std::string keysym = name ? name : "";
            const bool pressed = cookie->evtype == XI_KeyPress;
            if (keysym == "Control_L") control_ = pressed;
            if (keysym == "v" && pressed && control_) AskClipboard();
            XFreeEventData(display_, cookie);
        }
        // pasted_ keeps the last text across calls and stays set once a paste has arrived.
        return pasted_;
    }

private:
    void AskClipboard() {
        // Asks the CLIPBOARD owner for UTF8_STRING text stored in the PASTED property of this
        // window; the reply comes back through Pump as SelectionNotify.
        XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False), XInternAtom(display_, "UTF8_STRING", False),
                          XInternAtom(display_, "PASTED", False), window_, CurrentTime);
        XFlush(display_);
    }
    void ReadPasted(Atom property) {
        if (property == None) return;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units, so reads stop at 4 MiB. Passing True deletes the
        // property after the read, so a later paste starts fresh.
        XGetWindowProperty(display_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                           &remaining, &data);
        if (data != nullptr) {
            // items counts elements of `format` bits, which for 8-bit text equals the byte count.
            pasted_ = std::string(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    int xi_opcode_ = 0;
    bool control_ = false;
    std::optional<std::string> pasted_;
};

class KeyAssignmentOnX11 : public PageTest {
protected:
    // The window and its engines write to this fixture's virtual keyboard until they are gone. The key
    // names' connection goes too, while the private server still runs: closed at exit, after the server,
    // it would end the program with an I/O error.
    ~KeyAssignmentOnX11() override {
        // The window goes first because it holds a reference to *engines.
        window.reset();
        engines.reset();
        KeyLayout::ReplaceCurrent(nullptr);
    }

    KeyboardDlg& Open() override {
        // The engines use the X11 key filter and this fixture's XTest-backed vhidev, so real key
        // presses on the private server pass through the program. Sound and visualizer sources are
        // silent, and no screen grabber is made.
        engines = std::make_unique<ProgramEngines>(EngineSources{
            .devices = devices,
            .database = database,
            .vhidev = x11_vhidev,
            .sleeper = RealSleeper::Instance(),
            .open_key_filter = [] { return std::unique_ptr<HidUsbFilter::FilterDevice>(X11KeyFilter::Open()); },
            .music_capture_source =
                std::make_unique<SilentSource>("sound capture", SampleType::Int16, log, music_capture_running),
            .visualizer_source =
                std::make_unique<SilentSource>("visualizer capture", SampleType::Float32, log, visualizer_capture_running),
            .screen_grabber = [] { return std::unique_ptr<ScreenGrabber>(); },
        });
        // Starts from the fixture's usual services and replaces only vhidev, engines, desktop and
        // clipboard; the keyboard grab, background and first-frame hook stay empty.
        WindowServices base = Services();
        window = std::make_unique<KeyboardDlg>(WindowServices{
            .devices = base.devices,
            .database = base.database,
            .vhidev = x11_vhidev,
            .http = base.http,
            .sleeper = base.sleeper,
            .engines = *engines,
            .desktop = opening_desktop,
            .file_chooser = base.file_chooser,
            .settings = std::move(base.settings),
            .texts = std::move(base.texts),
            .program_folder = std::move(base.program_folder),
            .user_data_folder = std::move(base.user_data_folder),
            .check_virtual_driver = std::move(base.check_virtual_driver),
            .device_monitor = std::move(base.device_monitor),
            .open_clipboard = [] { return std::unique_ptr<ClipboardText>(X11Clipboard::Open()); },
            .make_keyboard_grab = nullptr,
            .instance = base.instance,
            .end_process = std::move(base.end_process),
            .start_program = std::move(base.start_program),
            .background = {},
            .on_first_frame = nullptr,
            .on_control_key = std::move(base.on_control_key),
        });
        EXPECT_TRUE(window->CreateMainWindow());
        window->ShowWindow(quorvi::SW_SHOW);
        ui.Pump();
        return *window;
    }

    KeyAssignmentPage& ThePage() { return *dynamic_cast<KeyAssignmentPage*>(window->FindPage(kKeyAssignmentPageId)); }

    // Chooses key A on the view, then runs a key menu command whose dialog `drive` fills in.
    void AssignToA(int command, std::function<void(HWND dialog)> drive) {
        auto* view = FindAs<quorvi::KeyboardCtrl>(KeyAssignmentPage::kKeyViewId);
        ASSERT_NE(view, nullptr);
        for (const quorvi::KEY_INFO& key : view->GetKeyItems()) {
            // Clicks the centre of every key item whose code is A, in window coordinates: the
            // picture offset plus the view's top-left.
            if (int(key.code) == kKeyA) ui.Click(*window, key.rect.Offset(view->GetPictureOffset() + view->GetRect().TopLeft()).CenterPoint());
        }
        // The menu command acts on the selected key, so A must be selected before it is posted.
        ASSERT_EQ(ThePage().SelectedKey(), kKeyA);
        // `drive` is registered before the command is posted, because the dialog is modal and
        // shows while Pump runs.
        WhenWindowShows(CustomKeyDlg::kTitle, std::move(drive));
        ModalWatchdog watchdog(CustomKeyDlg::kTitle);
        // The command travels as kMsgKeyMenuCommand with its value in LPARAM, and Pump delivers
        // it.
        window->PostMessage(kMsgKeyMenuCommand, 0, quorvi::LPARAM(command));
        ui.Pump();
        ASSERT_FALSE(watchdog.Fired());
        KeyAssignmentRecord row;
        // Checks that a row now exists for key A in profile 1.
        ASSERT_TRUE(database.GetKeyAssignment(1, 0, kKeyA, row)) << "the dialog stored the assignment";
    }

    static void ClickControl(HWND dialog, quorvi::UINT id) { ClickIn(dialog, CustomKeyDlg::ControlRect(id).CenterPoint()); }

    // Output keys are sent as XTest events on the private server, where KeyRecorder and other
    // clients can see them.
    VHidev x11_vhidev{std::make_unique<XTestVirtualDeviceFinder>()};
    OpeningDesktop opening_desktop;
    FingerKeyboard fingers;
};

TEST_F(KeyAssignmentOnX11, AKeyAssignedCtrlCTypesCtrlC) {
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    // Presses C in the key field, ticks Ctrl, then confirms, which stores Ctrl + C for key A.
    AssignToA(kKeyCommandKeyCombination, [](HWND dialog) {
        ClickControl(dialog, CustomKeyDlg::kKeyFieldId);
        quorvi::input::Key(dialog, 'C', true);
        quorvi::input::Key(dialog, 'C', false);
        ClickControl(dialog, CustomKeyDlg::kCtrlId);
        ClickControl(dialog, CustomKeyDlg::kOkId);
    });
    // Recording starts before the tap, so all four events from one press of a are captured.
    KeyRecorder recorder(fingers.MasterKeyboard());
    fingers.Tap("a");
    EXPECT_EQ(recorder.Take(4), (Events{"+Control_L", "+c", "-c", "-Control_L"}));
}

TEST_F(KeyAssignmentOnX11, AKeyAssignedATextPastesItAndGivesTheUserTheirClipboardBack) {
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    AssignToA(kKeyCommandPasteText, [](HWND dialog) {
        ClickControl(dialog, CustomKeyDlg::kTextFieldId);
        quorvi::input::Text(dialog, "pasted by a key");
        ClickControl(dialog, CustomKeyDlg::kOkId);
    });
    // A clipboard owner that stands for the user is set up before the tap; the test later checks
    // that it gets its text back.
    const std::unique_ptr<X11Clipboard> user = X11Clipboard::Open();
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->SetText("the user's own text"));
    // Created after the user's text is set; it takes focus for the tapping keyboard and receives
    // the Ctrl + V that the program types.
    PasteTarget target(fingers.MasterKeyboard());
    fingers.Tap("a");
    std::optional<std::string> pasted;
    EXPECT_TRUE(WaitFor([&] { return (pasted = target.Pump()).has_value(); }));
    EXPECT_EQ(pasted, "pasted by a key");
    // Restoring the user's clipboard happens after the paste, so the check waits until the page
    // reports that pasting is idle.
    ASSERT_TRUE(WaitFor([&] { return ThePage().IsPasteIdle(); }));
    EXPECT_EQ(user->GetText(), "the user's own text");
}

TEST_F(KeyAssignmentOnX11, AKeyAssignedAProgramStartsItWithItsPathAsOneArgument) {
    // The path holds spaces and double quotes, so the script only receives it intact when it is
    // passed as a single argument.
    const std::string out = folder.File("ran.txt");
    const std::string program =
        folder.Write("apps/My \"quoted\" apps/record it", "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" > '" + out + "'\n");
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    // The file chooser answers the dialog's Browse button with this path.
    chooser.Answer(program);
    AssignToA(kKeyCommandLaunchProgram, [](HWND dialog) {
        ClickControl(dialog, CustomKeyDlg::kBrowseId);
        ClickControl(dialog, CustomKeyDlg::kOkId);
    });
    fingers.Tap("a");
    std::string ran;
    EXPECT_TRUE(WaitFor([&] {
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        ran = text.str();
        // Polls until a second newline appears, so both lines have been written before the
        // comparison.
        return ran.find('\n', ran.find('\n') + 1) != std::string::npos;
    }));
    // Expected: the script's own path as $0, and zero arguments.
    EXPECT_EQ(ran, program + "\n0\n");
}

TEST_F(KeyAssignmentOnX11, AProfileSwitchKeyChangesTheProfileAndTheNextPressFollowsIt) {
    OpenConnected();
    ShowPage(kNavKeyAssignment);
    // The switch needs a second profile to choose from the list.
    ASSERT_GE(database.GetProfiles().size(), 2u);
    KeyAssignmentRecord remap;
    remap.profile = 2;
    remap.key_code = kKeyA;
    remap.macro_type = kAssignmentKey;
    remap.macro_value = kUsageB;
    // Profile 2's mapping for A is written directly, and a positive result counts as stored.
    ASSERT_GT(database.SetKeyAssignment(remap), 0);
    AssignToA(kKeyCommandSwitchProfile, [](HWND dialog) {
        // The second profile of the list, then OK.
        WhenWindowShows("ComboWnd", [dialog](HWND list) {
            ClickIn(list, {20, 6 + 30 + 15});
            ClickControl(dialog, CustomKeyDlg::kOkId);
        });
        ClickControl(dialog, CustomKeyDlg::kValueListId);
    });
    KeyRecorder recorder(fingers.MasterKeyboard());
    fingers.Tap("a");
    // The switch takes effect asynchronously, so the test waits for the window's state before
    // checking the database.
    EXPECT_TRUE(WaitFor([&] { return window->State().active_profile == 2; }));
    EXPECT_EQ(database.GetActiveProfile(), 2);
    // Waits up to 300 ms for any event and expects none.
    EXPECT_EQ(recorder.Take(1, std::chrono::milliseconds(300)), Events{}) << "the switch key itself types nothing";
    fingers.Tap("a");
    // The second tap follows profile 2's mapping and types b.
    EXPECT_EQ(recorder.Take(2), (Events{"+b", "-b"}));
}

}  // namespace
}  // namespace tastrel::testing
