/*
 * Runs the hue and lightness field with its saturation bar. One 400-wide, 200-row surface holds
 * the field in columns 0..359 (one column per degree, one row per lightness unit) and the bar from
 * column 370 (one row per saturation unit). The field is filled once, and the bar is refilled
 * whenever hue or lightness changes. Presses and drags turn a point into HSL units through
 * SelectFromField or SelectFromBar, and NotifyIfChanged compares the result against the last
 * colour reported. Drawing builds background, surface parts, ring and veil into a cache and adds
 * the saturation thumb on each paint.
 */
#include "quorviui/colour/mpalette.h"

#include <algorithm>

#include "quorviui/colour/selection_ring.h"
#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"

namespace quorvi {
namespace {

// The field ends this far left of the right edge beyond the bar width; the bar column (bar and
// thumb image) starts this far left beyond it.
constexpr int kFieldGap = 22;
constexpr int kBarColumnGap = 16;
constexpr int kLightnessMin = 20;
constexpr Argb kDisabledVeil{0x0A808080};

// Pure black would vanish in a window with per-pixel alpha, so it is written as red 1.
std::uint32_t PalettePixel(ColorRef c) {
    // Every pixel is written fully opaque, with red in the high channel and blue in the low one.
    if (c.value == 0) return 0xFF010000;
    return 0xFF000000u | (std::uint32_t(c.R()) << 16) | (std::uint32_t(c.G()) << 8) | c.B();
}

}  // namespace

MPalette::MPalette(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, nullptr, visible, 1), m_lastColor(HslToRgb(m_hsl)) {
    // Rectangles and ring are set here, so the getters hold values before the first
    // SetControlRect; the bitmap waits for InitControl.
    LayOut(rect);
    PlaceRing();
}

void MPalette::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The field does not depend on the selection, so it is computed only when the surface is first
    // made; the bar does depend on it and is refreshed on every init.
    if (!m_bitmap.IsValid()) {
        m_bitmap = Surface(CSize(kBitmapWidth, kFieldRows));
        UpdatePaletteData();
    }
    UpdateBarData();
}

void MPalette::LayOut(CRect rect) {
    // Example: a 300-wide rect at x 0 with bar width 16 gives a field 0..262 and a bar column
    // 268..300, wide enough for the bar and the thumb right of it.
    m_fieldRect = CRect(rect.left, rect.top, rect.right - m_nBarWidth - kFieldGap, rect.top + m_nPalletHeight);
    m_barRect = CRect(rect.right - m_nBarWidth - kBarColumnGap, rect.top, rect.right, rect.top + m_nPalletHeight);
}

void MPalette::PlaceRing() {
    // Hue maps linearly across the field; lightness 20..200 maps onto the pallet height, and
    // anything below 20 is pinned to the top. Example: lightness 120 at height 150 gives 100 * 150
    // / 180 = 83 pixels down.
    m_ringPoint.x = m_fieldRect.left + m_fieldRect.Width() * m_hsl.hue / kHslHueRange;
    m_ringPoint.y = std::max(m_fieldRect.top, m_fieldRect.top + (m_hsl.lightness - kLightnessMin) * m_nPalletHeight /
                                                                     (kHslUnitRange - kLightnessMin));
}

void MPalette::UpdatePaletteData() {
    if (!m_bitmap.IsValid()) return;
    // Stride is in bytes; dividing by 4 gives a row length in 32-bit pixels.
    const int stride = m_bitmap.Stride() / 4;
    std::uint32_t* pixels = m_bitmap.Pixels();
    for (int row = 0; row < kFieldRows; ++row)
        for (int column = 0; column < kFieldColumns; ++column)
            pixels[row * stride + column] = PalettePixel(HslToRgb(Hsl{column, kHslUnitRange, row}));
    m_bitmap.MarkDirty();
}

void MPalette::UpdateBarData() {
    if (!m_bitmap.IsValid()) return;
    const int stride = m_bitmap.Stride() / 4;
    std::uint32_t* pixels = m_bitmap.Pixels();
    // Clamped to the surface width, so a bar wider than 30 columns is cut at column 400.
    const int end = std::min(kBarColumn + m_nBarWidth, kBitmapWidth);
    for (int row = 0; row < kFieldRows; ++row) {
        // One colour per row: row n has saturation n at the selected hue and lightness.
        const std::uint32_t pixel = PalettePixel(HslToRgb(Hsl{m_hsl.hue, row, m_hsl.lightness}));
        for (int column = kBarColumn; column < end; ++column) pixels[row * stride + column] = pixel;
    }
    m_bitmap.MarkDirty();
}

void MPalette::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    LayOut(rect);
    UpdateBarData();
    PlaceRing();
    UpdateControl(1);
}

void MPalette::SetControlEnabled(BOOL enabled) {
    // Comparing as bool skips the repaint when only the nonzero value of the BOOL differs.
    if (bool(enabled) == bool(m_bEnabled)) return;
    MControlFont::SetControlEnabled(enabled);
    UpdateControl(1);
}

void MPalette::SetSelectColor(ColorRef colour) {
    // Recording the set colour as the last one reported means no notification follows for it.
    m_lastColor = colour;
    m_hsl = RgbToHsl(colour);
    PlaceRing();
    UpdateBarData();
    UpdateControl(1);
}

int MPalette::SetThumbImage(const std::string& file_name) {
    m_thumb = Image::FromFile(Manager::GetSkinFilePath(file_name));
    // Frames sit side by side and only frame 0 is drawn; an image narrower than four pixels gives
    // a zero frame width and is dropped.
    m_thumbFrame = m_thumb ? CSize(m_thumb->Width() / kThumbFrames, m_thumb->Height()) : CSize();
    if (m_thumb && m_thumbFrame.cx <= 0) m_thumb.reset();
    UpdateControl(1);
    return 0;
}

void MPalette::SetPalletHeight(int height) {
    // Drawing and picking use the new height at once, while the field and bar rectangles keep the
    // old one until LayOut runs.
    m_nPalletHeight = height;
    UpdateControl(1);
}

void MPalette::SelectFromField(CPoint point) {
    // Guards the divisions below against a zero-sized layout.
    if (m_fieldRect.Width() <= 0 || m_nPalletHeight <= 0) return;
    // Example: on a field 262 wide, x 131 gives 131 * 360 / 262 = 180. The clamp lets the right
    // edge reach 360.
    m_hsl.hue = std::clamp((point.x - m_fieldRect.left) * kHslHueRange / m_fieldRect.Width(), 0, kHslHueRange);
    // Example: y 75 on height 150 gives 75 * 180 / 150 + 20 = 110.
    m_hsl.lightness = std::clamp((point.y - m_fieldRect.top) * (kHslUnitRange - kLightnessMin) / m_nPalletHeight +
                                     kLightnessMin,
                                 kLightnessMin, kHslUnitRange);
    UpdateBarData();
}

void MPalette::SelectFromBar(CPoint point) {
    if (m_nPalletHeight <= 0) return;
    // Saturation runs from 0 at the top to 200 at the pallet height.
    m_hsl.saturation = std::clamp((point.y - m_barRect.top) * kHslUnitRange / m_nPalletHeight, 0, kHslUnitRange);
}

void MPalette::NotifyIfChanged() {
    const ColorRef colour = GetSelectColor();
    // RGB is compared, so a change of selection that converts to the same colour is not reported.
    if (colour == m_lastColor) return;
    m_lastColor = colour;
    SendMessage(QN_COLORCHANGED, WPARAM(colour.value), 0);
}

BOOL MPalette::OnControlLButtonDown(UINT, CPoint point) {
    if (!m_bEnabled) return 0;
    // Any press ends both drags, even one outside the control.
    m_bBarDragging = m_bFieldDragging = false;
    if (!m_rect.PtInRect(point)) return 0;
    if (m_fieldRect.PtInRect(point)) {
        SelectFromField(point);
        // The ring goes to the exact press point, not to the truncated position PlaceRing would
        // derive.
        m_ringPoint = point;
        m_bFieldDragging = true;
    } else if (m_barRect.PtInRect(point)) {
        SelectFromBar(point);
        m_bBarDragging = true;
    }
    // A press inside the control but outside both areas still claims the press and reports nothing
    // new.
    NotifyIfChanged();
    UpdateControl(1);
    return 1;
}

BOOL MPalette::OnControlMouseMove(UINT flags, CPoint point) {
    if (!m_bEnabled) return 0;
    if (m_bFieldDragging && (flags & MK_LBUTTON)) {
        // Moves outside the field are claimed but change nothing, so the ring stays at the last
        // point inside.
        if (!m_fieldRect.PtInRect(point)) return 1;
        SelectFromField(point);
        m_ringPoint = CPoint(std::clamp(point.x, m_rect.left, m_rect.right),
                             std::clamp(point.y, m_rect.top, m_rect.top + m_nPalletHeight));
        UpdateControl(1);
        return 1;
    }
    // A bar drag does not check the button flag; it ends only at release or at the next press.
    if (m_bBarDragging) {
        SelectFromBar(point);
        // Every move of the bar is reported; the receiver reads the colour back.
        m_lastColor = GetSelectColor();
        SendMessage(QN_COLORCHANGED, 0, 0);
        UpdateControl(1);
        return 1;
    }
    return 0;
}

BOOL MPalette::OnControlLButtonUp(UINT, CPoint) {
    if (!m_bEnabled) return 0;
    // Read before clearing, since it decides the report below.
    const bool field_drag = m_bFieldDragging;
    m_bBarDragging = m_bFieldDragging = false;
    // A drag across the field reports nothing while it runs; the colour it ends on is reported
    // here, or the choice would never reach the owner.
    if (field_drag) NotifyIfChanged();
    UpdateControl(1);
    return 1;
}

BOOL MPalette::OnControlScroll(int, UINT, CPoint) { return 1; }

void MPalette::DrawControl(DrawContext& dc, CRect) {
    const CSize size = m_rect.Size();
    if (size.cx <= 0 || size.cy <= 0) return;
    // The cache holds everything but the thumb and is rebuilt when the size changes or m_bUpdate
    // is not set.
    if (!m_bUpdate || m_cacheSize != size) {
        UpdateMemDC(dc, size.cx, size.cy);
        DrawContext cache(m_cache);
        const CPoint origin = m_rect.TopLeft();
        const CRect local(CPoint(), size);
        // The target's pixels under the control are copied first, so any part the surfaces leave
        // uncovered shows the background.
        cache.Blit(local, dc.Target(), origin);
        const CRect field(m_fieldRect.TopLeft() - origin, CSize(m_fieldRect.Width(), m_nPalletHeight));
        // Only rows 20..199 are stretched to the pallet height, which matches the 20..200
        // lightness mapping in PlaceRing and SelectFromField.
        cache.DrawSurface(m_bitmap, field, CRect(0, kFirstFieldRow, kFieldColumns, kFieldRows));
        const CRect bar(m_barRect.TopLeft() - origin, CSize(m_nBarWidth, m_nPalletHeight));
        // All 200 bar rows are stretched, which matches the 0..200 saturation mapping in
        // SelectFromBar.
        cache.DrawSurface(m_bitmap, bar, CRect(kBarColumn, 0, kBarColumn + m_nBarWidth, kFieldRows));
        // The ring is centred on the ring point.
        DrawSelectionRing(cache, m_ringPoint - origin - CPoint(kSelectionRingSize / 2, kSelectionRingSize / 2));
        if (!m_bEnabled) cache.FillRect(local, kDisabledVeil);
    }
    dc.Blit(m_rect, m_cache, CPoint());
    if (m_thumb) {
        // Drawn outside the cache on each paint, right of the bar and centred on the saturation's
        // y.
        const int centre = m_rect.top + m_nPalletHeight * m_hsl.saturation / kHslUnitRange;
        const CRect dest(CPoint(m_barRect.left + m_nBarWidth, centre - m_thumbFrame.cy / 2), m_thumbFrame);
        dc.DrawImage(*m_thumb, 0, dest, CRect(CPoint(), m_thumbFrame));
    }
}

}  // namespace quorvi
