#pragma once
// Adding controls to a test dialog as its owner would: by class name through the dialog, or, for
// classes that are made directly, with new, attached to the dialog's window and listed top-level.

#include "quorviui/core/paint_manager.h"
#include "tests/quorviui/support/headless_ui.h"

namespace quorvi::testing {

template <typename T, typename... Args>
T* AddTopLevel(RecordingDialog& dialog, UINT id, CRect rect, Args&&... args) {
    auto* control = new T(&dialog, id, rect, std::forward<Args>(args)...);
    control->SetManager(&dialog.GetPaintManager());
    dialog.GetPaintManager().AppendControl(control, kControlList);
    return control;
}

// Creates a control by class name and returns it as its class (null when the name or class is wrong).
template <typename T>
T* Create(RecordingDialog& dialog, const char* class_name, UINT id, CRect rect, const char* text = nullptr) {
    return dynamic_cast<T*>(dialog.CreateControl(class_name, id, rect, text));
}

}  // namespace quorvi::testing
