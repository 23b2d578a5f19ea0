/*
 * Turns the image catalogues, the layout files and the program emblem into files on disk, and
 * gathers every outcome in a GenerationReport instead of stopping at the first failure. Each
 * public function starts a fresh report and passes each image's bytes through Write, which counts
 * successes and records failures. GenerateSkins writes the fixed catalogue first. It then reads
 * the layouts and paints one keyboard picture for each distinct image name.
 */
#include "tools/skingen/skin_generator.h"

#include <map>

#include "tools/skingen/app_icon.h"
#include "tools/skingen/canvas.h"
#include "tools/skingen/keyboard_layout.h"
#include "tools/skingen/keyboard_picture.h"
#include "tools/skingen/skin_catalogue.h"

namespace tastrel::skingen {
namespace {

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, GenerationReport& report) {
    if (WriteFileAtomically(path, bytes)) {
        ++report.written;
    } else {
        // One message covers both causes, because Write sees only whether WriteFileAtomically
        // succeeded.
        report.errors.push_back(path.string() + ": could not be drawn or written");
    }
}

// Reads every layout's picture. Two layouts may share a picture only when they describe it the same
// way; otherwise one of them would be shown a picture whose keys do not match its own.
std::map<std::string, KeyboardPictureSpec> CollectPictures(const std::vector<std::filesystem::path>& layout_files,
                                                           GenerationReport& report) {
    std::map<std::string, KeyboardPictureSpec> pictures;
    std::map<std::string, std::string> first_layout;
    for (const std::filesystem::path& file : layout_files) {
        LayoutReadResult read = ReadKeyboardLayout(file);
        const std::string where = file.string() + ": ";
        for (const std::string& e : read.errors) report.errors.push_back(where + e);
        for (const std::string& w : read.warnings) report.warnings.push_back(where + w);
        // A layout without a picture still adds its errors and warnings above.
        if (!read.picture) continue;
        for (const LayoutKey& key : read.picture->keys) {
            // An empty icon means the key has none. An unknown icon only warns, and the picture is
            // still drawn.
            if (!key.icon.empty() && !IsCatalogueImage(key.icon)) {
                report.warnings.push_back(where + "key \"" + key.name + "\" names icon \"" + key.icon +
                                          "\", which the skin folder does not have");
            }
        }
        // The name is copied because it is used as the key after the spec may have been moved into
        // the map.
        const std::string image = read.picture->image;
        auto [it, inserted] = pictures.try_emplace(image, std::move(*read.picture));
        if (inserted) {
            first_layout[image] = file.string();
        } else if (!(it->second == *read.picture)) {
            report.errors.push_back(where + "picture \"" + image + "\" is also drawn for " + first_layout[image] +
                                    " with other keys or size; give each layout its own image name");
        }
    }
    // Being a std::map, the pictures come back ordered by image name, so output order does not
    // follow layout order.
    return pictures;
}

}  // namespace

GenerationReport GenerateSkins(const std::filesystem::path& skin_dir,
                               const std::vector<std::filesystem::path>& layout_files) {
    GenerationReport report;
    for (const SkinImage& image : SkinCatalogue()) Write(skin_dir / image.name, image.encode(), report);
    // Layout errors land in the report after any catalogue write errors, since collection starts
    // only after the catalogue loop.
    for (const auto& [image, picture] : CollectPictures(layout_files, report)) {
        Write(skin_dir / "keyboard" / image, PaintKeyboardPicture(picture).EncodePng(), report);
    }
    return report;
}

GenerationReport GenerateLibraryResources(const std::filesystem::path& resource_dir) {
    GenerationReport report;
    for (const SkinImage& image : LibraryResourceCatalogue()) Write(resource_dir / image.name, image.encode(), report);
    return report;
}

GenerationReport GenerateDesktopIcons(const std::filesystem::path& theme_dir, const std::string& icon_name) {
    GenerationReport report;
    // For example, size 48 gives "48x48/apps/<icon_name>.png". When every write succeeds, the
    // report counts 9 files: 8 PNGs and the SVG.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        Write(theme_dir / folder / "apps" / (icon_name + ".png"), EncodeEmblemPng(size), report);
    }
    Write(theme_dir / "scalable" / "apps" / (icon_name + ".svg"), EncodeEmblemSvg(256), report);
    return report;
}

}  // namespace tastrel::skingen
