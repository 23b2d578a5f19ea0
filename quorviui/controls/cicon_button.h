#pragma once
// A button with a separate icon, a caption placed in its own rectangle, an optional three-line tip
// shown as a balloon while hovered, and radio-like checking within a named group: a checked icon
// button keeps its pressed look, and checking one clears the others of its group.

#include <string>

#include "quorviui/controls/mbutton.h"

namespace quorvi {

class CIconButton : public MButton {
public:
    CIconButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);
    ~CIconButton() override;

    const char* GetClassName() const override { return "IconButton"; }

    // Checks (clearing the rest of the group) or unchecks the button; sends nothing.
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bCheck; }
    // Holds the pressed look without touching the group.
    void SetDownState(BOOL down);
    BOOL GetDownState() const { return m_bDown; }
    void SetGroupName(const std::string& name) { m_strGroup = name; }
    const std::string& GetGroupName() const { return m_strGroup; }
    // Unchecks every button of the group, this one included.
    void ResetGroupCheck();

    void SetTips(const std::string& title, const std::string& line1, const std::string& line2);
    // Turns the tip on or off (shown on hover once on).
    void SetTips(BOOL enable);
    // Shows or hides the tip now.
    void SetShowTips(BOOL show);

protected:
    int SkinFrame(int state) const override;
    void OnClicked() override;
    void OnHoverChanged(bool inside) override;

private:
    void SetCheckLook(BOOL check);
    std::string TipText() const;

    BOOL m_bCheck = 0;
    BOOL m_bDown = 0;
    std::string m_strGroup;
    std::string m_tips[3];
    BOOL m_bTips = 0;
    bool m_bTipShown = false;
};

}  // namespace quorvi
