#include "quorviui/render/font_collection.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <set>
#include <vector>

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
    // A file may list several family names, the plainest first ("Open Sans", "Open Sans
    // Semibold"); the last one names this face exactly, so drawing with it picks this file.
    FcChar8* name = nullptr;
    bool named = false;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch && name; ++i) {
        named = true;
        if (family) *family = reinterpret_cast<const char*>(name);
    }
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
        // The match serves the name when one of its family names is the name itself or one of the
        // stand-ins the configuration binds to it (metric-compatible aliases); preferred
        // fall-backs that any name would get are bound weakly and do not count.
        std::vector<std::string> accepted;
        FcValue value;
        FcValueBinding binding;
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (value.type != FcTypeString) continue;
            const std::string name(reinterpret_cast<const char*>(value.u.s));
            if (IsGenericFamily(name) || binding == FcValueBindingWeak) break;
            accepted.push_back(name);
        }
        FcChar8* matched = nullptr;
        for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i) {
            for (const auto& name : accepted)
                if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name.c_str()), matched) == 0) found = true;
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
