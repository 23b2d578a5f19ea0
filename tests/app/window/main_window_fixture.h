#pragma once
// The main window on the off-screen window system, against an emulated keyboard bus (the tri-mode
// keyboard as unit 1, the older cable keyboard as unit 2, nothing plugged), a key filter and virtual
// keyboard that keep what they are asked, silent sound sources, a desktop that records what the
// window asks of it, and a product folder whose update addresses lead nowhere. The worker runs on its
// own thread in real time; the window's messages are delivered by WaitFor.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/language_text.h"
#include "app/core/process_state.h"
#include "app/core/single_instance.h"
#include "app/program/emulator_plugs.h"
#include "app/window/keyboard_dlg.h"
#include "emulator/emulator_monitor.h"
#include "emulator/keyboard_emulator.h"
#include "quorviui/core/manager.h"
#include "tests/app/keys/engine_fakes.h"
#include "tests/app/update/support/http_test_server.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/quorviui/support/headless_ui.h"
#include "tests/support/recording_sleeper.h"
#include "tests/support/wait_until.h"

namespace tastrel::testing {

// What the window did, in order, across the threads that tell it.
class EventLog {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// An interface of the emulator that notes a report written from the UI thread (the thread that made the
// backend): nothing may talk to the keyboard from there.
class ThreadCheckingDevice final : public HidDevice {
public:
    ThreadCheckingDevice(std::unique_ptr<HidDevice> device, std::thread::id ui_thread, EventLog& log)
        : device_(std::move(device)), ui_thread_(ui_thread), log_(log) {}
    int Write(std::span<const std::uint8_t> report) override {
        Check();
        return device_->Write(report);
    }
    int SendFeatureReport(std::span<const std::uint8_t> report) override {
        Check();
        return device_->SendFeatureReport(report);
    }
    int GetFeatureReport(std::span<std::uint8_t> buffer) override {
        Check();
        return device_->GetFeatureReport(buffer);
    }
    std::string LastError() const override { return device_->LastError(); }

private:
    void Check() {
        if (std::this_thread::get_id() == ui_thread_) log_.Add("report on the UI thread");
    }

    std::unique_ptr<HidDevice> device_;
    std::thread::id ui_thread_;
    EventLog& log_;
};

// The emulator, with every enumeration noted.
class LoggingBackend final : public HidBackend {
public:
    LoggingBackend(std::shared_ptr<KeyboardEmulator> emulator, EventLog& log) : emulator_(std::move(emulator)), log_(log) {}
    std::vector<HidInterfaceInfo> Enumerate() override {
        log_.Add("enumerate devices");
        return emulator_->Enumerate();
    }
    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        std::unique_ptr<HidDevice> device = emulator_->Open(path);
        if (!device) return nullptr;
        return std::make_unique<ThreadCheckingDevice>(std::move(device), ui_thread_, log_);
    }

private:
    std::shared_ptr<KeyboardEmulator> emulator_;
    EventLog& log_;
    const std::thread::id ui_thread_ = std::this_thread::get_id();
};

// A capture of silence that notes when it starts, and shows whether its owner keeps it running.
class SilentSource final : public LoopbackSource {
public:
    SilentSource(std::string name, SampleType type, EventLog& log, std::atomic<bool>& running)
        : name_(std::move(name)), type_(type), log_(log), running_(running) {}
    bool Start() override {
        log_.Add(name_);
        running_ = true;
        return true;
    }
    void Stop() override { running_ = false; }
    CaptureFormat Format() const override { return MakeCaptureFormat(type_, 48000, 2); }
    PacketRead ReadPacket(PacketSink&) override { return PacketRead::Empty; }
    void SetPacketInterval(int) override {}
    void SetDefaultOutputListener(std::function<void()>) override {}

private:
    std::string name_;
    SampleType type_;
    EventLog& log_;
    std::atomic<bool>& running_;
};

class LoggingMonitor final : public DeviceMonitor {
public:
    LoggingMonitor(std::shared_ptr<KeyboardEmulator> emulator, EventLog& log) : monitor_(std::move(emulator)), log_(log) {}
    bool Start(DeviceChangeCallback callback) override {
        log_.Add("device notifications");
        return monitor_.Start(std::move(callback));
    }
    void Stop() override { monitor_.Stop(); }

private:
    EmulatorMonitor monitor_;
    EventLog& log_;
};

// The desktop as the window sees it: a tray icon the test clicks, an autostart switch, addresses opened.
class FakeDesktop final : public DesktopServices {
public:
    explicit FakeDesktop(EventLog& log) : log_(log) {}

    bool AddTrayIcon(const TrayIconContent& content, std::function<void(const TrayEvent&)> on_event) override {
        std::lock_guard lock(mutex_);
        log_.Add("tray icon");
        content_ = content;
        on_event_ = std::move(on_event);
        shown_ = true;
        return true;
    }
    void RemoveTrayIcon() override {
        std::lock_guard lock(mutex_);
        shown_ = false;
    }
    bool IsTrayIconShown() const override {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    bool SetAutostart(bool enabled) override {
        std::lock_guard lock(mutex_);
        autostart_ = enabled;
        return true;
    }
    bool IsAutostartEnabled() const override {
        std::lock_guard lock(mutex_);
        return autostart_;
    }
    bool OpenWebAddress(const std::string& address) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(address);
        return true;
    }
    bool OpenTarget(const std::string& target) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(target);
        return true;
    }

    // What the panel would report, on a thread of its own as the real one does.
    void Send(const TrayEvent& event) {
        std::function<void(const TrayEvent&)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = on_event_;
        }
        std::thread([handler, event] { handler(event); }).join();
    }
    TrayIconContent Content() const {
        std::lock_guard lock(mutex_);
        return content_;
    }
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    EventLog& log_;
    mutable std::mutex mutex_;
    TrayIconContent content_;
    std::function<void(const TrayEvent&)> on_event_;
    bool shown_ = false;
    bool autostart_ = false;
    std::vector<std::string> opened_;
};

// The file dialogs as a user answers them: each request takes the next prepared answer (none: cancelled).
class ScriptedFileChooser final : public FileChooser {
public:
    std::optional<std::string> Choose(const FileDialogRequest& request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (answers_.empty()) return std::nullopt;
        std::optional<std::string> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    void Answer(std::optional<std::string> path) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(path));
    }
    std::vector<FileDialogRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<FileDialogRequest> requests_;
};

class MainWindowTest : public ::testing::Test {
protected:
    static constexpr int kK1 = 1;
    static constexpr int kK0 = 2;
    static constexpr const char* kInstanceName = "TastrelWindowTest";

    MainWindowTest() {
        ProcessState::Instance().SetLanguageId(kLanguageEnglish);
        // The skins of this build; the product files are the test's own copy.
        quorvi::Manager::SetProgramFolder(std::string(TASTREL_PROGRAM_DIR) + "/");
        quorvi::Manager::SetDeviceName("Tastrel");
        WriteProductFolder(UnreachableAddress());
        // The program makes the database folder before its window opens.
        std::filesystem::create_directories(folder.File("data/db"));
        instance.Acquire();
        emulator->AddKeyboard(TastrelK1Model());
        emulator->AddKeyboard(TastrelK0Model());
    }
    ~MainWindowTest() override {
        window.reset();
        ui.Pump();
    }

    // Tests of the live lighting capture the test desktop's real sound output or X screen; set before Open.
    bool real_sound = false;
    bool real_screen = false;

    // Builds and shows the main window; its initialisation runs here.
    virtual KeyboardDlg& Open() {
        engines = std::make_unique<ProgramEngines>(Sources());
        window = std::make_unique<KeyboardDlg>(Services());
        EXPECT_TRUE(window->CreateMainWindow());
        window->ShowWindow(quorvi::SW_SHOW);
        ui.Pump();
        return *window;
    }

    // The desktop the window uses: the recording one unless a test needs real desktop files.
    virtual DesktopServices& DesktopInUse() { return desktop; }
    // The key filter stands in for X by default; a test on a real X server puts its own in place.
    virtual HidUsbFilter::Monitor::DeviceOpener KeyFilterOpener() {
        auto filter_state = filter;
        return [this, filter_state] {
            log.Add("key filter");
            return std::unique_ptr<HidUsbFilter::FilterDevice>(std::make_unique<FakeFilterDevice>(filter_state));
        };
    }

    tastrel::EngineSources Sources() {
        return tastrel::EngineSources{
            .devices = devices,
            .database = database,
            .vhidev = VirtualKeyboard(),
            .sleeper = sleeper,
            .open_key_filter = KeyFilterOpener(),
            // Null sources and grabber: the test desktop's sound server and X screen, as in the program.
            .music_capture_source =
                real_sound ? nullptr
                           : std::make_unique<SilentSource>("sound capture", SampleType::Int16, log, music_capture_running),
            .visualizer_source = real_sound ? nullptr
                                            : std::make_unique<SilentSource>("visualizer capture", SampleType::Float32,
                                                                             log, visualizer_capture_running),
            .screen_grabber = real_screen ? ScreenLight::GrabberFactory()
                                          : [] { return std::unique_ptr<ScreenGrabber>(); },
        };
    }

    WindowServices Services() {
        return WindowServices{
            .devices = devices,
            .database = database,
            .vhidev = VirtualKeyboard(),
            .http = http,
            .sleeper = sleeper,
            .engines = *engines,
            .desktop = DesktopInUse(),
            .file_chooser = chooser,
            .settings = SettingsStore(folder.File("config/settings.ini")),
            .texts =
                [this](int number) {
                    {
                        std::lock_guard lock(texts_mutex_);
                        texts_asked_.push_back(number);
                    }
                    return CurrentLanguageText(number);
                },
            .program_folder = folder.File("program"),
            .user_data_folder = folder.File("data") + "/",
            .check_virtual_driver =
                [this](VHidev&) {
                    log.Add("driver check");
                    return driver_present;
                },
            .device_monitor = std::make_unique<LoggingMonitor>(emulator, log),
            .open_clipboard = nullptr,
            .make_keyboard_grab = [this] { return make_keyboard_grab ? make_keyboard_grab() : nullptr; },
            .instance = &instance,
            .end_process = [this](int code) { log.Add("end process " + std::to_string(code)); },
            .start_program =
                [this](const std::vector<std::string>& argv) {
                    log.Add("start " + argv.front());
                    return true;
                },
            .background = {},
            .on_first_frame = nullptr,
            .on_control_key = [this](quorvi::UINT vkey) { return plugs.OnControlKey(vkey); },
            .emulated_keyboard = true,
        };
    }

    // Delivers the window's messages until the condition holds (true) or five seconds passed (false).
    bool WaitFor(const std::function<bool()>& condition) {
        return WaitUntil(condition, std::chrono::seconds(5), [this] { ui.Pump(); });
    }
    // Waits until the worker has taken every queued job, including those the window queued on seeing
    // the outcome of earlier ones.
    bool Settle() {
        for (int round = 0; round < 10; ++round) {
            if (!WaitFor([&] { return window->PendingJobs().empty(); })) return false;
            ui.Pump();
            if (window->PendingJobs().empty()) return true;
        }
        return false;
    }
    // Whether the window looked text `number` up since the last ForgetTextsAsked (message boxes look
    // theirs up as they open).
    bool TextAsked(int number) {
        std::lock_guard lock(texts_mutex_);
        return std::find(texts_asked_.begin(), texts_asked_.end(), number) != texts_asked_.end();
    }
    void ForgetTextsAsked() {
        std::lock_guard lock(texts_mutex_);
        texts_asked_.clear();
    }
    bool Logged(const std::string& entry) {
        return WaitFor([&] {
            const auto entries = log.Entries();
            return std::find(entries.begin(), entries.end(), entry) != entries.end();
        });
    }

    // Plugs a connection and waits until the window shows the keyboard connected.
    void Plug(int unit, int mode) {
        ASSERT_TRUE(emulator->Plug(unit, mode));
        ASSERT_TRUE(WaitFor([&] { return window->Presence().decision.view == ConnectionView::Connected; }));
        ASSERT_TRUE(Settle());
    }

    // The virtual keyboard the engines write through: the recording one, unless a test put another in
    // `own_virtual_keyboard` before Open.
    VHidev& VirtualKeyboard() { return own_virtual_keyboard ? *own_virtual_keyboard : vhidev; }

    quorvi::MControl* Control(quorvi::UINT id) { return window->GetControl(id); }
    std::string TextOf(quorvi::UINT id);
    // A text in English, and in the language the program uses now (English unless a test changes it).
    static std::string Text(int number) {
        return LanguageText(std::string(TASTREL_SOURCE_DIR) + "/product/", kLanguageEnglish, number);
    }
    static std::string CurrentLanguageText(int number) {
        return LanguageText(std::string(TASTREL_SOURCE_DIR) + "/product/", ProcessState::Instance().LanguageId(), number);
    }
    // Serves the product's update addresses from a local server instead; before Open.
    HttpTestServer& UseUpdateServer() {
        server_ = std::make_unique<HttpTestServer>();
        WriteProductFolder(server_->BaseUrl());
        return *server_;
    }

    static std::string UnreachableAddress() { return "http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/"; }

    quorvi::testing::HeadlessUi ui;
    ScratchFolder folder;
    EventLog log;
    std::atomic<bool> music_capture_running{false};
    std::atomic<bool> visualizer_capture_running{false};
    std::shared_ptr<KeyboardEmulator> emulator = KeyboardEmulator::Create();
    RecordingSleeper sleeper;
    HidDeviceManager devices{std::make_shared<LoggingBackend>(emulator, log), &sleeper};
    KeyboardDB database;
    RecordingDeviceFinder::State keyboard_output;
    VHidev vhidev{std::make_unique<RecordingDeviceFinder>(keyboard_output)};
    std::shared_ptr<FakeFilterDevice::State> filter = std::make_shared<FakeFilterDevice::State>();

public:
    // Stand-ins a test (or a table of scenes) may replace: the keyboard grab of macro recording, asked
    // for whenever a recording starts (none by default, as on a desktop without one), and, before Open,
    // a virtual keyboard of its own (a real one on an X server, say).
    std::function<std::unique_ptr<KeyboardGrab>()> make_keyboard_grab;
    std::unique_ptr<VHidev> own_virtual_keyboard;

protected:
    HttpClient http;
    bool driver_present = true;
    FakeDesktop desktop{log};
    ScriptedFileChooser chooser;
    SingleInstance instance{folder.Path(), kInstanceName};
    std::unique_ptr<HttpTestServer> server_;
    EmulatorPlugs plugs{emulator};
    std::unique_ptr<ProgramEngines> engines;
    std::unique_ptr<KeyboardDlg> window;

private:
    void WriteProductFolder(const std::string& update_base);

    std::mutex texts_mutex_;
    std::vector<int> texts_asked_;
};

}  // namespace tastrel::testing
