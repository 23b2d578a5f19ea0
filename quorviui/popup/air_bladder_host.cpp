// The window manager's side of the balloon tip: it owns its window's balloon, makes it on first
// use, and hides it when the window loses activation.

#include "quorviui/core/paint_manager.h"
#include "quorviui/popup/mair_bladder.h"

namespace quorvi {

BOOL PaintManager::SetAirBladderMsg(const std::string& text, CPoint at, UINT type, UINT mode) {
    if (!m_airBladder || !m_airBladder->GetSafeHwnd()) {
        auto balloon = std::make_unique<MAirBladder>();
        if (!balloon->CreateBalloon(m_hWnd)) return 0;
        m_airBladder = std::move(balloon);
    }
    return static_cast<MAirBladder&>(*m_airBladder).SetAirBladderMsg(text, at.x, at.y, AIRBLADDER_TYPE(type), AIRBLADDER_MODE(mode));
}

BOOL PaintManager::ShowAirBladder(BOOL show, int key) {
    return m_airBladder ? static_cast<MAirBladder&>(*m_airBladder).ShowAirBladder(show, key) : 0;
}

void PaintManager::HideAirBladderOnDeactivate() {
    if (m_airBladder) static_cast<MAirBladder&>(*m_airBladder).OnOwnerDeactivated();
}

}  // namespace quorvi
