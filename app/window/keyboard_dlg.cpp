#include "app/window/keyboard_dlg.h"

#include <cstdio>

#include "app/keys/driver_tool.h"
#include "app/lighting/light_flags.h"
#include "app/window/auxiliary_windows.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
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
      emulator_plugs_(services_.emulator),
      engine_(services_.vhidev, services_.database, services_.open_key_filter, services_.sleeper),
      music_proxy_(*this),
      audio_capture_(std::move(services_.music_capture_source)),
      visualizer_(std::move(services_.visualizer_source)),
      screen_light_(services_.screen_grabber),
      live_stream_(services_.devices, services_.sleeper),
      keyboard_jobs_(KeyboardJobsContext{services_.devices, services_.database, services_.sleeper, state_, engine_,
                                         screen_light_, live_stream_, [this] { return Text(kProfileText); }}),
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
              return version ? int(*version) : -1;
          },
          FirmwareDeviceAccess{[this] { services_.devices.CloseAll(); }, [this] { RefreshPresence(); }},
          [this](int job) { worker_.QueueJob(job); },
          [this] { PostMessage(kMsgUpdateFound, 0, 0); }}),
      exit_(engine_, *services_.desktop, services_.end_process),
      worker_(*this) {
    RegisterJobs();
    RegisterFrameRoutes();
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
    if (services_.instance) services_.instance->StartListening([this] { PostMessage(kMsgShowRequest, 0, 0); });
    AddTrayIcon();
    // Nothing of the main window takes text: input methods stay out of the way.
    text_input::End();
    ApplyProductDescription();
    SetMTimer(kAnimationTickMs);
    worker_.Start();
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
    engine_.Start();
    engine_.Monitor().AddProxy(this, &KeyboardDlg::OnKeyMonitorEvent);
    return true;
}

void KeyboardDlg::StartSoundCapture() {
    music_proxy_.RegisterData(&KeyboardDlg::OnMusicData);
    audio_capture_.SetSendInterval(kMusicSendIntervalMs);
    audio_capture_.Start(music_proxy_, kMusicSendIntervalMs);
}

void KeyboardDlg::AddTrayIcon() {
    const std::string icon = Manager::GetSkinFolder() + kTrayIconFile;
    const TrayIconContent content{Manager::GetDeviceName(), FileExists(icon) ? icon : std::string(),
                                  Text(kTrayCloseBehaviourText), Text(kTrayExitText)};
    // Tray events come on the tray's own thread; the window takes them as its messages.
    services_.desktop->AddTrayIcon(content, [this](const TrayEvent& event) {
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

void KeyboardDlg::RegisterJobs() {
    worker_.SetJobWork(kJobInitialRefresh, [this] {
        if (std::exchange(initial_refresh_done_, true)) return;
        RefreshPresence();
        visualizer_.Initialise();
    });
    worker_.SetJobWork(kJobRefreshAfterArrival, [this] { RefreshPresence(); });
    worker_.SetJobWork(kJobRefreshAfterRemoval, [this] { RefreshPresence(); });
    worker_.SetJobWork(kJobSendProfile, [this] { keyboard_jobs_.SendProfile(); });
    worker_.SetJobWork(kJobSendKeyAssignments, [this] { keyboard_jobs_.SendKeyAssignments(); });
    worker_.SetJobWork(kJobSendLighting, [this] { keyboard_jobs_.SendLighting(); });
    worker_.SetJobWork(kJobSendKeyColours, [this] { keyboard_jobs_.SendKeyColours(); });
    worker_.SetJobWork(kJobFactoryReset, [this] { keyboard_jobs_.FactoryResetKeyboard(); });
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
    if (services_.device_monitor) services_.device_monitor->Stop();
    if (services_.instance) services_.instance->StopListening();
    audio_capture_.Stop();
    engine_.Shutdown();
    // A download would hold the worker for its whole length; it is cut short before waiting.
    worker_.RequestStop();
    services_.http.Cancel();
    worker_.Stop();
    visualizer_.Stop();
    screen_light_.Stop();
    if (services_.desktop->IsTrayIconShown()) services_.desktop->RemoveTrayIcon();
    wait_dlg_.reset();
    DestroyWindow();
}

// ---- window messages ----

LRESULT KeyboardDlg::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_DEVICECHANGE: OnDeviceChangeMessage(); break;
        case kMsgTrayCallback: OnTrayCallback(lparam); break;
        case kMsgExitRequest:
            if (wparam == kExitRequestCode) exit_.Run(0);
            break;
        case WM_COMMAND: OnCommand(LOWORD(wparam)); break;
        case WM_SHOWWINDOW:
            state_.window_visible = wparam != 0;
            worker_.Wake();
            break;
        case WM_KEYDOWN:
            if (OnKeyDown(UINT(wparam))) return 0;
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
        case kMsgWorkerEndWait:
            if (wait_dlg_) wait_dlg_->DoOK();
            return 0;
        case kMsgPresenceChanged: ApplyPresence(); return 0;
        case kMsgUpdateFound: MarkUpdateButtons(); return 0;
        case kMsgShowRequest: ShowFromTray(); return 0;
        default: break;
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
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
    if (command == WPARAM(kTrayCommandExit)) exit_.Run(0);
    if (command == WPARAM(kTrayCommandCloseOptions)) ShowCloseBehaviourDialog();
}

void KeyboardDlg::ShowCloseBehaviourDialog() {
    CloseAuxiliaryWindows(MessageBoxes::kCancel);
    CloseWindowTipDlg question(services_.settings, services_.texts);
    question.Ask(*this);
    UpdateCloseTooltip();
}

void KeyboardDlg::ShowFromTray() {
    WindowSystem::Instance().SetForegroundWindow(m_hWnd);
    ShowWindow(SW_SHOWNORMAL);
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
        exit_.Run(0);
    }
}

bool KeyboardDlg::OnKeyDown(UINT vkey) {
    return WindowSystem::Instance().IsControlDown() && emulator_plugs_.OnControlKey(vkey);
}

void KeyboardDlg::ShowWaitDialog() {
    // The previous one's modal loop has ended; only its object is left.
    wait_dlg_ = std::make_unique<WaitDlg>();
    if (wait_dlg_->CreateOver(*this)) wait_dlg_->ShowModal(SW_SHOW);
}

int KeyboardDlg::ShowMessage(int text, int caption, int layout) {
    return ShowUIMessage(Text(text), this, Text(caption), layout, services_.texts);
}

// ---- the worker's side ----

bool KeyboardDlg::WantsLiveLighting() const {
    const int config = state_.current_light_config;
    return live_view_.load() != nullptr && state_.window_visible && state_.current_page == kNavLighting &&
           state_.device_type < 200 && (config & (LF_MUSIC | LF_SCREEN)) != 0;
}

void KeyboardDlg::StepLiveLighting() {
    LiveKeyView* view = live_view_.load();
    if (!view) return;
    const int connection_mode = keyboard_jobs_.SelectModelInUse();
    live_stream_.Step(state_.current_light_config, visualizer_, screen_light_, *view, connection_mode);
}

bool KeyboardDlg::HasQueuedMacro() { return engine_.Queue().Size() > 0; }

void KeyboardDlg::PlayQueuedMacro() { engine_.PlayNextQueuedMacro(); }

void KeyboardDlg::SetWindowEnabled(bool enabled) { PostMessage(kMsgWorkerEnableWindow, enabled ? 1 : 0, 0); }

void KeyboardDlg::EndWaitDialog() { PostMessage(kMsgWorkerEndWait, 0, 0); }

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
    audio_capture_.SetLevelsWanted(wanted);
    if (!wanted) return;
    keyboard_music_.Send(services_.devices, samples);
}

}  // namespace tastrel
