#pragma once
// Adding single events to the selected macro by hand: a key pressed and released (the key captured in
// the key field), a mouse button clicked, or a pause, right after or right before the selected record as
// the place box says. A pause lengthens the delay of the record it follows.

#include "app/keys/single_key_capture.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class CRadioButton;
class MComboBox;
class MControl;
class MEdit;
}  // namespace quorvi

namespace tastrel {

class MacroRecordEditor;

class MacroEventInserter {
public:
    MacroEventInserter(PageHost& host, PageTexts& texts, MacroRecordEditor& editor)
        : host_(host), texts_(texts), editor_(editor) {}

    void Build(quorvi::MControl& panel);
    void AddRoutes(ControlDispatchTable& table);
    void SetEnabled(bool enabled);

    // Key messages of the window: while the key field captures, a pressed key becomes the captured
    // one and goes no further (true).
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam);

private:
    enum class EventKind { Key, MouseButton, Pause };

    void ChooseKind(EventKind kind);
    void OnKeyField(quorvi::UINT code);
    void InsertChosenEvent();
    EventKind ChosenKind() const;

    PageHost& host_;
    PageTexts& texts_;
    MacroRecordEditor& editor_;
    SingleKeyCapture capture_;
    quorvi::MComboBox* place_ = nullptr;
    quorvi::CRadioButton* kinds_[3] = {};
    quorvi::MEdit* key_field_ = nullptr;
    quorvi::MComboBox* mouse_buttons_ = nullptr;
    quorvi::MEdit* pause_field_ = nullptr;
    quorvi::MControl* insert_ = nullptr;
    quorvi::MControl* title_ = nullptr;
};

}  // namespace tastrel
