/*
 * Tests the command-line reader against the program's own option table and against a small table
 * with a value option, then checks the help and version texts. Each table-driven case parses its
 * arguments through Parse and compares the error text and the resulting flags. The value cases
 * clear a shared string first, because that table's action writes into it.
 */
#include "app/program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/core/product_description.h"

namespace tastrel {
namespace {

// One row: the arguments, the flags expected after parsing, and the expected error text, where an
// empty text means parsing succeeded.
struct Case {
    const char* name;
    std::vector<const char*> args;
    bool emulator, help, version;
    const char* error;
};

// Views the vector as a span of C strings without copying them, so the vector must outlive the
// call.
ParsedCommandLine Parse(std::span<const OptionSpec> table, const std::vector<const char*>& args) {
    return ParseCommandLine(table, std::span<const char* const>(args.data(), args.size()));
}

TEST(CommandLine, ReadsTheProgramsOptions) {
    // The last row expects flags read before the error to stay set and later ones (here --help) to
    // go unread.
    const Case cases[] = {
        {"nothing", {}, false, false, false, ""},
        {"emulator", {"--emulator"}, true, false, false, ""},
        {"long and short help", {"--help", "-h"}, false, true, false, ""},
        {"version with emulator", {"--emulator", "--version"}, true, false, true, ""},
        {"unknown option", {"--frobnicate"}, false, false, false, "unknown option '--frobnicate'"},
        {"unknown short option", {"-x"}, false, false, false, "unknown option '-x'"},
        {"a prefix is not the option", {"--emu"}, false, false, false, "unknown option '--emu'"},
        {"no positional arguments", {"profile.xml"}, false, false, false, "unexpected argument 'profile.xml'"},
        {"a lone dash", {"-"}, false, false, false, "unexpected argument '-'"},
        {"a flag takes no value", {"--emulator=yes"}, false, false, false, "option '--emulator' takes no value"},
        {"stops at the first error", {"--emulator", "--bad", "--help"}, true, false, false, "unknown option '--bad'"},
    };
    // Each row's name goes into the failure message so that a failing row can be told apart.
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(ProgramOptionTable(), c.args);
        EXPECT_EQ(parsed.error, c.error) << c.name;
        EXPECT_EQ(parsed.options.emulator, c.emulator) << c.name;
        EXPECT_EQ(parsed.options.show_help, c.help) << c.name;
        EXPECT_EQ(parsed.options.show_version, c.version) << c.name;
    }
}

// The reader serves options with values too; a table of its own stands in for the program's.
std::string given_value;
// The expected usage text shows the third field after '=' and the fourth as the description; the
// actions capture nothing, which is why they write to the global given_value.
constexpr OptionSpec kTableWithValue[] = {
    {"--state", "", "PATH", "read the state from PATH", [](ProgramOptions&, std::string_view v) { given_value = v; }},
    {"--emulator", "", "", "emulate", [](ProgramOptions& o, std::string_view) { o.emulator = true; }},
};

// The third row takes the next argument as the value even when it looks like an option; "--state="
// gives an empty value and no error.
TEST(CommandLine, OptionValuesFollowAnEqualsSignOrComeNext) {
    const struct {
        std::vector<const char*> args;
        const char* value;
        const char* error;
    } cases[] = {
        {{"--state=/tmp/a b"}, "/tmp/a b", ""},
        {{"--state", "/tmp/x"}, "/tmp/x", ""},
        {{"--state", "--emulator"}, "--emulator", ""},
        {{"--state="}, "", ""},
        {{"--emulator", "--state"}, "", "option '--state' needs a value (PATH)"},
    };
    for (const auto& c : cases) {
        given_value.clear();
        const ParsedCommandLine parsed = Parse(kTableWithValue, c.args);
        // The first argument labels the row.
        EXPECT_EQ(parsed.error, c.error) << c.args[0];
        EXPECT_EQ(given_value, c.value) << c.args[0];
    }
}

TEST(CommandLine, HelpListsEveryOptionInColumns) {
    // Names are padded to one column: "--state=PATH" is 12 characters, so "--emulator" (10) gets 2
    // more spaces, then both get two spaces before their text.
    EXPECT_EQ(UsageText(kTableWithValue),
              "Usage: tastrel [OPTION]...\n"
              "Set the lighting, keys and macros of a Tastrel keyboard.\n"
              "\n"
              "      --state=PATH  read the state from PATH\n"
              "      --emulator    emulate\n");
    const std::string help = UsageText(ProgramOptionTable());
    // The program's table is only checked for each name appearing, plus the short-and-long layout
    // of help.
    for (const OptionSpec& option : ProgramOptionTable()) EXPECT_NE(help.find(option.name), std::string::npos);
    EXPECT_NE(help.find("  -h, --help"), std::string::npos);
}

TEST(CommandLine, VersionIsTheOneTheProductDescriptionGives) {
    // The home page shows config.xml's version and update checks compare it; --version and the
    // packages are built with the project's, so the two must agree.
    const ProductDescription product = LoadProductDescription(TASTREL_PROGRAM_DIR);
    // Stops the test when config.xml could not be read, before any version is compared.
    ASSERT_TRUE(product.loaded);
    EXPECT_EQ(VersionText(), "tastrel " + product.software.version + "\n");
}

}  // namespace
}  // namespace tastrel
