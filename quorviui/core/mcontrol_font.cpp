/*
 * Adds a caption, a font and a skin image to the base control, together with the cached per-state
 * drawing most text controls use. Setters that change how the control looks call Refresh, which
 * asks the parent for a repaint with reset. SetImage needs a manager because images are registered
 * with it. DrawCachedStates keeps a strip in the cache bitmap, state_count slots wide, renders a
 * slot only the first time its state is drawn after a reset, and records which slots are ready in
 * m_slotReady.
 */
#include "quorviui/core/mcontrol_font.h"

#include <algorithm>

#include "quorviui/core/manager.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/render/mrender.h"

namespace quorvi {

// The font name and size are copied from Manager when the control is built, so later Manager
// changes do not reach an existing control. A null title becomes empty.
MControlFont::MControlFont(MObject* parent, UINT id, CRect rect, const char* title, BOOL visible, BOOL enabled,
                           BOOL response)
    : MControl(parent, id, rect, visible, enabled, response),
      m_strTitle(title ? title : ""),
      m_strFontName(Manager::GetFontName()),
      m_nFontSize(Manager::GetFontWidth()) {}

void MControlFont::Refresh() {
    if (m_bVisible) UpdateControl(1);
}

// Only stores the name; there is no repaint, and cached slots keep the old look until the next
// reset.
void MControlFont::SetTextFont(const std::string& name) { m_strFontName = name; }

void MControlFont::SetTextColor(Argb colour) { m_textColor = colour; }

// Returns 0 when there is no manager or the registry returns null, and the previous image is then
// kept. count is recorded as the image's frame count.
BOOL MControlFont::SetImage(UINT resource_id, const std::string& type, int count) {
    if (!m_pManager) return 0;
    const ImgResInfo* info = m_pManager->AddImgResInfo(resource_id, type, count, true);
    if (!info) return 0;
    m_image = info;
    m_nImageCount = count;
    Refresh();
    return 1;
}

BOOL MControlFont::SetImage(const char* path, int count) {
    // A null path fails like a missing manager. On success the path is also kept for GetImagePath.
    if (!m_pManager || !path) return 0;
    const ImgResInfo* info = m_pManager->AddImgResInfo(path, count);
    if (!info) return 0;
    m_image = info;
    m_strImagePath = path;
    m_nImageCount = count;
    Refresh();
    return 1;
}

void MControlFont::SetControlTitle(const char* title) { m_strTitle = title ? title : ""; }

std::string MControlFont::GetControlTitle() const { return m_strTitle; }

void MControlFont::SetTitle(const char* title) {
    // The cached GDI font is dropped before the new title is set and repainted.
    ClearGDIFont();
    SetControlTitle(title);
    Refresh();
}

void MControlFont::SetAlignment(UINT h_align) {
    // An unchanged alignment returns early and does not reset the cache.
    if (h_align == m_uAlignment) return;
    m_uAlignment = h_align;
    Refresh();
}

void MControlFont::SetVAlignment(UINT v_align) {
    if (v_align == m_uVAlignment) return;
    m_uVAlignment = v_align;
    Refresh();
}

void MControlFont::SetAlignment(UINT h_align, UINT v_align) {
    if (h_align == m_uAlignment && v_align == m_uVAlignment) return;
    m_uAlignment = h_align;
    m_uVAlignment = v_align;
    Refresh();
}

void MControlFont::GetAlignment(UINT& h_align, UINT& v_align) const {
    h_align = m_uAlignment;
    v_align = m_uVAlignment;
}

// Stores name, size and style only; there is no repaint and no cache reset.
void MControlFont::SetFont(const std::string& name, int size, int style) {
    m_strFontName = name;
    m_nFontSize = size;
    m_fontStyle = style;
}

CSize MControlFont::GetImageSize() const {
    // Returns the size of one frame, not of the whole image. With no image the result is an empty
    // size.
    return m_image ? CSize(m_image->frame_width, m_image->height) : CSize();
}

const FontFamily* MControlFont::GetFontFamily(const std::string& name) {
    if (!m_pManager) return nullptr;
    // Each lookup overwrites m_pFontFamily; without a manager the result is null.
    m_pFontFamily = m_pManager->FindTempFont(name);
    return m_pFontFamily;
}

Font MControlFont::GetCaptionFont() {
    const FontFamily* family = GetFontFamily(m_strFontName);
    // When no family is found, the stored name is used as it is.
    return Font{family ? family->name : m_strFontName, double(m_nFontSize), m_fontStyle};
}

// Built once, on first use, from Manager's window-wide name rather than m_strFontName, and kept
// until ClearGDIFont.
Font MControlFont::GetGDIFont() {
    if (!m_hGDIFont) {
        const std::string face = Manager::GetFontName();
        const std::string resolved = m_pManager ? m_pManager->ResolveFontFamily(face) : face;
        m_hGDIFont = Font{resolved, double(m_nFontSize), m_fontStyle};
    }
    return *m_hGDIFont;
}

// Uses fixed alignment values, not m_uAlignment or m_uVAlignment; a derived control changes
// placement by overriding this method.
StringFormat MControlFont::GetCaptionFormat() const {
    StringFormat format;
    format.h_align = 1;
    format.v_align = 4;
    format.rendering_hint = m_renderingHint;
    return format;
}

// The frame is chosen by state through FrameRect, and the skin is drawn first so the caption lies
// on top. State 3 draws the caption grey, and state 2 shifts it by (1,1).
void MControlFont::RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin) {
    if (m_image && m_image->image) {
        const CRect frame = m_image->FrameRect(state);
        MRender::DrawImageFrame(cache, *m_image->image, slot, frame.left, frame.top, frame.Width(), frame.Height(), margin);
    }
    if (caption) {
        const Argb colour = state == 3 ? kDisabledTextColour : m_textColor;
        const CPoint offset = state == 2 ? CPoint(1, 1) : CPoint();
        caption->Draw(cache, CaptionBox(slot), colour, offset);
    }
}

void MControlFont::DrawCachedStates(DrawContext& dc, int state, int state_count, int margin) {
    const CSize size = m_rect.Size();
    // A control with no area, or with no states, draws nothing.
    if (size.cx <= 0 || size.cy <= 0 || state_count <= 0) return;
    // The strip is reset when m_bUpdate was cleared, when its size changed, or when the state
    // count changed. For example, an 80×24 control with 4 states uses a 320×24 strip, and every
    // slot is then marked not ready.
    if (!m_bUpdate || m_cacheSize != CSize(size.cx * state_count, size.cy) || int(m_slotReady.size()) != state_count) {
        UpdateMemDC(dc, size.cx * state_count, size.cy);
        m_slotReady.assign(std::size_t(state_count), false);
    }
    // An out-of-range state is clamped. For example, state 5 of 4 uses slot 3, which covers x 240
    // to 320.
    const int slot = std::clamp(state, 0, state_count - 1);
    const CRect slot_rect(slot * size.cx, 0, (slot + 1) * size.cx, size.cy);
    if (!m_slotReady[std::size_t(slot)]) {
        // A state is rendered when it is first shown after a reset, over the background painted
        // below the control in this paint. Only a paint covering the whole control leaves a slot
        // later paints may copy: outside a partial paint's clip the background was stale.
        DrawContext cache(m_cache);
        // Copies the background that lies under the control in the target into the slot before the
        // skin is drawn over it.
        cache.Blit(slot_rect, dc.Target(), m_rect.TopLeft());
        std::optional<TextLayout> caption;
        // An empty caption builds no layout, so only the skin is drawn.
        if (const std::string text = GetCaptionText(); !text.empty())
            caption.emplace(text, GetCaptionFont(), GetCaptionFormat(), CaptionBox(slot_rect).Width());
        RenderState(cache, slot_rect, slot, caption ? &*caption : nullptr, margin);
        m_slotReady[std::size_t(slot)] = dc.ClipBox().Intersect(m_rect) == m_rect;
    }
    // Every paint copies the current state's slot onto the control's rectangle.
    dc.Blit(m_rect, m_cache, slot_rect.TopLeft());
}

}  // namespace quorvi
