/*
 * Checks JsonWriter, a chained builder whose Text returns the compact JSON built so far. It covers
 * escaping of strings and keys, replacement of bytes that are not valid UTF-8 with U+FFFD, and
 * comma and colon placement in nested containers, and has Python parse what it writes.
 */
#include "emulator/json_writer.h"

#include "tests/app/store/store_test_support.h"
#include "tests/emulator/python_json.h"

#include <gtest/gtest.h>

namespace tastrel {
namespace {

// One input string, the JSON it must become, and the reason printed when a check fails.
struct StringCase {
    std::string text;
    std::string json;
    const char* why;
};

const StringCase kStringCases[] = {
    {"TastrelK1", R"("TastrelK1")", "plain text stays"},
    {"say \"hi\"", R"("say \"hi\"")", "quotes are escaped"},
    {"C:\\keys", R"("C:\\keys")", "backslashes are escaped"},
    {"a/b", R"("a/b")", "a slash needs no escape"},
    {"\b\f\n\r\t", R"("\b\f\n\r\t")", "the short escapes"},
    {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")", "other control characters, the NUL too"},
    {"\x7f", "\"\x7f\"", "DEL is no control character to JSON"},
    {"Ação €𝄞", "\"Ação €𝄞\"", "UTF-8 of two, three and four bytes passes through"},
    {"a\x80z", "\"a\uFFFDz\"", "a stray continuation byte"},
    {"\xC0\xAF", "\"\uFFFD\uFFFD\"", "an overlong slash"},
    {"\xE0\x80\xAF", "\"\uFFFD\uFFFD\uFFFD\"", "an overlong three-byte form"},
    {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\"", "an encoded surrogate"},
    {"\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\"", "past U+10FFFF"},
    {"\xF5", "\"\uFFFD\"", "a lead byte no sequence starts with"},
    {"x\xE2\x82", "\"x\uFFFD\uFFFD\"", "a sequence cut off at the end"},
    {"\xE2\x82x", "\"\uFFFD\uFFFDx\"", "a sequence cut off by ASCII"},
};

TEST(JsonWriter, EscapesStringsAndReplacesWhatIsNotUtf8) {
    for (const StringCase& c : kStringCases) {
        // The same case is checked as a key, so keys pass through the same escaping as values.
        EXPECT_EQ(JsonWriter().String(c.text).Text(), c.json) << c.why;
        EXPECT_EQ(JsonWriter().BeginObject().Key(c.text).Number(1).EndObject().Text(), "{" + c.json + ":1}")
            << "keys too: " << c.why;
    }
}

TEST(JsonWriter, PlacesCommasAndColonsInNestedContainers) {
    JsonWriter writer;
    // INT64_MIN and INT64_MAX check that the ends of the range print exactly.
    writer.BeginObject()
        .Key("empty object").BeginObject().EndObject()
        .Key("empty array").BeginArray().EndArray()
        .Key("numbers").BeginArray().Number(0).Number(-7).Number(INT64_MIN).Number(INT64_MAX).EndArray()
        .Key("nested").BeginArray().BeginObject().Key("on").Bool(true).Key("off").Bool(false).EndObject()
        .BeginArray().EndArray().String("").EndArray()
        .EndObject();
    EXPECT_EQ(writer.Text(),
              R"({"empty object":{},"empty array":[],"numbers":[0,-7,-9223372036854775808,9223372036854775807],)"
              R"("nested":[{"on":true,"off":false},[],""]})");
}

TEST(JsonWriter, PythonReadsWhatItWrites) {
    JsonWriter writer;
    writer.BeginObject();
    for (const StringCase& c : kStringCases) writer.Key(c.why).String(c.text);
    writer.Key("all bytes").BeginArray();
    // Every single byte value, including the ones that are invalid alone, must still give a string
    // Python accepts.
    for (int byte = 0; byte < 256; ++byte) writer.String(std::string(1, char(byte)));
    writer.EndArray().EndObject();

    testing::TempFolder folder;
    const std::string path = folder.File("strings.json");
    testing::WriteFile(path, writer.Text());
    // The round trip adds a newline that Text does not write.
    EXPECT_EQ(testing::PythonJsonRoundTrip({path}), writer.Text() + "\n");
}

}  // namespace
}  // namespace tastrel
