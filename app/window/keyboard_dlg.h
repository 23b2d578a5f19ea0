#pragma once
// The program's main window: the frame (caption, navigation bar, pages), the home page with the list of
// keyboard models, and the hub between the pages and the keyboard. Control notifications go through
// the control dispatcher (a table each page extends); device, tray and worker messages through the
// window-message dispatcher. The worker (worker.h) runs the jobs the pages and device notifications
// queue. The initialisation brings up the key monitor, the sound capture, the tray icon, the product
// description and its model's layout and database, device notifications and the worker, in that order.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "app/core/product_description.h"
#include "app/keys/software_macro_engine.h"
#include "app/lighting/audio_capture.h"
#include "app/lighting/keyboard_music.h"
#include "app/lighting/live_light_stream.h"
#include "app/lighting/screen_light.h"
#include "app/lighting/visualizer.h"
#include "app/window/control_dispatch.h"
#include "app/window/emulator_plugs.h"
#include "app/window/exit_sequence.h"
#include "app/window/keyboard_jobs.h"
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

class KeyboardDlg : public quorvi::MDialog, private WorkerHost {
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

    // For the pages.
    ControlDispatchTable& Dispatcher() { return dispatch_; }
    WindowState& State() { return state_; }
    const WindowState& State() const { return state_; }
    void QueueJob(int code) { worker_.QueueJob(code); }
    std::deque<int> PendingJobs() const { return worker_.PendingJobs(); }
    // Shows the wait dialog modally; returns when the worker's job ended it (or it was closed).
    void ShowWaitDialog();
    // The message box with language texts; returns 1 for the first button, 2 otherwise.
    int ShowMessage(int text, int caption, int layout);
    // Loads the layout of a model: its pages, its database and its light modes.
    void LoadLayoutFor(int device_type);

    // The lighting page's keyboard view, which shows the live lighting; null before the page exists.
    void SetLiveKeyView(LiveKeyView* view) { live_view_.store(view); }

    const ProductDescription& Product() const { return product_; }
    UpdateFindings Findings() const { return update_work_.Findings(); }
    PresenceSnapshot Presence() const { return presence_.LastSnapshot(); }

private:
    // WorkerHost, on the worker thread.
    bool DeviceFound() const override { return presence_.DeviceFound(); }
    bool ListedDeviceFound() const override { return presence_.ListedDeviceFound(); }
    bool WantsLiveLighting() const override;
    void StepLiveLighting() override;
    bool HasQueuedMacro() override;
    void PlayQueuedMacro() override;
    void SetWindowEnabled(bool enabled) override;
    void EndWaitDialog() override;

    // Initialisation steps.
    bool StartKeyMonitor();
    void StartSoundCapture();
    void AddTrayIcon();
    void SetOwnIcon();
    void ApplyProductDescription();
    void StartDeviceNotifications();
    void RegisterJobs();
    void RegisterFrameRoutes();

    // Building the frame.
    quorvi::MControl* Make(bool area, const char* class_name, quorvi::UINT id, const char* text = nullptr);
    void BuildCaption();
    void BuildNavigation();
    void BuildHomePage();
    void ApplyTabVisibility(const LayoutState& layout);
    void UpdateCloseTooltip();

    // Window messages.
    void OnDeviceChangeMessage();
    void OnTrayCallback(quorvi::LPARAM mouse_message);
    void OnCommand(quorvi::WPARAM command);
    void ShowCloseBehaviourDialog();
    void ShowFromTray();
    void ApplyPresence();
    void MarkUpdateButtons();
    // The frame's own keys; the dialog's key handler keeps its meaning beside it.
    using quorvi::MDialog::OnKeyDown;
    bool OnKeyDown(quorvi::UINT vkey);

    // Control notifications of the frame.
    quorvi::LRESULT OnNavigation(int index);
    quorvi::LRESULT OnModelChosen();
    void OnCloseButton();
    void OnAutostartBox();
    void OpenAddress(const std::string& address);
    void SelectNavigation(int index);
    void ShowNavigation(bool shown);

    // Threads' callbacks.
    bool OnKeyMonitorEvent(int kind, int code, bool pressed);
    void OnMusicData(std::span<const std::int16_t> samples, int block_size, int bits_per_sample, int channels);
    void RefreshPresence();

    quorvi::MTabCtrl* Navigation();
    quorvi::CDeviceCtrl* DeviceList();
    std::string Text(int number) const { return services_.texts(number); }

    WindowServices services_;
    WindowState state_;
    PresenceTracker presence_;
    ProductDescription product_;
    ControlDispatchTable dispatch_;
    EmulatorPlugs emulator_plugs_;

    std::mutex notices_mutex_;
    std::deque<std::pair<DeviceChange, std::string>> notices_;
    std::unique_ptr<WaitDlg> wait_dlg_;
    std::atomic<LiveKeyView*> live_view_{nullptr};
    bool initial_refresh_done_ = false;  // worker thread only
    bool torn_down_ = false;
    bool first_frame_shown_ = false;

    // Engines and threads; the worker is last so it stops before anything it uses goes.
    SoftwareMacroEngine engine_;
    KeyboardMusic keyboard_music_;
    AudioCapture::Proxy<KeyboardDlg> music_proxy_;
    AudioCapture audio_capture_;
    Visualizer visualizer_;
    ScreenLight screen_light_;
    LiveLightStream live_stream_;
    KeyboardJobs keyboard_jobs_;
    UpdateWork update_work_;
    ExitSequence exit_;
    Worker worker_;
};

}  // namespace tastrel
