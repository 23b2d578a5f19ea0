#pragma once
// Marks over the key view of the key-assignment page: every key that carries an assignment is tinted,
// with what it does along its lower edge when that fits the key whole, so the user sees which keys are
// reassigned without pointing at each. The marks take no mouse input: clicks and hovering reach the
// view below.

#include <string>
#include <vector>

#include "quorviui/core/mcontrol_font.h"

namespace tastrel {

class AssignedKeyMarks final : public quorvi::MControlFont {
public:
    static constexpr quorvi::Argb kTint{0x4D2FA8FF};
    static constexpr quorvi::Argb kEdge{0xE62FA8FF};
    static constexpr quorvi::Argb kLabelBack{0xD90A121A};
    static constexpr quorvi::Argb kLabelText{0xFFFFFFFF};
    static constexpr int kLabelHeight = 13;
    static constexpr double kLabelFontPx = 9;

    struct Mark {
        quorvi::CRect key;  // window coordinates
        std::string label;

        bool operator==(const Mark&) const = default;
    };

    AssignedKeyMarks(quorvi::MObject* parent, quorvi::UINT id, quorvi::CRect rect);

    void SetMarks(std::vector<Mark> marks);
    const std::vector<Mark>& GetMarks() const { return marks_; }

    void DrawControl(quorvi::DrawContext& dc, quorvi::CRect clip) override;

private:
    std::vector<Mark> marks_;
};

}  // namespace tastrel
