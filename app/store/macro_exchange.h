#pragma once
// Macro files: one macro's playback settings and events. As with profile files, the dialogs and
// the macro list belong to the page.

#include <string>

#include "app/store/exchange_outcome.h"
#include "app/store/keyboard_db.h"

namespace tastrel {

// A macro an import added, as the macro list shows it.
struct ImportedMacro {
    int id = 0;
    std::string name;

    bool operator==(const ImportedMacro&) const = default;
};

struct MacroImport {
    ImportOutcome outcome = ImportOutcome::kUnreadable;
    ImportedMacro macro;  // when imported

    // The language text to show the user, 0 when the macro was imported.
    int MessageText() const;
};

// Writes the macro with its events in index order. False when the macro does not exist or the file
// could not be written.
bool ExportMacro(KeyboardDB& database, int macro_id, const std::string& path);

// Adds the file's macro under the file's name (the name inside the file is not used) with its
// events, all of it or, when the database refuses a row, nothing.
MacroImport ImportMacro(KeyboardDB& database, const std::string& path);

}  // namespace tastrel
