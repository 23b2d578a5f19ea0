#pragma once
// A control with a caption, a font and a skin image: the base of every control that shows text or
// state frames. DrawCachedStates implements the cache protocol most such controls follow: the cache
// bitmap is a strip with one slot per visual state; a state is rendered into its slot (over the
// background below the control) the first time it is shown after a reset, and every paint copies
// the slot of the current state.

#include <optional>
#include <string>
#include <vector>

#include "quorviui/core/mcontrol.h"
#include "quorviui/render/font_collection.h"
#include "quorviui/render/image_cache.h"
#include "quorviui/render/text.h"

namespace quorvi {

class MControlFont : public MControl {
public:
    // Grey of the caption in the disabled state.
    static constexpr Argb kDisabledTextColour{0xFF808080};

    MControlFont(MObject* parent, UINT id, CRect rect, const char* title = nullptr, BOOL visible = 1, BOOL enabled = 1,
                 BOOL response = 1);

    virtual void SetTextFont(const std::string& name);
    virtual void SetTextColor(Argb colour);
    // Skin image from a resource of the program; 0 when not attached to a window or it fails.
    virtual BOOL SetImage(UINT resource_id, const std::string& type, int count);
    // Skin image from a file relative to the skin folder.
    virtual BOOL SetImage(const char* path, int count);
    virtual void SetControlTitle(const char* title);
    virtual std::string GetControlTitle() const;

    void SetTitle(const char* title);
    std::string GetTitle() const { return GetControlTitle(); }
    void SetAlignment(UINT h_align);
    void SetVAlignment(UINT v_align);
    void SetAlignment(UINT h_align, UINT v_align);
    void GetAlignment(UINT& h_align, UINT& v_align) const;
    void SetFont(const std::string& name, int size, int style);
    std::string GetTextFont() const { return m_strFontName; }
    void SetFontStyle(int style) { m_fontStyle = style; }
    int GetFontStyle() const { return m_fontStyle; }
    void SetFontWidth(int size) { m_nFontSize = size; }
    int GetFontWidth() const { return m_nFontSize; }
    Argb GetTextColor() const { return m_textColor; }
    void SetImageCount(int count) { m_nImageCount = count; }
    int GetImageCount() const { return m_nImageCount; }
    CSize GetImageSize() const;
    const std::string& GetImagePath() const { return m_strImagePath; }
    const ImgResInfo* GetImageInfo() const { return m_image; }
    void SetTextRenderingHint(int hint) { m_renderingHint = hint; }
    int GetTextRenderingHint() const { return m_renderingHint; }
    // The window's private family of that name (or the installed one); null when there is none.
    const FontFamily* GetFontFamily(const std::string& name);
    // The font the caption is drawn with.
    Font GetCaptionFont();
    // The font made from the window-wide family name at this control's size and style.
    Font GetGDIFont();
    void ClearGDIFont() { m_hGDIFont.reset(); }

    void DrawCachedStates(DrawContext& dc, int state, int state_count, int margin);

protected:
    // The caption as drawn, and how it is placed; a control that shows more than its title (a
    // countdown, a percentage) or places it elsewhere overrides them.
    virtual std::string GetCaptionText() const { return m_strTitle; }
    virtual StringFormat GetCaptionFormat() const;
    // Where the caption goes inside a state slot; a caption that ends in an ellipsis is cut to its
    // width.
    virtual CRect CaptionBox(const CRect& slot) const { return slot; }
    // Renders visual state `state` into `slot` of the cache (the background is already there):
    // the skin frame of that state by the nine-grid rule, then the caption.
    virtual void RenderState(DrawContext& cache, const CRect& slot, int state, const TextLayout* caption, int margin);
    // Repaints with reset when visible (the look of a cached control changed).
    void Refresh();

    std::string m_strTitle;
    std::string m_strFontName;
    std::string m_strImagePath;
    int m_nFontSize;
    Argb m_textColor{0xFFFFFFFF};
    int m_fontStyle = 0;
    const FontFamily* m_pFontFamily = nullptr;
    UINT m_uAlignment = 0;
    UINT m_uVAlignment = 4;
    int m_renderingHint = kTextRenderingClearTypeGridFit;
    std::optional<Font> m_hGDIFont;
    const ImgResInfo* m_image = nullptr;
    int m_nImageCount = 4;

private:
    std::vector<bool> m_slotReady;  // which cache slots hold their state since the last reset
};

}  // namespace quorvi
