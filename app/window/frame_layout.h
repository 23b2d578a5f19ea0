#pragma once
// Where the main window's frame controls go for a client rectangle of any size: the background and
// borders, the caption with its buttons, the navigation bar, the page area and the home page.

#include <vector>

#include "quorviui/base/geometry.h"
#include "quorviui/os/messages.h"

namespace tastrel {

// Control ids of the frame. The window's background picture is the window's own (no control 30).
enum FrameId : quorvi::UINT {
    kBorderLeftId = 31,
    kBorderRightId = 32,
    kBorderTopId = 33,
    kBorderBottomId = 34,
    kCaptionBackId = 35,
    kCaptionPictureId = 36,
    kLogoId = 37,
    kProductCaptionId = 38,
    kPageTitleId = 39,
    kPageIconId = 40,
    kCloseButtonId = 41,
    kMinimiseButtonId = 42,
    kSpareButtonId = 43,
    kWebsiteButtonId = 44,
    kStoreButtonId = 45,
    kBatteryId = 46,
    kConnectionModeId = 47,
    kNavigationBackId = 48,
    kNavigationId = 49,
    kHomePageId = 50,
    kKeyAssignmentPageId = 51,
    kLightingPageId = 52,
    kMacroPageId = 53,
    kSettingsPageId = 54,
    kHomeTextId = 55,
    kDeviceListId = 56,
    kCopyrightId = 57,
    kVersionId = 58,
};

struct ControlPlace {
    quorvi::UINT id = 0;
    quorvi::CRect rect;

    bool operator==(const ControlPlace&) const = default;
};

// Every frame control with its rectangle, in the order they are placed.
std::vector<ControlPlace> FrameLayout(quorvi::CRect client);

}  // namespace tastrel
