#pragma once
// A radio button: a check button that a click only ever checks, and whose check clears every other
// radio button under the same parent with the same group name (those without a group name form
// one group). Clicking a checked one reports the click again and keeps it checked.

#include <string>

#include "quorviui/controls/ccheck_button.h"

namespace quorvi {

class CRadioButton : public CCheckButton {
public:
    CRadioButton(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1);

    const char* GetClassName() const override { return "RadioButton"; }

    void SetGroupName(const std::string& name) { m_strGroup = name; }
    const std::string& GetGroupName() const { return m_strGroup; }
    // Sets the look alone, leaving the rest of the group as it is.
    void SetControlCheck(BOOL check) { SetCheckLook(check); }
    // Unchecks every radio button of the group, this one included.
    void ResetGroupCheck();

protected:
    BOOL ToggledCheck() const override { return 1; }
    void ApplyCheck(BOOL check) override;
    CSize IndicatorSize() const override;
    void DrawIndicator(DrawContext& cache, const CRect& box, int state) override;

private:
    std::string m_strGroup;
};

}  // namespace quorvi
