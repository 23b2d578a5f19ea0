#pragma once
// Profile files: one profile's key assignments of the base layer together with every macro they
// run, so a profile can move to another computer. The dialogs and list updates belong to the page;
// these functions only read and write the file and the database.

#include <string>
#include <string_view>
#include <vector>

#include "app/store/exchange_outcome.h"
#include "app/store/keyboard_db.h"
#include "app/store/macro_exchange.h"

namespace tastrel {

struct ProfileImport {
    ImportOutcome outcome = ImportOutcome::kUnreadable;
    // The new profile, 0 unless imported.
    int profile_id = 0;
    std::string profile_name;
    // The macros added for it, in file order; the macro list shows them.
    std::vector<ImportedMacro> macros;
    // Key items not imported because they would point a key at something the file does not bring:
    // a program, address, text or profile of the computer it was written on (rows of its own
    // database), or a macro the file neither contains nor names.
    int keys_left_out = 0;

    // The language text to show the user: why the file was refused, that keys were left out, or 0.
    int MessageText() const;
};

// Writes the applications the profile follows, its layer-0 assignments and, for each assignment
// that runs a macro, that macro with its events. `profile_name` is the name the profile list shows. False when the file could
// not be written.
bool ExportProfile(KeyboardDB& database, int profile_id, std::string_view profile_name,
                   const std::string& path);

// Adds the file's macros (reusing a stored macro that has both the name and the id the file gives)
// and a new profile named after the file, following the file's applications and holding its
// assignments with their macro ids mapped to those macros, and makes it the active profile. All of it happens in one transaction:
// when the database refuses any row, nothing of the file is kept. Whatever the file holds, the
// rows already stored are left as they are.
ProfileImport ImportProfile(KeyboardDB& database, const std::string& path);

}  // namespace tastrel
