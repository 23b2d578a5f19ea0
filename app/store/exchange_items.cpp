#include "app/store/exchange_items.h"

#include <cctype>
#include <algorithm>
#include <limits>

namespace tastrel::exchange {
namespace {

int ParseDecimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = std::min(value * 10 + (text[at] - '0'), kLimit);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

int IntAttrib(const XmlDocument& document, std::string_view name) {
    return ParseDecimal(document.GetAttrib(name));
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
        event.record_index = static_cast<int>(events.size());
        event.desc = document.GetAttrib("desc");
        event.type = IntAttrib(document, "type");
        event.value = IntAttrib(document, "value");
        event.delay_time = IntAttrib(document, "delay_time");
        events.push_back(std::move(event));
    }
    return events;
}

std::string NameFromFileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

}  // namespace tastrel::exchange
