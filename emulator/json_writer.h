#pragma once
// Builds one JSON document as compact text, for the emulator's state file. The writer places the commas
// and colons; the caller opens and closes objects and arrays in matching pairs and gives every member of
// an object its Key before the value.
//
// Strings come out as valid UTF-8 whatever they held: quotes, backslashes and control characters are
// escaped (the short forms \b \f \n \r \t where JSON has them, \u00xx otherwise), and bytes that are not
// UTF-8 (stray continuation bytes, overlong forms, surrogates, code points past U+10FFFF, cut-off
// sequences) each become U+FFFD, so a reader never chokes on a name that came from elsewhere.

#include <cstdint>
#include <string>
#include <string_view>

namespace tastrel {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Bool(bool value);

    const std::string& Text() const { return text_; }

private:
    // A comma goes before every value and key except the first of its object or array.
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);
    void AppendString(std::string_view text);

    std::string text_;
    bool follows_value_ = false;
};

}  // namespace tastrel
