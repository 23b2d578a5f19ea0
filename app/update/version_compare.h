#pragma once
// Version comparisons of the update checks.

#include <string>
#include <string_view>

namespace tastrel {

// Compares two dot-separated version texts part by part as decimal numbers, the shorter one padded
// with zero parts (1.2 equals 1.2.0). Returns 1 when the remote version is newer, -1 when the local one
// is newer and 0 when they are equal.
int CompareVersions(std::string_view local, std::string_view remote);

// The keyboard's firmware version as the maker publishes it: its hexadecimal digits (0x0105 is "105").
// Empty for a negative version (the keyboard did not answer).
std::string FirmwareVersionDigits(int device_version);

// The keyboard reports its firmware version as a number whose hexadecimal digits are the version the
// maker publishes (0x0105 is "105"). Returns true when the published version text names a newer
// firmware than the keyboard's. A negative device version means the keyboard did not answer: no update.
bool IsFirmwareUpdateAvailable(int device_version, std::string_view remote_text);

}  // namespace tastrel
