/*
 * Helpers over the rows of the shared lighting profile. They seed rows for layout modes the
 * database lacks and choose an active mode when none is active. They also order rows by the
 * layout, decide which modes a connection offers, and map the direction buttons to stored values
 * by device type. The six area choices are packed into nibbles of other row fields.
 */
#include "app/pages/light_rows.h"

#include <algorithm>
#include <set>

#include "app/lighting/light_flags.h"

namespace tastrel {
namespace {

constexpr int kRed = 0x0000FF;
constexpr int kFirstFeatureFamilyType = 200;
constexpr int kLastFeatureFamilyType = 299;
constexpr int kFirstWirelessMode = 1;
constexpr int kLastWirelessMode = 2;
// Rows with the screen bit are withheld for device types from this value up.
constexpr int kStreamedTypesBelow = 200;

bool InFeatureFamilyRange(int device_type) {
    return device_type >= kFirstFeatureFamilyType && device_type <= kLastFeatureFamilyType;
}

// Where area 1..6 keeps its nibble: the field and whether it is the high nibble.
struct AreaNibble {
    int LightRecord::*field;
    bool high;
};
// Area 1 uses the low nibble of reserved. Areas 2 and 3 share direction, 4 and 5 share colorindex,
// and 6 takes the high nibble of speed, so setting one area must keep the other nibble.
constexpr AreaNibble kAreaNibbles[kAreaCount] = {
    {&LightRecord::reserved, false},   {&LightRecord::direction, false}, {&LightRecord::direction, true},
    {&LightRecord::colorindex, false}, {&LightRecord::colorindex, true}, {&LightRecord::speed, true},
};

}  // namespace

int SeedLightRows(KeyboardDB& database, const LayoutState& layout) {
    std::set<int> stored;
    bool any_active = false;
    for (const LightRecord& row : database.GetLights(kSharedLightingProfile)) {
        stored.insert(row.mode);
        any_active = any_active || row.status == 1;
    }
    int added = 0;
    for (const LightModeTemplate& mode : layout.light_modes) {
        if (stored.contains(mode.mode)) continue;
        LightRecord row;
        row.profile = kSharedLightingProfile;
        row.name = mode.name;
        row.mode = mode.mode;
        row.brightness = layout.default_brightness;
        row.speed = layout.default_speed;
        row.colorful = 1;
        row.color_value = kRed;
        row.config_func = mode.attribute;
        // A row the database refuses, with AddLight returning 0, is neither counted nor marked as
        // stored, so the active-mode choice below does not see it.
        if (database.AddLight(row) == 0) continue;
        stored.insert(mode.mode);
        ++added;
    }
    // Runs only when no stored row has status 1. It picks the layout's default mode if stored,
    // else the first layout mode, and only when the layout lists no modes the lowest stored mode.
    if (!any_active && !stored.empty()) {
        const int active = stored.contains(layout.default_mode) ? layout.default_mode
                           : layout.light_modes.empty()         ? *stored.begin()
                                                                : layout.light_modes.front().mode;
        database.SetActiveLightMode(kSharedLightingProfile, active);
    }
    return added;
}

std::vector<LightRecord> LightRowsInLayoutOrder(KeyboardDB& database, const LayoutState& layout) {
    std::vector<LightRecord> rows = database.GetLights(kSharedLightingProfile);
    const auto place = [&layout](const LightRecord& row) {
        const auto found = std::find_if(layout.light_modes.begin(), layout.light_modes.end(),
                                        [&row](const LightModeTemplate& mode) { return mode.mode == row.mode; });
        // A mode the layout does not list gets the end position, and stable_sort keeps such rows
        // after the layout's modes, in database order.
        return found - layout.light_modes.begin();
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&place](const LightRecord& a, const LightRecord& b) { return place(a) < place(b); });
    return rows;
}

bool OffersLightMode(const LightRecord& row, int device_type, int connection_mode) {
    const bool wireless = connection_mode >= kFirstWirelessMode && connection_mode <= kLastWirelessMode;
    // Only a row whose bits are exactly LF_MUSIC is withheld on a wireless connection; music
    // combined with other bits stays offered.
    if (wireless && row.config_func == LF_MUSIC) return false;
    if ((row.config_func & LF_SCREEN) != 0 && device_type >= kStreamedTypesBelow) return false;
    return true;
}

int DirectionOfButtons(int device_type, bool left_checked) {
    // For example, type 250 stores 1 for left and 2 for right, and type 100 stores 0 for left and
    // 1 for right.
    const int left = InFeatureFamilyRange(device_type) ? 1 : 0;
    return left_checked ? left : left + 1;
}

bool ShowsLeftDirection(int device_type, int direction) { return direction == DirectionOfButtons(device_type, true); }

int AreaChoice(const LightRecord& light, int area) {
    if (area < 1 || area > kAreaCount) return 0;
    const AreaNibble& nibble = kAreaNibbles[area - 1];
    const int value = light.*nibble.field;
    // For example, with direction 0x35, area 2 reads 5 and area 3 reads 3.
    return (nibble.high ? value >> 4 : value) & 0x0F;
}

void SetAreaChoice(LightRecord& light, int area, int index) {
    if (area < 1 || area > kAreaCount) return;
    const AreaNibble& nibble = kAreaNibbles[area - 1];
    const int shift = nibble.high ? 4 : 0;
    int& value = light.*nibble.field;
    // For example, with direction 0x35, setting area 3 to 7 gives 0x75; only the low four bits of
    // index are kept.
    value = (value & ~(0x0F << shift)) | ((index & 0x0F) << shift);
}

}  // namespace tastrel
