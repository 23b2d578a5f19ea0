// Per-key painting in the user light mode against the emulated keyboard: strokes, frames, the painting
// tools, the slots and their sets, and a store that refuses a set.

#include "tests/app/pages/lighting_page_fixture.h"

#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/os/virtual_keys.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {
namespace {

using namespace lighting;
using quorvi::ColorRef;
using quorvi::CPoint;
using quorvi::CRect;

// Key codes of the two keys the tests paint. 0x53 is 83 in decimal, which is the key_code that the
// refusing trigger further down matches, so that trigger refuses only kKeyS.
constexpr std::uint32_t kKeyA = 0x41;
constexpr std::uint32_t kKeyS = 0x53;
// ExpectPainted compares these values with the keyboard's colours (through RgbOf), with the stored
// rows (through key_rgb) and with the view, so all three must hold a colour in the same ColorRef
// form for the tests to pass.
constexpr ColorRef kBlack{0};
constexpr ColorRef kGreen{0x00FF00};
constexpr ColorRef kRed{0x0000FF};
constexpr ColorRef kBlue{0xFF0000};
// Swatches 1, 2 and 3 of the fixed-colour row, whose ids run on from kFixedColoursFirstId.
constexpr UINT kFixedRed = kFixedColoursFirstId + 1;
constexpr UINT kFixedGreen = kFixedColoursFirstId + 2;
constexpr UINT kFixedBlue = kFixedColoursFirstId + 3;

// Turns an expected ColorRef into the Rgb form of FirmwareState::key_colours, so the keyboard's
// colours can be compared with the same expectation.
Rgb RgbOf(ColorRef colour) { return Rgb{colour.R(), colour.G(), colour.B()}; }

// Painting on the older keyboard kK0, which its helpers read back from the view, the store and the
// emulated keyboard.
class PaintingTest : public LightingPageTest {
protected:
    // The older keyboard in its user light mode, with the brush in `brush` (a fixed colour).
    void OpenPainting(UINT brush = kFixedGreen) {
        OpenLighting(kK0);
        ChooseMode(kK0UserLight);
        // The brush is chosen after the mode, because the swatch row is clicked on the user light
        // page. The jobs are settled so that the first stroke finds the brush set.
        ClickOn(brush);
        SettleJobs();
    }

    // Key rects are in the picture's coordinates. Adding the picture offset and the view's
    // top-left gives window coordinates, which ui.Click(*window, …) takes. A missing key records a
    // failure and yields an empty rect, so the test goes on failing rather than crashing.
    CRect KeyRect(std::uint32_t code) {
        for (const quorvi::KEY_INFO& key : View().GetKeyItems()) {
            if (key.code == code) return key.rect.Offset(View().GetPictureOffset() + View().GetRect().TopLeft());
        }
        ADD_FAILURE() << "no key " << code;
        return {};
    }
    void ClickKey(std::uint32_t code, quorvi::KeyModifiers modifiers = {}) {
        const CPoint at = KeyRect(code).CenterPoint();
        // Control is held down around the click, so the view sees the modifier during the click. A
        // control click takes the key's colour into the brush instead of painting.
        if (modifiers.control) ui.KeyDown(*window, quorvi::VK_CONTROL, modifiers);
        ui.Click(*window, at);
        if (modifiers.control) ui.KeyUp(*window, quorvi::VK_CONTROL);
        SettleJobs();
    }
    // A frame dragged with the mouse from one point to another.
    void DragFrame(CPoint from, CPoint to, quorvi::MouseButton button = quorvi::MouseButton::Left) {
        ui.MoveTo(*window, from);
        ui.Press(*window, from, button);
        // The move through the midpoint gives the view a drag in progress before the release, so a
        // frame is drawn rather than a single click.
        ui.MoveTo(*window, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        ui.MoveTo(*window, to);
        ui.Release(*window, to, button);
        SettleJobs();
    }
    // Opens the slot combo, then clicks the wanted row inside its drop-down window. If no
    // drop-down appeared, ASSERT_NE returns early.
    void ChooseSlot(int position) {
        ClickOn(kSlotId);
        auto* combo = FindAs<quorvi::MComboBox>(kSlotId);
        ASSERT_NE(combo->GetDropDown(), nullptr);
        ui.Click(*combo->GetDropDown(), combo->GetDropDown()->GetList()->GetItemRect(position).CenterPoint());
        SettleJobs();
    }

    // The stored set of a slot, by key code.
    std::map<int, ColorRef> StoredSet(int slot_position) {
        // Holds only the keys that have a row in PaintedSetId(slot_position). Callers index it
        // with operator[], which inserts a default ColorRef for keys that have no row.
        std::map<int, ColorRef> set;
        for (const KeyLightRecord& row : database.GetKeyLights(PaintedSetId(slot_position))) {
            set[row.key_code] = ColorRef(std::uint32_t(row.key_rgb));
        }
        return set;
    }
    // Every key of the layout with a light index: its colour on the keyboard.
    std::map<int, Rgb> KeyboardColours() {
        // Only layout keys that have a light index are included. Keys without one are never
        // checked by ExpectPainted.
        std::map<int, Rgb> colours;
        const std::shared_ptr<const LayoutState> layout = window->State().Layout();
        const FirmwareState firmware = Keyboard(kK0);
        for (const KeyItem& key : layout->keys) {
            if (const std::optional<int> index = layout->LightIndex(key.code)) colours[key.code] = firmware.key_colours[*index];
        }
        return colours;
    }
    // Expects the keyboard, the stored set and the view to show `painted` keys in their colours, all
    // others black.
    void ExpectPainted(const std::map<int, ColorRef>& painted, int slot_position = 0) {
        // Each lit key is checked in three places. For every key the stored set is read again from
        // the database, so a check sees the store as it is at that moment. An empty `painted` map
        // expects every lit key to be black.
        for (const auto& [code, colour] : KeyboardColours()) {
            const auto found = painted.find(code);
            const ColorRef expected = found != painted.end() ? found->second : kBlack;
            EXPECT_EQ(colour, RgbOf(expected)) << "keyboard, key " << code;
            EXPECT_EQ(StoredSet(slot_position)[code], expected) << "stored, key " << code;
            EXPECT_EQ(View().GetKeyColor(std::uint32_t(code)), expected) << "view, key " << code;
        }
    }
};

TEST_F(PaintingTest, AStrokeReachesTheKeyboardForExactlyThePaintedKeysAndASecondClickWipes) {
    OpenPainting();
    EXPECT_EQ(View().GetKeyboardCtrlMode(), quorvi::KeyboardCtrl::kModeUserLight);
    ClickKey(kKeyA);
    ClickKey(kKeyS);
    ExpectPainted({{kKeyA, kGreen}, {kKeyS, kGreen}});
    // The same brush on an already painted key wipes it, so S goes back to black while A keeps its
    // green.
    ClickKey(kKeyS);
    ExpectPainted({{kKeyA, kGreen}});
    EXPECT_EQ(StoredSet(0).size(), View().GetKeyItems().size()) << "the whole view is the set";
}

TEST_F(PaintingTest, AFrameDraggedWithTheLeftButtonPaintsEveryKeyInsideItAndTheRightButtonWipesThem) {
    OpenPainting(kFixedBlue);
    const CRect first = KeyRect(0x51);  // Q
    const CRect last = KeyRect(0x44);   // D
    // The frame runs from 5 px inside Q's top-left to 5 px inside D's bottom-right. Every key
    // whose rect touches it is expected, so keys that are only partly covered count as well.
    const CRect frame(first.left + 5, first.top + 5, last.right - 5, last.bottom - 5);
    std::map<int, ColorRef> expected;
    for (const quorvi::KEY_INFO& key : View().GetKeyItems()) {
        const CRect rect = key.rect.Offset(View().GetPictureOffset() + View().GetRect().TopLeft());
        if (!rect.Intersect(frame).IsRectEmpty()) expected[int(key.code)] = kBlue;
    }
    ASSERT_GE(expected.size(), 6u) << "the frame covers two rows of keys";
    DragFrame(frame.TopLeft(), frame.BottomRight());
    ExpectPainted(expected);
    EXPECT_EQ(View().GetCheckItemCount(), 0) << "the frame's marks go with the stroke";

    // The same frame dragged with the right button wipes every key in it, leaving the whole layout
    // black.
    DragFrame(frame.TopLeft(), frame.BottomRight(), quorvi::MouseButton::Right);
    ExpectPainted({});
}

TEST_F(PaintingTest, FillAllClearAllAndCtrlClickTakingAKeysColourIntoTheBrush) {
    OpenPainting(kFixedRed);
    ClickOn(kFillAllId);
    SettleJobs();
    std::map<int, ColorRef> all_red;
    for (const quorvi::KEY_INFO& key : View().GetKeyItems()) all_red[int(key.code)] = kRed;
    ExpectPainted(all_red);

    ClickOn(kClearAllId);
    SettleJobs();
    ExpectPainted({});

    ClickKey(kKeyA);  // red
    ClickOn(kFixedGreen);
    // The trace is cleared after the green brush is chosen, so the later check sees only what the
    // control click sent.
    emulator->ClearTrace();
    ClickKey(kKeyA, {.control = true});
    EXPECT_EQ(View().GetCustomColor(), kRed) << "the brush took the key's colour";
    // The taken colour is also stored as the user light row's colour, not only kept in the view's
    // brush.
    EXPECT_EQ(Row(kK0UserLight).color_value, int(kRed.value));
    ExpectPainted({{kKeyA, kRed}});
    EXPECT_TRUE(Trace().empty()) << "taking a colour paints nothing";
    // The plain click uses the taken red brush, not the green swatch clicked before.
    ClickKey(kKeyS);
    ExpectPainted({{kKeyA, kRed}, {kKeyS, kRed}});
}

TEST_F(PaintingTest, EachSlotKeepsItsOwnSetAndTheKeyboardIsToldWhichSlotToShow) {
    OpenPainting();
    ClickKey(kKeyA);
    // Position 1 is the second slot. Its set starts dark, and the keyboard's state shows that the
    // slot report arrived.
    ChooseSlot(1);
    EXPECT_EQ(Keyboard(kK0).light.slot, 1) << "the slot report";
    EXPECT_EQ(View().GetKeyColor(kKeyA), kBlack) << "slot 2 starts dark";
    ClickKey(kKeyS);
    // The slot position passed to ExpectPainted makes it check slot 2's stored set.
    ExpectPainted({{kKeyS, kGreen}}, 1);
    EXPECT_EQ(StoredSet(0)[kKeyA], kGreen);
    EXPECT_EQ(StoredSet(0)[kKeyS], kBlack) << "painting slot 2 leaves slot 1 as it was";

    // Going back to the first slot reloads its set into the view: A is green again and S is still
    // black.
    ChooseSlot(0);
    EXPECT_EQ(Keyboard(kK0).light.slot, 0);
    EXPECT_EQ(View().GetKeyColor(kKeyA), kGreen);
    EXPECT_EQ(View().GetKeyColor(kKeyS), kBlack);
}

TEST_F(PaintingTest, ATypeBKeyboardTakesTheSlotWithItsLightUpdateAndGetsTheSlotsSet) {
    // The feature family's keyboard kK1. ExpectPainted reads only kK0, so this test checks the
    // stored sets and the trace directly.
    OpenLighting(kK1);
    ChooseMode(kK1UserLight);
    ClickOn(kFixedGreen);
    SettleJobs();
    ChooseSlot(2);
    EXPECT_EQ(Keyboard(kK1).light.slot, 2) << "the slot travels in the light update";
    emulator->ClearTrace();
    const CRect key = KeyRect(kKeyA);
    ui.Click(*window, key.CenterPoint());
    SettleJobs();
    EXPECT_EQ(StoredSet(2)[kKeyA], kGreen);
    EXPECT_TRUE(StoredSet(0).empty()) << "the first slot was never painted";
    // Eight output reports for one click: the whole set of the third slot is sent, not only the
    // painted key.
    EXPECT_EQ(Reports(TraceKind::Output).size(), 8u) << "the third slot's set is uploaded";
}

TEST_F(PaintingTest, ASetTheStoreRefusesLeavesThePreviousSetOnScreenInTheStoreAndOnTheKeyboard) {
    OpenPainting();
    ClickKey(kKeyA);
    // The trigger refuses only key_code 83 (kKeyS), so the second stroke fails while A's row stays
    // stored.
    RunSql(database.Path(),
           "CREATE TRIGGER refuse_paint BEFORE INSERT ON t_key_light_data WHEN NEW.key_code = 83 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    emulator->ClearTrace();
    ClickKey(kKeyS);
    // A refused stroke leaves the view, the store and the keyboard all showing the set from before
    // the stroke.
    ExpectPainted({{kKeyA, kGreen}});
    EXPECT_TRUE(Trace().empty()) << "nothing new to upload";
}

TEST_F(PaintingTest, OtherModesDoNotPaintAndHideThePaintingControls) {
    OpenPainting();
    ClickKey(kKeyA);
    ChooseMode(kK0Static);
    EXPECT_FALSE(Find(kSlotId)->IsVisible());
    EXPECT_FALSE(Find(kFillAllId)->IsVisible());
    emulator->ClearTrace();
    // Outside the user light mode a click on a key sends nothing and stores nothing.
    ClickKey(kKeyS);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(StoredSet(0)[kKeyS], kBlack);
}

}  // namespace
}  // namespace tastrel::testing
