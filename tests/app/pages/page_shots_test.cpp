// Pictures of every page for a person to look at: `make page-shots` sets TASTREL_PAGE_SHOTS to the folder
// they go to and runs this test, which writes <scene>-<language>.png for each scene below in English and
// Brazilian Portuguese with the emulated keyboard connected. Without the variable the pictures go to the
// test's scratch folder, so the scenes are exercised by every test run.

#include "tests/app/pages/page_fixture.h"

#include <cstdlib>
#include <functional>

#include "app/core/language_text.h"
#include "quorviui/render/draw_context.h"
#include "tests/app/pages/key_assignment_scenes.h"

namespace tastrel::testing {
namespace {

struct Scene {
    const char* name;
    // The keyboard unit and connection mode plugged for the scene.
    int unit;
    int mode;
    // Brings the window into the state the picture shows, once the keyboard is connected.
    std::function<void(PageTest&)> set_up;
    // Windows open over the main window (menus, dialogs) that the picture shows too; they are closed
    // after it.
    std::function<std::vector<quorvi::MDialog*>(PageTest&)> popups = nullptr;
};

// The main window with the popups over it where they stand on the screen.
quorvi::Surface Picture(quorvi::testing::HeadlessUi& ui, KeyboardDlg& window, const std::vector<quorvi::MDialog*>& popups) {
    quorvi::Surface picture = ui.Render(window);
    quorvi::DrawContext dc(picture);
    quorvi::CRect own;
    window.GetWindowRect(own);
    for (quorvi::MDialog* popup : popups) {
        quorvi::CRect screen;
        if (!popup->GetWindowRect(screen)) continue;
        const quorvi::Surface pixels = ui.Render(*popup);
        dc.Blend(quorvi::CRect(screen.TopLeft() - own.TopLeft(), screen.Size()), pixels, quorvi::CPoint());
    }
    return picture;
}

class PageShotsTest : public PageTest {
protected:
    static const std::vector<Scene>& Scenes();
};

const std::vector<Scene>& PageShotsTest::Scenes() {
    static const std::vector<Scene> scenes = {
        {"key-assignment", kK1, kModeCable, [](PageTest& t) { t.ShowPage(kNavKeyAssignment); }},
        {"key-assignment-keys", kK1, kModeCable, ShowAssignedKeys},
        {"key-assignment-menu", kK1, kModeCable, ShowAssignedKeys, OpenKeyMenuForShot},
        {"key-assignment-dialog", kK1, kModeCable, ShowAssignedKeys, OpenCombinationDialogForShot},
        {"macros", kK1, kModeCable, [](PageTest& t) { t.ShowPage(kNavMacros); }},
        {"lighting", kK1, kModeCable, [](PageTest& t) { t.ShowPage(kNavLighting); }},
        {"settings", kK1, kModeCable, [](PageTest& t) { t.ShowPage(kNavSettings); }},
    };
    return scenes;
}

TEST_F(PageShotsTest, EveryPageInBothLanguages) {
    const char* shots = std::getenv("TASTREL_PAGE_SHOTS");
    const std::string out = shots ? shots : folder.Path();
    struct Language {
        int id;
        const char* suffix;
    };
    const Language languages[] = {{kLanguageEnglish, "en"}, {1046, "pt-BR"}};
    for (const Scene& scene : Scenes()) {
        for (const Language& language : languages) {
            SCOPED_TRACE(std::string(scene.name) + "-" + language.suffix);
            ProcessState::Instance().SetLanguageId(language.id);
            OpenConnected(scene.unit, scene.mode);
            scene.set_up(*this);
            ui.Pump();
            const std::vector<quorvi::MDialog*> popups = scene.popups ? scene.popups(*this) : std::vector<quorvi::MDialog*>();
            EXPECT_TRUE(Picture(ui, *window, popups).WritePng(out + "/" + scene.name + "-" + language.suffix + ".png"));
            for (quorvi::MDialog* popup : popups) popup->DestroyWindow();
            window.reset();
            ui.Pump();
            ASSERT_TRUE(emulator->Unplug(scene.unit, scene.mode));
        }
    }
}

}  // namespace
}  // namespace tastrel::testing
