// skingen SKIN_DIR [LAYOUT.xml ...]
// Draws the skin folder. Exits 1 when any image could not be made, so a broken layout stops the
// build instead of leaving the program with a picture that does not fit its keys.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/skingen/skin_generator.h"
#include "tools/skingen/text.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SKIN_DIR [LAYOUT.xml ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> layouts(argv + 2, argv + argc);
    const tastrel::skingen::GenerationReport report = tastrel::skingen::GenerateSkins(argv[1], layouts);
    tastrel::skingen::ReleaseTextCaches();
    for (const std::string& warning : report.warnings) std::fprintf(stderr, "skingen: warning: %s\n", warning.c_str());
    for (const std::string& error : report.errors) std::fprintf(stderr, "skingen: error: %s\n", error.c_str());
    return report.errors.empty() ? 0 : 1;
}
