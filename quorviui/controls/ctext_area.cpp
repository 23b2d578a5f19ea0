/*
 * Pairs a caption with a CArea child that serves as its background. The area is created in the
 * constructor with the same rect and follows it on every resize. The area setters pass straight
 * through and repaint. The caption format takes both alignment fields of this control.
 */
#include "quorviui/controls/ctext_area.h"

namespace quorvi {

CTextArea::CTextArea(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled), m_pArea(new CArea(this, 0, rect, visible, enabled)) {
    m_uAlignment = 1;
    AppendControl(m_pArea, kAreaList);
}

void CTextArea::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // The area must follow the control's rect, or the background would stay at the old position.
    m_pArea->SetControlRect(rect);
}

void CTextArea::SetTransparent(int start, int end, ColorRef colour) {
    m_pArea->SetTransparent(start, end, colour);
    // The area is part of the cached look, so each area change is followed by a refresh.
    Refresh();
}

void CTextArea::SetFrame(BOOL frame, Argb colour, int width) {
    m_pArea->SetFrame(frame, colour, width);
    Refresh();
}

StringFormat CTextArea::GetCaptionFormat() const {
    StringFormat format = MControlFont::GetCaptionFormat();
    format.h_align = m_uAlignment;
    format.v_align = m_uVAlignment;
    return format;
}

// The area below is drawn by the base as this control's background; the caption goes over it.
void CTextArea::DrawControl(DrawContext& dc, CRect) { DrawCachedStates(dc, 0, 1, 0); }

}  // namespace quorvi
