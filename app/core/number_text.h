#pragma once
// Numbers in product files, settings and exchange files are read the lenient way Windows programs
// read them: leading blanks, an optional sign, then as many digits as there are. Text that does
// not start with a number reads as 0, "2abc" reads as 2, and values beyond int saturate.

#include <string_view>

namespace tastrel {

int DecimalTextToInt(std::string_view text);

// Hexadecimal digits with an optional "0x" or "0X" prefix after the sign.
int HexTextToInt(std::string_view text);

}  // namespace tastrel
