#pragma once
// The keyboard view: a picture of the keyboard with one clickable rectangle per key laid over it.
// The owner adds the keys of a layout and shows them in one of five view modes: plain key buttons,
// key selection (with frame selection by dragging), the light-mode preview animation, per-key colour
// painting and live colours streamed from the music or screen lighting. Clicks on keys are reported
// to the owner; a tip window can show the texts of the key under the mouse.
//
// The key list has its own lock: the colour setters and GetKeyItems may be called from any thread
// (the lighting streams run on workers) while the window paints. A change made on another thread
// asks the window's thread to repaint the view instead of touching the window itself.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quorviui/controls/mpanel.h"
#include "quorviui/keyboard/key_info.h"
#include "quorviui/keyboard/round_key_stamps.h"

namespace quorvi {

class CKeyboardTips;

class KeyboardCtrl : public MPanel {
public:
    // View modes.
    static constexpr int kModePlain = 100;
    static constexpr int kModeSelect = 101;
    static constexpr int kModeLightPreview = 102;
    static constexpr int kModeUserLight = 103;
    static constexpr int kModeLiveColors = 104;

    static constexpr CPoint kDefaultPictureOffset{6, 6};
    static constexpr int kKeyRadius = 12;
    static constexpr Argb kPlainKeyColor{0xFF007ACC};
    static constexpr Argb kSelectMarkColor{0xFFFF7D00};
    static constexpr Argb kDragFrameColor{0xFF4CFF29};
    static constexpr Argb kTextColor{0xFFFFFFFF};
    static constexpr Argb kTextShadowColor{0xFF505050};
    // Keys in the light preview: this colour at the brightness of the current frame.
    static constexpr ColorRef kPreviewColor{0x00FFFF};
    // Every key shows this colour when the music brightness changes.
    static constexpr ColorRef kMusicColor{0xFFFF00};
    static constexpr ColorRef kDefaultCustomColor{0x0000FF};
    // A frame drag follows the pointer in steps of more than this many pixels.
    static constexpr int kDragStep = 20;
    // A frame narrower or lower than this selects nothing.
    static constexpr int kMinFrameSize = 6;
    static constexpr int kPlainFontPx = 10;
    static constexpr const char* kTipsBackground = "img_tip_bk.png";
    // Posted to the window when a key changed on another thread; lparam is the view.
    static constexpr UINT kRepaintMessage = WM_USER + 0x1A00;

    KeyboardCtrl(MObject* parent, UINT id, CRect rect, BOOL visible = 1);
    ~KeyboardCtrl() override;

    // ---- construction and layout ----
    void InitControl(PaintManager* manager) override;
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;
    // The keyboard picture, a file below the skin folder; a failed load leaves no picture.
    BOOL SetKeyboardImage(const std::string& path);
    // The picture's size; the picture is then centred horizontally at the top of the view.
    void SetWidthAndHeight(int width, int height);
    // Appends a key (amber, unchecked) and returns its index. `rect` is in picture coordinates;
    // `icon`, when not empty, is a file below the skin folder drawn on the key.
    int AddKeyItem(const std::string& name, const std::string& desc, std::uint32_t code, CRect rect,
                   const std::string& icon);
    void ClearItem();
    // A copy of every key as it is now.
    std::vector<KEY_INFO> GetKeyItems() const;
    int GetKeyCount() const;

    // ---- key state; operations on a code no key has do nothing ----
    void SetKeyColor(std::uint32_t code, ColorRef color);
    // 0 when no key has the code.
    ColorRef GetKeyColor(std::uint32_t code) const;
    void SetKeyCheck(std::uint32_t code, int checked);
    // Sets both the name drawn on the key and its description.
    void SetKeyDesc(std::uint32_t code, const std::string& text);
    void SetTipKey(std::uint32_t code, const std::string& tip1, const std::string& tip2);
    void ResetTipKey();
    void ResetAllItemsColor(ColorRef color);
    // White for every key when `colourful` is not 0, else `color`.
    void SetLightModeColor(int colourful, ColorRef color);
    // The selected key and every checked key.
    void SetAllSelectColor(ColorRef color);
    // A brightness other than the last one turns every key to the music colour.
    void SetMusicBrightness(int brightness);
    int GetMusicBrightness() const;
    // Both clear the selected key; the first unchecks every key, the second sets every mark to `checked`.
    void ResetAllItemCheck();
    void ResetAllItemCheck(int checked);
    int GetCheckItemCount() const;
    void SetSelectItem(int index);
    int GetSelectItem() const;
    int GetHoverItem() const;
    // The code of the key last clicked (0 when the last click hit no key).
    std::uint32_t GetCurrentKeyValue() const;
    // The brush colour of the painting mode.
    void SetCustomColor(ColorRef color);
    ColorRef GetCustomColor() const;
    void EnableFrameSelect(BOOL on);
    void EnableKBTips(BOOL on);
    CKeyboardTips* GetTipsWindow() const { return m_pTips.get(); }
    void SetKeyboardCtrlMode(int mode);
    int GetKeyboardCtrlMode() const;
    CPoint GetPictureOffset() const;
    CSize GetPictureSize() const;
    bool IsDragging() const;
    // The frame of the drag in progress (window coordinates), normalised.
    CRect GetDragFrame() const;

    // ---- light preview ----
    // Brightness frames: one byte per key and frame, key by key within each frame.
    void SetLightModeData(const std::uint8_t* data, int length);
    // Preview speed 0-3 (slow to fast); anything else is the fastest.
    void SetLightSpeed(int speed);
    int GetFrameIndex() const;
    int GetFrameCount() const;
    int GetTicksPerFrame() const;

    // ---- drawing and input ----
    void DrawControl(DrawContext& dc, CRect clip) override;
    void SetUpdate(BOOL update, DWORD color = 0) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint point) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint point) override;
    BOOL OnControlRButtonDown(UINT flags, CPoint point) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint point) override;

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Asks for the view to be drawn again. On the window's thread the request goes to the parent
    // at once; from another thread one message at a time is posted to the window.
    void Redraw();
    // The same after a change of the picture or of how it is placed.
    void RedrawPicture();
    // The view asks for the animation tick only while a light preview has frames to show.
    void FollowPreview();
    // Applies `change` to every key (under the lock) and redraws when any key changed.
    template <typename Change>
    void ChangeKeys(Change change);
    // The key with this code (under the lock), or null.
    KEY_INFO* FindKey(std::uint32_t code);
    const KEY_INFO* FindKey(std::uint32_t code) const;
    // Index of the key under a window point, or -1 (under the lock).
    int KeyAt(CPoint point) const;
    // A key's rectangle in window coordinates.
    CRect KeyWindowRect(const KEY_INFO& key) const;
    void CentrePicture();

    // Input (keyboard_ctrl_input.cpp).
    void ClearDrag();
    void SelectFrame();
    void ShowTip(int index);
    void HideTip();

    // Drawing (keyboard_ctrl_paint.cpp), in surfaces of the view's size with its top-left at 0,0:
    // the base is the background below the view with the picture, the keys are drawn over a copy.
    void RenderBase(DrawContext& base);
    void RenderKeys(DrawContext& cache);
    void RenderPlain(DrawContext& cache);
    void RenderSelection(DrawContext& cache);
    void RenderPreview(DrawContext& cache);
    void RenderColors(DrawContext& cache);
    void DrawPicture(DrawContext& cache) const;
    void DrawKeyLabel(DrawContext& cache, const KEY_INFO& key, const CRect& rect);
    void DrawDragFrame(DrawContext& cache) const;
    CRect KeyViewRect(const KEY_INFO& key) const;

    mutable std::recursive_mutex m_keysLock;
    std::vector<std::unique_ptr<KEY_INFO>> m_keys;
    int m_nHover = -1;
    int m_nSelect = -1;
    int m_nMode = kModePlain;
    CPoint m_pictureOffset = kDefaultPictureOffset;
    CSize m_pictureSize;
    double m_fScale = 1.0;
    const Image* m_pPicture = nullptr;  // owned by the window's image cache
    std::vector<std::uint8_t> m_previewData;
    int m_nFrameIndex = 0;
    int m_nFrameCount = 0;
    int m_nTickCount = 0;
    int m_nTicksPerFrame = 0;
    int m_nMusicBrightness = 255;
    ColorRef m_customColor = kDefaultCustomColor;
    std::uint32_t m_currentKeyValue = 0;
    BOOL m_bTips = 0;
    BOOL m_bFrameSelect = 0;
    BOOL m_bDragging = 0;
    CPoint m_dragStart;
    CPoint m_dragEnd;
    std::unique_ptr<CKeyboardTips> m_pTips;
    std::atomic<bool> m_bRepaintPosted{false};
    // Window thread only: the base drawing and whether it is current, and whether the cache is
    // being dropped for a change of the keys alone.
    Surface m_base;
    bool m_bBaseValid = false;
    bool m_bKeysReset = false;
    RoundKeyStamps m_keyStamps{kKeyRadius};
};

}  // namespace quorvi
