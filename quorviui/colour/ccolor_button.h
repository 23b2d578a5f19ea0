#pragma once
// A colour swatch that behaves as a radio button within a named group: a click checks it and
// unchecks the other enabled, visible swatches of the same parent with the same group name. It is
// drawn from four cached cells (normal, hover, pressed, disabled); a checked swatch always shows
// the pressed cell. Notifications: 1 on press, 2 on release inside after a press.

#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class CColorButton : public MControlFont {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;
    static constexpr int kStateDisabled = 3;
    static constexpr int kStateCount = 4;

    CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    const char* GetClassName() const override { return "ColorButton"; }
    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;

    // A new colour re-renders the cached cells.
    void SetColor(ColorRef colour);
    ColorRef GetColor() const { return m_color; }
    // Ignored while disabled; a change of the check unchecks the rest of the group. Returns the check.
    BOOL SetCheck(BOOL check);
    // Sets the check and its look only: no enabled test, the group is left alone.
    void SetControlCheck(BOOL check);
    BOOL GetCheck() const { return m_bCheck; }
    // Unchecks the other members of the group; 0 when the swatch has no parent.
    BOOL ResetGroupCheck();
    void SetGroupName(const char* name) { m_strGroup = name ? name : ""; }
    const std::string& GetGroupName() const { return m_strGroup; }
    // The framed look: a light frame, a dark line inside it, then the colour. Asks for no repaint;
    // the next paint shows it.
    void SetVisibleBorder(bool border);
    int GetState() const { return m_nState; }

protected:
    void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) override;

private:
    void SetState(int state);

    int m_nState = kStateNormal;
    ColorRef m_color{0xFFFFFF};
    BOOL m_bCheck = 0;
    std::string m_strGroup;
    bool m_bBorder = false;
};

}  // namespace quorvi
