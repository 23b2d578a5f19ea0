#pragma once
// Module resources. A module (the program or the UI library) keeps its numbered resources as files
// named "<id>.<type>" (type in lower case, e.g. "101.png", "106.ttf") in its resource folder.

#include <string>
#include <string_view>

#include "quorviui/os/messages.h"

namespace quorvi {

struct ResourceModule {
    std::string folder;

    // The file of resource `id` of `type`; empty when the module has no folder.
    std::string PathOf(UINT id, std::string_view type) const;
};

// A skin file name as the program writes it, made a '/'-separated path inside the skin folder:
// "\" separators become '/', doubled separators and "." parts fall away. Empty when the name is
// empty or has a ".." part, so no name reaches outside the skin folder.
std::string SkinRelativePath(std::string_view name);

// The folder holding the running executable, ending in '/'.
std::string ExecutableFolder();
// The folder holding the UI library itself, ending in '/'.
std::string LibraryFolder();
bool FileExists(const std::string& path);

}  // namespace quorvi
