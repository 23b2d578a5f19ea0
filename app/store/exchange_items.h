#pragma once
// What profile and macro files have in common: numbers kept as decimal attribute text, the list of
// a macro's events as `item` elements, and names taken from the chosen file's name.

#include <string>
#include <string_view>
#include <vector>

#include "app/store/store_records.h"
#include "app/xml/xml_document.h"

namespace tastrel::exchange {

// The attribute as a decimal number: leading blanks and a sign are accepted, reading stops at the
// first other character, values beyond int are clamped; 0 when absent or not a number.
int IntAttrib(const XmlDocument& document, std::string_view name);

// Adds one `item` per event (desc, type, value, delay_time) at the current level.
void AddEventItems(XmlDocument& document, const std::vector<MacroEventRecord>& events);

// The `item` elements of the current level as events of `macro_id`, indexed 0, 1, 2 ... in file
// order.
std::vector<MacroEventRecord> ReadEventItems(XmlDocument& document, int macro_id);

// The file's name without its folder, up to its first "."; the whole name when it has none.
std::string NameFromFileName(std::string_view path);

}  // namespace tastrel::exchange
