/*
 * Maps each exchange dialog to its open-or-save kind and its filter description, with the pattern
 * "*.xml" shared by all four; title and parent window keep their defaults.
 */
#include "app/platform/file_chooser.h"

namespace tastrel {

FileDialogRequest ExchangeFileDialogRequest(ExchangeFileDialog dialog) {
    using Kind = FileDialogRequest::Kind;
    struct Row {
        Kind kind;
        const char* description;
    };
    static constexpr Row kRows[] = {
        {Kind::Save, "Profile (*.xml)"},     // export profile
        {Kind::Open, "Custom Key (*.xml)"},  // import profile
        {Kind::Save, "Macro (*.xml)"},       // export macro
        {Kind::Open, "Macros (*.xml)"},      // import macros
    };
    // The table is indexed by the enum's value, so its rows must stay in the enum's declaration
    // order.
    const Row& row = kRows[static_cast<int>(dialog)];
    FileDialogRequest request;
    request.kind = row.kind;
    request.filter = {row.description, "*.xml"};
    return request;
}

}  // namespace tastrel
