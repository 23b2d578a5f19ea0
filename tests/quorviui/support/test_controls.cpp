/*
 * Hook overrides for the recording control and the skin button's state machine: 0 normal, 1 hover,
 * 2 pressed, 3 disabled, with each change repainting through SetState.
 */
#include "tests/quorviui/support/test_controls.h"

namespace quorvi::testing {

void RecordingControl::DrawControl(DrawContext& dc, CRect) { dc.FillRect(m_rect, fill); }

BOOL RecordingControl::OnControlScroll(int, UINT direction, CPoint p) {
    wheel_directions.push_back(direction);
    return Note("scroll", p, handles_moves);
}

BOOL RecordingControl::OnControlKeyDown(UINT vkey, UINT repeat, UINT modifiers) {
    key_modifiers.push_back(modifiers);
    calls.emplace_back("key");
    // The key code and repeat count are stored as a point, so points keeps one entry per entry of
    // calls.
    points.emplace_back(int(vkey), int(repeat));
    return handles_keys || MControlFont::OnControlKeyDown(vkey, repeat, modifiers);
}

BOOL SkinButton::OnControlMouseMove(UINT, CPoint p) {
    // Moves are ignored while pressed, so dragging out keeps the pressed look until release.
    if (!m_bEnabled || state_ == 2) return 0;
    const int state = m_rect.PtInRect(p) ? 1 : 0;
    if (state != state_) SetState(state);
    return 1;
}

BOOL SkinButton::OnControlLButtonDown(UINT, CPoint p) {
    if (!m_bEnabled || !m_rect.PtInRect(p)) return 0;
    SetState(2);
    SendMessage(QN_PRESSED, 0, 0);
    return 1;
}

BOOL SkinButton::OnControlLButtonUp(UINT, CPoint p) {
    if (!m_bEnabled) return 0;
    const bool was_pressed = state_ == 2;
    SetState(m_rect.PtInRect(p) ? 1 : 0);
    // A click needs both a press and a release inside; a press outside never reaches state 2.
    if (was_pressed && state_ == 1) SendMessage(QN_CLICKED, 0, 0);
    return 1;
}

}  // namespace quorvi::testing
