#pragma once
// Backgrounds of windows, captions, message boxes and tips, and the colourful swatch.

#include "tools/skingen/canvas.h"

namespace tastrel::skingen {

Canvas PaintMainBackground();      // main_bkg.png, 1280×720
Canvas PaintCaption();             // pic_caption.png, 1278×49 (the caption strip inside the border)
Canvas PaintPromptBackground();    // bk_prompt.png, 380×200, nine-grid 30
// A dialog's background at its window's size, drawn as it is: the prompt's look with its caption band.
Canvas PaintDialogBackground(int width, int height);  // bk_customkey.png, 660×360
Canvas PaintTipBackground();       // img_tip_bk.png, 60×60, nine-grid up to 18
Canvas PaintMenuBackground();      // bk_menu.png, 40×40, back mode stretched, margin 8
// The three pointers of the balloon tip; `side` is where the pointer sits: 'l', 'r' or 't'.
Canvas PaintTipArrow(char side);   // img_tip_arrow_left/right.png 8×16, img_tip_arrow_top.png 16×8
Canvas PaintColourfulSwatch();     // btn_colorful.png, 24×24, one frame

}  // namespace tastrel::skingen
