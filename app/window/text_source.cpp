/*
 * Wraps LanguageText as a TextSource and passes each number straight through.
 */
#include "app/window/text_source.h"

#include "app/core/language_text.h"

namespace tastrel {

TextSource ProgramTexts() {
    return [](int number) { return LanguageText(number); };
}

}  // namespace tastrel
