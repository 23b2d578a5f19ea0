// The music panel of the lighting page: the music layer behind the music picture's settings on keyboards
// that take streamed colours, and the keyboard's own music effect on the feature family, whose loudness
// reports carry the effect and colour chosen in the panel.

#include "tests/app/pages/lighting_page_fixture.h"

#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mtext.h"

namespace tastrel::testing {
namespace {

using namespace lighting;

constexpr int kMusicLayer = 1;

class MusicPanelTest : public LightingPageTest {
protected:
    void ChooseItem(quorvi::UINT combo_id, int position) {
        ClickOn(combo_id);
        auto* combo = FindAs<quorvi::MComboBox>(combo_id);
        ASSERT_NE(combo->GetDropDown(), nullptr);
        ui.Click(*combo->GetDropDown(), combo->GetDropDown()->GetList()->GetItemRect(position).CenterPoint());
        SettleJobs();
    }
    MusicLayerRecord Layer() {
        MusicLayerRecord layer;
        EXPECT_TRUE(database.GetMusicLayer(kMusicLayer, layer));
        return layer;
    }
    bool Shown(quorvi::UINT id) { return Find(id)->IsVisible(); }
};

TEST_F(MusicPanelTest, TheMusicLayerIsMadeOnceAndKeepsThePicturesSettings) {
    OpenLighting(kK0);
    const MusicLayerRecord made = Layer();
    EXPECT_EQ(made.name, Text(101) + " 1");
    EXPECT_EQ(made.foremode, 17) << "the older keyboard has RGB keys";
    EXPECT_EQ(made.fore_amplitude, 300);
    EXPECT_EQ(made.backb_right, 100);

    ChooseMode(kK0Music);
    EXPECT_TRUE(Shown(kBarSchemeId));
    EXPECT_FALSE(Shown(kEffectId)) << "the keyboard's own effect belongs to the feature family";
    EXPECT_EQ(View().GetKeyboardCtrlMode(), quorvi::KeyboardCtrl::kModeLiveColors);
    EXPECT_TRUE(engines->MusicPicture().IsActive());

    ChooseItem(kBarSchemeId, 1);  // scheme 13
    ChooseItem(kBackgroundSchemeId, 2);  // scheme 2
    EXPECT_EQ(Layer().foremode, 13);
    EXPECT_EQ(Layer().backmode, 2);

    // Shown again after the profile is applied, the panel reads the layer; no second layer is made.
    window->QueueJob(kJobSendProfile);
    SettleJobs();
    EXPECT_EQ(database.CountMusicLayers(), 1);
    EXPECT_EQ(FindAs<quorvi::MComboBox>(kBarSchemeId)->GetCurData(), 13);
    EXPECT_EQ(FindAs<quorvi::MComboBox>(kBackgroundSchemeId)->GetCurData(), 2);

    ChooseMode(kK0Static);
    EXPECT_FALSE(Shown(kBarSchemeId));
    EXPECT_FALSE(engines->MusicPicture().IsActive());
}

TEST_F(MusicPanelTest, TheFeatureFamilysOwnEffectTakesTheChosenEffectAndColourWithItsLoudness) {
    OpenLighting(kK1);
    ChooseMode(kK1PlainMusic);
    EXPECT_TRUE(Shown(kEffectId));
    EXPECT_TRUE(Shown(kIntervalLabelId));
    EXPECT_FALSE(Shown(kBarSchemeId));
    EXPECT_EQ(FindAs<quorvi::MText>(kIntervalLabelId)->GetTitle(), Text(kSendIntervalText))
        << "the interval has a label of its own";
    EXPECT_FALSE(engines->MusicPicture().IsActive()) << "the keyboard makes its own picture";

    ChooseItem(kEffectId, 1);
    ClickOn(kMusicColoursFirstId + 2);
    ASSERT_TRUE(WaitFor([&] {
        const MusicState music = Keyboard(kK1).music;
        return music.mode == 2 && music.colour_index == 2;
    })) << "the loudness reports carry effect 2 and colour 2";

    // The view glows in the effect's colour, never dark.
    EXPECT_TRUE(WaitFor([&] { return View().GetKeyColor(0x41).value != 0; }));
}

}  // namespace
}  // namespace tastrel::testing
