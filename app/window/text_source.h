#pragma once
// Where the windows take their texts: numbered entries of the current language file. The program reads
// its own folder's file; tests hand in fixed texts.

#include <functional>
#include <string>

namespace tastrel {

using TextSource = std::function<std::string(int number)>;

// The language file beside the running program, in the current language.
TextSource ProgramTexts();

}  // namespace tastrel
