#pragma once
// The program's main window: the frame (caption, navigation bar, the home page with the list of keyboard
// models) and the host of the pages, which it builds, places, tells what happens and reaches through
// nothing but their Page interface. It is the hub between the pages and the keyboard: control
// notifications go through the control dispatcher (a table each page extends); device, tray and worker
// messages through the window-message dispatcher. The worker (worker.h) runs the jobs the pages and
// device notifications queue. The initialisation brings up the key monitor, the sound capture, the tray
// icon, the product description and its model's layout and database, device notifications and the
// worker, in that order.

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/core/product_description.h"
#include "app/pages/page.h"
#include "app/pages/page_host.h"
#include "app/window/control_commands.h"
#include "app/window/control_dispatch.h"
#include "app/window/control_requests.h"
#include "app/window/exit_sequence.h"
#include "app/window/front_application_profiles.h"
#include "app/window/keyboard_jobs.h"
#include "app/window/live_colour_relay.h"
#include "app/window/presence_tracker.h"
#include "app/window/update_work.h"
#include "app/window/wait_dlg.h"
#include "app/window/window_services.h"
#include "app/window/window_state.h"
#include "app/window/worker.h"
#include "quorviui/core/mdialog.h"

namespace quorvi {
class CDeviceCtrl;
class MTabCtrl;
}  // namespace quorvi

namespace tastrel {

class KeyboardDlg : public quorvi::MDialog, public PageHost, private WorkerHost, private ControlHost {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    explicit KeyboardDlg(WindowServices services);
    ~KeyboardDlg() override;

    // Creates the window (running the initialisation) centred on the screen. False when it cannot.
    bool CreateMainWindow();

    quorvi::LRESULT OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;
    quorvi::BOOL OnInitDialog() override;
    void InitUI(quorvi::CRect client) override;
    void UISize(quorvi::CRect client) override;
    quorvi::LRESULT OnMessage(quorvi::UINT id, quorvi::UINT code, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;
    void OnTimer(quorvi::UINT) override {}

    // The window's own teardown when its modal loop ended by itself: every thread stops, the keys are
    // given back and the tray icon goes. Runs once.
    virtual void Teardown();

    // ---- PageHost ----
    WindowState& State() override { return state_; }
    quorvi::MWindow& Window() override { return *this; }
    const ProductDescription& Product() const override { return product_; }
    const std::string& ProgramFolder() const override { return services_.program_folder; }
    void LoadLayoutFor(int device_type) override;
    void QueueJob(int code) override { worker_.QueueJob(code); }
    void QueueJobOnce(int code) override { worker_.QueueJobUnlessWaiting(code); }
    std::deque<int> PendingJobs() const override { return worker_.PendingJobs(); }
    void RunJobWithWait(int code) override;
    void WakeWorker() override { worker_.Wake(); }
    int ShowMessage(int text, int caption, int layout) override;
    std::string Text(int number) const override { return services_.texts(number); }
    KeyboardDB& Database() override { return services_.database; }
    ProgramEngines& Engines() override { return engines_; }
    SettingsStore& Settings() override { return services_.settings; }
    DesktopServices& Desktop() override { return services_.desktop; }
    FileChooser& Files() override { return services_.file_chooser; }
    ClipboardText* Clipboard() override;
    std::unique_ptr<KeyboardGrab> MakeKeyboardGrab() override;
    UpdateFindings Findings() const override { return update_work_.Findings(); }
    AppProfileSwitcher* AppProfiles() override { return front_profiles_ ? &front_profiles_->Switcher() : nullptr; }

    const WindowState& State() const { return state_; }
    PresenceSnapshot Presence() const { return presence_.LastSnapshot(); }
    // The hosted page that fills this tab panel; null for none.
    Page* FindPage(quorvi::UINT panel_id) const;

private:
    // WorkerHost, on the worker thread.
    bool DeviceFound() const override { return presence_.DeviceFound(); }
    bool ListedDeviceFound() const override { return presence_.ListedDeviceFound(); }
    bool WantsLiveLighting() const override;
    void StepLiveLighting() override;
    bool HasQueuedMacro() override;
    void PlayQueuedMacro() override;
    void SetWindowEnabled(bool enabled) override;
    void EndWaitDialog(int wait_ticket) override;

    // ControlHost, on the UI thread: tastrelctl's requests (keyboard_dlg_control.cpp).
    std::string ProgramFolderSlash() const override { return services_.program_folder + "/"; }
    bool KeyboardReady() const override { return DeviceFound() && ListedDeviceFound(); }
    int ConnectionMode() const override { return presence_.LastSnapshot().decision.connection_mode; }
    std::vector<std::string> PresentKeyboards() const override;
    std::optional<int> FirmwareVersion() override;
    bool Emulated() const override { return services_.emulated_keyboard; }
    std::string ProfileBaseName() const override;
    // Listener thread: hands the request to the UI thread and waits for its answer.
    ControlAnswer SubmitControlRequest(const std::vector<std::string>& args);
    void OnControlRequest(int id);

    // Initialisation steps.
    bool StartKeyMonitor();
    void StartSoundCapture();
    void AddTrayIcon();
    void SetOwnIcon();
    void ApplyProductDescription();
    void StartDeviceNotifications();
    void StartFollowingFrontApplication();
    void RegisterJobs();
    void RegisterFrameRoutes();

    // Building the frame.
    quorvi::MControl* Make(bool area, const char* class_name, quorvi::UINT id, const char* text = nullptr);
    void BuildCaption();
    void BuildNavigation();
    void BuildHomePage();
    void ApplyFrameTexts();
    void ApplyTabVisibility(const LayoutState& layout);
    void UpdateCloseTooltip();
    void ShowPageHeading(int index);

    // Window messages.
    void OnDeviceChangeMessage();
    void OnTrayCallback(quorvi::LPARAM mouse_message);
    void OnCommand(quorvi::WPARAM command);
    void OnWaitEnded(int wait_ticket);
    void OnLanguageChanged();
    void OnWindowShown(bool shown);
    // The profile the application in front asks for, through the page that holds the profile list.
    bool SwitchProfileOnPages(int profile_id);
    void ShowCloseBehaviourDialog();
    void ShowFromTray();
    void ApplyPresence();
    // The frame's own keys; the dialog's key handler keeps its meaning beside it.
    using quorvi::MDialog::OnKeyDown;
    bool OnKeyDown(quorvi::UINT vkey);
    bool ForwardToPages(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam);
    void RunExit();

    // Control notifications of the frame.
    quorvi::LRESULT OnNavigation(int index);
    quorvi::LRESULT OnModelChosen();
    void OnCloseButton();
    void OpenAddress(const std::string& address);
    void SelectNavigation(int index);
    void ShowNavigation(bool shown);

    // Threads' callbacks.
    bool OnKeyMonitorEvent(int kind, int code, bool pressed);
    void OnMusicData(std::span<const std::int16_t> samples, int block_size, int bits_per_sample, int channels);
    void RefreshPresence();

    template <typename Hook>
    void ForEachPage(Hook hook) {
        for (const std::unique_ptr<Page>& page : pages_) hook(*page);
    }

    quorvi::MTabCtrl* Navigation();
    quorvi::CDeviceCtrl* DeviceList();

    WindowServices services_;
    ProgramEngines& engines_;
    WindowState state_;
    PresenceTracker presence_;
    ProductDescription product_;
    ControlDispatchTable dispatch_;
    std::vector<std::unique_ptr<Page>> pages_;
    int shown_page_ = kNavHome;
    // The home page's heading: "select your keyboard" until a refresh found none.
    static constexpr int kSelectKeyboardText = 60;
    static constexpr int kNotConnectedText = 61;
    int home_text_ = kSelectKeyboardText;

    std::mutex notices_mutex_;
    std::deque<std::pair<DeviceChange, std::string>> notices_;
    // The waits in progress, by the ticket of the job each waits for, with their dialog once it shows
    // (UI thread only).
    std::map<int, WaitDlg*> open_waits_;
    int next_wait_ticket_ = 0;
    std::unique_ptr<ClipboardText> clipboard_;
    bool clipboard_opened_ = false;
    LiveColourRelay live_colours_;
    ControlRequests control_requests_;
    // As the keyboard told it at the last firmware check; -1 when not known.
    std::atomic<int> firmware_version_{-1};
    bool initial_refresh_done_ = false;  // worker thread only
    bool torn_down_ = false;
    bool first_frame_shown_ = false;

    AudioCapture::Proxy<KeyboardDlg> music_proxy_;
    KeyboardJobs keyboard_jobs_;
    UpdateWork update_work_;
    ExitSequence exit_;
    // Made once the database is open; it goes before the pages and the database it uses.
    std::unique_ptr<FrontApplicationProfiles> front_profiles_;
    // Last, so it stops before anything it uses goes.
    Worker worker_;
};

}  // namespace tastrel
