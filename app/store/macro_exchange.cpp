/*
 * Writes a single macro with its playback settings and events to an XML file, and reads such a
 * file back as a new macro. Export nests the event items under `macroitems` inside `macro`, after
 * a `macroinfo` holding the settings. Import opens the file and takes the settings from
 * `macroinfo` and the events from `macroitems`. It names the macro after the file and adds it
 * inside a KeyboardDB::Transaction that must commit for the import to count.
 */
#include "app/store/macro_exchange.h"

#include "app/store/exchange_items.h"
#include "app/xml/xml_document.h"

namespace tastrel {

// The final return covers an outcome value outside the four cases.
int MacroImport::MessageText() const {
    switch (outcome) {
        case ImportOutcome::kImported: return 0;
        case ImportOutcome::kUnreadable: return kImportUnreadableText;
        case ImportOutcome::kWrongKind: return kImportNotAMacroText;
        case ImportOutcome::kNotStored: return kImportNotStoredText;
    }
    return kImportNotStoredText;
}

bool ExportMacro(KeyboardDB& database, int macro_id, const std::string& path) {
    MacroRecord macro;
    if (!database.GetMacro(macro_id, macro)) return false;
    XmlDocument document;
    document.AddElem("macro");
    document.IntoElem();
    document.AddElem("macroinfo");
    document.AddAttrib("name", macro.name);
    document.AddAttrib("times", macro.play_times);
    document.AddAttrib("type", macro.delay_type);
    document.AddAttrib("delaytime", macro.delay_time);
    document.AddElem("macroitems");
    document.IntoElem();
    exchange::AddEventItems(document, database.GetMacroEvents(macro_id));
    return document.Save(path);
}

MacroImport ImportMacro(KeyboardDB& database, const std::string& path) {
    MacroImport result;
    XmlDocument document;
    result.outcome = exchange::OpenExchangeFile(document, path, "macro");
    if (result.outcome != ImportOutcome::kImported) return result;

    MacroRecord macro;
    // Without `macroinfo`, the macro keeps the default settings of MacroRecord.
    if (document.FindElem("macroinfo")) macro = exchange::ReadMacroSettings(document);
    macro.name = exchange::NameFromFileName(path);
    std::vector<MacroEventRecord> events;
    if (document.FindElem("macroitems") && document.IntoElem()) events = exchange::ReadEventItems(document, 0);

    KeyboardDB::Transaction transaction(database);
    const int macro_id = exchange::AddMacroWithEvents(database, macro, events);
    // A macro id of 0 or less, or a commit that fails, reports kNotStored and leaves
    // `result.macro` empty.
    if (macro_id <= 0 || !transaction.Commit()) {
        result.outcome = ImportOutcome::kNotStored;
        return result;
    }
    result.macro = ImportedMacro{macro_id, macro.name};
    return result;
}

}  // namespace tastrel
