/*
 * Implements the window-level parts of PaintManager: setup and teardown, the background, focus
 * traversal, control removal and repaint requests, image and font resources, the tooltip, and thin
 * wrappers over the window system for m_hWnd. Init must run before ReleaseData does anything,
 * since ReleaseData works only while m_bInit is set and clears it afterwards. Controls live in the
 * m_areas and m_controls lists from ControlOwner, scanned under each list's lock. ForgetControl is
 * how a dying control is unhooked from the hover, focus, caret, tooltip and timer state that other
 * methods read.
 */
#include "quorviui/core/paint_manager.h"

#include <algorithm>

#include "quorviui/core/manager.h"
#include "quorviui/core/mcontrol.h"
#include "quorviui/core/mwindow.h"
#include "quorviui/core/tooltip_window.h"
#include "quorviui/dragdrop/drag_drop.h"
#include "quorviui/os/window_system.h"

namespace quorvi {
namespace {

constexpr UINT kLibraryFontResource = 106;

}  // namespace

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() {
    m_tooltip.reset();
    m_airBladder.reset();
    ReleaseData();
    ClearAllControls();
}

// m_hWnd is kept only when the handle names a live window; the owner, fonts, shadow and drag-drop
// are set up either way.
void PaintManager::Init(HWND hwnd, MWindow* owner) {
    WindowSystem& ws = WindowSystem::Instance();
    if (ws.IsWindow(hwnd)) m_hWnd = hwnd;
    m_pOwner = owner;
    const std::string arial = Manager::GetProgramFolder() + "font/Arial.ttf";
    if (FileExists(arial)) m_fonts.AddTempFont("Arial", arial);
    m_bInit = true;
    m_scrollVID = 102;
    m_scrollHID = 101;
    AddGDITempFont(kLibraryFontResource);
    m_shadow.Create(this);
    // DragDrop is made only once, so a second Init reuses it but still calls InitDragDrop again.
    if (!m_dragDrop) m_dragDrop = std::make_unique<DragDrop>(*this);
    m_dragDrop->InitDragDrop();
    // Where the window manager can move windows itself, background presses go to it directly.
    ws.EnableCaptionTest(m_hWnd, [this](CPoint p) { return IsCaptionPoint(p); });
}

void PaintManager::ReleaseData() {
    // Teardown happens once per Init; the destructor still clears controls itself for a manager
    // that was never initialized.
    if (!m_bInit) return;
    m_bkImage.reset();
    KillMTimer();
    MTickTimer::KillTimer();
    ClearTimers();
    if (m_tooltip) m_tooltip->Hide();
    ClearAllControls();
    ClearImgResInfo();
    ClearTempFont();
    m_bInit = false;
}

// ---- background ----

void PaintManager::SetBackColor(ColorRef back, ColorRef border) {
    m_backColor = back;
    m_borderColor = border;
    Invalidate();
}

// A file that fails to load leaves no background, because the null image replaces the old one.
BOOL PaintManager::LoadBKImage(const std::string& file_name) {
    return SetBKImage(Image::FromFile(Manager::GetSkinFilePath(file_name)));
}

BOOL PaintManager::LoadBKImage(UINT resource_id, const std::string& type) {
    const std::string path = Manager::GetInstance().PathOf(resource_id, type);
    // An unknown resource gives an empty path, which clears the current background and returns 0.
    return SetBKImage(path.empty() ? nullptr : Image::FromFile(path));
}

BOOL PaintManager::SetBKImage(std::unique_ptr<Image> image) {
    m_bkImage = std::move(image);
    Invalidate();
    return m_bkImage ? 1 : 0;
}

void PaintManager::SetBackMode(enumBackMode mode, int margin) {
    // Unlike SetBackColor, this requests no repaint.
    m_backMode = mode;
    m_backMargin = margin;
}

// ---- controls ----

void PaintManager::SetFocusControl(MControl* control) {
    // Setting the focused control again re-sends focus to it without first taking it away.
    if (m_pFocus == control) {
        if (control) control->SetControlFocus(1);
        return;
    }
    // The old control loses focus before the new one gains it.
    MControl* old = m_pFocus;
    m_pFocus = control;
    if (old) old->SetControlFocus(0);
    if (control) control->SetControlFocus(1);
}

MControl* PaintManager::GetNextFocusableControl() {
    std::lock_guard lock(m_controls.Lock());
    auto focusable = [](MControl* c) { return c && c->IsVisible() && c->IsEnabled() && c->IsTabStop(); };
    bool passed = false, found = false;
    // The scan starts after the focused control and wraps to the list's start. With [A, B, C] and
    // focus on B, C is returned if focusable; otherwise A, or B itself when B is the only
    // focusable one.
    for (MControl* c : m_controls) {
        if (passed && focusable(c)) return c;
        if (c == m_pFocus) passed = found = true;
    }
    // A focused control that is not in m_controls yields no next control. With no focus at all,
    // the first focusable control is returned.
    if (m_pFocus && !found) return nullptr;
    for (MControl* c : m_controls)
        if (focusable(c)) return c;
    return nullptr;
}

MControl* PaintManager::GetPrevFocusableControl() {
    std::lock_guard lock(m_controls.Lock());
    auto focusable = [](MControl* c) { return c && c->IsVisible() && c->IsEnabled() && c->IsTabStop(); };
    bool passed = false, found = false;
    // Mirrors GetNextFocusableControl over the list in reverse order.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if (passed && focusable(*it)) return *it;
        if (*it == m_pFocus) passed = found = true;
    }
    if (m_pFocus && !found) return nullptr;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (focusable(*it)) return *it;
    return nullptr;
}

BOOL PaintManager::RemoveControl(MControl* control) {
    // Only members of m_controls are deleted; any other pointer is left alone and 0 is returned.
    if (!control || !m_controls.Remove(control)) return 0;
    delete control;
    return 1;
}

void PaintManager::ClearAreaControls() { DeleteAll(m_areas); }

void PaintManager::ClearControls() { DeleteAll(m_controls); }

void PaintManager::ClearAllControls() { DeleteChildren(); }

void PaintManager::ForgetControl(MControl* control) {
    if (!control) return;
    // Each cleared pointer stops later mouse, focus and caret handling from reaching the deleted
    // control.
    if (m_pHover == control) m_pHover = nullptr;
    if (m_pFocus == control) m_pFocus = nullptr;
    if (m_pCaretOwner == control) {
        m_pCaretOwner = nullptr;
        ShowCaret(0);
    }
    // Id 0 means no tooltip owner, so a control with id 0 never clears the tooltip here.
    if (m_uTooltipOwner != 0 && m_uTooltipOwner == control->GetControlID()) ClearTooltip();
    DeleteQTimer(control);
    KillTimer(control);
}

void PaintManager::OnControlUpdate(CRect rect, BOOL reset, MControl* control) {
    CRect area = rect;
    if (reset && control) {
        control->SetUpdate(0);
        // `after` is shared by both scans. Once the control is found in m_areas, every overlapping
        // visible control in m_controls is treated as later too.
        bool after = false;
        auto reset_later = [&](const ControlList& list) {
            std::lock_guard guard(list.Lock());
            for (MControl* other : list) {
                if (!other) continue;
                if (other == control) {
                    after = true;
                    continue;
                }
                // Overlap is tested against the original rect, not the growing area. For a control
                // at (0,0,10,10), a later sibling at (5,5,20,20) is reset and the area becomes
                // (0,0,20,20).
                if (after && other->IsVisible() && !other->GetRect().Intersect(rect).IsRectEmpty()) {
                    other->SetUpdate(0);
                    area = area.Union(other->GetRect());
                }
            }
        };
        reset_later(m_areas);
        reset_later(m_controls);
    }
    InvalidateRect(area, 0);
}

// ---- resources ----

const ImgResInfo* PaintManager::AddImgResInfo(const std::string& name, int count) {
    // Spellings of one file ("icon//a.png", "icon\a.png") share one entry.
    const std::string relative = SkinRelativePath(name);
    // A name that gives no skin-relative path is not cached.
    if (relative.empty()) return nullptr;
    return m_images.AddFile(relative, Manager::GetSkinFolder() + relative, count);
}

const ImgResInfo* PaintManager::AddImgResInfo(UINT resource_id, const std::string& type, int count, bool from_application) {
    // The module searched for the resource is the application's or the framework's, as
    // from_application chooses.
    return m_images.AddResource(resource_id, type, count, from_application,
                                from_application ? Manager::GetInstance() : Manager::GetFrameworkModule());
}

void PaintManager::ClearImgResInfo() { m_images.Clear(); }

const FontFamily* PaintManager::AddTempFont(const std::string& family_name, const std::string& file_path) {
    return m_fonts.AddTempFont(family_name, file_path);
}

const FontFamily* PaintManager::FindTempFont(const std::string& family_name) { return m_fonts.FindTempFont(family_name); }

BOOL PaintManager::AddGDITempFont(UINT resource_id) {
    const std::string path = Manager::GetFrameworkModule().PathOf(resource_id, "ttf");
    // A missing font file adds nothing and returns 0.
    return FileExists(path) ? m_fonts.AddMemoryFont(path) : 0;
}

void PaintManager::ClearTempFont() { m_fonts.ClearTempFont(); }

std::string PaintManager::ResolveFontFamily(const std::string& family_name) { return m_fonts.Resolve(family_name); }

// ---- tooltip ----

void PaintManager::SetTooltip(const std::string& text, CRect rect, UINT owner_id) {
    // The owner id is recorded even when nothing is shown, because there is no window or the text
    // is empty.
    m_uTooltipOwner = owner_id;
    if (!WindowSystem::Instance().IsWindow(m_hWnd) || text.empty()) return;
    if (!m_tooltip) m_tooltip = std::make_unique<TooltipWindow>();
    // The tip is anchored 2 pixels below the rectangle's bottom-left corner, converted to screen
    // coordinates.
    const CPoint anchor = WindowSystem::Instance().ClientToScreen(m_hWnd, CPoint(rect.left, rect.bottom + 2));
    m_tooltip->Show(m_hWnd, text, anchor, ResolveFontFamily(Manager::GetFontName()));
}

void PaintManager::ClearTooltip() {
    // Resetting the owner id keeps ForgetControl from clearing a tooltip that is already gone.
    m_uTooltipOwner = 0;
    if (m_tooltip) m_tooltip->Hide();
}

bool PaintManager::IsTooltipShown() const { return m_tooltip && m_tooltip->IsShown(); }

std::string PaintManager::GetTooltipText() const { return m_tooltip ? m_tooltip->GetText() : std::string(); }

// ---- window wrappers ----

void PaintManager::Invalidate() { WindowSystem::Instance().InvalidateRect(m_hWnd, nullptr, 0); }

void PaintManager::InvalidateRect(CRect rect, BOOL erase) {
    // A window with per-pixel alpha is composed whole: its cleared pixels must all be redrawn.
    if (m_bLayered) WindowSystem::Instance().InvalidateRect(m_hWnd, nullptr, 1);
    else WindowSystem::Instance().InvalidateRect(m_hWnd, &rect, erase);
}

LRESULT PaintManager::SendMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    return WindowSystem::Instance().SendMessage(m_hWnd, msg, wparam, lparam);
}

LRESULT PaintManager::PostMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // Without a window the post would become a message for no window at all.
    return m_hWnd ? WindowSystem::Instance().PostMessage(m_hWnd, msg, wparam, lparam) : 0;
}

CRect PaintManager::GetClientRect() const { return WindowSystem::Instance().GetClientRect(m_hWnd); }

CRect PaintManager::GetWindowRect() const { return WindowSystem::Instance().GetWindowRect(m_hWnd); }

void PaintManager::GetClientSize(int& cx, int& cy) const {
    const CRect r = GetClientRect();
    cx = r.Width();
    cy = r.Height();
}

void PaintManager::SetCapture() {
    WindowSystem::Instance().SetCapture(m_hWnd);
    m_bCaptured = 1;
}

void PaintManager::ReleaseCapture() {
    // Capture is released only when this window holds it, so another window's capture is never
    // dropped; the flag is cleared either way.
    if (WindowSystem::Instance().GetCapture() == m_hWnd) WindowSystem::Instance().ReleaseCapture();
    m_bCaptured = 0;
}

}  // namespace quorvi
