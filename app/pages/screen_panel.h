#pragma once
// Screen-sync lighting on the lighting page: the mode has no settings of its own. The keyboard view shows
// the colours of the screen live and a line says what the keys do; the screen is read only while someone
// sees the page.

#include "app/pages/control_lines.h"
#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"

namespace quorvi {
class KeyboardCtrl;
class MControl;
class MText;
}  // namespace quorvi

namespace tastrel {

class ScreenPanel {
public:
    ScreenPanel(PageHost& host, PageTexts& texts) : host_(host), texts_(texts) {}

    void Build(quorvi::MControl& panel, quorvi::KeyboardCtrl& view);
    void Place(quorvi::CRect side);
    // Shows the panel for the screen mode, hides it for any other.
    void ShowFor(const LightRecord& row);
    // The screen is captured only while the mode is seen.
    void SetCaptureWanted(bool wanted);

private:
    PageHost& host_;
    PageTexts& texts_;
    quorvi::KeyboardCtrl* view_ = nullptr;
    quorvi::MText* notice_ = nullptr;
};

}  // namespace tastrel
