#include "app/pages/assigned_key_marks.h"

#include "quorviui/render/draw_context.h"
#include "quorviui/render/text.h"

namespace tastrel {

using namespace quorvi;

namespace {

constexpr double kRadius = 6;
constexpr int kLabelInset = 2;

}  // namespace

AssignedKeyMarks::AssignedKeyMarks(MObject* parent, UINT id, CRect rect)
    : MControlFont(parent, id, rect, nullptr, 1, 1, 0) {}

void AssignedKeyMarks::SetMarks(std::vector<Mark> marks) {
    if (marks == marks_) return;
    // Both the old and the new marks' places are drawn again.
    marks_ = std::move(marks);
    Refresh();
}

void AssignedKeyMarks::DrawControl(DrawContext& dc, CRect clip) {
    if (marks_.empty()) return;
    Font font = GetCaptionFont();
    font.size_px = kLabelFontPx;
    StringFormat format;
    format.h_align = 1;
    format.v_align = 4;
    for (const Mark& mark : marks_) {
        const CRect& key = mark.key;
        if (key.Intersect(clip).IsRectEmpty()) continue;
        dc.FillRoundRect(key.left + 1, key.top + 1, key.Width() - 2, key.Height() - 2, kRadius, kTint);
        dc.StrokeRoundRect(key.left + 1, key.top + 1, key.Width() - 2, key.Height() - 2, kRadius, 1.5, kEdge);
        if (mark.label.empty()) continue;
        const CRect band(key.left + kLabelInset, key.bottom - kLabelInset - kLabelHeight, key.right - kLabelInset,
                         key.bottom - kLabelInset);
        // A label cut to a few letters reads as something else ("Disa…"); a key too narrow for the whole
        // label keeps only its tint, and the key's tip and the line below the view say what it does.
        if (MeasureString(mark.label, font, format).cx > band.Deflate(1, 0).Width()) continue;
        dc.FillRoundRect(band.left, band.top, band.Width(), band.Height(), 3, kLabelBack);
        DrawString(dc, mark.label, font, band.Deflate(1, 0), kLabelText, format);
    }
}

}  // namespace tastrel
