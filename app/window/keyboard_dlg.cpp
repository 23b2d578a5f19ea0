#include "app/window/keyboard_dlg.h"

#include <cstdio>

#include "app/keys/driver_tool.h"
#include "app/lighting/light_flags.h"
#include "app/pages/key_assignment_page.h"
#include "app/pages/lighting_page.h"
#include "app/pages/macro_page.h"
#include "app/pages/settings_page.h"
#include "app/window/auxiliary_windows.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/ui_message_box.h"
#include "app/window/window_messages.h"
#include "app/window/window_style.h"
#include "quorviui/core/manager.h"
#include "quorviui/os/text_input.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/mrender.h"
#include "quorviui/render/resources.h"

namespace tastrel {
namespace {

using namespace quorvi;

// The on-keyboard music sends one level report this often.
constexpr int kMusicSendIntervalMs = 33;
// The animation tick of the window's controls.
constexpr UINT kAnimationTickMs = 10;
constexpr const char* kTrayIconFile = "Tastrel.ico";
constexpr int kTrayCloseBehaviourText = 10;
constexpr int kTrayExitText = 11;
// The base of the default profiles' names.
constexpr int kProfileText = 65;

bool IsFeatureFamily(int device_type) { return device_type >= 201 && device_type <= 299; }

}  // namespace

KeyboardDlg::KeyboardDlg(WindowServices services)
    : services_(std::move(services)),
      engines_(services_.engines),
      live_colours_([this] { PostMessage(kMsgLiveColours, 0, 0); }),
      music_proxy_(*this),
      keyboard_jobs_(KeyboardJobsContext{services_.devices, services_.database, services_.sleeper, state_,
                                         engines_.Macros(), engines_.Screen(), engines_.LiveStream(),
                                         [this] { return Text(kProfileText); }}),
      update_work_(UpdateWorkContext{
          services_.http,
          services_.program_folder,
          services_.user_data_folder,
          services_.sleeper,
          HandOff{services_.start_program ? services_.start_program : ProgramStarter(StartProgramDetached),
                  [this](int exit_code) { exit_.Run(exit_code); }},
          [this] { return state_.Layout()->firmware_url; },
          [this] { return state_.Layout()->firmware_file; },
          [this] {
              keyboard_jobs_.SelectModelInUse();
              const std::optional<std::uint16_t> version = services_.devices.QueryFirmwareVersion();
              firmware_version_ = version ? int(*version) : -1;
              return firmware_version_.load();
          },
          FirmwareDeviceAccess{[this] { services_.devices.CloseAll(); }, [this] { RefreshPresence(); }},
          [this] { PostMessage(kMsgUpdateFound, 0, 0); },
          [this](int percent) { PostMessage(kMsgUpdateProgress, 0, LPARAM(percent)); }}),
      exit_(engines_.Macros(), services_.desktop, services_.end_process),
      worker_(*this) {
    pages_.push_back(std::make_unique<KeyAssignmentPage>(*this));
    pages_.push_back(std::make_unique<MacroPage>(*this));
    pages_.push_back(std::make_unique<LightingPage>(*this));
    pages_.push_back(std::make_unique<SettingsPage>(*this));
    RegisterJobs();
    RegisterFrameRoutes();
    ForEachPage([this](Page& page) { page.AddRoutes(dispatch_); });
}

KeyboardDlg::~KeyboardDlg() { Teardown(); }

bool KeyboardDlg::CreateMainWindow() {
    // Created hidden and centred first, so the first frame shows where the window stays.
    if (!Create(0, Manager::GetDeviceName().c_str(), kDialogStyle & ~WS_VISIBLE, 0, {0, 0, kWidth, kHeight})) return false;
    CenterWindow();
    return true;
}

BOOL KeyboardDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    if (!StartKeyMonitor()) return 1;
    StartSoundCapture();
    if (services_.instance) {
        services_.instance->StartListening([this] { PostMessage(kMsgShowRequest, 0, 0); },
                                           [this](const std::vector<std::string>& args) { return SubmitControlRequest(args); });
    }
    AddTrayIcon();
    // Nothing of the main window takes text: input methods stay out of the way.
    text_input::End();
    ApplyProductDescription();
    SetMTimer(kAnimationTickMs);
    worker_.Start();
    StartFollowingFrontApplication();
    worker_.QueueJob(kJobProgramVersionCheck);
    worker_.QueueJob(kJobInitialRefresh);
    return 1;
}

bool KeyboardDlg::StartKeyMonitor() {
    if (services_.check_virtual_driver && !services_.check_virtual_driver(services_.vhidev)) {
        ShowUIMessage(DriverErrorBox::kText, this, DriverErrorBox::kTitle, kMessageBoxOneButton, services_.texts);
        services_.end_process(0);
        return false;
    }
    // Without a key filter the keys simply keep their own meaning; nothing to tell the user.
    engines_.Macros().Start();
    engines_.Macros().Monitor().AddProxy(this, &KeyboardDlg::OnKeyMonitorEvent);
    return true;
}

void KeyboardDlg::StartSoundCapture() {
    music_proxy_.RegisterData(&KeyboardDlg::OnMusicData);
    AudioCapture& capture = engines_.MusicCapture();
    capture.SetSendInterval(kMusicSendIntervalMs);
    capture.Start(music_proxy_, kMusicSendIntervalMs);
}

void KeyboardDlg::AddTrayIcon() {
    const std::string icon = Manager::GetSkinFolder() + kTrayIconFile;
    const TrayIconContent content{Manager::GetDeviceName(), FileExists(icon) ? icon : std::string(),
                                  Text(kTrayCloseBehaviourText), Text(kTrayExitText)};
    // Tray events come on the tray's own thread; the window takes them as its messages.
    services_.desktop.AddTrayIcon(content, [this](const TrayEvent& event) {
        if (event.kind == TrayEvent::Kind::Mouse) {
            PostMessage(kMsgTrayCallback, 0, LPARAM(event.code));
        } else {
            PostMessage(WM_COMMAND, event.code, 0);
        }
    });
}

void KeyboardDlg::SetOwnIcon() {
    const std::unique_ptr<Image> icon = MRender::LoadIconFromFile(Manager::GetSkinFolder() + kTrayIconFile);
    if (!icon) return;
    const Surface& frame = icon->Frame(0);
    WindowSystem::Instance().SetWindowIcon(m_hWnd, frame.Pixels(), frame.Stride(), frame.Size());
}

void KeyboardDlg::StartDeviceNotifications() {
    if (!services_.device_monitor) return;
    // The monitor's thread (or the emulator's caller) only notes the interface and wakes the window.
    services_.device_monitor->Start([this](DeviceChange change, const std::string& interface_name) {
        {
            std::lock_guard lock(notices_mutex_);
            notices_.emplace_back(change, interface_name);
        }
        PostMessage(WM_DEVICECHANGE, WPARAM(change), 0);
    });
}

void KeyboardDlg::StartFollowingFrontApplication() {
    // The profile list has chosen the profile in use by now: it counts as chosen by hand.
    front_profiles_ = std::make_unique<FrontApplicationProfiles>(FrontApplicationProfiles::Context{
        services_.database, *this, [this](int profile_id) { return SwitchProfileOnPages(profile_id); },
        services_.settings.ReadSetting(kSettingAppProfilesOff) == 0});
    // Without a display, profiles simply stay as chosen by hand.
    front_profiles_->Start();
}

void KeyboardDlg::RegisterJobs() {
    worker_.SetJobWork(kJobInitialRefresh, [this] {
        if (std::exchange(initial_refresh_done_, true)) return;
        RefreshPresence();
        engines_.MusicPicture().Initialise();
    });
    worker_.SetJobWork(kJobRefreshAfterArrival, [this] { RefreshPresence(); });
    worker_.SetJobWork(kJobRefreshAfterRemoval, [this] { RefreshPresence(); });
    worker_.SetJobWork(kJobSendProfile, [this] {
        keyboard_jobs_.SendProfile();
        PostMessage(kMsgProfileApplied, 0, 0);
    });
    worker_.SetJobWork(kJobSendKeyAssignments, [this] { keyboard_jobs_.SendKeyAssignments(); });
    worker_.SetJobWork(kJobSendLighting, [this] { keyboard_jobs_.SendLighting(); });
    worker_.SetJobWork(kJobSendKeyColours, [this] { keyboard_jobs_.SendKeyColours(); });
    worker_.SetJobWork(kJobSendUserLightSlot, [this] { keyboard_jobs_.SendUserLightSlot(); });
    worker_.SetJobWork(kJobFactoryReset, [this] {
        keyboard_jobs_.FactoryResetKeyboard();
        PostMessage(kMsgProfileApplied, 0, 0);
    });
    worker_.SetJobWork(kJobProgramVersionCheck, [this] { update_work_.CheckProgramVersion(); });
    worker_.SetJobWork(kJobFirmwareVersionCheck, [this] { update_work_.CheckFirmwareVersion(); });
    worker_.SetJobWork(kJobProgramDownload, [this] { update_work_.DownloadProgram(); });
    worker_.SetJobWork(kJobFirmwareToolDownload, [this] { update_work_.DownloadFirmwareTool(); });
    worker_.SetJobWork(kJobLocalFirmwareHandOff, [this] { update_work_.HandOffToLocalUpdater(); });
}

void KeyboardDlg::RefreshPresence() {
    presence_.Refresh(services_.devices);
    PostMessage(kMsgPresenceChanged, 0, 0);
}

void KeyboardDlg::Teardown() {
    if (std::exchange(torn_down_, true)) return;
    ForEachPage([](Page& page) { page.OnExit(); });
    front_profiles_.reset();
    if (services_.device_monitor) services_.device_monitor->Stop();
    // The listener may be waiting for this very thread; nothing it waits for is coming now.
    control_requests_.AnswerAll({kExitRefused, "", "tastrel: the program is closing\n"});
    if (services_.instance) services_.instance->StopListening();
    engines_.MusicCapture().Stop();
    engines_.Macros().Shutdown();
    // A download would hold the worker for its whole length; it is cut short before waiting.
    worker_.RequestStop();
    services_.http.Cancel();
    worker_.Stop();
    // The worker's live step used the music picture and the screen; both stop once it has.
    engines_.StopAll();
    if (services_.desktop.IsTrayIconShown()) services_.desktop.RemoveTrayIcon();
    DestroyWindow();
}

// ---- window messages ----

LRESULT KeyboardDlg::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_DEVICECHANGE: OnDeviceChangeMessage(); break;
        case kMsgTrayCallback: OnTrayCallback(lparam); break;
        case kMsgExitRequest:
            if (wparam == kExitRequestCode) RunExit();
            break;
        case WM_COMMAND: OnCommand(LOWORD(wparam)); break;
        case WM_SHOWWINDOW: OnWindowShown(wparam != 0); break;
        case WM_KEYDOWN:
            // A page may take keys first (a field that captures the key pressed).
            if (OnKeyDown(UINT(wparam)) || ForwardToPages(msg, wparam, lparam)) return 0;
            break;
        case WM_PAINT: {
            const LRESULT result = MDialog::OnWindowMessage(msg, wparam, lparam);
            if (!first_frame_shown_ && WindowSystem::Instance().GetPresentCount(m_hWnd) > 0) {
                first_frame_shown_ = true;
                if (services_.on_first_frame) services_.on_first_frame();
                // The task bar's picture is no part of the first frame: it is decoded once that is shown.
                SetOwnIcon();
            }
            return result;
        }
        case kMsgWorkerEnableWindow: EnableWindow(wparam != 0); return 0;
        case kMsgWorkerEndWait: OnWaitEnded(int(wparam)); return 0;
        case kMsgPresenceChanged: ApplyPresence(); return 0;
        case kMsgShowRequest: ShowFromTray(); return 0;
        case kMsgControlRequest: OnControlRequest(int(wparam)); return 0;
        case kMsgApplyLanguage: OnLanguageChanged(); return 0;
        case kMsgProfileApplied: ForEachPage([](Page& page) { page.OnProfileApplied(); }); return 0;
        case kMsgFrontApplication:
            if (front_profiles_) front_profiles_->OnWake();
            return 0;
        case WM_ENABLE:
            if (front_profiles_) front_profiles_->OnWindowEnabled(wparam != 0);
            break;
        case kMsgLiveColours:
            if (std::optional<LiveColourFrame> frame = live_colours_.Take()) {
                ForEachPage([&](Page& page) { page.OnLiveColours(*frame); });
            }
            return 0;
        default:
            if (ForwardToPages(msg, wparam, lparam)) return 0;
            break;
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

bool KeyboardDlg::ForwardToPages(UINT msg, WPARAM wparam, LPARAM lparam) {
    for (const std::unique_ptr<Page>& page : pages_) {
        if (page->OnWindowMessage(msg, wparam, lparam)) return true;
    }
    return false;
}

void KeyboardDlg::OnDeviceChangeMessage() {
    std::pair<DeviceChange, std::string> notice;
    {
        std::lock_guard lock(notices_mutex_);
        if (notices_.empty()) return;
        notice = std::move(notices_.front());
        notices_.pop_front();
    }
    if (const std::optional<int> job = presence_.OnNotification(notice.first, notice.second)) worker_.QueueJob(*job);
}

void KeyboardDlg::OnTrayCallback(LPARAM mouse_message) {
    // The desktop's tray host shows the menu itself; a click brings the window back.
    if (mouse_message == WM_LBUTTONDOWN || mouse_message == WM_LBUTTONDBLCLK) ShowFromTray();
}

void KeyboardDlg::OnCommand(WPARAM command) {
    if (command == WPARAM(kTrayCommandExit)) RunExit();
    if (command == WPARAM(kTrayCommandCloseOptions)) ShowCloseBehaviourDialog();
}

void KeyboardDlg::RunExit() {
    ForEachPage([](Page& page) { page.OnExit(); });
    exit_.Run(0);
}

void KeyboardDlg::OnWindowShown(bool shown) {
    state_.window_visible = shown;
    ForEachPage([shown](Page& page) { page.OnWindowShown(shown); });
    worker_.Wake();
}

bool KeyboardDlg::SwitchProfileOnPages(int profile_id) {
    for (const std::unique_ptr<Page>& page : pages_) {
        if (page->SwitchProfile(profile_id)) return true;
    }
    return false;
}

void KeyboardDlg::ShowCloseBehaviourDialog() {
    CloseAuxiliaryWindows(MessageBoxes::kCancel);
    CloseWindowTipDlg question(services_.settings, services_.texts);
    question.Ask(*this);
    UpdateCloseTooltip();
}

void KeyboardDlg::ShowFromTray() {
    // Shown before it is raised: the X server refuses the focus to a window that is not mapped.
    ShowWindow(SW_SHOWNORMAL);
    WindowSystem::Instance().SetForegroundWindow(m_hWnd);
    BringToTop();
}

void KeyboardDlg::OnCloseButton() {
    int exit_mode = services_.settings.ReadSetting(kSettingExitMode);
    if (exit_mode == kExitModeNotChosen) {
        CloseWindowTipDlg question(services_.settings, services_.texts);
        question.Ask(*this);
        exit_mode = services_.settings.ReadSetting(kSettingExitMode);
        UpdateCloseTooltip();
    }
    if (exit_mode == kExitModeHide) {
        ShowWindow(SW_HIDE);
    } else {
        // Also when the question was closed without an answer.
        RunExit();
    }
}

bool KeyboardDlg::OnKeyDown(UINT vkey) {
    return services_.on_control_key && WindowSystem::Instance().IsControlDown() && services_.on_control_key(vkey);
}

void KeyboardDlg::RunJobWithWait(int code) {
    const int ticket = ++next_wait_ticket_;
    open_waits_[ticket] = nullptr;
    worker_.QueueJob(code, ticket);
    // Each wait has a dialog of its own that lives until its modal loop is over: a wait begun while
    // another one is open never deletes that one under its loop.
    WaitDlg wait;
    // The emulated keyboard's plugs stay at hand while the program waits on the keyboard: pulling its
    // cable in the middle of a job is what they are there to try.
    wait.SetKeyHandler([this](UINT vkey) { return OnKeyDown(vkey); });
    if (wait.CreateOver(*this)) {
        // A job quicker than its dialog has taken its entry away already.
        if (const auto entry = open_waits_.find(ticket); entry != open_waits_.end()) {
            entry->second = &wait;
            wait.ShowModal(SW_SHOW);
        }
    }
    open_waits_.erase(ticket);
}

void KeyboardDlg::OnWaitEnded(int wait_ticket) {
    const auto open = open_waits_.find(wait_ticket);
    if (open == open_waits_.end()) return;  // that wait is over already (its dialog was closed)
    if (open->second) {
        open->second->DoOK();
    } else {
        open_waits_.erase(open);
    }
}

int KeyboardDlg::ShowMessage(int text, int caption, int layout) {
    return ShowUIMessage(Text(text), this, Text(caption), layout, services_.texts);
}

ClipboardText* KeyboardDlg::Clipboard() {
    if (!std::exchange(clipboard_opened_, true) && services_.open_clipboard) clipboard_ = services_.open_clipboard();
    return clipboard_.get();
}

std::unique_ptr<KeyboardGrab> KeyboardDlg::MakeKeyboardGrab() {
    std::unique_ptr<KeyboardGrab> grab = services_.make_keyboard_grab ? services_.make_keyboard_grab() : nullptr;
    // While a macro records, the profile stays put.
    return front_profiles_ ? front_profiles_->Watch(std::move(grab)) : std::move(grab);
}

Page* KeyboardDlg::FindPage(UINT panel_id) const {
    for (const std::unique_ptr<Page>& page : pages_) {
        if (page->PanelId() == panel_id) return page.get();
    }
    return nullptr;
}

// ---- the worker's side ----

bool KeyboardDlg::WantsLiveLighting() const {
    const int config = state_.current_light_config;
    return state_.window_visible && state_.current_page == kNavLighting && state_.device_type < 200 &&
           (config & (LF_MUSIC | LF_SCREEN)) != 0;
}

void KeyboardDlg::StepLiveLighting() {
    const int connection_mode = keyboard_jobs_.SelectModelInUse();
    engines_.LiveStream().Step(state_.current_light_config, engines_.MusicPicture(), engines_.Screen(), live_colours_,
                               connection_mode);
}

bool KeyboardDlg::HasQueuedMacro() { return engines_.Macros().Queue().Size() > 0; }

void KeyboardDlg::PlayQueuedMacro() { engines_.Macros().PlayNextQueuedMacro(); }

void KeyboardDlg::SetWindowEnabled(bool enabled) { PostMessage(kMsgWorkerEnableWindow, enabled ? 1 : 0, 0); }

void KeyboardDlg::EndWaitDialog(int wait_ticket) {
    if (control_requests_.JobEnded(wait_ticket, KeyboardReady())) return;
    PostMessage(kMsgWorkerEndWait, WPARAM(wait_ticket), 0);
}

// ---- the other threads' callbacks ----

bool KeyboardDlg::OnKeyMonitorEvent(int, int, bool) {
    // The engine's handler, before this one, may have queued a macro: the worker plays it now.
    worker_.Wake();
    return false;
}

void KeyboardDlg::OnMusicData(std::span<const std::int16_t> samples, int, int, int) {
    // Only keyboards of the feature family run their own music effect, while the lighting page shows it.
    // The answer also goes to the capture, which lets the sound server rest while the levels are not
    // needed; it comes every interval, so a change of page, mode or keyboard is followed within one.
    const bool wanted = state_.current_page == kNavLighting && (state_.current_light_config & LF_MUSIC) != 0 &&
                        IsFeatureFamily(state_.device_type);
    engines_.MusicCapture().SetLevelsWanted(wanted);
    if (!wanted) return;
    if (engines_.KeyboardMusicLevels().Send(services_.devices, samples)) {
        PostMessage(kMsgKeyboardMusicLevel, WPARAM(engines_.KeyboardMusicLevels().Value(samples)), 0);
    }
}

}  // namespace tastrel
