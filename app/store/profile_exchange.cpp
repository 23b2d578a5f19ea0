#include "app/store/profile_exchange.h"

#include <map>
#include <set>
#include <utility>
#include <variant>

#include "app/store/app_links.h"
#include "app/store/exchange_items.h"
#include "app/xml/xml_document.h"

namespace tastrel {
namespace {

using exchange::IntAttrib;

// Only the base layer travels in a profile file.
constexpr int kExportedLayer = 0;

// Assignment types whose value is the id of a t_key_otherdata row (a program, a web address, a
// text to paste, a profile to switch to). A file carries only the id, which names a row of the
// database it was written from.
constexpr int kFirstOtherDataType = 8;
constexpr int kLastOtherDataType = 11;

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
    for (const auto& attribute : kKeyItemAttributes) {
        std::visit([&](auto member) { document.AddAttrib(attribute.first, key.*member); },
                   attribute.second);
    }
}

KeyAssignmentRecord ReadKeyItem(const XmlDocument& document) {
    KeyAssignmentRecord key;
    for (const auto& [name, field] : kKeyItemAttributes) {
        if (const auto* number = std::get_if<int KeyAssignmentRecord::*>(&field)) {
            key.**number = IntAttrib(document, name);
        } else {
            key.*std::get<std::string KeyAssignmentRecord::*>(field) = exchange::TextAttrib(document, name);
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

// One `macroinfo` of a profile file.
struct FileMacro {
    int file_id = 0;
    std::string file_name;  // as written, to recognise a macro of this database
    MacroRecord settings;   // as it would be stored
    std::vector<MacroEventRecord> events;
};

// What a profile file holds, read completely before anything is stored.
struct ProfileFile {
    AppLinks links;
    std::vector<FileMacro> macros;
    std::vector<KeyAssignmentRecord> keys;
};

FileMacro ReadMacroInfo(XmlDocument& document) {
    FileMacro macro;
    macro.file_id = IntAttrib(document, "macro_id");
    macro.file_name = document.GetAttrib("name");
    macro.settings = exchange::ReadMacroSettings(document);
    document.IntoElem();
    if (document.FindElem("macroitems") && document.IntoElem()) {
        macro.events = exchange::ReadEventItems(document, 0);
        document.OutOfElem();
    }
    document.OutOfElem();
    return macro;
}

// The applications the profile follows, each name made safe like any other text of a file. Files
// written before profiles followed applications have no `app`: the profile follows none.
AppLinks ReadLinks(const XmlDocument& document) {
    const AppLinks written = AppLinks::Parse(document.GetAttrib("app"));
    AppLinks links;
    for (const std::string& name : written.Names()) links.Add(exchange::CleanText(name));
    return links;
}

// Back to the start of the profile's children.
void ReturnToProfileStart(XmlDocument& document) {
    document.ResetPos();
    document.FindElem("profile");
    document.IntoElem();
}

// The document is inside `profile`. The links come from the first `profileinfo`, macros from
// every `macroinfo`, keys from the `item`s of the first `keyitems`, each searched from the start
// of the profile.
ProfileFile ReadProfileFile(XmlDocument& document) {
    ProfileFile file;
    if (document.FindElem("profileinfo")) file.links = ReadLinks(document);
    ReturnToProfileStart(document);
    while (document.FindElem("macroinfo")) file.macros.push_back(ReadMacroInfo(document));
    ReturnToProfileStart(document);
    if (document.FindElem("keyitems") && document.IntoElem()) {
        while (document.FindElem("item")) file.keys.push_back(ReadKeyItem(document));
    }
    return file;
}

// Adds the file's macros. Fills file macro id -> id of the macro its keys run here; false when the
// database refused a row.
bool AddFileMacros(KeyboardDB& database, const std::vector<FileMacro>& macros, std::map<int, int>& ids,
                   std::vector<ImportedMacro>& added) {
    std::set<std::pair<int, std::string>> stored;
    for (MacroRecord& macro : database.GetMacros()) stored.emplace(macro.macro_id, std::move(macro.name));
    for (const FileMacro& macro : macros) {
        // A macro run by several keys is written once per key; it is added only the first time.
        if (ids.contains(macro.file_id)) continue;
        // A file written from this database still names its own macros: keep using them.
        if (stored.contains({macro.file_id, macro.file_name})) {
            ids[macro.file_id] = macro.file_id;
            continue;
        }
        const int id = exchange::AddMacroWithEvents(database, macro.settings, macro.events);
        if (id <= 0) return false;
        ids[macro.file_id] = id;
        added.push_back(ImportedMacro{id, macro.settings.name});
    }
    return true;
}

// The key items as the new profile stores them: macro ids mapped to this database, items that
// would point a key at something the file does not bring left out (and counted), and of several
// items for one key on one layer the last one, as storing them one after another would leave it.
std::vector<KeyAssignmentRecord> KeysToStore(std::vector<KeyAssignmentRecord> items,
                                             const std::map<int, int>& macro_ids, int profile_id,
                                             int& left_out) {
    // Key code 0 is no key; an item with neither value stores nothing but removes an earlier item
    // of its key.
    const auto stores_nothing = [](const KeyAssignmentRecord& key) {
        return key.macro_value == 0 && key.macro_value2 == 0;
    };
    std::vector<KeyAssignmentRecord> kept;
    kept.reserve(items.size());
    for (KeyAssignmentRecord& key : items) {
        if (key.key_code == 0) continue;
        if (stores_nothing(key)) {
            kept.push_back(std::move(key));
            continue;
        }
        if (key.macro_type >= kFirstOtherDataType && key.macro_type <= kLastOtherDataType) {
            ++left_out;
            continue;
        }
        if (key.macro_type == kMacroAssignmentType) {
            const auto mapped = macro_ids.find(key.macro_value);
            if (mapped == macro_ids.end()) {
                ++left_out;
                continue;
            }
            key.macro_value = mapped->second;
        }
        key.profile = profile_id;
        kept.push_back(std::move(key));
    }

    std::map<std::pair<int, int>, std::size_t> last_item;  // (layer, key code) -> index in kept
    for (std::size_t i = 0; i < kept.size(); ++i) last_item[{kept[i].fn_layer, kept[i].key_code}] = i;
    std::vector<KeyAssignmentRecord> keys;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        KeyAssignmentRecord& key = kept[i];
        if (!stores_nothing(key) && last_item[{key.fn_layer, key.key_code}] == i) keys.push_back(std::move(key));
    }
    return keys;
}

// Stores the whole file or nothing; `result` is filled only when everything was kept.
bool StoreProfile(KeyboardDB& database, ProfileFile file, const std::string& name, ProfileImport& result) {
    KeyboardDB::Transaction transaction(database);
    std::map<int, int> macro_ids;
    std::vector<ImportedMacro> macros;
    if (!AddFileMacros(database, file.macros, macro_ids, macros)) return false;

    ProfileRecord profile;
    profile.name = name;
    profile.app = file.links.Format();
    const int profile_id = database.AddProfile(profile);
    if (profile_id <= 0) return false;
    int left_out = 0;
    const std::vector<KeyAssignmentRecord> keys = KeysToStore(std::move(file.keys), macro_ids, profile_id, left_out);
    if (!keys.empty() && database.AddKeyAssignments(keys) != static_cast<int>(keys.size())) return false;
    if (!database.SetActiveProfile(profile_id) || !transaction.Commit()) return false;

    result.profile_id = profile_id;
    result.profile_name = name;
    result.macros = std::move(macros);
    result.keys_left_out = left_out;
    return true;
}

}  // namespace

int ProfileImport::MessageText() const {
    switch (outcome) {
        case ImportOutcome::kImported: return keys_left_out > 0 ? kImportKeysLeftOutText : 0;
        case ImportOutcome::kUnreadable: return kImportUnreadableText;
        case ImportOutcome::kWrongKind: return kImportNotAProfileText;
        case ImportOutcome::kNotStored: return kImportNotStoredText;
    }
    return kImportNotStoredText;
}

bool ExportProfile(KeyboardDB& database, int profile_id, std::string_view profile_name,
                   const std::string& path) {
    XmlDocument document;
    document.AddElem("profile");
    document.IntoElem();
    document.AddElem("profileinfo");
    document.AddAttrib("name", profile_name);
    // Only a profile that follows applications says so, so other files read as they always did.
    if (const AppLinks links = ReadAppLinks(database, profile_id); !links.IsEmpty()) {
        document.AddAttrib("app", links.Format());
    }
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
    XmlDocument document;
    result.outcome = exchange::OpenExchangeFile(document, path, "profile");
    if (result.outcome != ImportOutcome::kImported) return result;
    if (!StoreProfile(database, ReadProfileFile(document), exchange::NameFromFileName(path), result)) {
        result.outcome = ImportOutcome::kNotStored;
    }
    return result;
}

}  // namespace tastrel
