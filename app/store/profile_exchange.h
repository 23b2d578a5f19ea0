#pragma once
// Profile files: one profile's key assignments of the base layer together with every macro they
// run, so a profile can move to another computer. The dialogs and list updates belong to the page;
// these functions only read and write the file and the database.

#include <string>
#include <string_view>
#include <vector>

#include "app/store/keyboard_db.h"
#include "app/store/macro_exchange.h"

namespace tastrel {

struct ProfileImport {
    // The new profile, 0 when none was added (missing file, not a profile file, database failure).
    int profile_id = 0;
    std::string profile_name;
    // The macros added for it, in file order; the macro list shows them.
    std::vector<ImportedMacro> macros;
};

// Writes the profile's layer-0 assignments and, for each assignment that runs a macro, that macro
// with its events. `profile_name` is the name the profile list shows. False when the file could
// not be written.
bool ExportProfile(KeyboardDB& database, int profile_id, std::string_view profile_name,
                   const std::string& path);

// Adds the file's macros (reusing a stored macro that has both the name and the id the file gives)
// and a new profile named after the file, holding the file's assignments with their macro ids
// mapped to the added macros. The new profile becomes the active one. Whatever the file holds, the
// rows already stored are left as they are.
ProfileImport ImportProfile(KeyboardDB& database, const std::string& path);

}  // namespace tastrel
