/*
 * Shared helpers for reading and writing profile and macro exchange files through XmlDocument.
 * OpenExchangeFile loads a file and steps into its root. The readers turn attributes into numbers
 * with ParseDecimal or into text with CleanText, clamping delays and repeat counts.
 * AddMacroWithEvents stores an imported macro and its events under the new id, and AddEventItems
 * writes what ReadEventItems reads.
 */
#include "app/store/exchange_items.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "app/xml/file_io.h"
#include "app/xml/text_decoding.h"

namespace tastrel::exchange {
namespace {

int ParseDecimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    // The cap is one past INT_MAX so a negative number can still reach INT_MIN. Example:
    // 99999999999 stops growing at 2147483648 and clamps to 2147483647, while -99999999999 becomes
    // exactly -2147483648. Capping inside the loop also keeps value * 10 from overflowing.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = std::min(value * 10 + (text[at] - '0'), kLimit);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool IsControl(char32_t code_point) {
    // Covers the C0 controls, DEL and the C1 range, so tab and newline are dropped too.
    return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

ImportOutcome OpenExchangeFile(XmlDocument& document, const std::string& path, std::string_view root) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return ImportOutcome::kUnreadable;
    // The checks run in order, so a file that is not XML and one with another root both give
    // kWrongKind.
    if (!document.LoadFromMemory(*bytes) || !document.FindElem(root) || !document.IntoElem()) {
        return ImportOutcome::kWrongKind;
    }
    return ImportOutcome::kImported;
}

int AddMacroWithEvents(KeyboardDB& database, MacroRecord macro, std::vector<MacroEventRecord> events) {
    macro.link_count = 0;
    const int macro_id = database.AddMacro(macro);
    // Events are added only after the macro has a positive id, so none of them is stored with id
    // 0.
    if (macro_id <= 0) return 0;
    for (MacroEventRecord& event : events) event.macro_id = macro_id;
    // An empty list stores nothing and says so with 0, like a refused one.
    if (!events.empty() && database.AddMacroEvents(events) != static_cast<int>(events.size())) return 0;
    return macro_id;
}

int IntAttrib(const XmlDocument& document, std::string_view name) {
    return ParseDecimal(document.GetAttrib(name));
}

std::string CleanText(std::string_view text) {
    std::string clean;
    std::size_t characters = 0;
    while (!text.empty() && characters < kMaxTextCharacters) {
        char32_t code_point = 0;
        const std::size_t length = Utf8SequenceAt(text, code_point);
        // A broken sequence costs one byte and no character, and decoding resumes at the next
        // byte.
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        // Dropped control characters do not count toward kMaxTextCharacters, which limits code
        // points, not bytes.
        if (!IsControl(code_point)) {
            clean.append(text.substr(0, length));
            ++characters;
        }
        text.remove_prefix(length);
    }
    return clean;
}

std::string TextAttrib(const XmlDocument& document, std::string_view name) {
    return CleanText(document.GetAttrib(name));
}

MacroRecord ReadMacroSettings(const XmlDocument& document) {
    MacroRecord macro;
    macro.name = TextAttrib(document, "name");
    macro.play_times = std::clamp(IntAttrib(document, "times"), 0, kMaxPlayTimes);
    macro.delay_type = IntAttrib(document, "type");
    macro.delay_time = std::clamp(IntAttrib(document, "delaytime"), 0, kMaxDelayMs);
    return macro;
}

void AddEventItems(XmlDocument& document, const std::vector<MacroEventRecord>& events) {
    for (const MacroEventRecord& event : events) {
        document.AddElem("item");
        document.AddAttrib("desc", event.desc);
        document.AddAttrib("type", event.type);
        document.AddAttrib("value", event.value);
        document.AddAttrib("delay_time", event.delay_time);
    }
}

std::vector<MacroEventRecord> ReadEventItems(XmlDocument& document, int macro_id) {
    std::vector<MacroEventRecord> events;
    while (document.FindElem("item")) {
        MacroEventRecord event;
        event.macro_id = macro_id;
        // record_index comes from the item's position in the file, not from any attribute.
        event.record_index = static_cast<int>(events.size());
        event.desc = TextAttrib(document, "desc");
        event.type = IntAttrib(document, "type");
        event.value = IntAttrib(document, "value");
        event.delay_time = std::clamp(IntAttrib(document, "delay_time"), 0, kMaxDelayMs);
        events.push_back(std::move(event));
    }
    return events;
}

std::string NameFromFileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only / separates folders. Example: saves/my.macro.xml gives my, and a name starting with a
    // dot gives an empty text.
    return CleanText(file.substr(0, file.find('.')));
}

}  // namespace tastrel::exchange
