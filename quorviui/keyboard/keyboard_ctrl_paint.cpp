// Drawing of the keyboard view. The view keeps its whole look in its cache bitmap and rebuilds it
// only after a change asked for a reset, so an ordinary repaint is one copy. Below the keys lies a
// second bitmap, the base: the background under the view with the keyboard picture over it. A
// change of the keys (a frame of a colour stream) redraws them over a copy of the base; only a
// change of the picture, its place or the background below rebuilds the base.

#include <string>

#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/image.h"
#include "quorviui/render/text.h"

namespace quorvi {
namespace {

// The dotted line of the drag frame: squares of the pen width with gaps of the same size.
constexpr int kDot = 2;

void DrawDottedLine(DrawContext& dc, CPoint from, CPoint to, Argb colour) {
    const bool horizontal = from.y == to.y;
    const int length = horizontal ? to.x - from.x : to.y - from.y;
    for (int at = 0; at <= length; at += 2 * kDot) {
        const CPoint p = horizontal ? CPoint(from.x + at, from.y) : CPoint(from.x, from.y + at);
        dc.FillRect(CRect(p, CSize(kDot, kDot)), colour);
    }
}

}  // namespace

void KeyboardCtrl::DrawControl(DrawContext& dc, CRect) {
    const CSize size = m_rect.Size();
    if (size.cx <= 0 || size.cy <= 0) return;
    if (!m_bUpdate || m_cacheSize != size) {
        UpdateMemDC(dc, size.cx, size.cy);
        const CRect whole(CPoint(), size);
        if (!m_bBaseValid || m_base.Size() != size) {
            m_base = Surface(size);
            DrawContext base(m_base);
            base.Blit(whole, dc.Target(), m_rect.TopLeft());
            RenderBase(base);
            m_bBaseValid = true;
        }
        DrawContext cache(m_cache);
        cache.Blit(whole, m_base, CPoint());
        RenderKeys(cache);
    }
    dc.Blit(m_rect, m_cache, CPoint());
}

CRect KeyboardCtrl::KeyViewRect(const KEY_INFO& key) const { return key.rect.Offset(m_pictureOffset); }

void KeyboardCtrl::RenderBase(DrawContext& base) {
    Lock lock(m_keysLock);
    if (m_nMode != kModePlain && m_pPicture) DrawPicture(base);
}

void KeyboardCtrl::RenderKeys(DrawContext& cache) {
    Lock lock(m_keysLock);
    if (m_nMode == kModePlain) {
        RenderPlain(cache);
        return;
    }
    // Without its picture the view shows nothing; its keys still take clicks.
    if (!m_pPicture) return;
    switch (m_nMode) {
        case kModeSelect:
            RenderSelection(cache);
            break;
        case kModeLightPreview:
            RenderPreview(cache);
            break;
        case kModeUserLight:
        case kModeLiveColors:
            RenderColors(cache);
            break;
        default:
            break;
    }
}

void KeyboardCtrl::DrawPicture(DrawContext& cache) const {
    const CSize natural = m_pPicture->Size();
    const CSize size = m_pictureSize == CSize() ? natural : m_pictureSize;
    cache.DrawImage(*m_pPicture, 0, CRect(m_pictureOffset, size), CRect(CPoint(), natural));
}

void KeyboardCtrl::RenderPlain(DrawContext& cache) {
    for (const auto& key : m_keys) {
        const CRect rect = KeyViewRect(*key);
        cache.FillRect(rect.Deflate(1, 1), kPlainKeyColor);
        DrawKeyLabel(cache, *key, rect);
    }
}

void KeyboardCtrl::DrawKeyLabel(DrawContext& cache, const KEY_INFO& key, const CRect& rect) {
    // An icon sits in the lower part of the key, its top 20 pixels above the bottom edge; a name
    // shares the key with it above, or has the key to itself.
    constexpr int kIconBand = 20;
    CRect text_box = rect;
    if (key.icon) {
        const int left = rect.left + (rect.Width() - key.icon_width) / 2;
        const int top = key.name.empty() ? rect.top + (rect.Height() - key.icon_height) / 2 : rect.bottom - kIconBand;
        const CSize icon(key.icon_width, key.icon_height);
        cache.DrawImage(*key.icon, 0, CRect(CPoint(left, top), icon), CRect(CPoint(), icon));
        text_box.bottom -= kIconBand;
    }
    if (key.name.empty()) return;
    StringFormat format;
    format.h_align = 1;
    format.v_align = 4;
    const FontFamily* family = GetFontFamily(m_strFontName);
    const Font font{family ? family->name : m_strFontName, kPlainFontPx * m_fScale, 0};
    const TextLayout label(key.name, font, format);
    label.Draw(cache, text_box, kTextShadowColor, CPoint(1, 1));
    label.Draw(cache, text_box, kTextColor);
}

void KeyboardCtrl::RenderSelection(DrawContext& cache) {
    for (const auto& key : m_keys) {
        if (!key->checked && key->index != m_nHover && key->index != m_nSelect) continue;
        const CRect r = KeyViewRect(*key);
        cache.StrokeRoundRect(r.left, r.top, r.Width(), r.Height(), kKeyRadius, 2, kSelectMarkColor);
    }
    if (m_bDragging) DrawDragFrame(cache);
}

void KeyboardCtrl::DrawDragFrame(DrawContext& cache) const {
    const CRect frame = GetDragFrame().Offset(-m_rect.left, -m_rect.top);
    DrawDottedLine(cache, frame.TopLeft(), CPoint(frame.right, frame.top), kDragFrameColor);
    DrawDottedLine(cache, CPoint(frame.left, frame.bottom), frame.BottomRight(), kDragFrameColor);
    DrawDottedLine(cache, frame.TopLeft(), CPoint(frame.left, frame.bottom), kDragFrameColor);
    DrawDottedLine(cache, CPoint(frame.right, frame.top), frame.BottomRight(), kDragFrameColor);
}

void KeyboardCtrl::RenderPreview(DrawContext& cache) {
    const std::size_t frame_start = std::size_t(m_keys.size()) * std::size_t(m_nFrameIndex);
    for (const auto& key : m_keys) {
        const std::size_t at = frame_start + std::size_t(key->index);
        const std::uint8_t alpha = at < m_previewData.size() ? m_previewData[at] : 255;
        m_keyStamps.Fill(cache.Target(), KeyViewRect(*key), Argb::FromColorRef(kPreviewColor, alpha));
    }
}

void KeyboardCtrl::RenderColors(DrawContext& cache) {
    for (const auto& key : m_keys) m_keyStamps.Fill(cache.Target(), KeyViewRect(*key), Argb::FromColorRef(key->color));
}

}  // namespace quorvi
