#pragma once
// The applications a profile follows: when one of them comes to the front, the profile is put in
// effect. They are kept in the profile's `app` column as one text, names separated by ";" as in the
// lists of desktop entries, so the column and the attribute of an exchange file stay one plain
// value. A ";" or "\" inside a name is written with a "\" before it where it would otherwise be
// read differently; any other "\" stays as it is, so a single name without ";" (the column of
// every profile stored before links existed) reads back and writes out unchanged.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/keyboard_db.h"

namespace tastrel {

class AppLinks {
public:
    // More links than anyone links by hand; a longer column (a damaged or made-up file) keeps the
    // first ones.
    static constexpr std::size_t kMaxLinks = 64;

    AppLinks() = default;

    // Names are trimmed of blanks; empty names and repeats (letter case aside) are dropped.
    static AppLinks Parse(std::string_view column);
    std::string Format() const;

    // The names in the order they were linked.
    const std::vector<std::string>& Names() const { return names_; }
    bool IsEmpty() const { return names_.empty(); }
    // Whether the name is linked, comparing ASCII letters without regard to case: the executable
    // "firefox" and the window class "Firefox" are one application.
    bool Contains(std::string_view name) const;

    // False when the name is blank, already linked, or the list is full.
    bool Add(std::string_view name);
    // False when the name was not linked.
    bool Remove(std::string_view name);

    bool operator==(const AppLinks&) const = default;

private:
    std::vector<std::string> names_;
};

struct ProfileAppLinks {
    int profile_id = 0;
    AppLinks links;

    bool operator==(const ProfileAppLinks&) const = default;
};

// The links of one profile; empty when the profile does not exist.
AppLinks ReadAppLinks(KeyboardDB& database, int profile_id);
// Every profile that has links, in the order of the profile list.
std::vector<ProfileAppLinks> ReadAllAppLinks(KeyboardDB& database);
// False when the profile does not exist or the database refused the change.
bool WriteAppLinks(KeyboardDB& database, int profile_id, const AppLinks& links);

// Links the application to the profile and takes it from every other profile, in one transaction:
// an application in front puts one profile in effect. False when the profile does not exist, the
// name is blank, the profile's list is full, or the database refused the change.
bool LinkApplication(KeyboardDB& database, int profile_id, std::string_view name);
// False when the profile does not exist or the database refused the change; true when the name
// was not linked to it.
bool UnlinkApplication(KeyboardDB& database, int profile_id, std::string_view name);

}  // namespace tastrel
