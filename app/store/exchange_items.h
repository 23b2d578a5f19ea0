#pragma once
// What profile and macro files have in common: numbers kept as decimal attribute text, the list of
// a macro's events as `item` elements, and names taken from the chosen file's name. Whatever comes
// out of a file is made safe to store and show here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/exchange_outcome.h"
#include "app/store/keyboard_db.h"
#include "app/store/store_records.h"
#include "app/xml/xml_document.h"

namespace tastrel::exchange {

// Imported names and descriptions are cut to this many characters: as long as a name the user can
// type into the name fields.
inline constexpr std::size_t kMaxTextCharacters = 120;
// The longest delay the recorder or the editor stores, and the largest repeat count they accept.
inline constexpr int kMaxDelayMs = 31000;
inline constexpr int kMaxPlayTimes = 99;

// Loads the file and steps into its root element, which must be called `root`: kUnreadable when
// the file cannot be read, kWrongKind when it is no XML or has another root, else kImported.
ImportOutcome OpenExchangeFile(XmlDocument& document, const std::string& path, std::string_view root);

// Adds the macro with link count 0, then its events under the new id. The new id, or 0 when the
// database refused a row; run it inside a transaction so a refusal leaves nothing behind.
int AddMacroWithEvents(KeyboardDB& database, MacroRecord macro, std::vector<MacroEventRecord> events);

// The attribute as a decimal number: leading blanks and a sign are accepted, reading stops at the
// first other character, values beyond int are clamped; 0 when absent or not a number.
int IntAttrib(const XmlDocument& document, std::string_view name);

// A text from a file as the lists may show it: broken UTF-8 sequences and control characters are
// dropped and the rest is cut to kMaxTextCharacters characters.
std::string CleanText(std::string_view text);
// The attribute through CleanText.
std::string TextAttrib(const XmlDocument& document, std::string_view name);

// The macro's name and playback settings of a `macroinfo`, its delay and repeat count held to what
// the program itself would store.
MacroRecord ReadMacroSettings(const XmlDocument& document);

// Adds one `item` per event (desc, type, value, delay_time) at the current level.
void AddEventItems(XmlDocument& document, const std::vector<MacroEventRecord>& events);

// The `item` elements of the current level as events of `macro_id`, indexed 0, 1, 2 ... in file
// order.
std::vector<MacroEventRecord> ReadEventItems(XmlDocument& document, int macro_id);

// The file's name without its folder, up to its first "."; the whole name when it has none. Made
// safe like any other text of the file.
std::string NameFromFileName(std::string_view path);

}  // namespace tastrel::exchange
