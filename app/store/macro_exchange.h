#pragma once
// Macro files: one macro's playback settings and events. As with profile files, the dialogs and
// the macro list belong to the page.

#include <optional>
#include <string>

#include "app/store/keyboard_db.h"

namespace tastrel {

// A macro an import added, as the macro list shows it.
struct ImportedMacro {
    int id = 0;
    std::string name;

    bool operator==(const ImportedMacro&) const = default;
};

// Writes the macro with its events in index order. False when the macro does not exist or the file
// could not be written.
bool ExportMacro(KeyboardDB& database, int macro_id, const std::string& path);

// Adds the file's macro under the file's name (the name inside the file is not used) with its
// events. Nothing when the file is missing, is not a macro file, or the macro could not be stored.
std::optional<ImportedMacro> ImportMacro(KeyboardDB& database, const std::string& path);

}  // namespace tastrel
