#pragma once
// Where a keyboard's database lives: "<per-user data folder>db/<keyboard name>_data_v1.db".

#include <optional>
#include <string>
#include <string_view>

namespace tastrel {

// A keyboard name comes from the product description; one with a path separator or ".." could
// name a file outside the db folder, so it is refused.
bool IsSafeKeyboardName(std::string_view keyboard_name);

// The database file for a keyboard, or nothing when the name is refused.
std::optional<std::string> DatabaseFilePath(std::string_view data_folder,
                                            std::string_view keyboard_name);

// Removes the file with its WAL, shared-memory and rollback-journal companions: a companion left
// behind would be replayed into the next database made under the same name. True when none of
// them remains.
bool RemoveDatabaseFiles(const std::string& path);

}  // namespace tastrel
