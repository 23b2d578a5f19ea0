/*
 * Gives a database with no profiles three numbered starting profiles and returns the list as
 * stored.
 */
#include "app/store/default_profiles.h"

#include <string>

namespace tastrel {
namespace {

int AddNumberedProfile(KeyboardDB& database, std::string_view base_name, int number) {
    ProfileRecord profile;
    // Example: base name Profile with number 2 gives Profile 2.
    profile.name = std::string(base_name) + ' ' + std::to_string(number);
    return database.AddProfile(profile);
}

}  // namespace

std::vector<ProfileRecord> EnsureDefaultProfiles(KeyboardDB& database, std::string_view base_name) {
    std::vector<ProfileRecord> profiles = database.GetProfiles();
    if (!profiles.empty()) return profiles;
    const int first = AddNumberedProfile(database, base_name, 1);
    database.AddDefaultConfig();
    AddNumberedProfile(database, base_name, 2);
    AddNumberedProfile(database, base_name, 3);
    // The first profile added becomes the active one.
    database.SetActiveProfile(first);
    return database.GetProfiles();
}

}  // namespace tastrel
