#pragma once
// One sensitivity (DPI) entry: a check box, the value and a colour button in a row. Entries with
// the same group name under one parent behave like radio buttons. Notifications of the two parts
// reach the owner as the entry's own: (entry id, the part's code, 0, 2).

#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/core/mcontrol_font.h"

namespace quorvi {

class CCheckButton;
class CColorButton;

class DPIControl : public MControlFont {
public:
    static constexpr UINT kCheckId = 1;
    static constexpr UINT kColourId = 2;
    static constexpr int kSwatchSize = 20;
    static constexpr const char* kCheckImage = "btn_checkbox.png";

    DPIControl(MObject* parent, UINT id, CRect rect, BOOL visible = 1, BOOL enabled = 1);

    const char* GetClassName() const override { return "DPIControl"; }
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    void DrawControl(DrawContext& dc, CRect clip) override;
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL reset, MControl* control) override;

    void SetDPIValue(int value);
    int GetDPIValue() const { return m_nValue; }
    void SetColor(ColorRef colour);
    ColorRef GetColor() const;
    // Checking clears the other entries of the group.
    void SetCheck(BOOL check);
    BOOL GetCheck() const;
    void SetGroupName(const std::string& name) { m_strGroup = name; }
    const std::string& GetGroupName() const { return m_strGroup; }
    void ResetGroupCheck();
    CRect GetSwatchRect() const;

private:
    void LayoutParts();

    int m_nValue = 0;
    std::string m_strGroup;
    CCheckButton* m_pCheck = nullptr;
    CColorButton* m_pColour = nullptr;
};

}  // namespace quorvi
