#include "app/store/profile_exchange.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "app/store/exchange_items.h"
#include "app/xml/xml_document.h"

namespace tastrel {
namespace {

using exchange::IntAttrib;

// Only the base layer travels in a profile file.
constexpr int kExportedLayer = 0;

// The attributes of a key `item`, in the order they are written: the columns of t_key_macro_data
// without the row id and the profile.
using KeyField = std::variant<int KeyAssignmentRecord::*, std::string KeyAssignmentRecord::*>;
constexpr std::pair<const char*, KeyField> kKeyItemAttributes[] = {
    {"fn_layer", &KeyAssignmentRecord::fn_layer},
    {"key_code", &KeyAssignmentRecord::key_code},
    {"layout_value", &KeyAssignmentRecord::layout_value},
    {"layout_desc", &KeyAssignmentRecord::layout_desc},
    {"macro_type", &KeyAssignmentRecord::macro_type},
    {"macro_value", &KeyAssignmentRecord::macro_value},
    {"macro_value2", &KeyAssignmentRecord::macro_value2},
    {"macro_value3", &KeyAssignmentRecord::macro_value3},
    {"macro_desc", &KeyAssignmentRecord::macro_desc},
};

void AddKeyItem(XmlDocument& document, const KeyAssignmentRecord& key) {
    document.AddElem("item");
    for (const auto& [name, field] : kKeyItemAttributes) {
        std::visit([&](auto member) { document.AddAttrib(name, key.*member); }, field);
    }
}

KeyAssignmentRecord ReadKeyItem(const XmlDocument& document, int profile_id) {
    KeyAssignmentRecord key;
    key.profile = profile_id;
    for (const auto& [name, field] : kKeyItemAttributes) {
        if (const auto* number = std::get_if<int KeyAssignmentRecord::*>(&field)) {
            key.**number = IntAttrib(document, name);
        } else {
            key.*std::get<std::string KeyAssignmentRecord::*>(field) = document.GetAttrib(name);
        }
    }
    return key;
}

// A macro that cannot be read is still written, with an empty name and zero values, so the file
// keeps one macro entry per assignment that runs a macro.
void AddMacroInfo(XmlDocument& document, KeyboardDB& database, int macro_id) {
    MacroRecord macro;
    database.GetMacro(macro_id, macro);
    document.AddElem("macroinfo");
    document.AddAttrib("name", macro.name);
    document.AddAttrib("macro_id", macro.macro_id);
    document.AddAttrib("times", macro.play_times);
    document.AddAttrib("type", macro.delay_type);
    document.AddAttrib("delaytime", macro.delay_time);
    document.IntoElem();
    document.AddElem("macroitems");
    document.IntoElem();
    exchange::AddEventItems(document, database.GetMacroEvents(macro_id));
    document.OutOfElem();
    document.OutOfElem();
}

bool IsStoredMacro(const std::vector<MacroRecord>& stored, const std::string& name, int id) {
    return std::any_of(stored.begin(), stored.end(), [&](const MacroRecord& macro) {
        return macro.macro_id == id && macro.name == name;
    });
}

// The events of the current `macroinfo`, from its `macroitems` child; the position is back on the
// `macroinfo` afterwards.
std::vector<MacroEventRecord> ReadMacroInfoEvents(XmlDocument& document, int macro_id) {
    std::vector<MacroEventRecord> events;
    document.IntoElem();
    if (document.FindElem("macroitems") && document.IntoElem()) {
        events = exchange::ReadEventItems(document, macro_id);
        document.OutOfElem();
    }
    document.OutOfElem();
    return events;
}

// First pass: adds the file's macros. Returns file macro id → new macro id.
std::map<int, int> ImportMacros(KeyboardDB& database, XmlDocument& document,
                                std::vector<ImportedMacro>& added) {
    const std::vector<MacroRecord> stored = database.GetMacros();
    std::map<int, int> new_ids;
    while (document.FindElem("macroinfo")) {
        const std::string name = document.GetAttrib("name");
        const int file_id = IntAttrib(document, "macro_id");
        // A file written from this database still names its own macros: keep using them. A macro
        // run by several keys is written once per key; it is added only the first time.
        if (IsStoredMacro(stored, name, file_id) || new_ids.contains(file_id)) continue;
        MacroRecord macro;
        macro.name = name;
        macro.play_times = IntAttrib(document, "times");
        macro.delay_type = IntAttrib(document, "type");
        macro.delay_time = IntAttrib(document, "delaytime");
        const int new_id = database.AddMacro(macro);
        if (new_id <= 0) continue;
        new_ids[file_id] = new_id;
        added.push_back(ImportedMacro{new_id, name});
        database.AddMacroEvents(ReadMacroInfoEvents(document, new_id));
    }
    return new_ids;
}

// Second pass: the key assignments of `keyitems` for the new profile.
void ImportKeyItems(KeyboardDB& database, XmlDocument& document, int profile_id,
                    const std::map<int, int>& new_macro_ids) {
    if (!document.FindElem("keyitems") || !document.IntoElem()) return;
    while (document.FindElem("item")) {
        KeyAssignmentRecord key = ReadKeyItem(document, profile_id);
        if (key.macro_type == kMacroAssignmentType) {
            if (const auto mapped = new_macro_ids.find(key.macro_value);
                mapped != new_macro_ids.end()) {
                key.macro_value = mapped->second;
            }
        }
        database.SetKeyAssignment(key);
    }
    document.OutOfElem();
}

bool EnterRoot(XmlDocument& document, std::string_view root) {
    document.ResetPos();
    return document.FindElem(root) && document.IntoElem();
}

}  // namespace

bool ExportProfile(KeyboardDB& database, int profile_id, std::string_view profile_name,
                   const std::string& path) {
    XmlDocument document;
    document.AddElem("profile");
    document.IntoElem();
    document.AddElem("profileinfo");
    document.AddAttrib("name", profile_name);
    document.AddElem("keyitems");
    document.IntoElem();
    std::vector<int> macro_ids;
    for (const KeyAssignmentRecord& key : database.GetKeyAssignments(profile_id, kExportedLayer)) {
        AddKeyItem(document, key);
        if (key.macro_type == kMacroAssignmentType) macro_ids.push_back(key.macro_value);
    }
    document.OutOfElem();
    for (int macro_id : macro_ids) AddMacroInfo(document, database, macro_id);
    return document.Save(path);
}

ProfileImport ImportProfile(KeyboardDB& database, const std::string& path) {
    ProfileImport result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return result;
    XmlDocument document;
    if (!document.Load(path) || !EnterRoot(document, "profile")) return result;

    const std::map<int, int> new_macro_ids = ImportMacros(database, document, result.macros);

    ProfileRecord profile;
    profile.name = exchange::NameFromFileName(path);
    result.profile_id = database.AddProfile(profile);
    if (result.profile_id <= 0) {
        result.profile_id = 0;
        return result;
    }
    result.profile_name = profile.name;
    EnterRoot(document, "profile");
    ImportKeyItems(database, document, result.profile_id, new_macro_ids);
    database.SetActiveProfile(result.profile_id);
    return result;
}

}  // namespace tastrel
