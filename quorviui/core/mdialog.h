#pragma once
// A dialog: a top-level window whose content is a tree of windowless controls managed by its
// PaintManager. Applications derive from it, create their controls in InitUI, lay them out in
// UISize and receive every control notification in OnMessage.

#include <string>

#include "quorviui/core/mobject.h"
#include "quorviui/core/mwindow.h"
#include "quorviui/core/paint_manager.h"

namespace quorvi {

struct WindowCreateParams;

class MDialog : public MWindow, public MObject {
public:
    static constexpr ColorRef kNoColorKey{0xFFFFFF};
    // The balloon mode of a dialog's own messages.
    static constexpr UINT kDialogAirBladderMode = 3;

    MDialog();
    ~MDialog() override;

    const char* GetClassName() const override { return "MDialog"; }
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(const MSG& msg) override;
    BOOL OnInitDialog() override;
    void OnDestroyMessage(HWND hwnd) override;
    // Notifications of the top-level controls arrive here and go to OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;

    // Screen point under the control for a balloon tip: bottom edge; left (0), centre (1) or right (2).
    virtual CPoint GetAirBladderPoint(MControl* control, UINT type);
    virtual void OnMinimize();
    virtual void OnMaximize();
    virtual void InitUI(CRect client);
    virtual void UISize(CRect client);
    virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam);
    virtual LRESULT OnUserCloseWindow(WPARAM wparam, LPARAM lparam);
    virtual BOOL OnCreate(WindowCreateParams* params);
    virtual BOOL OnSize(UINT type, int cx, int cy);
    virtual BOOL OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnMouseLeave();
    virtual BOOL OnMouseHover(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, int delta, CPoint point);
    virtual BOOL OnLButtonDown(UINT flags, CPoint point);
    virtual BOOL OnLButtonUp(UINT flags, CPoint point);
    virtual BOOL OnLButtonDblClk(UINT flags, CPoint point);
    virtual BOOL OnRButtonDown(UINT flags, CPoint point);
    virtual BOOL OnRButtonUp(UINT flags, CPoint point);
    virtual BOOL OnRButtonDblClk(UINT flags, CPoint point);
    virtual BOOL OnKeyDown(UINT vkey, UINT repeat, UINT flags);
    virtual BOOL OnNcHitTest(CPoint point);
    virtual BOOL OnGetMinMaxInfo(MINMAXINFO* info);
    virtual BOOL OnNcActivate(BOOL active);
    virtual BOOL OnWindowPosChanging(WINDOWPOS* pos);
    virtual BOOL OnWindowPosChanged(WINDOWPOS* pos);
    virtual BOOL OnPaint();
    virtual void OnTimer(UINT id);
    virtual BOOL OnClose();
    virtual BOOL OnDestroy();
    virtual BOOL PostNcDestroy();

    // Controls.
    MControl* CreateControl(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible = 1,
                            BOOL enabled = 1);
    MControl* CreateArea(const char* class_name, UINT id, CRect rect, const char* text, BOOL visible = 1,
                         BOOL enabled = 1);
    MControl* GetControl(UINT id) { return m_pm.GetControl(id); }
    const std::vector<MControl*>& GetControls() const { return m_pm.GetControls(); }
    void SetFocusControl(MControl* control) { m_pm.SetFocusControl(control); }

    // Ending the dialog with a result (posted, so the modal loop returns it).
    void DoOK() { PostMessage(WM_USERCLOSE, IDOK, 0); }
    void DoCancel() { PostMessage(WM_USERCLOSE, IDCANCEL, 0); }
    void DoClose() { PostMessage(WM_USERCLOSE, IDCANCEL, 0); }
    void DoYes() { PostMessage(WM_USERCLOSE, IDYES, 0); }
    void DoNo() { PostMessage(WM_USERCLOSE, IDNO, 0); }

    UINT SetMTimer(UINT interval_ms) { return m_pm.SetMTimer(interval_ms); }
    void KillMTimer(UINT id) { m_pm.KillMTimer(id); }
    // Keeps the animation tick running while the request is held (see PaintManager).
    TickRequest RequestTicks() { return m_pm.RequestTicks(); }
    void SetLayeredWindow(BOOL layered) { m_pm.SetLayeredWindow(layered); }
    void EnableWndDrag(BOOL enable) { m_pm.EnableWndDrag(enable); }
    BOOL LoadBKImage(const std::string& path) { return m_pm.LoadBKImage(path); }
    BOOL LoadBKImage(UINT resource_id, const std::string& type) { return m_pm.LoadBKImage(resource_id, type); }
    BOOL SetBKImage(std::unique_ptr<Image> image) { return m_pm.SetBKImage(std::move(image)); }
    void SetBackMode(enumBackMode mode, int margin) { m_pm.SetBackMode(mode, margin); }
    void SetScrollResID(UINT vertical_id, UINT horizontal_id) { m_pm.SetScrollResID(vertical_id, horizontal_id); }

    // Shadow settings.
    void CreateShadow(BOOL show, bool reinit = false);
    BOOL SetSize(int size) { return m_pm.GetShadow().SetSize(size); }
    BOOL SetSharpness(UINT sharpness) { return m_pm.GetShadow().SetSharpness(sharpness); }
    BOOL SetDarkness(UINT darkness) { return m_pm.GetShadow().SetDarkness(darkness); }
    BOOL SetPosition(int x, int y) { return m_pm.GetShadow().SetPosition(x, y); }
    BOOL SetShadowColor(ColorRef colour) { return m_pm.GetShadow().SetColor(colour); }
    BOOL SetShadowImage(const std::string& path, CRect corner) { return m_pm.GetShadow().SetImage(path, corner); }
    void SetShadowShow(BOOL show) { m_pm.GetShadow().SetShow(show); }

    // Overlay message; an empty rectangle means the default box at the bottom of the dialog.
    void SetMessage(const std::string& text, CRect rect = {}, MsgLevel level = MSG_LEVEL_INFO);
    void SetProgress(int percent, const std::string& text, CRect rect = {}) { m_pm.SetProgress(percent, text, rect); }
    void SetMessageOffset(int offset) { m_nMsgOffset = offset; }
    void SetTooltip(const std::string& text, CRect rect) { m_pm.SetTooltip(text, rect, m_pm.GetTooltipCtrlID()); }
    void ClearTooltip() { m_pm.ClearTooltip(); }
    UINT GetTooltipCtrlID() const { return m_pm.GetTooltipCtrlID(); }
    // Shows a balloon tip at `at` (screen coordinates) with its arrow on side `type` (an
    // AIRBLADDER_TYPE); it hides after five seconds or when the dialog loses activation.
    void SetAirBladderMsg(const std::string& text, CPoint at, UINT type) {
        m_pm.SetAirBladderMsg(text, at, type, kDialogAirBladderMode);
        m_pm.ShowAirBladder(1, 0);
    }
    void SetTooltipCtrlID(UINT id) { m_pm.SetTooltipCtrlID(id); }

    // Window translucency: a constant alpha below 255, else a colour key other than 0xFFFFFF.
    void SetBackTranslucent(int alpha, ColorRef colour_key) {
        m_nAlpha = alpha;
        m_colorKey = colour_key;
    }
    void SetupBackTranslucent();

    PaintManager& GetPaintManager() { return m_pm; }
    CRect GetClientArea() const { return m_rcClient; }

protected:
    PaintManager m_pm;
    ColorRef m_colorKey = kNoColorKey;
    int m_nAlpha = 255;
    int m_nMsgOffset = 0;
    CRect m_rcClient;
};

}  // namespace quorvi
