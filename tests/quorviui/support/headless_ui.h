#pragma once
// Headless harness for QuorviUI tests and benchmarks.
//
// It runs the real library on SDL's off-screen video driver with a manual clock: windows exist,
// input goes through the same SDL event translation as real input, and time only moves when the
// test says so, so timers, ticks, fades and paint coalescing are checked without waiting.
//
//   quorvi::testing::HeadlessUi ui;                       // one per test; cleans up after itself
//   auto& dlg = ui.OpenDialog({0, 0, 400, 300}, [](quorvi::testing::RecordingDialog& d, quorvi::CRect) {
//       d.CreateControl("CArea", 10, {0, 0, 100, 40}, nullptr);
//   });
//   ui.Click(dlg, {20, 20});                              // move, press, release; then Pump()
//   EXPECT_EQ(dlg.Notifications().size(), 1u);           // (id, code, wparam, lparam) in order
//   ui.RunFor(3000);                                      // virtual time: timers fire in order
//   quorvi::Surface pixels = ui.Render(dlg);              // the whole client composed now
//   ui.SavePng(dlg, "/tmp/look.png");
//   ui.WriteSkin("button.png", 40, 20, {red, green, blue, grey});  // a 4-frame skin in the skin folder
//
// The program folder (and so the skin folder "skins/theme1/") is a fresh temporary folder.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quorviui/core/mdialog.h"
#include "quorviui/os/clock.h"
#include "quorviui/os/input_injection.h"
#include "quorviui/render/surface.h"
#include "quorviui/render/text_observer.h"

namespace quorvi::testing {

struct Notification {
    UINT id;
    UINT code;
    WPARAM wparam;
    LPARAM lparam;
    friend bool operator==(const Notification&, const Notification&) = default;
};

// A dialog that records every notification its controls send and builds its controls with the
// function handed to it.
class RecordingDialog : public MDialog {
public:
    using Builder = std::function<void(RecordingDialog&, CRect)>;

    explicit RecordingDialog(Builder builder = {}) : builder_(std::move(builder)) {}
    void InitUI(CRect client) override {
        if (builder_) builder_(*this, client);
    }
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override {
        notifications_.push_back({id, code, wparam, lparam});
        return answer_;
    }
    const std::vector<Notification>& Notifications() const { return notifications_; }
    // The codes received from control `id`, in order.
    std::vector<UINT> CodesFrom(UINT id) const;
    void ClearNotifications() { notifications_.clear(); }
    void SetAnswer(LRESULT answer) { answer_ = answer; }

private:
    Builder builder_;
    std::vector<Notification> notifications_;
    LRESULT answer_ = 0;
};

class HeadlessUi {
public:
    HeadlessUi();
    ~HeadlessUi();
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

    // Creates, initialises and shows a dialog (the harness owns it). Its controls exist on return.
    RecordingDialog& OpenDialog(CRect rect, RecordingDialog::Builder builder = {}, DWORD ex_style = 0, HWND owner = 0);
    // Takes a dialog of any class that is already created; the harness deletes it at the end.
    void Adopt(std::unique_ptr<MWindow> window);
    void Close(MWindow& window);

    // Input, in client coordinates; each call pumps the messages it caused.
    void MoveTo(MWindow& w, CPoint p);
    void Press(MWindow& w, CPoint p, MouseButton button = MouseButton::Left);
    void Release(MWindow& w, CPoint p, MouseButton button = MouseButton::Left);
    void Click(MWindow& w, CPoint p, MouseButton button = MouseButton::Left);
    void DoubleClick(MWindow& w, CPoint p);
    void Wheel(MWindow& w, CPoint p, int steps);
    void Key(MWindow& w, UINT vkey, KeyModifiers modifiers = {});  // press and release
    void KeyDown(MWindow& w, UINT vkey, KeyModifiers modifiers = {});
    void KeyUp(MWindow& w, UINT vkey, KeyModifiers modifiers = {});
    void Type(MWindow& w, const std::string& utf8);
    void PointerLeave(MWindow& w);

    // The loop. Pump delivers everything ready now without moving time; RunFor moves the clock
    // `ms` forward, delivering every timer, tick and paint in order on the way.
    void Pump();
    void RunFor(std::uint64_t ms);
    ManualClock& Clock() { return clock_; }

    // Pixels: the whole client area composed now (a copy), a pixel of it, or a PNG file of it. A given
    // observer hears of every text drawn on the way.
    Surface Render(MDialog& dialog, TextObserver* observer = nullptr);
    Argb PixelAt(MDialog& dialog, CPoint p);
    bool SavePng(MDialog& dialog, const std::string& path);

    // Files: the temporary program folder, its skin folder, and skin images written into it, one
    // solid colour per frame (frames side by side).
    const std::string& ProgramFolder() const { return program_folder_; }
    std::string SkinFolder() const;
    std::string WriteSkin(const std::string& name, int frame_width, int height, const std::vector<Argb>& frames);

private:
    void Dispatch(const MSG& msg);
    MWindow* FindWindow(HWND hwnd) const;

    ManualClock clock_;
    std::string program_folder_;
    std::vector<std::unique_ptr<MWindow>> windows_;
};

}  // namespace quorvi::testing
