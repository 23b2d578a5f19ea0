// One paint of a window: the background, the areas and controls, the caret and the overlay
// message composed into the off-screen image, and the changed part shown.

#include "quorviui/core/manager.h"
#include "quorviui/core/mcontrol.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/render/draw_context.h"
#include "quorviui/render/mrender.h"
#include "quorviui/render/text.h"

namespace quorvi {
namespace {

// Background colours are drawn with alpha 0xFE so that, in a window with per-pixel alpha, they
// stay apart from pixels that a control drew without alpha (which the fix-up makes opaque).
constexpr std::uint8_t kBackgroundAlpha = 0xFE;

Argb WithAlpha(std::uint32_t rgb, int alpha) { return Argb((std::uint32_t(alpha & 0xFF) << 24) | (rgb & 0x00FFFFFF)); }

}  // namespace

void PaintManager::OnPaint() {
    WindowSystem& ws = WindowSystem::Instance();
    // A control shown again (or a window shown again) may be one that asks for the paused tick.
    WakeTicksForShownControls();
    const CRect update = ws.BeginPaint(m_hWnd);
    if (ws.IsIconic(m_hWnd) || update.IsRectEmpty()) return;
    const Surface& image = Compose(update);
    ws.Present(m_hWnd, image.Pixels(), image.Stride(), image.Size(), m_bLayered ? GetClientRect() : update);
}

const Surface& PaintManager::Compose(CRect area, TextObserver* observer) {
    const CRect client = GetClientRect();
    if (client.IsRectEmpty()) return m_backBuffer;
    if (m_backBuffer.Size() != client.Size()) {
        // Rebuilt only when the window changes size; then every pixel is new.
        m_backBuffer = Surface(client.Size());
        area = client;
    }
    area = area.Intersect(client);
    const CRect clip = m_bLayered ? client : area;
    DrawContext dc(m_backBuffer);
    dc.SetTextObserver(observer);
    {
        ClipScope scope(dc, clip);
        if (m_bLayered) dc.FillRectReplace(area, Argb(0));
        DrawBackground(dc);
        {
            std::lock_guard lock(m_areas.Lock());
            for (MControl* a : m_areas)
                if (a) a->Draw(dc, clip);
        }
        {
            std::lock_guard lock(m_controls.Lock());
            for (MControl* c : m_controls)
                if (c) c->Draw(dc, clip);
        }
        DrawCaret(dc, clip);
    }
    if (m_bLayered) FixLayeredAlpha(area);
    {
        ClipScope scope(dc, clip);
        DrawMessage(dc);
    }
    ++m_compositions;
    return m_backBuffer;
}

void PaintManager::DrawBackground(DrawContext& dc) {
    const CRect client(CPoint(), m_backBuffer.Size());
    if (m_bkImage) {
        if (m_backMode == BACK_MODE_STRETCH) {
            MRender::DrawImageFrame(dc, *m_bkImage, client, 0, 0, m_bkImage->Width(), m_bkImage->Height(), m_backMargin);
        } else {
            const CRect natural(CPoint(), m_bkImage->Size());
            dc.DrawImage(*m_bkImage, 0, natural, natural);
        }
        return;
    }
    dc.FillRectReplace(client, Argb::FromColorRef(m_borderColor, kBackgroundAlpha));
    dc.FillRectReplace(client.Deflate(1, 1), Argb::FromColorRef(m_backColor, kBackgroundAlpha));
}

void PaintManager::FixLayeredAlpha(CRect area) {
    // Pixels a control wrote without alpha (alpha 0 but a colour) become opaque; pure black stays
    // transparent, which is why controls pass dark colours through CheckAlphaColor.
    area = area.Intersect(CRect(CPoint(), m_backBuffer.Size()));
    auto* base = reinterpret_cast<std::uint8_t*>(m_backBuffer.Pixels());
    for (int y = area.top; y < area.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * m_backBuffer.Stride());
        for (int x = area.left; x < area.right; ++x)
            if ((row[x] >> 24) == 0 && (row[x] & 0x00FFFFFF) != 0) row[x] |= 0xFF000000;
    }
    m_backBuffer.MarkDirty();
}

void PaintManager::DrawMessage(DrawContext& dc) {
    if (m_msgAlpha <= 10 || m_msgText.empty()) return;
    const CRect r = m_msgRect;
    dc.FillRect(r, WithAlpha(0xE6E6E6, m_msgAlpha));
    dc.FillRect(r.Deflate(2, 2), WithAlpha(0xFEFEFE, m_msgAlpha));
    const FontFamily* family = FindTempFont(Manager::GetFontName());
    const Font font{family ? family->name : Manager::GetFontName(), 12, 0};
    StringFormat format;
    format.v_align = 4;
    format.rendering_hint = kTextRenderingClearTypeGridFit;
    const Argb text = WithAlpha(0x050505, m_msgAlpha);
    if (!m_msgHasProgress) {
        DrawString(dc, m_msgText, font, CRect(CPoint(r.left + 5, r.top + 5), CSize(190, 50)), text, format);
        return;
    }
    format.h_align = 1;
    DrawString(dc, m_msgText, font, CRect(CPoint(r.left + 5, r.top + 5), CSize(r.Width() - 10, 30)), text, format);
    const int y = r.bottom - 15;
    dc.FillRect(CRect(r.left + 10, y, r.right - 20, y + 1), Argb(0xC8C8C8C8));
    const int bar = m_msgProgress * (r.Width() - 20) / 100;
    dc.FillRect(CRect(CPoint(r.left + 10, r.bottom - 16), CSize(bar, 3)), Argb(0xFEFFE100));
}

}  // namespace quorvi
