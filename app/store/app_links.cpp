/*
 * Reads, edits and writes the applications linked to a profile, kept as one escaped text in the
 * profile's app column. Parse turns that column into an AppLinks and Format turns it back. Add,
 * Remove and Contains trim names and compare them ASCII case-insensitively. LinkApplication and
 * UnlinkApplication each read, change and write inside one Transaction. LinkApplication also
 * strips the name from every other profile, so after it commits no other profile lists it.
 */
#include "app/store/app_links.h"

#include <algorithm>

namespace tastrel {
namespace {

constexpr char kSeparator = ';';
constexpr char kEscape = '\\';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // ranges::equal also requires equal lengths, and bytes outside A-Z, including every byte of a
    // multi-byte UTF-8 letter, must match exactly.
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// A "\" needs its own "\" only where reading would otherwise take it as the start of an escape
// (before ";" or "\") or as escaping the separator that follows the name (at its end).
void AppendEscaped(std::string& out, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool last = i + 1 == name.size();
        if (c == kSeparator || (c == kEscape && (last || name[i + 1] == kSeparator || name[i + 1] == kEscape))) {
            out += kEscape;
        }
        out += c;
    }
}

}  // namespace

AppLinks AppLinks::Parse(std::string_view column) {
    AppLinks links;
    std::string name;
    const auto take_name = [&] {
        links.Add(Trimmed(name));
        name.clear();
    };
    for (std::size_t i = 0; i < column.size(); ++i) {
        const char c = column[i];
        // A backslash escapes only a following ; or \, and anywhere else it is kept as text.
        // Example: a\;b;c\\d yields the names a;b and c\d.
        const bool escapes_next =
            c == kEscape && i + 1 < column.size() && (column[i + 1] == kSeparator || column[i + 1] == kEscape);
        if (escapes_next) {
            name += column[++i];
        } else if (c == kSeparator) {
            take_name();
        } else {
            name += c;
        }
    }
    // The last name has no separator after it, so an empty column or one ending in ; yields an
    // empty name here, which Add drops.
    take_name();
    return links;
}

std::string AppLinks::Format() const {
    std::string column;
    for (const std::string& name : names_) {
        if (!column.empty()) column += kSeparator;
        AppendEscaped(column, name);
    }
    return column;
}

bool AppLinks::Contains(std::string_view name) const {
    name = Trimmed(name);
    return std::ranges::any_of(names_, [name](const std::string& linked) { return EqualIgnoringCase(linked, name); });
}

bool AppLinks::Add(std::string_view name) {
    name = Trimmed(name);
    if (name.empty() || names_.size() >= kMaxLinks || Contains(name)) return false;
    names_.emplace_back(name);
    return true;
}

bool AppLinks::Remove(std::string_view name) {
    name = Trimmed(name);
    return std::erase_if(names_, [name](const std::string& linked) { return EqualIgnoringCase(linked, name); }) > 0;
}

AppLinks ReadAppLinks(KeyboardDB& database, int profile_id) {
    std::string column;
    database.GetProfileApp(profile_id, column);
    return AppLinks::Parse(column);
}

std::vector<ProfileAppLinks> ReadAllAppLinks(KeyboardDB& database) {
    std::vector<ProfileAppLinks> all;
    for (const ProfileRecord& profile : database.GetProfiles()) {
        AppLinks links = AppLinks::Parse(profile.app);
        if (!links.IsEmpty()) all.push_back({profile.id, std::move(links)});
    }
    return all;
}

bool WriteAppLinks(KeyboardDB& database, int profile_id, const AppLinks& links) {
    KeyboardDB::Transaction transaction(database);
    std::string column;
    // Reading the column first returns false for a missing profile before anything is written.
    return database.GetProfileApp(profile_id, column) && database.SetProfileApp(profile_id, links.Format()) &&
           transaction.Commit();
}

bool LinkApplication(KeyboardDB& database, int profile_id, std::string_view name) {
    KeyboardDB::Transaction transaction(database);
    std::string column;
    if (!database.GetProfileApp(profile_id, column)) return false;
    AppLinks links = AppLinks::Parse(column);
    // A name already linked here is not an error; Contains is checked first because Add refuses
    // repeats.
    if (!links.Contains(name) && !links.Add(name)) return false;
    // This profile is skipped. Each other profile that loses the name is rewritten by
    // WriteAppLinks, whose own Transaction takes the recursive lock again on this thread.
    for (ProfileAppLinks& other : ReadAllAppLinks(database)) {
        if (other.profile_id != profile_id && other.links.Remove(name) &&
            !WriteAppLinks(database, other.profile_id, other.links)) {
            return false;
        }
    }
    return WriteAppLinks(database, profile_id, links) && transaction.Commit();
}

bool UnlinkApplication(KeyboardDB& database, int profile_id, std::string_view name) {
    KeyboardDB::Transaction transaction(database);
    std::string column;
    if (!database.GetProfileApp(profile_id, column)) return false;
    AppLinks links = AppLinks::Parse(column);
    // When the name is not linked, nothing changes and the call succeeds; the uncommitted
    // Transaction has nothing to roll back.
    if (!links.Remove(name)) return true;
    return database.SetProfileApp(profile_id, links.Format()) && transaction.Commit();
}

}  // namespace tastrel
