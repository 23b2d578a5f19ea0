#pragma once
// How an import of a profile or macro file ended, and what the user is told about it. Files come
// from anywhere: each refusal has its own message, and an import changes the database completely
// or not at all.

namespace tastrel {

enum class ImportOutcome {
    kImported,
    kUnreadable,   // missing, not a regular file, unreadable, or too large to be a real one
    kWrongKind,    // not XML, or not the kind of exchange file asked for
    kNotStored,    // the database refused a row; nothing of the file was kept
};

// Numbers of the language texts that tell the user why a file was refused.
inline constexpr int kImportUnreadableText = 1000;
inline constexpr int kImportNotAProfileText = 1001;
inline constexpr int kImportNotAMacroText = 1002;
inline constexpr int kImportNotStoredText = 1003;
// Told after a profile import that had to leave key items out.
inline constexpr int kImportKeysLeftOutText = 1004;

}  // namespace tastrel
