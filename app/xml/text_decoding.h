#pragma once
// Text files that reach us were often written on Windows: UTF-16 with a byte-order mark, UTF-8 with
// or without one, or plain bytes in the Windows-1252 code page. Everything inside the program is
// UTF-8, so every reader decodes through here.

#include <cstddef>
#include <string>
#include <string_view>

namespace tastrel {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// A byte-order mark decides; without one, bytes that form valid UTF-8 are UTF-8 and anything else is
// taken as Windows-1252 (which can decode every byte, so nothing is ever refused).
TextEncoding DetectTextEncoding(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at the start of `bytes` (1 to 4; no overlong forms,
// surrogates or values past U+10FFFF) with its value in `code_point`; 0 when the bytes start with none.
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& code_point);

// Converts bytes of the given encoding to UTF-8, dropping a leading byte-order mark. The result is
// always valid UTF-8: unpaired UTF-16 surrogates and broken bytes of UTF-8 text become U+FFFD, and a
// dangling odd byte at the end of UTF-16 text is dropped.
std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding);

// DetectTextEncoding followed by DecodeToUtf8.
std::string DecodeToUtf8(std::string_view bytes);

}  // namespace tastrel
