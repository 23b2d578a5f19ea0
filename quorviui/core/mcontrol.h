#pragma once
// The base of every windowless control: a rectangle in the owning window's client coordinates, a
// tree of child controls (background areas and ordinary children), the routing of mouse, wheel,
// key and timer input down that tree, repaint requests up to the owner, and notifications to it.
//
// Routing: a concrete control implements the OnControl... hooks; the On... members route input to
// the right child first. Drawing: the window calls Draw with its off-screen image; a control draws
// itself in DrawControl (usually from its cache bitmap) and its children after it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "quorviui/core/control_owner.h"
#include "quorviui/core/mobject.h"
#include "quorviui/os/cursors.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/surface.h"

namespace quorvi {

class PaintManager;

class MControl : public MObject, public ControlOwner {
public:
    MControl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1, BOOL response = 1);
    ~MControl() override;
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    const char* GetClassName() const override { return "QControl"; }

    // Hooks a concrete control overrides.
    virtual void InitControl(PaintManager* manager);
    virtual BOOL PtInRect(CPoint point);
    virtual void DrawControl(DrawContext& dc, CRect clip) = 0;
    virtual BOOL DrawSubControls(DrawContext& dc, CRect clip);
    virtual BOOL IsDraw(CPoint point);
    virtual void SetUpdate(BOOL update, DWORD color = 0);
    virtual BOOL SetControlFocus(BOOL focus);
    virtual void InitUI(CRect rect);
    // Lets a scrolling container turn a window point into its content coordinates.
    virtual BOOL OnMousePointChange(CPoint& point);
    virtual BOOL OnCheckMouseResponse(UINT flags, CPoint point);
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam);
    virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam);
    virtual void SetControlRect(CRect rect);
    virtual void SetControlVisible(BOOL visible);
    virtual void SetControlWndVisible(BOOL visible);
    virtual void SetControlEnabled(BOOL enabled);
    virtual BOOL OnControlTimer();
    virtual const Surface* GetControlDropBitmap();
    virtual BOOL OnControlMouseMove(UINT flags, CPoint point);
    virtual BOOL OnControlSetCursor(UINT flags, CPoint point);
    virtual BOOL OnControlLButtonDown(UINT flags, CPoint point);
    virtual BOOL OnControlLButtonUp(UINT flags, CPoint point);
    virtual BOOL OnControlLButtonDblClk(UINT flags, CPoint point);
    // `direction` 1 = wheel turned towards the user, 0 = away.
    virtual BOOL OnControlScroll(int bar, UINT direction, CPoint point);
    virtual BOOL OnControlRButtonDown(UINT flags, CPoint point);
    virtual BOOL OnControlRButtonUp(UINT flags, CPoint point);
    virtual BOOL OnControlRButtonDblClk(UINT flags, CPoint point);
    virtual BOOL OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers);
    virtual void OnPositionChange();
    // Asks the window to repaint `area` (window coordinates; the control's rectangle when null).
    virtual void InvalidateRect(const CRect* area, BOOL erase);

    // Geometry.
    void SetRect(CRect rect);
    void SetRect(int x, int y, int width, int height);
    CRect GetRect() const { return m_rect; }

    // Visibility and state.
    void SetVisible(BOOL visible);
    void SetVisible(BOOL visible, BOOL repaint);
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsParentVisible() const;
    void SetEnabled(BOOL enabled);
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetTabStop(BOOL tab_stop) { m_bTabStop = tab_stop; }
    BOOL IsTabStop() const { return m_bTabStop; }
    // While this is set, the control (registered with AddMTimer and shown) asks for the window's
    // animation tick and gets OnControlTimer calls. The tick runs only while something asks for
    // it, so a control sets this while it animates and clears it when it is done.
    void SetRunTimer(BOOL run);
    BOOL IsRunTimer() const { return m_bRunTimer; }
    void SetDragDrop(BOOL drag) { m_bDragDrop = drag; }
    BOOL IsDragDrop() const { return m_bDragDrop; }
    void SetResponse(BOOL response) { m_bResponse = response; }
    BOOL GetResponse() const { return m_bResponse; }
    BOOL GetDblClk() const { return m_bDblClk; }
    void SetDblClk(BOOL dblclk) { m_bDblClk = dblclk; }
    void SetNotifyDblClk(BOOL notify) { m_bNotifyDblClk = notify; }
    void SetNotifyKeys(BOOL notify) { m_bNotifyKeys = notify; }
    void SetTrackInside(BOOL track) { m_bTrackInside = track; }
    BOOL IsMouseOutside() const { return m_bMouseOutside; }
    void SetHotKey(UINT vkey, UINT modifiers) {
        m_uHotKey = vkey;
        m_uHotKeyModifiers = modifiers;
    }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsFocusControl() const;
    BOOL IsKeyDown() const { return m_bKeyDown; }
    void SetKeyDown(BOOL down) { m_bKeyDown = down; }
    BOOL IsPressedInside() const { return m_bPressedInside; }
    BOOL GetUpdate() const { return m_bUpdate; }
    void UseImageECM(BOOL use) { m_bImageECM = use; }
    BOOL IsImageECM() const { return m_bImageECM; }
    BOOL IsRunning() const { return m_bRunning; }

    // Tree (the child lists and their locks come from ControlOwner).
    PaintManager* OwnerManager() override { return m_pManager; }
    BOOL RemoveControl(MControl* control);
    void RemoveAllControl();
    void SetParent(MObject* parent) { m_pParent = parent; }
    MObject* GetParentObject() const { return m_pParent; }
    void SetManager(PaintManager* manager);
    PaintManager* GetManager() const { return m_pManager; }
    UINT GetControlID() const { return m_uID; }
    MControl* GetMouseChild() const { return m_pMouseChild; }
    // Drops references to a child that is going away.
    void ForgetChild(MControl* child);

    // Repaint requests.
    void UpdateControl(BOOL reset = 1, BOOL force = 0);
    void UpdateControl(CRect rect, BOOL force, BOOL reset);
    void UpdateAControl(BOOL refresh_animation = 1, BOOL force = 0);
    // (Re)creates the cache bitmap when its size changed and marks the cache valid.
    void UpdateMemDC(DrawContext& dc, int cx, int cy);
    void UpdateAnimateDC(DrawContext& dc, int cx, int cy);
    Surface& GetCacheBitmap() { return m_cache; }
    Surface& GetAnimateBitmap() { return m_anim; }

    // Tooltip.
    void SetTooltip(const std::string& text) { m_strTooltip = text; }
    void SetTooltip(const std::string& text, CRect rect);
    void ClearTooltip();
    const std::string& GetTooltip() const { return m_strTooltip; }

    // "arrow", "wait", "cross", "sizewe", "sizens", "hand" or "help"; other names leave the cursor.
    BOOL SetCursorEx(const char* name);

    void AddMTimer();
    // Reports an event to the owner; returns the owner's answer.
    LRESULT SendMessage(UINT code, WPARAM wparam, LPARAM lparam);
    const Surface* GetDropBitmap() { return GetControlDropBitmap(); }

    // Input entry points, called by the window or the parent control.
    BOOL OnMouseMove(UINT flags, CPoint point);
    BOOL OnLButtonDown(UINT flags, CPoint point);
    BOOL OnLButtonUp(UINT flags, CPoint point);
    BOOL OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnRButtonDown(UINT flags, CPoint point);
    BOOL OnRButtonUp(UINT flags, CPoint point);
    BOOL OnRButtonDblClk(UINT flags, CPoint point);
    BOOL OnScroll(int bar, UINT direction, CPoint point);
    BOOL OnKeyDown(UINT vkey, UINT repeat, UINT modifiers);
    BOOL OnKeyUp(UINT vkey, UINT repeat, UINT modifiers);
    BOOL OnTimer();
    void OnFocus(BOOL focus) { SetControlFocus(focus); }
    void Draw(DrawContext& dc, CRect clip);

protected:
    // Starts or ends the control's animation (m_bRunning); it asks for the tick while it runs.
    void SetRunning(BOOL running);
    // A panel's own scroll bars (ids 1 and 2) see window coordinates, never scrolled ones.
    static bool SeesWindowPoint(const MControl* child) { return child->m_uID == 1 || child->m_uID == 2; }
    BOOL ButtonDown(UINT flags, CPoint point, bool left);
    BOOL ButtonUp(UINT flags, CPoint point, bool left);
    BOOL ButtonDblClk(UINT flags, CPoint point, bool left);

    MObject* m_pParent;
    PaintManager* m_pManager = nullptr;
    UINT m_uID;
    CRect m_rect;
    BOOL m_bVisible;
    BOOL m_bEnabled;
    BOOL m_bDragDrop = 0;
    BOOL m_bResponse;
    BOOL m_bTabStop = 0;
    BOOL m_bDblClk = 0;
    BOOL m_bPressedInside = 0;
    BOOL m_bKeyDown = 0;
    BOOL m_bFocused = 0;
    UINT m_uHotKey = 0;
    UINT m_uHotKeyModifiers = 0;
    BOOL m_bUpdate = 0;
    BOOL m_bAnimate = 0;
    BOOL m_bRunTimer = 0;
    BOOL m_bRunning = 0;
    BOOL m_bImageECM = 0;
    MControl* m_pMouseChild = nullptr;
    CSize m_cacheSize;
    Surface m_cache;
    CSize m_animSize;
    Surface m_anim;
    std::string m_strTooltip;
    std::optional<CursorKind> m_hCursor;
    BOOL m_bTrackInside = 0;
    BOOL m_bNotifyDblClk = 0;
    BOOL m_bNotifyKeys = 0;
    BOOL m_bMouseOutside = 1;
};

}  // namespace quorvi
