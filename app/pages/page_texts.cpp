/*
 * Binds language texts to controls: each binding runs once when it is made, is stored, and Apply
 * reruns every stored binding, in the order made, against the same text source.
 */
#include "app/pages/page_texts.h"

#include "quorviui/core/mcontrol_font.h"

namespace tastrel {

void PageTexts::Caption(quorvi::MControlFont* control, int number) {
    if (!control) return;
    Custom([control, number](const TextSource& texts) { control->SetTitle(texts(number).c_str()); });
}

void PageTexts::Tooltip(quorvi::MControl* control, int number) {
    if (!control) return;
    Custom([control, number](const TextSource& texts) { control->SetTooltip(texts(number)); });
}

// The binding is run before it is stored, so the text shows now; only the stored copy is rerun
// later.
void PageTexts::Custom(std::function<void(const TextSource& texts)> apply) {
    apply(texts_);
    bindings_.push_back(std::move(apply));
}

void PageTexts::Apply() const {
    for (const auto& binding : bindings_) binding(texts_);
}

}  // namespace tastrel
