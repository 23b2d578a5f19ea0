#pragma once
// Skins of the clickable controls: state strips in the frame order normal, hover, pressed,
// disabled (and the same four again, checked, for check-type controls).

#include "tools/skingen/canvas.h"
#include "tools/skingen/glyphs.h"

namespace tastrel::skingen {

// How an icon button reacts when hovered: neutral buttons brighten, destructive ones turn red,
// the window's close button fills red.
enum class IconTone { Neutral, Destructive, Close };

Canvas PaintPushButton();                        // btn_apply.png, 4 × 100×30, nine-grid 10
Canvas PaintEditField();                         // img_edit.png, 4 × 60×28
Canvas PaintComboBox();                          // img_combobox.png, 4 × 120×30
Canvas PaintCheckBox();                          // btn_checkbox.png, 8 × 18×18
Canvas PaintRadioBox();                          // btn_radiobox.png, 8 × 18×18
Canvas PaintDirectionButton(Glyph arrow);        // btn_direction_*.png, 8 × 32×32
Canvas PaintIconButton(Glyph glyph, int frame_size, int glyph_size, IconTone tone);
Canvas PaintKeyCap();                            // img_customkey.png, 4 × 40×28
Canvas PaintSpinArrow(Glyph chevron);            // img_spin_up/down.png, 4 × 16×12
Canvas PaintPaletteThumb();                      // img_palette_thumb.png, 4 × 10×12
Canvas PaintListBullet();                        // icon/icon_circle.png, 2 × 12×12
Canvas PaintDeviceEntry();                       // img_device_state.png, 4 × 80×56
Canvas PaintSwitch(bool on);                     // btn_switch_off/on.png, 4 × 36×20
Canvas PaintProgressBar(bool done);              // img_progress_bk/fore.png, 1 × 60×10
Canvas PaintSliderTrack();                       // img_slider_track.png, 1 × 20×4, caps 2
Canvas PaintSliderThumb();                       // img_slider_thumb.png, 4 × 14×14
// The library's scroll bar pictures: track and thumb side by side, 7 pixels thick.
Canvas PaintScrollBar(bool vertical);            // 102.png (vertical) 2 × 7×30, 101.png 2 × 30×7

}  // namespace tastrel::skingen
