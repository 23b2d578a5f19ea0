// The stored light rows as the lighting page keeps them: the rows a layout's modes need, the modes each
// keyboard and connection is offered, and how directions and area choices are written into a row.

#include "app/pages/light_rows.h"

#include "app/lighting/light_flags.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {
namespace {

// Every row seeded from this layout takes brightness 5 and speed 2. A row whose brightness later
// reads 1 therefore shows that a stored value outlived a second seeding.
LayoutState LayoutWithModes(std::vector<LightModeTemplate> modes, int default_mode) {
    LayoutState layout;
    layout.light_modes = std::move(modes);
    layout.default_mode = default_mode;
    layout.default_brightness = 5;
    layout.default_speed = 2;
    return layout;
}

class LightRowsTest : public StoreTest {};

TEST_F(LightRowsTest, SeedingAddsTheModesWithoutRowsAndKeepsTheActiveOneAndTheStoredValues) {
    // The first seeding makes one row for each of the two modes and activates mode 2, the layout's
    // default.
    const LayoutState first = LayoutWithModes({{"401", 1, LF_BRIGHTNESS}, {"402", 2, LF_SPEED}}, 2);
    EXPECT_EQ(SeedLightRows(db_, first), 2);
    EXPECT_EQ(db_.GetActiveLightMode(kSharedLightingProfile), 2) << "the default mode of a first start";
    LightRecord changed;
    ASSERT_TRUE(db_.GetLight(kSharedLightingProfile, 1, changed));
    // The brightness and the active mode are both changed here, so the second seeding can prove
    // that it keeps them.
    changed.brightness = 1;
    ASSERT_TRUE(db_.UpdateLight(kSharedLightingProfile, 1, changed));
    ASSERT_TRUE(db_.SetActiveLightMode(kSharedLightingProfile, 1));

    // The layout gained a mode, listed before the others.
    const LayoutState later = LayoutWithModes({{"409", 7, LF_USER_LIGHT}, {"401", 1, LF_BRIGHTNESS}, {"402", 2, LF_SPEED}}, 2);
    // Only mode 7 lacks a row, so one row is added. It gets status 0 because mode 1 stays active.
    EXPECT_EQ(SeedLightRows(db_, later), 1);
    EXPECT_EQ(SeedLightRows(db_, later), 0) << "seeding twice adds nothing";
    EXPECT_EQ(db_.GetActiveLightMode(kSharedLightingProfile), 1);
    LightRecord kept;
    ASSERT_TRUE(db_.GetLight(kSharedLightingProfile, 1, kept));
    EXPECT_EQ(kept.brightness, 1);
    LightRecord gained;
    ASSERT_TRUE(db_.GetLight(kSharedLightingProfile, 7, gained));
    EXPECT_EQ(gained.config_func, LF_USER_LIGHT);
    EXPECT_EQ(gained.status, 0);

    std::vector<int> order;
    // The rows come back in the layout's list order, so mode 7 comes first although its row was
    // made last.
    for (const LightRecord& row : LightRowsInLayoutOrder(db_, later)) order.push_back(row.mode);
    EXPECT_EQ(order, (std::vector<int>{7, 1, 2})) << "listed in the layout's order";
}

TEST_F(LightRowsTest, WithoutTheDefaultModeTheFirstModeBecomesActive) {
    // Default mode 9 is not among the layout's modes, so the first listed mode, 4, becomes active
    // instead.
    EXPECT_EQ(SeedLightRows(db_, LayoutWithModes({{"401", 4, 0}, {"402", 5, 0}}, 9)), 2);
    EXPECT_EQ(db_.GetActiveLightMode(kSharedLightingProfile), 4);
}

TEST(LightModeOffers, ConnectionsAndKeyboardsLeaveOutWhatCannotReachThem) {
    struct Case {
        const char* name;
        int config;
        int device_type;
        int connection_mode;
        bool offered;
    };
    // The case names give connection 0 as cable, 1 as receiver, 2 as Bluetooth and -1 as not
    // known. Plain music is offered only by cable or when the connection is not known. Screen sync
    // is offered only to type 101 here.
    const Case cases[] = {
        {"plain music by cable", LF_MUSIC, 201, 0, true},
        {"plain music by receiver", LF_MUSIC, 201, 1, false},
        {"plain music by Bluetooth", LF_MUSIC, 201, 2, false},
        {"music with presets over the air", LF_MUSIC | LF_PALETTE_A, 201, 1, true},
        {"plain music, connection not known yet", LF_MUSIC, 201, -1, true},
        {"screen sync on a keyboard that takes the stream", LF_SCREEN, 101, 0, true},
        {"screen sync on a keyboard with its own effects", LF_SCREEN, 201, 0, false},
        {"screen sync on a model beyond both families", LF_SCREEN, 300, 0, false},
    };
    for (const Case& c : cases) {
        LightRecord row;
        row.config_func = c.config;
        EXPECT_EQ(OffersLightMode(row, c.device_type, c.connection_mode), c.offered) << c.name;
    }
}

TEST(LightDirections, EachFamilyStoresItsOwnValuesAndShowsThemBack) {
    // Types 200 through 299 store left as 1 and right as 2, while the others store 0 and 1.
    // ShowsLeftDirection must read each family's own left value back as left.
    for (int type : {101, 200, 201, 299, 300}) {
        const bool feature = type >= 200 && type <= 299;
        EXPECT_EQ(DirectionOfButtons(type, true), feature ? 1 : 0) << type;
        EXPECT_EQ(DirectionOfButtons(type, false), feature ? 2 : 1) << type;
        EXPECT_TRUE(ShowsLeftDirection(type, DirectionOfButtons(type, true))) << type;
        EXPECT_FALSE(ShowsLeftDirection(type, DirectionOfButtons(type, false))) << type;
    }
}

TEST(LightAreas, EachAreaKeepsItsNibbleWithoutTouchingTheOthers) {
    LightRecord row;
    row.speed = 3;
    // Area k gets k + 8, so the values run from 9 upward. Each value fits in a four-bit nibble but
    // needs every bit of the stored field for areas from 8 upward.
    for (int area = 1; area <= kAreaCount; ++area) SetAreaChoice(row, area, area + 8);
    for (int area = 1; area <= kAreaCount; ++area) EXPECT_EQ(AreaChoice(row, area), area + 8) << area;
    // Area 6 lives in the speed field's high nibble, so the speed in the low nibble must survive
    // every write.
    EXPECT_EQ(row.speed & 0x0F, 3) << "the speed beside area 6";
    // Clearing area 3 must leave its neighbour, area 2, at 10. Areas 0 and 7 fall outside the
    // loop's range and read 0.
    SetAreaChoice(row, 3, 0);
    EXPECT_EQ(AreaChoice(row, 2), 10);
    EXPECT_EQ(AreaChoice(row, 3), 0);
    EXPECT_EQ(AreaChoice(row, 0), 0);
    EXPECT_EQ(AreaChoice(row, 7), 0);
}

}  // namespace
}  // namespace tastrel::testing
