#pragma once
// Helpers for controls built from child controls (a sensitivity entry, a text with children, a tab
// control with pages): their children's repaint requests and notifications have to go on to the
// composite's own owner.

#include "quorviui/core/mcontrol.h"

namespace quorvi {

// A child asks `composite` to repaint `rect`: the child's cached drawing is dropped when asked, and
// the request goes on to the composite's owner, which also drops what is drawn over it.
inline LRESULT ForwardChildUpdate(MControl& composite, CRect rect, BOOL reset, MControl* child) {
    if (reset && child) child->SetUpdate(0);
    MObject* owner = composite.GetParentObject();
    return owner ? owner->OnControlUpdate(rect, reset, &composite) : 0;
}

}  // namespace quorvi
