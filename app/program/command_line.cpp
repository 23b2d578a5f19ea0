/*
 * Parses arguments against a table of OptionSpec entries, each with a long name, an optional short
 * name, a value name, help text and a lambda that writes into ProgramOptions. The same table
 * drives the help text, so an option added to kProgramOptions is both parsed and listed. Parsing
 * stops at the first error and leaves the options set up to that point.
 */
#include "app/program/command_line.h"

#include <algorithm>
#include <vector>

namespace tastrel {
namespace {

// An empty value_name marks a flag; a non-empty one makes the parser demand a value.
constexpr OptionSpec kProgramOptions[] = {
    {"--emulator", "", "", "run against the built-in keyboard emulator instead of a real keyboard",
     [](ProgramOptions& o, std::string_view) { o.emulator = true; }},
    {"--emulator-state", "", "PATH", "with --emulator, keep the emulated keyboard's state in PATH as JSON",
     [](ProgramOptions& o, std::string_view path) { o.emulator_state_path = path; }},
    {"--help", "-h", "", "show this help and exit", [](ProgramOptions& o, std::string_view) { o.show_help = true; }},
    {"--version", "", "", "show the program's version and exit",
     [](ProgramOptions& o, std::string_view) { o.show_version = true; }},
};

const OptionSpec* FindOption(std::span<const OptionSpec> table, std::string_view name) {
    for (const OptionSpec& option : table) {
        // The emptiness check keeps an option without a short name from matching an empty name.
        if (option.name == name || (!option.short_name.empty() && option.short_name == name)) return &option;
    }
    return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::span<const OptionSpec> ProgramOptionTable() { return kProgramOptions; }

ParsedCommandLine ParseCommandLine(std::span<const OptionSpec> table, std::span<const char* const> args) {
    ParsedCommandLine parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only arguments beginning with "--" may carry "=value". "-h=x" keeps its equals sign in
        // the name and is reported as an unknown option.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        // A lone "-" and any word without a leading dash are not options.
        const OptionSpec* option = arg.size() > 1 && arg[0] == '-' ? FindOption(table, name) : nullptr;
        if (!option) {
            // For example, "-" is reported as an unexpected argument and "--foo" as an unknown
            // option.
            parsed.error = (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + Quoted(arg);
            return parsed;
        }
        std::string_view value;
        if (option->value_name.empty()) {
            // "--help=1" is refused rather than ignored.
            if (equals != std::string_view::npos) {
                parsed.error = "option " + Quoted(name) + " takes no value";
                return parsed;
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.error = "option " + Quoted(name) + " needs a value (" + std::string(option->value_name) + ")";
            return parsed;
        }
        option->apply(parsed.options, value);
    }
    return parsed;
}

std::string UsageText(std::span<const OptionSpec> table) {
    std::vector<std::string> columns;
    std::size_t width = 0;
    for (const OptionSpec& option : table) {
        // Four spaces stand in for a missing "-h, " so the long names line up.
        std::string column = option.short_name.empty() ? "    " : std::string(option.short_name) + ", ";
        column += option.name;
        if (!option.value_name.empty()) column += "=" + std::string(option.value_name);
        width = std::max(width, column.size());
        columns.push_back(std::move(column));
    }
    std::string text =
        "Usage: tastrel [OPTION]...\n"
        "Set the lighting, keys and macros of a Tastrel keyboard.\n"
        "\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Pads every column to the widest plus two spaces. "    --emulator-state=PATH" is 25
        // characters, the widest, so "-h, --help" (10) gets 17 spaces before its help.
        text += "  " + columns[i] + std::string(width - columns[i].size() + 2, ' ') + std::string(table[i].help) + "\n";
    }
    return text;
}

std::string VersionText() { return std::string("tastrel ") + TASTREL_VERSION + "\n"; }

}  // namespace tastrel
