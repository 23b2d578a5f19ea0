/*
 * Shows download progress on a button. The stored percentage decides both the caption and a tinted
 * bar drawn over the skin, and both appear only strictly between 0 and 100.
 */
#include "quorviui/controls/download_button.h"

#include <algorithm>

namespace quorvi {

DownloadButton::DownloadButton(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void DownloadButton::SetDownloadProcess(int percent) {
    percent = std::clamp(percent, 0, 100);
    // Repeating the same percentage costs no repaint.
    if (percent == m_nPercent) return;
    m_nPercent = percent;
    Refresh();
}

std::string DownloadButton::GetCaptionText() const {
    return IsDownloading() ? std::to_string(m_nPercent) + "%" : m_strTitle;
}

void DownloadButton::DrawOverSkin(DrawContext& cache, const CRect& slot, int) {
    if (!IsDownloading()) return;
    // The bar width is the slot width times the percentage, so 45% of 120 px is 54 px. The bar is
    // inset one pixel on each side and has 3 px rounded corners.
    const CRect done(slot.left, slot.top, slot.left + slot.Width() * m_nPercent / 100, slot.bottom);
    cache.FillRoundRect(done.left + 1, done.top + 1, done.Width() - 2, done.Height() - 2, 3, kProgressTint);
}

}  // namespace quorvi
