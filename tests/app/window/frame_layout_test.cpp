/*
 * Checks FrameLayout, which maps a window's client rectangle to a rectangle for each frame
 * control. PlacesFor gathers the result into a map keyed by control id, failing the test if any id
 * appears twice, so each case can look up one control.
 */
#include "app/window/frame_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace tastrel {
namespace {

using quorvi::CRect;

std::map<quorvi::UINT, CRect> PlacesFor(CRect client) {
    std::map<quorvi::UINT, CRect> places;
    for (const ControlPlace& place : FrameLayout(client)) {
        EXPECT_TRUE(places.emplace(place.id, place.rect).second) << "control " << place.id << " placed twice";
    }
    return places;
}

TEST(FrameLayout, PlacesTheFrameForTheWindowSize) {
    struct Case {
        CRect client;
        quorvi::UINT id;
        CRect rect;
    };
    // Borders and the close, minimise and website buttons follow the right edge: the buttons sit
    // 50, 100 and 150 left of it, so the close button starts at 1230 in 1280 and at 950 in 1000.
    // The device list is centred. Its left edge moves from 460 to 320, a shift of 140, when the
    // width shrinks by 280.
    const Case cases[] = {
        {{0, 0, 1280, 720}, kBorderRightId, {1279, 0, 1280, 720}},
        {{0, 0, 1280, 720}, kBorderBottomId, {0, 719, 1280, 720}},
        {{0, 0, 1280, 720}, kCaptionPictureId, {1, 1, 1279, 50}},
        {{0, 0, 1280, 720}, kProductCaptionId, {465, 10, 815, 40}},
        {{0, 0, 1280, 720}, kCloseButtonId, {1230, 10, 1260, 40}},
        {{0, 0, 1280, 720}, kMinimiseButtonId, {1180, 10, 1210, 40}},
        {{0, 0, 1280, 720}, kWebsiteButtonId, {1130, 10, 1160, 40}},
        {{0, 0, 1280, 720}, kHomeTextId, {460, 280, 832, 318}},
        {{0, 0, 1280, 720}, kDeviceListId, {460, 318, 832, 580}},
        {{0, 0, 1280, 720}, kVersionId, {90, 680, 250, 715}},
        {{0, 0, 1280, 720}, kCopyrightId, {290, 680, 990, 715}},
        {{0, 0, 1280, 720}, kNavigationBackId, {1, 50, 76, 719}},
        {{0, 0, 1280, 720}, kNavigationId, {1, 60, 79, 710}},
        {{0, 0, 1280, 720}, kSettingsPageId, {80, 50, 1279, 719}},
        {{0, 0, 1000, 600}, kCloseButtonId, {950, 10, 980, 40}},
        {{0, 0, 1000, 600}, kDeviceListId, {320, 318, 692, 580}},
        {{0, 0, 1000, 600}, kKeyAssignmentPageId, {80, 50, 999, 599}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlacesFor(c.client).at(c.id), c.rect) << "control " << c.id << " in " << c.client.Width() << " x "
                                                         << c.client.Height();
    }
}

TEST(FrameLayout, EveryPageFillsTheAreaBesideTheNavigationBar) {
    const auto places = PlacesFor({0, 0, 1280, 720});
    // Relies on the page ids from kHomePageId to kSettingsPageId being consecutive. Each page
    // spans from x 80 to one pixel inside the right and bottom borders.
    for (quorvi::UINT page = kHomePageId; page <= kSettingsPageId; ++page) {
        EXPECT_EQ(places.at(page), CRect(80, 50, 1279, 719)) << "page " << page;
    }
}

}  // namespace
}  // namespace tastrel
