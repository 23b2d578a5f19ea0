/*
 * Builds the test's own copy of the product folder and reads control titles for the main-window
 * tests. WriteProductFolder copies config.xml and each layout with the update-server addresses
 * swapped for `update_base`, and copies the language files unchanged. The constructor calls it
 * with an unreachable address, and UseUpdateServer calls it again with the local server's address,
 * overwriting those files.
 */
#include "tests/app/window/main_window_fixture.h"

#include <fstream>
#include <sstream>

#include "quorviui/core/mcontrol_font.h"

namespace tastrel::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every address of the maker's update server in the text, pointed at `base` instead.
std::string RedirectUpdates(std::string text, const std::string& base) {
    const std::string maker = "https://update.tastrel.example/";
    // The search resumes just past the inserted base, so text that the base itself brings in is
    // never scanned again.
    for (std::size_t at = text.find(maker); at != std::string::npos; at = text.find(maker, at + base.size())) {
        text.replace(at, maker.size(), base);
    }
    return text;
}

}  // namespace

void MainWindowTest::WriteProductFolder(const std::string& update_base) {
    const std::filesystem::path product = std::filesystem::path(TASTREL_SOURCE_DIR) / "product";
    folder.Write("program/config.xml", RedirectUpdates(ReadFile(product / "config.xml"), update_base));
    for (const auto& layout : std::filesystem::directory_iterator(product / "layouts")) {
        folder.Write("program/layouts/" + layout.path().filename().string(),
                     RedirectUpdates(ReadFile(layout.path()), update_base));
    }
    // The settings page lists the languages the program has files for.
    for (const auto& language : std::filesystem::directory_iterator(product / "language")) {
        folder.Write("program/language/" + language.path().filename().string(), ReadFile(language.path()));
    }
}

std::string MainWindowTest::TextOf(quorvi::UINT id) {
    const auto* control = dynamic_cast<quorvi::MControlFont*>(Control(id));
    // A missing control, or one that is not an MControlFont, gives "<no control>", so a text
    // comparison fails instead of dereferencing null.
    return control ? control->GetTitle() : std::string("<no control>");
}

}  // namespace tastrel::testing
