#include "app/store/macro_exchange.h"

#include <filesystem>
#include <system_error>

#include "app/store/exchange_items.h"
#include "app/xml/xml_document.h"

namespace tastrel {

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

std::optional<ImportedMacro> ImportMacro(KeyboardDB& database, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    XmlDocument document;
    if (!document.Load(path) || !document.FindElem("macro") || !document.IntoElem()) {
        return std::nullopt;
    }
    MacroRecord macro;
    macro.name = exchange::NameFromFileName(path);
    if (document.FindElem("macroinfo")) {
        macro.play_times = exchange::IntAttrib(document, "times");
        macro.delay_type = exchange::IntAttrib(document, "type");
        macro.delay_time = exchange::IntAttrib(document, "delaytime");
    }
    const int macro_id = database.AddMacro(macro);
    if (macro_id <= 0) return std::nullopt;
    if (document.FindElem("macroitems") && document.IntoElem()) {
        database.AddMacroEvents(exchange::ReadEventItems(document, macro_id));
    }
    return ImportedMacro{macro_id, macro.name};
}

}  // namespace tastrel
