#pragma once
// A window's private fonts: family names mapped to the families the font system serves them with.
// Font files are registered with fontconfig for this process, so Pango finds them by their own
// family name; the map lets a control ask for "Arial" and get the family of the Arial.ttf beside the
// program. Families not added privately are looked up among the installed fonts (including the
// metric-compatible stand-ins fontconfig offers, such as Liberation Sans for Arial).

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvi {

struct FontFamily {
    std::string name;  // the family as the font system knows it
};

class FontCollection {
public:
    FontCollection() = default;
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // Loads a font file and stores its first family under `family_name`; null when the file cannot
    // be added or holds no family.
    const FontFamily* AddTempFont(const std::string& family_name, const std::string& file_path);
    // The stored family of that name, else the installed family of that name (stored for next
    // time); null when there is none.
    const FontFamily* FindTempFont(const std::string& family_name);
    // Registers a font file for the whole process (a memory font); 0 when it cannot be read.
    int AddMemoryFont(const std::string& file_path);
    void ClearTempFont();
    // The family to draw `family_name` with: the private one when added, else the name itself.
    std::string Resolve(const std::string& family_name);

    static bool IsInstalledFamily(const std::string& family_name);

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<FontFamily>> families_;
    std::vector<std::string> memory_fonts_;
};

}  // namespace quorvi
