#include "quorviui/render/font_collection.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <set>

namespace quorvi {
namespace {

std::mutex g_registration_mutex;

// fontconfig loads application fonts into the process's configuration; Pango must be told so its
// per-thread font map sees them.
bool RegisterFontFile(const std::string& path, std::string* family) {
    std::lock_guard lock(g_registration_mutex);
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return false;
    FcChar8* name = nullptr;
    const bool named = FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name;
    if (named && family) *family = reinterpret_cast<const char*>(name);
    FcPatternDestroy(pattern);
    if (!named) return false;
    static std::set<std::string> registered;
    if (registered.insert(path).second) {
        if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
            registered.erase(path);
            return false;
        }
        PangoFontMap* map = pango_cairo_font_map_get_default();
        if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    }
    return true;
}

bool IsGenericFamily(const std::string& name) {
    return name == "sans-serif" || name == "serif" || name == "monospace" || name == "sans" || name == "mono" ||
           name == "system-ui" || name == "cursive" || name == "fantasy" || name == "emoji" || name == "math";
}

}  // namespace

bool FontCollection::IsInstalledFamily(const std::string& family_name) {
    if (family_name.empty()) return false;
    std::lock_guard lock(g_registration_mutex);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match) {
        FcChar8* matched = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch && matched) {
            const std::string matched_family(reinterpret_cast<const char*>(matched));
            // The family serves the name when it is the name itself or one of the stand-ins the
            // configuration lists for it before the generic fall-backs begin.
            FcChar8* candidate = nullptr;
            for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &candidate) == FcResultMatch; ++i) {
                const std::string name(reinterpret_cast<const char*>(candidate));
                if (IsGenericFamily(name)) break;
                if (FcStrCmpIgnoreCase(candidate, matched) == 0) {
                    found = true;
                    break;
                }
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

const FontFamily* FontCollection::AddTempFont(const std::string& family_name, const std::string& file_path) {
    std::string family;
    if (family_name.empty() || !RegisterFontFile(file_path, &family)) return nullptr;
    std::lock_guard lock(mutex_);
    auto& slot = families_[family_name];
    slot = std::make_unique<FontFamily>(FontFamily{family});
    return slot.get();
}

const FontFamily* FontCollection::FindTempFont(const std::string& family_name) {
    {
        std::lock_guard lock(mutex_);
        auto it = families_.find(family_name);
        if (it != families_.end()) return it->second.get();
    }
    if (!IsInstalledFamily(family_name)) return nullptr;
    std::lock_guard lock(mutex_);
    auto& slot = families_[family_name];
    if (!slot) slot = std::make_unique<FontFamily>(FontFamily{family_name});
    return slot.get();
}

int FontCollection::AddMemoryFont(const std::string& file_path) {
    if (!RegisterFontFile(file_path, nullptr)) return 0;
    std::lock_guard lock(mutex_);
    memory_fonts_.push_back(file_path);
    return 1;
}

void FontCollection::ClearTempFont() {
    // fontconfig cannot drop a single application font; the files stay known to the process, but
    // this window no longer maps names to them.
    std::lock_guard lock(mutex_);
    families_.clear();
    memory_fonts_.clear();
}

std::string FontCollection::Resolve(const std::string& family_name) {
    std::lock_guard lock(mutex_);
    auto it = families_.find(family_name);
    return it == families_.end() ? family_name : it->second->name;
}

}  // namespace quorvi
