#pragma once
// Control ids and text numbers of the lighting page. The ids below 205 are the lighting page's own from the
// start; controls added since (the painting tools, the notices) take ids 800 to 849, clear of every other
// page.

#include "quorviui/os/messages.h"

namespace tastrel::lighting {

using quorvi::UINT;

// The mode list and the keyboard view.
inline constexpr UINT kModeListId = 71;
inline constexpr UINT kViewId = 72;

// Brightness, speed and direction.
inline constexpr UINT kBrightnessLabelId = 74;
inline constexpr UINT kBrightnessId = 75;
inline constexpr UINT kSpeedLabelId = 76;
inline constexpr UINT kSpeedId = 77;
inline constexpr UINT kDirectionLabelId = 78;
inline constexpr UINT kDirectionLeftId = 79;
inline constexpr UINT kDirectionRightId = 80;
inline constexpr UINT kDirectionUpId = 81;
inline constexpr UINT kDirectionDownId = 82;

// The three preset groups: a label and eight swatches each.
inline constexpr UINT kPresetsALabelId = 83;
inline constexpr UINT kPresetsAFirstId = 84;
inline constexpr UINT kPresetsBLabelId = 92;
inline constexpr UINT kPresetsBFirstId = 93;
inline constexpr UINT kPresetsCLabelId = 101;
inline constexpr UINT kPresetsCFirstId = 102;
inline constexpr int kPresetCount = 8;

// The user light mode.
inline constexpr UINT kSlotId = 110;
inline constexpr UINT kApplyId = 111;

// One colour and colourful.
inline constexpr UINT kCurrentColourId = 112;
inline constexpr UINT kColourfulId = 113;

// The free colour picker.
inline constexpr UINT kPickerCaptionId = 114;
inline constexpr UINT kPickerBackId = 115;
inline constexpr UINT kWheelId = 116;
inline constexpr UINT kRedLabelId = 117;
inline constexpr UINT kRedSliderId = 120;
inline constexpr UINT kRedEditId = 123;
inline constexpr UINT kFixedColoursFirstId = 126;
inline constexpr int kFixedColourCount = 9;

// Music lighting: the music picture (below 200) and the keyboard's own effect (200 to 299).
inline constexpr UINT kBarSchemeLabelId = 135;
inline constexpr UINT kBarSchemeId = 136;
inline constexpr UINT kAmplitudeLabelId = 137;
inline constexpr UINT kAmplitudeId = 138;
inline constexpr UINT kBackgroundSchemeLabelId = 139;
inline constexpr UINT kBackgroundSchemeId = 140;
inline constexpr UINT kBackgroundBrightnessLabelId = 141;
inline constexpr UINT kBackgroundBrightnessId = 142;
inline constexpr UINT kEffectLabelId = 143;
inline constexpr UINT kEffectId = 144;
inline constexpr UINT kSensitivityLabelId = 145;
inline constexpr UINT kSensitivityId = 146;
inline constexpr UINT kIntervalLabelId = 147;
inline constexpr UINT kIntervalId = 148;
inline constexpr UINT kMusicColoursLabelId = 149;
inline constexpr UINT kMusicColoursFirstId = 150;
inline constexpr int kMusicColourCount = 7;

// The six area groups: label 157 + 8·(k − 1), swatches from 158 + 8·(k − 1).
inline constexpr UINT kAreaFirstLabelId = 157;
inline constexpr UINT kAreaFirstSwatchId = 158;
inline constexpr UINT kAreaStride = 8;
inline constexpr int kAreaSwatchCount = 7;
inline constexpr UINT kAreaLastSwatchId = 204;

// Added controls.
inline constexpr UINT kFillAllId = 800;
inline constexpr UINT kClearAllId = 801;
inline constexpr UINT kCaptureNoticeId = 802;
inline constexpr UINT kScreenNoticeId = 803;
inline constexpr UINT kPaintHintId = 804;
inline constexpr UINT kBrushLabelId = 805;

// Texts.
inline constexpr int kBrightnessText = 82;
inline constexpr int kSpeedText = 83;
inline constexpr int kDirectionText = 85;
inline constexpr int kSlotText = 86;
inline constexpr int kApplyText = 87;
inline constexpr int kColourText = 89;
inline constexpr int kColourfulText = 90;
inline constexpr int kCustomColourText = 91;
inline constexpr int kFillAllText = 800;
inline constexpr int kClearAllText = 801;
inline constexpr int kPaintHintText = 802;
inline constexpr int kSendIntervalText = 803;
inline constexpr int kNoCaptureText = 804;
inline constexpr int kScreenNoticeText = 805;

}  // namespace tastrel::lighting
