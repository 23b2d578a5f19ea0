#pragma once
// Small controls for tests and benchmarks of the control machinery.
//
// RecordingControl counts the hooks the routing calls and answers them as configured.
// TestPanel is a minimal container: it owns children, passes their notifications up unchanged and
// forwards their repaint requests, as the library's panels do.
// SkinButton is a four-state skinned button (normal, hover, pressed, disabled) drawn from the cache
// strip of MControlFont: notification 1 on press, 2 on release inside after a press.

#include <string>
#include <vector>

#include "quorviui/core/mcontrol_font.h"
#include "quorviui/core/notifications.h"

namespace quorvi::testing {

class RecordingControl : public MControlFont {
public:
    RecordingControl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1)
        : MControlFont(parent, id, rect, nullptr, visible, enabled) {}

    void DrawControl(DrawContext& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT, CPoint p) override { return Note("move", p, handles_moves); }
    BOOL OnControlLButtonDown(UINT, CPoint p) override { return Note("ldown", p, handles_buttons); }
    BOOL OnControlLButtonUp(UINT, CPoint p) override { return Note("lup", p, handles_buttons); }
    BOOL OnControlLButtonDblClk(UINT, CPoint p) override { return Note("ldblclk", p, handles_buttons); }
    BOOL OnControlRButtonDown(UINT, CPoint p) override { return Note("rdown", p, handles_buttons); }
    BOOL OnControlRButtonUp(UINT, CPoint p) override { return Note("rup", p, handles_buttons); }
    BOOL OnControlScroll(int, UINT direction, CPoint p) override;
    BOOL OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) override;
    BOOL OnControlTimer() override {
        ++timer_steps;
        return 1;
    }
    BOOL SetControlFocus(BOOL focus) override {
        MControl::SetControlFocus(focus);
        m_bFocused = focus;
        return focus;
    }

    // Hook names in call order ("move", "ldown", "lup", "ldblclk", "rdown", "rup", "scroll", "key").
    std::vector<std::string> calls;
    std::vector<CPoint> points;
    std::vector<UINT> wheel_directions;
    std::vector<UINT> key_modifiers;
    int timer_steps = 0;
    BOOL handles_moves = 1;
    BOOL handles_buttons = 1;
    BOOL handles_keys = 1;
    Argb fill{0xFF3366CC};

private:
    BOOL Note(const char* what, CPoint p, BOOL answer) {
        calls.emplace_back(what);
        points.push_back(p);
        return answer;
    }
};

class TestPanel : public MControlFont {
public:
    TestPanel(MObject* parent, UINT id, CRect rect, BOOL visible = 1) : MControlFont(parent, id, rect, nullptr, visible) {
        m_bDblClk = 1;
    }
    void DrawControl(DrawContext&, CRect) override {}
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override {
        return OnMessage(id, code, wparam, lparam);
    }
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override {
        return m_pParent ? m_pParent->OnBaseMessage(id, code, wparam, lparam) : 0;
    }
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override {
        if (reset && control) control->SetUpdate(0);
        return m_pParent ? m_pParent->OnControlUpdate(rect, 0, this) : 0;
    }
    // Creates a child of type T owned by this panel, attached to its window.
    template <typename T, typename... Args>
    T* Add(UINT id, CRect rect, Args&&... args) {
        auto* child = new T(this, id, rect, std::forward<Args>(args)...);
        child->SetManager(m_pManager);
        AppendControl(child, kControlList);
        return child;
    }
};

class SkinButton : public MControlFont {
public:
    static constexpr int kMargin = 10;

    SkinButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1)
        : MControlFont(parent, id, rect, title, visible, enabled) {}

    void DrawControl(DrawContext& dc, CRect) override { DrawCachedStates(dc, state_, 4, kMargin); }
    void SetControlEnabled(BOOL enabled) override {
        MControl::SetControlEnabled(enabled);
        state_ = enabled ? 0 : 3;
    }
    BOOL OnControlMouseMove(UINT, CPoint p) override;
    BOOL OnControlLButtonDown(UINT, CPoint p) override;
    BOOL OnControlLButtonUp(UINT, CPoint p) override;
    int State() const { return state_; }
    void SetState(int state) {
        state_ = state;
        UpdateControl(0);
    }

private:
    int state_ = 0;
};

}  // namespace quorvi::testing
