#pragma once
// The texts a page shows, bound to where they show: a control's caption or tooltip, or anything else a
// page fills from a text (list entries, combo items). Binding sets the text at once; Apply sets every
// bound text again from the current language, so a change of language reaches everything on the page.
// The controls must live as long as the binding (both belong to the page).

#include <functional>
#include <string>
#include <vector>

#include "app/window/text_source.h"

namespace quorvi {
class MControl;
class MControlFont;
}  // namespace quorvi

namespace tastrel {

class PageTexts {
public:
    explicit PageTexts(TextSource texts) : texts_(std::move(texts)) {}

    std::string Text(int number) const { return texts_(number); }

    // The caption of `control` is text `number`.
    void Caption(quorvi::MControlFont* control, int number);
    // The tooltip of `control` is text `number`.
    void Tooltip(quorvi::MControl* control, int number);
    // Anything else made of texts: `apply` runs now and again after each change of language.
    void Custom(std::function<void(const TextSource& texts)> apply);

    // Sets every bound text again.
    void Apply() const;

private:
    TextSource texts_;
    std::vector<std::function<void(const TextSource&)>> bindings_;
};

}  // namespace tastrel
