#pragma once
// Writes the whole skin folder: the fixed images of the catalogue and one keyboard picture per
// layout file that names one.

#include <filesystem>
#include <string>
#include <vector>

namespace tastrel::skingen {

struct GenerationReport {
    int written = 0;
    std::vector<std::string> errors;    // something that should exist was not written
    std::vector<std::string> warnings;  // written, but the layout had parts we could not draw
};

GenerationReport GenerateSkins(const std::filesystem::path& skin_dir,
                               const std::vector<std::filesystem::path>& layout_files);

// Writes the UI library's own pictures into its resource folder.
GenerationReport GenerateLibraryResources(const std::filesystem::path& resource_dir);

// Writes the program's icon into an icon theme folder laid out as hicolor is:
// "<size>x<size>/apps/<icon_name>.png" at the usual sizes and "scalable/apps/<icon_name>.svg".
GenerationReport GenerateDesktopIcons(const std::filesystem::path& theme_dir, const std::string& icon_name);

}  // namespace tastrel::skingen
