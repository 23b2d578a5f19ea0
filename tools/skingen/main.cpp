// skingen SKIN_DIR [LAYOUT.xml ...]
// skingen --library-resources RESOURCE_DIR
// skingen --desktop-icons ICON_THEME_DIR ICON_NAME
// Draws the skin folder, the UI library's own pictures, or the program's icon for the desktop's icon
// theme. Exits 1 when any image could not be made,
// so a broken layout stops the build instead of leaving the program with a picture that does not
// fit its keys.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/skingen/skin_generator.h"
#include "tools/skingen/text.h"

int main(int argc, char** argv) {
    const bool library = argc >= 2 && std::strcmp(argv[1], "--library-resources") == 0;
    const bool icons = argc >= 2 && std::strcmp(argv[1], "--desktop-icons") == 0;
    if (argc < 2 || (library && argc != 3) || (icons && argc != 4)) {
        std::fprintf(stderr,
                     "usage: %s SKIN_DIR [LAYOUT.xml ...]\n       %s --library-resources RESOURCE_DIR\n"
                     "       %s --desktop-icons ICON_THEME_DIR ICON_NAME\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    tastrel::skingen::GenerationReport report;
    if (library) {
        report = tastrel::skingen::GenerateLibraryResources(argv[2]);
    } else if (icons) {
        report = tastrel::skingen::GenerateDesktopIcons(argv[2], argv[3]);
    } else {
        std::vector<std::filesystem::path> layouts(argv + 2, argv + argc);
        report = tastrel::skingen::GenerateSkins(argv[1], layouts);
    }
    tastrel::skingen::ReleaseTextCaches();
    for (const std::string& warning : report.warnings) std::fprintf(stderr, "skingen: warning: %s\n", warning.c_str());
    for (const std::string& error : report.errors) std::fprintf(stderr, "skingen: error: %s\n", error.c_str());
    return report.errors.empty() ? 0 : 1;
}
