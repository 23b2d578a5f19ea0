#pragma once
// The program's command line. Options live in one table with their help texts; --help is printed from
// it, so a new option is one row here and one field in ProgramOptions.

#include <span>
#include <string>
#include <string_view>

namespace tastrel {

struct ProgramOptions {
    bool emulator = false;
    std::string emulator_state_path;  // empty: the emulated keyboard's state is not written out
    bool show_help = false;
    bool show_version = false;
};

struct OptionSpec {
    std::string_view name;        // "--emulator"
    std::string_view short_name;  // "-h", or empty
    std::string_view value_name;  // shown as "--name=VALUE"; empty for an option without a value
    std::string_view help;
    void (*apply)(ProgramOptions& options, std::string_view value);
};

// The program's options, in the order --help lists them.
std::span<const OptionSpec> ProgramOptionTable();

struct ParsedCommandLine {
    ProgramOptions options;
    std::string error;  // empty when every argument was understood
};

// Reads the arguments after the program name. An option's value follows it as "--name=VALUE" or as the
// next argument. The program takes no other arguments.
ParsedCommandLine ParseCommandLine(std::span<const OptionSpec> table, std::span<const char* const> args);

// "Usage: tastrel [OPTION]...", a line on what the program does, then one line per option.
std::string UsageText(std::span<const OptionSpec> table);

// "tastrel <version>".
std::string VersionText();

}  // namespace tastrel
