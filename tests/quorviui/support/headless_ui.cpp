/*
 * Provides a headless test environment. HeadlessUi creates a temporary program folder holding a
 * skin folder, selects the off-screen video driver, installs its clock into the WindowSystem, and
 * owns the windows it opens or adopts. Each input helper injects one event through the input
 * functions and then calls Pump, which dispatches every message already due, so the helper returns
 * with its effects handled. The destructor destroys the windows in reverse order, drains their
 * messages and removes the folder.
 */
#include "tests/quorviui/support/headless_ui.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "quorviui/core/manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/draw_context.h"

namespace quorvi::testing {
namespace {

WindowSystem& WS() { return WindowSystem::Instance(); }

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorviui-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which needs the writable buffer that data()
    // gives; the returned path ends in "/" so file names can be appended.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern + "/";
}

}  // namespace

std::vector<UINT> RecordingDialog::CodesFrom(UINT id) const {
    // Codes keep the order in which notifications arrived, so tests can compare sequences.
    std::vector<UINT> codes;
    for (const auto& n : notifications_)
        if (n.id == id) codes.push_back(n.code);
    return codes;
}

HeadlessUi::HeadlessUi() : program_folder_(MakeTempFolder()) {
    // The off-screen driver needs no display; a test environment may still choose another.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!Manager::InitGdiplus()) throw std::runtime_error("the window system did not start");
    WS().SetClock(&clock_);
    // SkinFolder asks Manager, so the program folder is set before the skin folder is created
    // below.
    Manager::SetProgramFolder(program_folder_);
    std::filesystem::create_directories(SkinFolder());
}

HeadlessUi::~HeadlessUi() {
    // Windows are destroyed in reverse of their opening; the Pump after the clear handles messages
    // produced while they were destroyed, before the clock is detached.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) it->reset();
    windows_.clear();
    Pump();
    WS().SetClock(nullptr);
    Manager::SetProgramFolder({});
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(program_folder_, ignored);
}

RecordingDialog& HeadlessUi::OpenDialog(CRect rect, RecordingDialog::Builder builder, DWORD ex_style, HWND owner) {
    auto dialog = std::make_unique<RecordingDialog>(std::move(builder));
    if (!dialog->Create(owner, "Test", 0x96020000, ex_style, rect)) throw std::runtime_error("dialog not created");
    // The reference is taken before the unique_ptr moves into windows_; the object itself does not
    // move, so the reference stays valid while ui holds it.
    RecordingDialog& result = *dialog;
    windows_.push_back(std::move(dialog));
    Pump();
    return result;
}

void HeadlessUi::Adopt(std::unique_ptr<MWindow> window) { windows_.push_back(std::move(window)); }

void HeadlessUi::Close(MWindow& window) {
    window.DestroyWindow();
    Pump();
}

MWindow* HeadlessUi::FindWindow(HWND hwnd) const {
    for (const auto& w : windows_)
        if (w && w->GetSafeHwnd() == hwnd) return w.get();
    return nullptr;
}

void HeadlessUi::Dispatch(const MSG& msg) {
    // As a modal loop does: the window sees the message before it is dispatched (Tab handling).
    if (MWindow* w = FindWindow(msg.hwnd); w && w->PreTranslateMessage(msg)) return;
    WS().DispatchMessage(msg);
}

void HeadlessUi::Pump() {
    MSG msg;
    // With the current time as the limit, GetMessageUntil returns only messages already due, so
    // Pump stops instead of waiting for later timers.
    while (WS().GetMessageUntil(msg, WS().NowMs())) {
        // WM_QUIT is skipped, so it cannot end the pump early.
        if (msg.message == WM_QUIT) continue;
        Dispatch(msg);
    }
}

void HeadlessUi::RunFor(std::uint64_t ms) {
    const std::uint64_t until = WS().NowMs() + ms;
    MSG msg;
    for (;;) {
        // The inner loop drains messages up to the deadline, and the outer loop repeats until the
        // clock reaches it; the final Pump takes whatever became due at that moment.
        while (WS().GetMessageUntil(msg, until)) {
            if (msg.message != WM_QUIT) Dispatch(msg);
        }
        if (WS().NowMs() >= until) break;
    }
    Pump();
}

void HeadlessUi::MoveTo(MWindow& w, CPoint p) {
    input::MouseMove(w.GetSafeHwnd(), p);
    Pump();
}

void HeadlessUi::Press(MWindow& w, CPoint p, MouseButton button) {
    input::MouseButtonEvent(w.GetSafeHwnd(), button, true, p);
    Pump();
}

void HeadlessUi::Release(MWindow& w, CPoint p, MouseButton button) {
    input::MouseButtonEvent(w.GetSafeHwnd(), button, false, p);
    Pump();
}

void HeadlessUi::Click(MWindow& w, CPoint p, MouseButton button) {
    MoveTo(w, p);
    Press(w, p, button);
    Release(w, p, button);
}

void HeadlessUi::DoubleClick(MWindow& w, CPoint p) {
    Click(w, p);
    // A real double click starts with a single click, so that comes first, followed by a press and
    // release carrying count 2.
    input::MouseButtonEvent(w.GetSafeHwnd(), MouseButton::Left, true, p, 2);
    input::MouseButtonEvent(w.GetSafeHwnd(), MouseButton::Left, false, p, 2);
    Pump();
}

void HeadlessUi::Wheel(MWindow& w, CPoint p, int steps) {
    input::Wheel(w.GetSafeHwnd(), steps, p);
    Pump();
}

void HeadlessUi::KeyDown(MWindow& w, UINT vkey, KeyModifiers modifiers) {
    input::Key(w.GetSafeHwnd(), vkey, true, modifiers);
    Pump();
}

void HeadlessUi::KeyUp(MWindow& w, UINT vkey, KeyModifiers modifiers) {
    input::Key(w.GetSafeHwnd(), vkey, false, modifiers);
    Pump();
}

void HeadlessUi::Key(MWindow& w, UINT vkey, KeyModifiers modifiers) {
    KeyDown(w, vkey, modifiers);
    KeyUp(w, vkey, modifiers);
}

void HeadlessUi::Type(MWindow& w, const std::string& utf8) {
    input::Text(w.GetSafeHwnd(), utf8);
    Pump();
}

void HeadlessUi::PointerLeave(MWindow& w) {
    input::PointerLeave(w.GetSafeHwnd());
    Pump();
}

Surface HeadlessUi::Render(MDialog& dialog, TextObserver* observer) {
    PaintManager& pm = dialog.GetPaintManager();
    // Copy gives the caller a surface of its own, separate from what Compose returned.
    return pm.Compose(pm.GetClientRect(), observer).Copy();
}

Argb HeadlessUi::PixelAt(MDialog& dialog, CPoint p) { return Render(dialog).GetPixel(p.x, p.y); }

bool HeadlessUi::SavePng(MDialog& dialog, const std::string& path) { return Render(dialog).WritePng(path); }

std::string HeadlessUi::SkinFolder() const { return Manager::GetSkinFolder(); }

std::string HeadlessUi::WriteSkin(const std::string& name, int frame_width, int height, const std::vector<Argb>& frames) {
    // Frames lie side by side, so the strip is frame_width times the number of colours wide; with
    // no colours, its width is 0.
    Surface image(CSize(frame_width * int(frames.size()), height));
    DrawContext dc(image);
    for (std::size_t i = 0; i < frames.size(); ++i)
        dc.FillRectReplace(CRect(int(i) * frame_width, 0, int(i + 1) * frame_width, height), frames[i]);
    const std::string path = SkinFolder() + name;
    // Nested names such as "icon/x.png" need their sub-folders created before the PNG is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    image.WritePng(path);
    return path;
}

}  // namespace quorvi::testing
