#include "app/window/frame_layout.h"

namespace tastrel {

std::vector<ControlPlace> FrameLayout(quorvi::CRect client) {
    const int w = client.Width(), h = client.Height();
    const int home_left = (w - 360) / 2;
    constexpr int kCaptionBottom = 50;
    // The caption buttons stand centred in the caption, in line with the product caption.
    constexpr int kButton = 30, kButtonStep = 50, kButtonTop = 10;
    const auto caption_button = [&](int position) {
        const int right = w - 20 - position * kButtonStep;
        return quorvi::CRect(right - kButton, kButtonTop, right, kButtonTop + kButton);
    };
    return {
        {kBorderLeftId, {0, 0, 1, h}},
        {kBorderRightId, {w - 1, 0, w, h}},
        {kBorderTopId, {0, 0, w, 1}},
        {kBorderBottomId, {0, h - 1, w, h}},
        {kCaptionBackId, {1, 1, w - 1, kCaptionBottom}},
        {kCaptionPictureId, {1, 1, w - 1, kCaptionBottom}},
        {kLogoId, {20, 11, 220, 39}},
        {kProductCaptionId, {w / 2 - 175, 10, w / 2 + 175, 40}},
        {kCloseButtonId, caption_button(0)},
        {kMinimiseButtonId, caption_button(1)},
        {kWebsiteButtonId, caption_button(2)},
        {kBatteryId, {w - 215, 15, w - 175, 35}},
        {kConnectionModeId, {w - 200, 13, w - 176, 37}},
        {kNavigationBackId, {1, kCaptionBottom, 76, h - 1}},
        {kNavigationId, {1, 60, 79, h - 10}},
        {kHomePageId, {80, kCaptionBottom, w - 1, h - 1}},
        {kKeyAssignmentPageId, {80, kCaptionBottom, w - 1, h - 1}},
        {kLightingPageId, {80, kCaptionBottom, w - 1, h - 1}},
        {kMacroPageId, {80, kCaptionBottom, w - 1, h - 1}},
        {kSettingsPageId, {80, kCaptionBottom, w - 1, h - 1}},
        // The page heading: its icon and title at the top of the page area.
        {kPageIconId, {100, 64, 132, 96}},
        {kPageTitleId, {140, 62, 640, 98}},
        {kHomeTextId, {home_left, 280, home_left + 372, 318}},
        {kDeviceListId, {home_left, 318, home_left + 372, 580}},
        // Inside the home page, which shows nothing left of the navigation bar's place.
        {kVersionId, {90, h - 40, 250, h - 5}},
        {kCopyrightId, {w / 2 - 350, h - 40, w / 2 + 350, h - 5}},
    };
}

}  // namespace tastrel
