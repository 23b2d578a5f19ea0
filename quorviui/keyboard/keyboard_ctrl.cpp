/*
 * Keeps the keyboard view's keys, picture placement, selection and light-preview animation behind
 * one recursive lock, so other threads can change key state while the UI thread draws. Each setter
 * changes state under the lock and then calls Redraw. Redraw repaints at once on the UI thread and
 * otherwise posts one repaint message to the paint window; OnWindowMessage handles that message
 * and also starts or stops the preview timer through FollowPreview. Redraw alone rebuilds the keys
 * over the cached picture, while RedrawPicture and any other cache drop also mark the picture
 * below as stale.
 */
#include "quorviui/keyboard/keyboard_ctrl.h"

#include <algorithm>
#include <utility>

#include "quorviui/core/paint_manager.h"
#include "quorviui/keyboard/ckeyboard_tips.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

KeyboardCtrl::KeyboardCtrl(MObject* parent, UINT id, CRect rect, BOOL visible) : MPanel(parent, id, rect, visible) {}

// Out of line: the tips window is only declared in the header.
KeyboardCtrl::~KeyboardCtrl() = default;

void KeyboardCtrl::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // The timer is added here, and FollowPreview then decides whether it runs.
    AddMTimer();
    FollowPreview();
    // Applying the current rectangle centres the picture now that the control is set up.
    SetControlRect(m_rect);
}

void KeyboardCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    CentrePicture();
    RedrawPicture();
}

void KeyboardCtrl::SetControlVisible(BOOL visible) {
    MPanel::SetControlVisible(visible);
    if (!visible) HideTip();
}

void KeyboardCtrl::CentrePicture() {
    Lock lock(m_keysLock);
    // Until both a picture size and a control rectangle exist there is nothing to centre, and the
    // previous offset is kept. Example: a 700-wide control and a 600-wide picture give an offset
    // of (50, 0); the picture is neither scaled nor moved down.
    if (m_pictureSize == CSize() || m_rect.IsRectNull()) return;
    m_fScale = 1.0;
    m_pictureOffset = CPoint((m_rect.Width() - m_pictureSize.cx) / 2, 0);
}

BOOL KeyboardCtrl::SetKeyboardImage(const std::string& path) {
    // Loading happens outside the key lock. Before InitControl, m_pManager is null and the picture
    // is cleared.
    const ImgResInfo* info = m_pManager ? m_pManager->AddImgResInfo(path, 1) : nullptr;
    {
        Lock lock(m_keysLock);
        m_pPicture = info ? info->image.get() : nullptr;
    }
    RedrawPicture();
    return m_pPicture ? 1 : 0;
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height) {
    {
        Lock lock(m_keysLock);
        m_pictureSize = CSize(width, height);
    }
    CentrePicture();
    RedrawPicture();
}

CPoint KeyboardCtrl::GetPictureOffset() const {
    Lock lock(m_keysLock);
    return m_pictureOffset;
}

CSize KeyboardCtrl::GetPictureSize() const {
    Lock lock(m_keysLock);
    return m_pictureSize;
}

int KeyboardCtrl::AddKeyItem(const std::string& name, const std::string& desc, std::uint32_t code, CRect rect,
                             const std::string& icon) {
    // The key is built and its icon loaded before the lock is taken, so the lock is held only for
    // the append.
    auto key = std::make_unique<KEY_INFO>();
    key->code = code;
    key->name = name;
    key->desc = desc;
    key->rect = rect;
    if (!icon.empty() && m_pManager) {
        if (const ImgResInfo* info = m_pManager->AddImgResInfo(icon, 1)) {
            key->icon = info->image.get();
            key->icon_width = info->frame_width;
            key->icon_height = info->height;
        }
    }
    int index;
    {
        Lock lock(m_keysLock);
        // The index equals the count before the push, so keys are numbered 0, 1, 2 in the order
        // added; m_nSelect is compared against this number.
        index = key->index = int(m_keys.size());
        m_keys.push_back(std::move(key));
    }
    Redraw();
    return index;
}

void KeyboardCtrl::ClearItem() {
    {
        Lock lock(m_keysLock);
        m_keys.clear();
        // The hover and selection indices pointed into the old list, so they are cleared.
        m_nHover = m_nSelect = -1;
        // The preview frames were laid out for the old keys.
        m_nFrameCount = m_nFrameIndex = 0;
    }
    HideTip();
    Redraw();
}

std::vector<KEY_INFO> KeyboardCtrl::GetKeyItems() const {
    Lock lock(m_keysLock);
    std::vector<KEY_INFO> keys;
    keys.reserve(m_keys.size());
    // Copies are returned so the caller can read them without holding the lock.
    for (const auto& key : m_keys) keys.push_back(*key);
    return keys;
}

int KeyboardCtrl::GetKeyCount() const {
    Lock lock(m_keysLock);
    return int(m_keys.size());
}

KEY_INFO* KeyboardCtrl::FindKey(std::uint32_t code) {
    // A linear search in which the first key with the code wins. Callers hold m_keysLock.
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [code](const auto& key) { return key->code == code; });
    return it == m_keys.end() ? nullptr : it->get();
}

const KEY_INFO* KeyboardCtrl::FindKey(std::uint32_t code) const {
    // The const overload reuses the non-const one, which only searches and changes nothing.
    return const_cast<KeyboardCtrl*>(this)->FindKey(code);
}

// ---- key state ----

template <typename Change>
void KeyboardCtrl::ChangeKeys(Change change) {
    bool changed = false;
    {
        Lock lock(m_keysLock);
        // Each key is passed to change, which returns whether it altered the key; a single redraw
        // follows for the whole batch, outside the lock.
        for (auto& key : m_keys) changed |= change(*key);
    }
    if (changed) Redraw();
}

void KeyboardCtrl::SetKeyColor(std::uint32_t code, ColorRef color) {
    {
        Lock lock(m_keysLock);
        KEY_INFO* key = FindKey(code);
        // A stream sends every key every frame; most keep their colour.
        if (!key || key->color == color) return;
        key->color = color;
    }
    Redraw();
}

ColorRef KeyboardCtrl::GetKeyColor(std::uint32_t code) const {
    Lock lock(m_keysLock);
    const KEY_INFO* key = FindKey(code);
    return key ? key->color : ColorRef();
}

void KeyboardCtrl::SetKeyCheck(std::uint32_t code, int checked) {
    {
        Lock lock(m_keysLock);
        KEY_INFO* key = FindKey(code);
        if (!key || key->checked == checked) return;
        key->checked = checked;
    }
    Redraw();
}

void KeyboardCtrl::SetKeyDesc(std::uint32_t code, const std::string& text) {
    {
        Lock lock(m_keysLock);
        KEY_INFO* key = FindKey(code);
        if (!key) return;
        // The text replaces both the drawn name and the description.
        key->name = text;
        key->desc = text;
    }
    Redraw();
}

void KeyboardCtrl::SetTipKey(std::uint32_t code, const std::string& tip1, const std::string& tip2) {
    // No redraw follows a change of tips.
    Lock lock(m_keysLock);
    if (KEY_INFO* key = FindKey(code)) {
        key->tip1 = tip1;
        key->tip2 = tip2;
    }
}

void KeyboardCtrl::ResetTipKey() {
    Lock lock(m_keysLock);
    for (auto& key : m_keys) {
        key->tip1.clear();
        key->tip2.clear();
    }
}

void KeyboardCtrl::ResetAllItemsColor(ColorRef color) {
    ChangeKeys([color](KEY_INFO& key) { return std::exchange(key.color, color) != color; });
}

void KeyboardCtrl::SetLightModeColor(int colourful, ColorRef color) {
    // A non-zero colourful flag paints every key white, 0xFFFFFF, and ignores color.
    ResetAllItemsColor(colourful ? ColorRef(0xFFFFFF) : color);
}

void KeyboardCtrl::SetAllSelectColor(ColorRef color) {
    ChangeKeys([this, color](KEY_INFO& key) {
        // Only checked keys and the selected key take the colour. This runs under ChangeKeys'
        // lock, so m_nSelect is read consistently with the keys.
        if (!key.checked && key.index != m_nSelect) return false;
        return std::exchange(key.color, color) != color;
    });
}

void KeyboardCtrl::SetMusicBrightness(int brightness) {
    {
        Lock lock(m_keysLock);
        // An unchanged brightness does nothing; a new one repaints every key in kMusicColor.
        if (brightness == m_nMusicBrightness) return;
        m_nMusicBrightness = brightness;
    }
    ResetAllItemsColor(kMusicColor);
}

int KeyboardCtrl::GetMusicBrightness() const {
    Lock lock(m_keysLock);
    return m_nMusicBrightness;
}

void KeyboardCtrl::ResetAllItemCheck() { ResetAllItemCheck(0); }

void KeyboardCtrl::ResetAllItemCheck(int checked) {
    {
        Lock lock(m_keysLock);
        for (auto& key : m_keys) key->checked = checked;
        // Every key gets the same check flag, and the selection is cleared.
        m_nSelect = -1;
    }
    Redraw();
}

int KeyboardCtrl::GetCheckItemCount() const {
    Lock lock(m_keysLock);
    return int(std::count_if(m_keys.begin(), m_keys.end(), [](const auto& key) { return key->checked != 0; }));
}

void KeyboardCtrl::SetSelectItem(int index) {
    {
        Lock lock(m_keysLock);
        if (index == m_nSelect) return;
        m_nSelect = index;
    }
    Redraw();
}

int KeyboardCtrl::GetSelectItem() const {
    Lock lock(m_keysLock);
    return m_nSelect;
}

int KeyboardCtrl::GetHoverItem() const {
    Lock lock(m_keysLock);
    return m_nHover;
}

std::uint32_t KeyboardCtrl::GetCurrentKeyValue() const {
    Lock lock(m_keysLock);
    return m_currentKeyValue;
}

void KeyboardCtrl::SetCustomColor(ColorRef color) {
    Lock lock(m_keysLock);
    m_customColor = color;
}

ColorRef KeyboardCtrl::GetCustomColor() const {
    Lock lock(m_keysLock);
    return m_customColor;
}

void KeyboardCtrl::EnableFrameSelect(BOOL on) {
    Lock lock(m_keysLock);
    m_bFrameSelect = on ? 1 : 0;
    // Turning frame selection off also drops any drag in progress.
    if (!m_bFrameSelect) ClearDrag();
}

void KeyboardCtrl::EnableKBTips(BOOL on) {
    m_bTips = on ? 1 : 0;
    if (!m_bTips) HideTip();
}

void KeyboardCtrl::SetKeyboardCtrlMode(int mode) {
    {
        Lock lock(m_keysLock);
        m_nMode = mode;
    }
    FollowPreview();
    // The plain view has no picture below its keys.
    RedrawPicture();
}

int KeyboardCtrl::GetKeyboardCtrlMode() const {
    Lock lock(m_keysLock);
    return m_nMode;
}

// ---- light preview ----

void KeyboardCtrl::SetLightModeData(const std::uint8_t* data, int length) {
    {
        Lock lock(m_keysLock);
        // The frame data is copied, so the caller's buffer may be freed afterwards; a null pointer
        // or a non-positive length clears it.
        if (data && length > 0) m_previewData.assign(data, data + length);
        else m_previewData.clear();
        m_nFrameIndex = 0;
        m_nTickCount = 0;
        // Without keys there is no frame to show (and nothing to divide by).
        const int keys = int(m_keys.size());
        // Each frame holds one byte per key: 300 bytes for 100 keys give 3 frames, and trailing
        // bytes that do not fill a whole frame are ignored.
        m_nFrameCount = keys > 0 ? int(m_previewData.size()) / keys : 0;
    }
    FollowPreview();
    Redraw();
}

void KeyboardCtrl::FollowPreview() {
    // Made on another thread, the change arrives with the repaint that thread posts.
    if (!WindowSystem::Instance().IsUiThread()) return;
    // animates is computed under the lock, but the timer is switched after the lock is released.
    bool animates;
    {
        Lock lock(m_keysLock);
        animates = m_nMode == kModeLightPreview && m_nFrameCount > 0;
    }
    SetRunTimer(animates ? 1 : 0);
}

void KeyboardCtrl::SetLightSpeed(int speed) {
    static constexpr int kTicksPerFrame[] = {5, 4, 3, 2};
    Lock lock(m_keysLock);
    // Speeds 0 to 3 map to 5, 4, 3 or 2 timer ticks per frame; any other speed advances one frame
    // every tick.
    m_nTicksPerFrame = speed >= 0 && speed < int(std::size(kTicksPerFrame)) ? kTicksPerFrame[speed] : 1;
}

int KeyboardCtrl::GetFrameIndex() const {
    Lock lock(m_keysLock);
    return m_nFrameIndex;
}

int KeyboardCtrl::GetFrameCount() const {
    Lock lock(m_keysLock);
    return m_nFrameCount;
}

int KeyboardCtrl::GetTicksPerFrame() const {
    Lock lock(m_keysLock);
    return m_nTicksPerFrame;
}

BOOL KeyboardCtrl::OnControlTimer() {
    {
        Lock lock(m_keysLock);
        // The timer re-checks the mode and frame count itself, so a preview ended from another
        // thread stops advancing even before FollowPreview stops the timer.
        m_bRunning = m_nMode == kModeLightPreview && m_nFrameCount > 0 ? 1 : 0;
        // Returns 0, with no repaint, until m_nTicksPerFrame ticks have passed: with 3 ticks per
        // frame, ticks 1 and 2 return early and tick 3 advances.
        if (!m_bRunning || ++m_nTickCount < m_nTicksPerFrame) return 0;
        m_nTickCount = 0;
        // Frames wrap, so 3 frames run 0, 1, 2, 0; m_nFrameCount is non-zero at this point.
        m_nFrameIndex = (m_nFrameIndex + 1) % m_nFrameCount;
    }
    Redraw();
    return 1;
}

// ---- repaint ----

void KeyboardCtrl::Redraw() {
    WindowSystem& ws = WindowSystem::Instance();
    if (ws.IsUiThread()) {
        // A hidden control skips the repaint.
        if (!m_bVisible) return;
        // The cached drawing is dropped for the keys alone: the picture below them stays.
        m_bKeysReset = true;
        // m_bKeysReset is set only around UpdateControl, and SetUpdate reads it to keep the
        // picture cache valid during this call.
        UpdateControl(1);
        m_bKeysReset = false;
        return;
    }
    // From other threads only one repaint is posted until the UI thread handles it; the atomic
    // exchange keeps this true when several threads call at once.
    if (!m_pManager || m_bRepaintPosted.exchange(true)) return;
    // The control's own address in lparam lets OnWindowMessage tell this control's message from
    // another's.
    ws.PostMessage(m_pManager->GetPaintWindow(), kRepaintMessage, m_uID, reinterpret_cast<LPARAM>(this));
}

void KeyboardCtrl::RedrawPicture() {
    // Marking the picture stale first makes the next paint redraw the picture as well as the keys.
    m_bBaseValid = false;
    Redraw();
}

void KeyboardCtrl::SetUpdate(BOOL update, DWORD color) {
    // Anything else that drops the cache may have changed what lies below the view.
    if (!update && !m_bKeysReset) m_bBaseValid = false;
    MPanel::SetUpdate(update, color);
}

LRESULT KeyboardCtrl::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == kRepaintMessage && lparam == reinterpret_cast<LPARAM>(this)) {
        // The flag is cleared before redrawing, so changes made from now on post a new message.
        m_bRepaintPosted = false;
        FollowPreview();
        Redraw();
        return 1;
    }
    return MPanel::OnWindowMessage(msg, wparam, lparam);
}

}  // namespace quorvi
