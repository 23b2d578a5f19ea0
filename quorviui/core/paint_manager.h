#pragma once
// The manager of one window: turns the window's messages into calls on its tree of windowless
// controls, composes the tree into one off-screen image per paint, and runs the window's per-control
// timers, animation tick, tooltip, caret and overlay message. Every dialog and popup has one.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quorviui/base/colour.h"
#include "quorviui/core/control_owner.h"
#include "quorviui/core/mshadow.h"
#include "quorviui/core/mtick_timer.h"
#include "quorviui/core/tick_request.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/font_collection.h"
#include "quorviui/render/image_cache.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class DragDrop;
class DrawContext;
class MControl;
class MWindow;
class TextObserver;
class TooltipWindow;

enum enumBackMode { BACK_MODE_NORMAL = 0, BACK_MODE_STRETCH = 1 };
enum MsgLevel { MSG_LEVEL_INFO = 0, MSG_LEVEL_WARNING = 1, MSG_LEVEL_ERROR = 2 };

class PaintManager : public MTickTimer, public ControlOwner {
public:
    // Window timer ids the manager keeps for itself.
    static constexpr UINT kCaretTimerId = 6553;
    static constexpr UINT kOverlayHoldTimerId = 66;
    static constexpr UINT kOverlayFadeTimerId = 88;
    static constexpr UINT kOverlayProgressTimerId = 99;
    static constexpr UINT kOverlayHoldMs = 3000;
    static constexpr UINT kOverlayFadeMs = 50;
    static constexpr UINT kOverlayProgressMs = 10;
    // Per-control timer ids wrap within 0 .. kControlTimerIdRange - 1.
    static constexpr UINT kControlTimerIdRange = 240;
    static constexpr ColorRef kDefaultBackColor{0x130D09};
    static constexpr ColorRef kDefaultBorderColor{0x555028};

    PaintManager();
    ~PaintManager() override;

    // ---- window ----
    void Init(HWND hwnd, MWindow* owner);
    // Frees the window's data once: timers, controls, images, fonts.
    void ReleaseData();
    bool IsInitialized() const { return m_bInit; }
    HWND GetPaintWindow() const { return m_hWnd; }
    MWindow* GetOwnerWindow() const { return m_pOwner; }
    void SetLayeredWindow(BOOL layered) { m_bLayered = layered; }
    BOOL IsLayered() const { return m_bLayered; }
    BOOL IsActive() const { return m_bActive; }
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    BOOL PreTranslateMessage(const MSG& msg);
    // Whether a left press at the point would move the window: dragging is on and no control
    // takes the point.
    bool IsCaptionPoint(CPoint point);
    // The window's drop target and the drags of its controls (made by Init).
    DragDrop* GetDragDrop() const { return m_dragDrop.get(); }

    // ---- background and geometry ----
    void SetBackColor(ColorRef back, ColorRef border);
    ColorRef GetBackColor() const { return m_backColor; }
    ColorRef GetBorderColor() const { return m_borderColor; }
    BOOL LoadBKImage(const std::string& file_name);
    BOOL LoadBKImage(UINT resource_id, const std::string& type);
    // Takes a background decoded elsewhere, for instance ahead of time on another thread; false when
    // there is none.
    BOOL SetBKImage(std::unique_ptr<Image> image);
    void SetBackMode(enumBackMode mode, int margin);
    void SetCaptionRect(CRect rect) { m_captionRect = rect; }
    CRect GetCaptionRect() const { return m_captionRect; }
    void SetWindowMinSize(CSize size) { m_minSize = size; }
    void SetWindowMaxSize(CSize size) { m_maxSize = size; }
    CSize GetWindowMinSize() const { return m_minSize; }
    CSize GetWindowMaxSize() const { return m_maxSize; }

    // ---- controls (the lists and their locks come from ControlOwner) ----
    PaintManager* OwnerManager() override { return this; }
    MControl* GetHoverControl() const { return m_pHover; }
    MControl* GetFocusControl() const { return m_pFocus; }
    void SetFocusControl(MControl* control);
    MControl* GetNextFocusableControl();
    MControl* GetPrevFocusableControl();
    BOOL RemoveControl(MControl* control);
    void ClearAllControls();
    void ClearAreaControls();
    void ClearControls();
    // Drops every reference the window keeps to a control that is being deleted.
    void ForgetControl(MControl* control);
    // A control asks for `rect` to be repainted. With `reset` its cached drawing is dropped, and so
    // is that of every later visible sibling overlapping the rectangle (drawn on top of it), whose
    // rectangle joins the repainted area.
    void OnControlUpdate(CRect rect, BOOL reset, MControl* control);

    // ---- mouse ----
    BOOL IsCaptured() const { return m_bCaptured; }
    void EnableWndDrag(BOOL enable) { m_bWndDrag = enable; }
    BOOL IsWndDragEnabled() const { return m_bWndDrag; }

    // ---- timers ----
    // Starts a per-control timer: 1 on success, 0 when it is already running or cannot start.
    BOOL SetTimer(MControl* control, UINT key, UINT elapse_ms);
    BOOL KillTimer(MControl* control, UINT key);
    BOOL KillTimer(MControl* control);
    void ClearTimers();
    // The system id of a per-control timer entry (0 when there is none).
    UINT GetControlTimerId(MControl* control, UINT key);
    void AddMTimer(MControl* control);
    void DeleteQTimer(MControl* control);
    // Starts the window's animation tick (replacing one started before) and returns its id.
    UINT SetMTimer(UINT interval_ms);
    void KillMTimer(UINT id);
    void KillMTimer();
    UINT GetMTimerId() const { return m_uMTimerId; }
    void OnMTimer(UINT id) override;
    using MTickTimer::OnMTimer;
    // The animation tick runs only while something needs it: a control registered with AddMTimer
    // that would be stepped (m_bRunTimer set, the control and its ancestors shown), or a held
    // TickRequest. When nothing does, the tick pauses after its step and the window's loop sleeps
    // until an event or a real deadline. A control that asks again (SetRunTimer, AddMTimer), a new
    // request, or a paint that shows a control asking for ticks, lets it run again.
    TickRequest RequestTicks();
    // Lets a paused tick run again; it pauses after a step that finds nothing needing it. Any thread.
    void WakeTicks();
    // Whether the animation tick is set and running (not paused).
    bool IsTicking() const;

    // ---- overlay message ----
    void SetMessage(const std::string& text, CRect rect, MsgLevel level);
    void SetProgress(int percent, const std::string& text, CRect rect);
    int GetMessageAlpha() const { return m_msgAlpha; }
    int GetMessageProgress() const { return m_msgProgress; }
    int GetMessageTarget() const { return m_msgTarget; }
    CRect GetMessageRect() const { return m_msgRect; }
    const std::string& GetMessageText() const { return m_msgText; }

    // ---- tooltip ----
    void SetTooltip(const std::string& text, CRect rect, UINT owner_id);
    void ClearTooltip();
    UINT GetTooltipCtrlID() const { return m_uTooltipOwner; }
    void SetTooltipCtrlID(UINT id) { m_uTooltipOwner = id; }
    bool IsTooltipShown() const;
    std::string GetTooltipText() const;

    // ---- balloon tip (the balloon itself lives in quorviui/popup) ----
    // Passes a message to the window's balloon tip, creating the balloon on first use. `type` and
    // `mode` are AIRBLADDER_TYPE and AIRBLADDER_MODE values; `at` is in screen coordinates.
    BOOL SetAirBladderMsg(const std::string& text, CPoint at, UINT type, UINT mode);
    // Shows or hides the balloon; hiding is refused when `key` is not the key that showed it.
    BOOL ShowAirBladder(BOOL show, int key);
    MWindow* GetAirBladder() const { return m_airBladder.get(); }

    // ---- caret ----
    void CreateCaret(int cx, int cy);
    void SetCaretPos(MControl* owner, int x, int y);
    void ShowCaret(BOOL show);
    void DrawCaret(DrawContext& dc, CRect clip);
    MControl* GetCurrentCaretObject() const { return m_pCaretOwner; }
    CRect GetCaretRect() const { return m_caretRect; }
    BOOL IsCaretShown() const { return m_bCaretShown; }

    // ---- resources ----
    const ImgResInfo* AddImgResInfo(const std::string& name, int count);
    const ImgResInfo* AddImgResInfo(UINT resource_id, const std::string& type, int count, bool from_application);
    void ClearImgResInfo();
    std::size_t GetImageCacheSize() const { return m_images.Size(); }
    const FontFamily* AddTempFont(const std::string& family_name, const std::string& file_path);
    const FontFamily* FindTempFont(const std::string& family_name);
    BOOL AddGDITempFont(UINT resource_id);
    void ClearTempFont();
    std::string ResolveFontFamily(const std::string& family_name);
    void SetScrollResID(UINT vertical_id, UINT horizontal_id) {
        m_scrollVID = vertical_id;
        m_scrollHID = horizontal_id;
    }
    UINT GetScrollVID() const { return m_scrollVID; }
    UINT GetScrollHID() const { return m_scrollHID; }
    Argb GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(Argb colour) { m_disabledTextColor = colour; }
    // The same colour under the names the library's callers have always used for it.
    Argb GetDefaultEnabledColor() const { return GetDisabledTextColor(); }
    void SetDefaultEnabledColor(Argb colour) { SetDisabledTextColor(colour); }
    MShadow& GetShadow() { return m_shadow; }

    // ---- window wrappers ----
    void Invalidate();
    void InvalidateRect(CRect rect, BOOL erase);
    // Handled by the window before the call returns.
    LRESULT SendMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    // Queued for the window, which handles it on its own thread once the caller is done; 0 when
    // there is no window.
    LRESULT PostMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    void GetClientSize(int& cx, int& cy) const;
    void SetCapture();
    void ReleaseCapture();

    // ---- painting ----
    // Composes `area` of the window into the back buffer (background, areas, controls, caret,
    // overlay) and returns it. `observer`, when given, hears of every text drawn.
    const Surface& Compose(CRect area, TextObserver* observer = nullptr);
    const Surface& GetBackBuffer() const { return m_backBuffer; }
    std::uint64_t GetCompositionCount() const { return m_compositions; }

private:
    struct ControlTimer {
        UINT key;
        UINT id;
        bool killed;
        MControl* control;
    };

    // Input (paint_manager_input.cpp).
    BOOL OnMouseMove(UINT flags, CPoint point);
    void HoverAtPress(UINT flags, CPoint point);
    BOOL OnMouseLeave();
    BOOL OnButtonDown(UINT flags, CPoint point, bool left);
    BOOL OnButtonUp(UINT flags, CPoint point, bool left);
    BOOL OnButtonDblClk(UINT flags, CPoint point, bool left);
    BOOL OnMouseWheel(WPARAM wparam, LPARAM lparam);
    BOOL OnKeyDown(UINT vkey);
    void OnNcActivate(BOOL active);
    bool Accepts(MControl* control, CPoint point, UINT flags = 0) const;
    // Timers (paint_manager_timers.cpp).
    void OnTimer(UINT id);
    // Whether the tick steps `control` (a registered one).
    static bool IsStepped(const MControl* control);
    bool AnyControlWantsTicks();
    void PauseTickWhenIdle();
    void WakeTicksForShownControls();
    void StartWindowTimer(UINT id, UINT elapse_ms);
    void StopWindowTimer(UINT id);
    UINT NextControlTimerId();
    void InvalidateMessage();
    // Painting (paint_manager_paint.cpp).
    void OnPaint();
    void DrawBackground(DrawContext& dc);
    void DrawMessage(DrawContext& dc);
    void FixLayeredAlpha(CRect area);
    // The balloon goes when its window loses activation, unless its mode keeps it.
    void HideAirBladderOnDeactivate();

    // Window.
    HWND m_hWnd = 0;
    std::unique_ptr<DragDrop> m_dragDrop;
    MWindow* m_pOwner = nullptr;
    bool m_bInit = false;
    BOOL m_bLayered = 0;
    BOOL m_bActive = 0;
    // Background and geometry.
    ColorRef m_backColor = kDefaultBackColor;
    ColorRef m_borderColor = kDefaultBorderColor;
    std::unique_ptr<Image> m_bkImage;
    enumBackMode m_backMode = BACK_MODE_NORMAL;
    int m_backMargin = 4;
    CRect m_captionRect;
    CSize m_minSize;
    CSize m_maxSize;
    // Controls.
    MControl* m_pHover = nullptr;
    MControl* m_pFocus = nullptr;
    std::vector<MControl*> m_animControls;
    std::recursive_mutex m_animLock;
    // The animation tick. Other threads wake it, so its id and paused state change under m_tickLock.
    UINT m_uMTimerId = 0;
    bool m_bTickPaused = false;
    mutable std::mutex m_tickLock;
    std::shared_ptr<std::atomic<int>> m_tickHolds = std::make_shared<std::atomic<int>>(0);
    // Mouse.
    bool m_bTracking = false;
    bool m_bLButtonDown = false;
    bool m_bDblClk = false;
    bool m_bRButtonDown = false;
    BOOL m_bCaptured = 0;
    BOOL m_bWndDrag = 1;
    // Per-control timers.
    std::vector<ControlTimer> m_timers;
    std::recursive_mutex m_timersLock;
    UINT m_uLastTimerId = 4096;
    // Overlay message.
    std::string m_msgText;
    MsgLevel m_msgLevel = MSG_LEVEL_INFO;
    int m_msgAlpha = 0;
    int m_msgProgress = 0;
    int m_msgTarget = -1;
    bool m_msgHasProgress = false;
    CRect m_msgRect;
    // Tooltip.
    std::unique_ptr<TooltipWindow> m_tooltip;
    UINT m_uTooltipOwner = 0;
    std::unique_ptr<MWindow> m_airBladder;
    // Caret.
    CRect m_caretRect;
    BOOL m_bCaretShown = 0;
    bool m_bCaretVisiblePhase = false;
    MControl* m_pCaretOwner = nullptr;
    // Resources.
    ImageCache m_images;
    FontCollection m_fonts;
    UINT m_scrollVID = 102;
    UINT m_scrollHID = 101;
    Argb m_disabledTextColor{0xFF808080};
    MShadow m_shadow;
    // Composition.
    Surface m_backBuffer;
    std::uint64_t m_compositions = 0;
};

}  // namespace quorvi
