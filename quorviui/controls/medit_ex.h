#pragma once
// A text field with a look of its own where no skin is given: a field colour inside a thin outline
// that lights up under the pointer and while the field is edited. The edit part of the spin button
// builds on it.

#include "quorviui/controls/medit.h"

namespace quorvi {

class MEditEx : public MEdit {
public:
    MEditEx(MObject* parent, UINT id, CRect rect, const char* text = nullptr, BOOL visible = 1, BOOL enabled = 1);

protected:
    void DrawPlainFrame(DrawContext& cache, const CRect& slot, int state) override;
};

// A sign-in field: an MEditEx whose tip stays in view while the field is edited, until something
// is typed, so the user still sees what the field asks for.
class CLogonEdit : public MEditEx {
public:
    using MEditEx::MEditEx;

protected:
    bool ShowsTipWhileEditing() const override { return true; }
};

}  // namespace quorvi
