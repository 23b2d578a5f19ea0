#pragma once
// Which language the program speaks. The user's choice is stored as "LCID"; before there is one,
// the user's own language decides (English gives 1033, every other language 1046), and that
// decision is stored for the next start.

#include <string>
#include <string_view>

#include "app/core/settings_store.h"

namespace tastrel {

// The Windows language id of a POSIX locale name such as "pt_BR.UTF-8" or "en_US"; "C" and
// "POSIX" count as US English. 0 when the language is not known here.
int LanguageIdFromLocale(std::string_view locale);

// The user's interface language from LC_ALL, LC_MESSAGES or LANG (the first one set).
int UserInterfaceLanguageId();

// The language for this run. A stored non-zero "LCID" is used; without one, the automatic choice
// is stored and the user's own language is used for this run. In either case a language with no
// language file beside the program gives way to the automatic choice, so the window never comes
// up without texts.
int ChooseStartupLanguage(const SettingsStore& settings, int userLanguageId, const std::string& programFolderSlash);

}  // namespace tastrel
