// The main window as the pages' host: every page is built into its panel, told when it is shown and
// hidden, and a change of language reaches every text the window shows.

#include "tests/app/pages/page_fixture.h"

#include "app/core/language_text.h"
#include "app/window/frame_layout.h"

namespace tastrel::testing {
namespace {

constexpr int kLanguagePortuguese = 1046;

TEST_F(PageTest, EachNavigationItemShowsItsPageAndItsHeading) {
    OpenConnected();
    struct Case {
        int item;
        quorvi::UINT panel;
        int title;
    };
    const Case cases[] = {{kNavKeyAssignment, kKeyAssignmentPageId, 51},
                          {kNavMacros, kMacroPageId, 52},
                          {kNavLighting, kLightingPageId, 53},
                          {kNavSettings, kSettingsPageId, 56}};
    for (const Case& c : cases) {
        ShowPage(c.item);
        EXPECT_TRUE(Find(c.panel)->IsVisible()) << c.item;
        EXPECT_EQ(TextOf(kPageTitleId), Text(c.title));
        for (const Case& other : cases) {
            if (other.panel != c.panel) {
                EXPECT_FALSE(Find(other.panel)->IsVisible()) << other.panel << " beside " << c.panel;
            }
        }
        ASSERT_NE(window->FindPage(c.panel), nullptr);
        EXPECT_EQ(window->FindPage(c.panel)->NavigationIndex(), c.item);
    }
}

TEST_F(PageTest, ALanguageChangeSetsEveryTextAsAWindowOpenedInThatLanguageShowsIt) {
    OpenConnected();
    ShowPage(kNavLighting);
    const std::vector<std::string> english = ShownTexts();
    SwitchLanguage(kLanguagePortuguese);
    const std::vector<std::string> switched = ShownTexts();
    EXPECT_NE(switched, english);
    EXPECT_TRUE(Logged("tray icon")) << "the tray's menu is given the new texts";

    // The same window opened in Portuguese from the start, on the same page.
    window.reset();
    ui.Pump();
    ASSERT_TRUE(emulator->Unplug(kK1, kModeCable));
    OpenConnected();
    ShowPage(kNavLighting);
    EXPECT_EQ(switched, ShownTexts());
}

}  // namespace
}  // namespace tastrel::testing
