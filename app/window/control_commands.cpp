/*
 * Runs the tastrelctl command line. Commands() holds a table of command forms, each tying a group
 * word and an optional second word to a handler, its allowed options and its operand counts.
 * ParseArguments checks the words against that table and returns either an answer (help or a usage
 * error) or the chosen form with its arguments. RunControlCommand then calls the handler with a
 * ControlHost. Handlers read and change the store and state through the host and return a
 * CommandOutcome with the exit code, output text and the job ids that send the change to the
 * keyboard.
 */
#include "app/window/control_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/core/language_text.h"
#include "app/core/number_text.h"
#include "app/core/process_state.h"
#include "app/keys/key_names.h"
#include "app/lighting/light_flags.h"
#include "app/pages/light_rows.h"
#include "app/store/default_profiles.h"
#include "app/store/macro_exchange.h"
#include "app/store/profile_exchange.h"
#include "app/window/job_table.h"
#include "app/window/keyboard_choices.h"

namespace tastrel {
namespace {

// A paint file is a short list of keys; anything much larger is not one.
constexpr std::streamsize kMaxPaintFileSize = 64 * 1024;

// takes_value means the option needs a value, given either as "--name=value" or as the next word.
struct OptionRule {
    std::string_view name;
    bool takes_value;
};

// Options are keyed by their canonical spelling, and a flag's value is empty. std::less<> lets Has
// and Value look names up by string_view without building a string.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options;
    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    // The caller must check Has first, because the find result is dereferenced unchecked.
    const std::string& Value(std::string_view name) const { return options.find(name)->second; }
};

using Handler = CommandOutcome (*)(ControlHost& host, const Arguments& args);

// Operands of at most max_positional are accepted. The operands text appears both in the usage
// line and in the "missing" message.
struct CommandForm {
    std::string_view group;  // "mode"
    std::string_view name;   // "set"; empty for a command of one word
    std::string_view operands;
    std::string_view help;
    std::size_t min_positional;
    std::size_t max_positional;
    std::vector<OptionRule> options;
    Handler handler;
};

// ---- answers ----

CommandOutcome Refused(std::string reason) { return {{kExitRefused, "", "tastrelctl: " + reason + "\n"}, {}, false}; }
// Nothing is changed and no jobs run; the exit code tells scripts apart from a refusal.
CommandOutcome NoKeyboard() {
    return {{kExitNoKeyboard, "", "tastrelctl: no keyboard is connected; nothing was changed\n"}, {}, false};
}
// Output only: no jobs and the outcome is not marked as a change.
CommandOutcome Printed(std::string out) { return {{kExitOk, std::move(out), ""}, {}, false}; }
// Marked as a change, and the handler's job ids go with it.
CommandOutcome Changed(std::string out, std::vector<int> jobs) { return {{kExitOk, std::move(out), ""}, std::move(jobs), true}; }

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': json += "\\\""; break;
            case '\\': json += "\\\\"; break;
            case '\n': json += "\\n"; break;
            case '\t': json += "\\t"; break;
            case '\r': json += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    return json + "\"";
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // This is byte-wise ASCII lowering; multi-byte characters are left unchanged.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "RRGGBB" or "#RRGGBB" as a stored colour (0x00BBGGRR).
std::optional<int> ParseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const unsigned rgb = static_cast<unsigned>(std::stoul(std::string(text), nullptr, 16));
    // Swaps the red and blue bytes. Example: "ff8000" reads as 0xFF8000, and red 0xFF goes low,
    // green 0x8000 stays and blue 0x00 goes high, giving 0x0080FF.
    return static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Inverse of ParseColour: 0x0080FF prints as "ff8000". The masks keep each byte to two digits, so
// eight bytes hold the six digits and the NUL.
std::string ColourText(int stored) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    return text;
}

std::optional<int> ParseNumber(std::string_view text) {
    // Only digits are accepted, so the value is never negative. At most six digits keeps stoi far
    // from overflow. Example: "0123" gives 123; "" and "-1" give nothing.
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// Maps the number from ControlHost::ConnectionMode; any other value prints as "unknown".
const char* ConnectionName(int mode) {
    switch (mode) {
        case 0: return "cable";
        case 1: return "receiver";
        case 2: return "bluetooth";
        default: return "unknown";
    }
}

// ---- light modes ----

// A mode's name on the command line: its English name in lower case, words joined by '-'
// ("single-color"); a mode without one is named by its number.
std::string ModeName(const ControlHost& host, const LightRecord& row) {
    // The stored name is either a decimal text id, looked up in the English texts, or the name
    // itself.
    const int text = DecimalTextToInt(row.name);
    std::string name = text > 0 ? LanguageText(host.ProgramFolderSlash(), kLanguageEnglish, text) : row.name;
    std::string cli;
    // Letters and digits are kept. Each run of other characters becomes one '-', and a run at the
    // start is skipped. Example: "Ripple (2)" becomes "ripple-2", and a name with no letters or
    // digits falls back to the mode number.
    for (const char c : Lower(name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            cli += c;
        } else if (!cli.empty() && cli.back() != '-') {
            cli += '-';
        }
    }
    while (!cli.empty() && cli.back() == '-') cli.pop_back();
    return cli.empty() ? std::to_string(row.mode) : cli;
}

// The rows the keyboard is offered on its connection, made first when the store has none yet.
std::vector<LightRecord> OfferedModes(ControlHost& host) {
    // The shared_ptr keeps this layout alive for the whole call, even if the state swaps in
    // another one.
    const std::shared_ptr<const LayoutState> layout = host.State().Layout();
    // Seeding first means a store that has no light rows yet still lists the layout's modes.
    SeedLightRows(host.Database(), *layout);
    std::vector<LightRecord> rows;
    for (const LightRecord& row : LightRowsInLayoutOrder(host.Database(), *layout)) {
        // Filters by device type and by the current connection, so the same keyboard can offer
        // fewer modes on another connection.
        if (OffersLightMode(row, host.State().device_type, host.ConnectionMode())) rows.push_back(row);
    }
    return rows;
}

std::string DirectionName(const LightRecord& row, int device_type) {
    // The up/down flag is checked first. Left/right goes through ShowsLeftDirection, because that
    // reading of the stored value depends on the device type.
    if ((row.config_func & LF_DIRECTION_UD) != 0) return row.direction == kDirectionUp ? "up" : "down";
    if ((row.config_func & LF_DIRECTION_LR) != 0) return ShowsLeftDirection(device_type, row.direction) ? "left" : "right";
    return "";
}

// The result always ends with "}"; ModeList relies on that to insert "active" just before it.
std::string ModeJson(const ControlHost& host, const LightRecord& row, int device_type) {
    std::string json = "{\"name\": " + JsonString(ModeName(host, row)) + ", \"number\": " + std::to_string(row.mode);
    if (row.config_func & LF_BRIGHTNESS) json += ", \"brightness\": " + std::to_string(row.brightness);
    // Only the low nibble is the speed; the high nibble belongs to the area colour.
    if (row.config_func & LF_SPEED) json += ", \"speed\": " + std::to_string(row.speed & 0x0F);
    if (const std::string direction = DirectionName(row, device_type); !direction.empty()) {
        json += ", \"direction\": " + JsonString(direction);
    }
    if (row.config_func & (LF_COLOR | LF_CUSTOM_COLOR)) {
        json += std::string(", \"colourful\": ") + (row.colorful ? "true" : "false");
        json += ", \"colour\": " + JsonString(ColourText(row.color_value));
    }
    return json + "}";
}

// Example: "breathing (brightness 3, speed 2)". A mode with no parameters prints its name alone.
std::string ModeText(const ControlHost& host, const LightRecord& row, int device_type) {
    std::string text = ModeName(host, row);
    std::vector<std::string> parts;
    if (row.config_func & LF_BRIGHTNESS) parts.push_back("brightness " + std::to_string(row.brightness));
    if (row.config_func & LF_SPEED) parts.push_back("speed " + std::to_string(row.speed & 0x0F));
    if (const std::string direction = DirectionName(row, device_type); !direction.empty()) parts.push_back("direction " + direction);
    if (row.config_func & (LF_COLOR | LF_CUSTOM_COLOR)) parts.push_back(row.colorful ? "colourful" : "colour " + ColourText(row.color_value));
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? " (" : ", ") + parts[i];
    return parts.empty() ? text : text + ")";
}

// Whether the keyboard runs the mode itself; the music and screen modes are the program's to stream.
bool KeyboardRunsMode(int config) { return (config & LF_USER_LIGHT) != 0 || (config & (LF_MUSIC | LF_SCREEN)) == 0; }

// Marks the mode active as the lighting page does when it is chosen there.
std::vector<int> ChooseMode(ControlHost& host, const LightRecord& row) {
    // Stores the mode as active. A music or screen mode gets no job, since the program streams
    // those itself.
    ChooseActiveLightMode(host.Database(), host.State(), row);
    if (!KeyboardRunsMode(row.config_func)) return {};
    return {kJobSendLighting};
}

CommandOutcome ModeList(ControlHost& host, const Arguments& args) {
    const std::vector<LightRecord> modes = OfferedModes(host);
    // The active mode is read from the shared lighting profile, the same one ModeSet writes.
    const int active = host.Database().GetActiveLightMode(kSharedLightingProfile);
    const int device_type = host.State().device_type;
    std::string out = args.Has("--json") ? "[" : "";
    bool first = true;
    for (const LightRecord& row : modes) {
        if (args.Has("--json")) {
            std::string json = ModeJson(host, row, device_type);
            // Inserts before the closing brace of ModeJson's object.
            json.insert(json.size() - 1, std::string(", \"active\": ") + (row.mode == active ? "true" : "false"));
            out += (first ? "" : ", ") + json;
        } else {
            out += (row.mode == active ? "* " : "  ") + ModeText(host, row, device_type) + "\n";
        }
        first = false;
    }
    return Printed(args.Has("--json") ? out + "]\n" : out);
}

CommandOutcome ModeSet(ControlHost& host, const Arguments& args) {
    if (!host.KeyboardReady()) return NoKeyboard();
    const std::vector<LightRecord> modes = OfferedModes(host);
    // The name is lowered, and it matches either the command-line name from ModeName or the mode's
    // number as text.
    const std::string wanted = Lower(args.positional[0]);
    const auto found = std::find_if(modes.begin(), modes.end(), [&](const LightRecord& row) {
        return ModeName(host, row) == wanted || std::to_string(row.mode) == wanted;
    });
    if (found == modes.end()) {
        std::string names;
        for (const LightRecord& row : modes) names += (names.empty() ? "" : ", ") + ModeName(host, row);
        return Refused("no light mode '" + args.positional[0] + "' on this keyboard (modes: " + names + ")");
    }
    LightRecord row = *found;
    const std::shared_ptr<const LayoutState> layout = host.State().Layout();
    // Refuses an option the mode's flags do not support; substr(2) drops the "--", giving messages
    // such as "has no speed".
    const auto refuse_unless = [&](int flags, std::string_view option) -> std::optional<CommandOutcome> {
        if (!args.Has(option) || (row.config_func & flags) != 0) return std::nullopt;
        return Refused("mode '" + ModeName(host, row) + "' has no " + std::string(option.substr(2)));
    };
    // --colour is also allowed for the user light mode, while --colourful needs one of the colour
    // flags.
    for (const auto& [flags, option] : {std::pair{LF_BRIGHTNESS, "--brightness"}, {LF_SPEED, "--speed"},
                                        {LF_DIRECTION_LR | LF_DIRECTION_UD, "--direction"},
                                        {LF_COLOR | LF_CUSTOM_COLOR | LF_USER_LIGHT, "--colour"},
                                        {LF_COLOR | LF_CUSTOM_COLOR, "--colourful"}}) {
        if (std::optional<CommandOutcome> refusal = refuse_unless(flags, option)) return *refusal;
    }
    if (args.Has("--brightness")) {
        // The dereference relies on ParseArguments having accepted the number. ParseNumber never
        // gives a negative value, so only the upper bound is checked.
        const int brightness = *ParseNumber(args.Value("--brightness"));
        if (brightness > layout->brightness_max) {
            return Refused("brightness goes from 0 to " + std::to_string(layout->brightness_max));
        }
        row.brightness = brightness;
    }
    if (args.Has("--speed")) {
        const int speed = *ParseNumber(args.Value("--speed"));
        if (speed > layout->speed_max) return Refused("speed goes from 0 to " + std::to_string(layout->speed_max));
        // The high nibble keeps an area's colour.
        row.speed = (row.speed & ~0x0F) | speed;
    }
    if (args.Has("--direction")) {
        const std::string direction = Lower(args.Value("--direction"));
        const bool vertical = direction == "up" || direction == "down";
        // An allowed option still has to match the mode's axis: "up" needs the up/down flag, and
        // "left" needs left/right.
        if ((row.config_func & (vertical ? LF_DIRECTION_UD : LF_DIRECTION_LR)) == 0) {
            return Refused("mode '" + ModeName(host, row) + "' cannot run " + direction);
        }
        row.direction = vertical ? (direction == "up" ? kDirectionUp : kDirectionDown)
                                 : DirectionOfButtons(host.State().device_type, direction == "left");
    }
    if (args.Has("--colour")) {
        row.color_value = *ParseColour(args.Value("--colour"));
        // One colour turns colourful off; --colourful sets it on, and ParseArguments never lets
        // both through.
        row.colorful = 0;
    }
    if (args.Has("--colourful")) row.colorful = 1;
    // The edited row is written before ChooseMode, so the job that sends the lighting sees the new
    // values.
    host.Database().UpdateLight(kSharedLightingProfile, row.mode, row);
    return Changed("", ChooseMode(host, row));
}

// ---- painting ----

std::optional<int> KeyCodeNamed(const LayoutState& layout, std::string_view name) {
    const std::string wanted = Lower(name);
    for (const KeyItem& key : layout.keys) {
        // Only keys that carry a light can be painted.
        if (!layout.LightIndex(key.code)) continue;
        // Matches, case-insensitively, either the displayed key name or the layout's own name; the
        // first key in layout order wins.
        if (Lower(KeyDisplayName(key.code)) == wanted || (!key.name.empty() && Lower(key.name) == wanted)) return key.code;
    }
    return std::nullopt;
}

// "KEY=RRGGBB"; the key's name may itself be "=".
bool SplitPaintItem(std::string_view item, std::string_view& key, std::string_view& colour) {
    // rfind lets the key itself be "=": "==ff0000" splits into "=" and "ff0000". An '=' at
    // position 0 would leave an empty key and is refused.
    const std::size_t equals = item.rfind('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    key = item.substr(0, equals);
    colour = item.substr(equals + 1);
    return ParseColour(colour).has_value();
}

// The items of a paint file: "KEY RRGGBB" (or "KEY=RRGGBB") per line; blank lines and lines starting
// with '#' are skipped.
std::optional<std::vector<std::string>> ReadPaintFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    // The whole file is read first, then its length is compared with the limit.
    if (contents.tellp() > kMaxPaintFileSize) {
        error = path + " is too large for a list of key colours";
        return std::nullopt;
    }
    std::vector<std::string> items;
    std::istringstream lines(contents.str());
    std::string line;
    // The count includes skipped lines, so error messages point at the real line of the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        // Trailing blanks, including a '\r' from Windows line ends, have already been cut; this
        // skips the leading blanks.
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line.erase(0, start);
        const std::size_t space = line.find_last_of(" \t");
        // The last blank separates key from colour, and blanks before it are trimmed. Example:
        // "Left Shift   ff0000" becomes "Left Shift=ff0000". A line without blanks, such as
        // "Esc=00ff00", is kept as it is.
        std::string item = space == std::string::npos ? line : line.substr(0, line.find_last_not_of(" \t", space) + 1) + "=" + line.substr(space + 1);
        std::string_view key, colour;
        if (!SplitPaintItem(item, key, colour)) {
            error = path + ":" + std::to_string(number) + ": not a key and a colour (RRGGBB)";
            return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}

CommandOutcome Paint(ControlHost& host, const Arguments& args) {
    if (!host.KeyboardReady()) return NoKeyboard();
    const std::shared_ptr<const LayoutState> layout = host.State().Layout();
    const std::vector<LightRecord> modes = OfferedModes(host);
    // The first offered mode with the user light flag is the one painted and switched to.
    const auto user = std::find_if(modes.begin(), modes.end(), [](const LightRecord& row) { return (row.config_func & LF_USER_LIGHT) != 0; });
    if (user == modes.end()) return Refused("this keyboard has no user light mode to paint");

    // File items come after the command-line items, so a file entry overrides an earlier one for
    // the same key.
    std::vector<std::string> items = args.positional;
    if (args.Has("--file")) {
        std::string error;
        std::optional<std::vector<std::string>> read = ReadPaintFile(args.Value("--file"), error);
        if (!read) return Refused(error);
        items.insert(items.end(), read->begin(), read->end());
    }
    const int set = PaintedSetId(host.State().user_light_slot);
    std::map<int, int> colours;
    // Without --clear, painting starts from the stored colours, so keys not named keep theirs.
    if (!args.Has("--clear")) {
        for (const KeyLightRecord& row : host.Database().GetKeyLights(set)) colours[row.key_code] = row.key_rgb;
    } else {
        // As "clear all" on the lighting page: every key dark.
        for (const KeyItem& key : layout->keys) {
            if (layout->LightIndex(key.code)) colours[key.code] = 0;
        }
    }
    for (const std::string& item : items) {
        std::string_view key, colour;
        // The result is not checked here, because ParseArguments and ReadPaintFile both rejected
        // items that do not split.
        SplitPaintItem(item, key, colour);
        const std::optional<int> code = KeyCodeNamed(*layout, key);
        // An unknown key refuses the whole command before anything is stored.
        if (!code) return Refused("no key '" + std::string(key) + "' with a light on this keyboard");
        colours[*code] = *ParseColour(colour);
    }
    std::vector<KeyLightRecord> rows;
    // The map yields one row per key, sorted by key code.
    for (const auto& [code, rgb] : colours) rows.push_back({0, 0, 0, code, rgb});
    if (!host.Database().ReplaceKeyLights(set, rows)) return Refused("the key colours could not be stored");
    // The mode job is queued before the key colours job.
    std::vector<int> jobs = ChooseMode(host, *user);
    jobs.push_back(kJobSendKeyColours);
    return Changed("", jobs);
}

// ---- profiles and macros ----

std::vector<ProfileRecord> Profiles(ControlHost& host) { return EnsureDefaultProfiles(host.Database(), host.ProfileBaseName()); }

// Uses the program's current language, so names can differ from what another language shows.
std::string ProfileName(ControlHost& host, const ProfileRecord& profile) {
    return DisplayProfileName(profile.name, ProcessState::Instance().LanguageId(), host.ProfileBaseName());
}

// An exact match is tried first, then a case-insensitive one; within each, the first record in
// order wins. The pointer points into records, so it is only valid while records lives.
template <typename Record, typename NameOf>
const Record* FindNamed(const std::vector<Record>& records, std::string_view wanted, NameOf name_of) {
    for (const Record& record : records) {
        if (name_of(record) == wanted) return &record;
    }
    const std::string lower = Lower(wanted);
    for (const Record& record : records) {
        if (Lower(name_of(record)) == lower) return &record;
    }
    return nullptr;
}

CommandOutcome ProfileList(ControlHost& host, const Arguments& args) {
    const int active = host.Database().GetActiveProfile();
    const bool json = args.Has("--json");
    std::string out = json ? "[" : "";
    for (const ProfileRecord& profile : Profiles(host)) {
        const std::string name = ProfileName(host, profile);
        if (json) {
            // out starts as "[", so a length above 1 means an item is already there and needs a
            // separator.
            out += (out.size() > 1 ? ", " : "") + std::string("{\"id\": ") + std::to_string(profile.id) + ", \"name\": " +
                   JsonString(name) + ", \"active\": " + (profile.id == active ? "true" : "false") + "}";
        } else {
            out += (profile.id == active ? "* " : "  ") + name + "\n";
        }
    }
    return Printed(json ? out + "]\n" : out);
}

// Profiles are matched by their displayed name, not by their stored one.
const ProfileRecord* FindProfile(ControlHost& host, const std::vector<ProfileRecord>& profiles, std::string_view name) {
    return FindNamed(profiles, name, [&](const ProfileRecord& profile) { return ProfileName(host, profile); });
}

CommandOutcome ProfileSwitch(ControlHost& host, const Arguments& args) {
    if (!host.KeyboardReady()) return NoKeyboard();
    const std::vector<ProfileRecord> profiles = Profiles(host);
    const ProfileRecord* profile = FindProfile(host, profiles, args.positional[0]);
    if (!profile) return Refused("no profile '" + args.positional[0] + "'");
    // As a choice in the profile list: the job reads the active profile when it runs.
    if (!ChooseActiveProfile(host.Database(), host.State(), profile->id)) return Refused("no profile '" + args.positional[0] + "'");
    return Changed("", {kJobSendProfile});
}

// Export needs no keyboard and changes nothing, so it prints an empty answer.
CommandOutcome ProfileExport(ControlHost& host, const Arguments& args) {
    const std::vector<ProfileRecord> profiles = Profiles(host);
    const ProfileRecord* profile = FindProfile(host, profiles, args.positional[0]);
    if (!profile) return Refused("no profile '" + args.positional[0] + "'");
    if (!ExportProfile(host.Database(), profile->id, ProfileName(host, *profile), args.positional[1])) {
        return Refused("cannot write " + args.positional[1]);
    }
    return Printed("");
}

// If the text id has no English text, a fixed sentence is used instead.
std::string ImportRefusal(int text, const ControlHost& host) {
    const std::string reason = LanguageText(host.ProgramFolderSlash(), kLanguageEnglish, text);
    return reason.empty() ? "the file was not imported" : reason;
}

CommandOutcome ProfileImportCommand(ControlHost& host, const Arguments& args) {
    // The imported profile becomes the active one, so the keyboard must be there to take it.
    if (!host.KeyboardReady()) return NoKeyboard();
    // Called only so the default profiles exist before the import adds to the list.
    Profiles(host);
    const ProfileImport imported = ImportProfile(host.Database(), args.positional[0]);
    if (imported.outcome != ImportOutcome::kImported) return Refused(ImportRefusal(imported.MessageText(), host));
    host.State().active_profile = imported.profile_id;
    // The imported profile starts on layer 0.
    host.State().key_layer = 0;
    CommandOutcome outcome = Changed("imported profile " + imported.profile_name + "\n", {kJobSendProfile});
    // Keys that were left out are reported on standard error, while the exit status stays 0.
    if (imported.keys_left_out > 0) outcome.answer.err = "tastrelctl: " + ImportRefusal(kImportKeysLeftOutText, host) + "\n";
    return outcome;
}

CommandOutcome MacroList(ControlHost& host, const Arguments& args) {
    const bool json = args.Has("--json");
    std::string out = json ? "[" : "";
    for (const MacroRecord& macro : host.Database().GetMacros()) {
        if (json) {
            out += (out.size() > 1 ? ", " : "") + std::string("{\"id\": ") + std::to_string(macro.macro_id) +
                   ", \"name\": " + JsonString(macro.name) + ", \"events\": " +
                   std::to_string(host.Database().CountMacroKeyEvents(macro.macro_id)) + "}";
        } else {
            out += macro.name + "\n";
        }
    }
    return Printed(json ? out + "]\n" : out);
}

CommandOutcome MacroExport(ControlHost& host, const Arguments& args) {
    const std::vector<MacroRecord> macros = host.Database().GetMacros();
    const MacroRecord* macro = FindNamed(macros, args.positional[0], [](const MacroRecord& m) { return m.name; });
    if (!macro) return Refused("no macro '" + args.positional[0] + "'");
    // Export writes only the file; nothing in the store changes.
    if (!ExportMacro(host.Database(), macro->macro_id, args.positional[1])) return Refused("cannot write " + args.positional[1]);
    return Printed("");
}

// No keyboard check: a macro import only adds to the store and queues no job.
CommandOutcome MacroImportCommand(ControlHost& host, const Arguments& args) {
    const MacroImport imported = ImportMacro(host.Database(), args.positional[0]);
    if (imported.outcome != ImportOutcome::kImported) return Refused(ImportRefusal(imported.MessageText(), host));
    return Changed("imported macro " + imported.macro.name + "\n", {});
}

// ---- status ----

CommandOutcome Status(ControlHost& host, const Arguments& args) {
    // Status also works without a keyboard; the firmware is only asked for when one is ready.
    const bool ready = host.KeyboardReady();
    const std::vector<std::string> keyboards = host.PresentKeyboards();
    const std::optional<int> firmware = ready ? host.FirmwareVersion() : std::nullopt;
    char firmware_text[16] = "unknown";
    // Four upper-case hex digits, so 0x0105 prints as "0105".
    if (firmware) std::snprintf(firmware_text, sizeof firmware_text, "%04X", *firmware);
    std::string profile_name;
    const int active_profile = host.Database().GetActiveProfile();
    for (const ProfileRecord& profile : Profiles(host)) {
        if (profile.id == active_profile) profile_name = ProfileName(host, profile);
    }
    std::optional<LightRecord> mode;
    const std::vector<LightRecord> modes = OfferedModes(host);
    const int active_mode = host.Database().GetActiveLightMode(kSharedLightingProfile);
    // If several offered rows share the active number, the last one is shown.
    for (const LightRecord& row : modes) {
        if (row.mode == active_mode) mode = row;
    }
    const int device_type = host.State().device_type;
    if (args.Has("--json")) {
        std::string out = "{\"connected\": " + std::string(ready ? "true" : "false") + ", \"keyboards\": [";
        for (std::size_t i = 0; i < keyboards.size(); ++i) out += (i ? ", " : "") + JsonString(keyboards[i]);
        out += "], \"connection\": " + (ready ? JsonString(ConnectionName(host.ConnectionMode())) : "null");
        out += ", \"firmware\": " + (firmware ? JsonString(firmware_text) : "null");
        out += ", \"emulated\": " + std::string(host.Emulated() ? "true" : "false");
        out += ", \"profile\": " + (profile_name.empty() ? "null" : JsonString(profile_name));
        out += ", \"light_mode\": " + (mode ? ModeJson(host, *mode, device_type) : "null") + "}\n";
        // The exit status still reports no keyboard, even though the JSON is printed.
        return {{ready ? kExitOk : kExitNoKeyboard, out, ""}, {}, false};
    }
    std::string out;
    if (ready) {
        std::string names;
        for (const std::string& name : keyboards) names += (names.empty() ? "" : ", ") + name;
        out += "keyboard:   " + names + " (" + ConnectionName(host.ConnectionMode()) + (host.Emulated() ? ", emulated" : "") + ")\n";
        out += "firmware:   " + std::string(firmware_text) + "\n";
    } else {
        out += "keyboard:   none connected\n";
    }
    out += "profile:    " + (profile_name.empty() ? std::string("none") : profile_name) + "\n";
    out += "light mode: " + (mode ? ModeText(host, *mode, device_type) : std::string("none")) + "\n";
    return {{ready ? kExitOk : kExitNoKeyboard, out, ""}, {}, false};
}

// ---- the table ----

const std::vector<CommandForm>& Commands() {
    // Built once on first use. Order matters: the parser takes the first form of a group that has
    // no second word or whose second word matches, and the usage text lists forms in this order.
    // SIZE_MAX means paint accepts any number of items.
    static const std::vector<CommandForm> commands = {
        {"status", "", "", "Show the connected keyboard, its connection and firmware, the active profile and light mode.",
         0, 0, {{"--json", false}}, Status},
        {"mode", "list", "", "List the light modes of the keyboard; the active one is marked with '*'.", 0, 0,
         {{"--json", false}}, ModeList},
        {"mode", "set", "NAME",
         "Choose a light mode by its name (as 'mode list' shows it) or number, optionally with its parameters:\n"
         "  --brightness N   0 up to the keyboard's maximum\n"
         "  --speed N        0 up to the keyboard's maximum\n"
         "  --direction D    left, right, up or down, as the mode allows\n"
         "  --colour RRGGBB  one colour (also --color)\n"
         "  --colourful      many colours (also --colorful)",
         1, 1, {{"--brightness", true}, {"--speed", true}, {"--direction", true}, {"--colour", true}, {"--colourful", false}},
         ModeSet},
        {"paint", "", "[KEY=RRGGBB]...",
         "Paint keys in the user light mode and switch to it. Keys are named as the program shows them.\n"
         "  --file FILE  read one 'KEY RRGGBB' per line from FILE ('#' starts a comment)\n"
         "  --clear      make every key dark first",
         0, SIZE_MAX, {{"--file", true}, {"--clear", false}}, Paint},
        {"profile", "list", "", "List the profiles; the active one is marked with '*'.", 0, 0, {{"--json", false}}, ProfileList},
        {"profile", "switch", "NAME", "Make the named profile the active one.", 1, 1, {}, ProfileSwitch},
        {"profile", "export", "NAME FILE", "Write the named profile, with the macros it runs, to FILE.", 2, 2, {},
         ProfileExport},
        {"profile", "import", "FILE", "Add the profile in FILE and make it the active one.", 1, 1, {}, ProfileImportCommand},
        {"macro", "list", "", "List the macros.", 0, 0, {{"--json", false}}, MacroList},
        {"macro", "export", "NAME FILE", "Write the named macro to FILE.", 2, 2, {}, MacroExport},
        {"macro", "import", "FILE", "Add the macro in FILE, named after the file.", 1, 1, {}, MacroImportCommand},
    };
    return commands;
}

// Examples: "tastrelctl mode list [--json]" and "tastrelctl mode set [OPTION]... NAME".
// [OPTION]... appears only when the form has options besides --json.
std::string CommandLine(const CommandForm& form) {
    std::string line = "tastrelctl " + std::string(form.group);
    if (!form.name.empty()) line += " " + std::string(form.name);
    const bool json = std::any_of(form.options.begin(), form.options.end(), [](const OptionRule& o) { return o.name == "--json"; });
    if (json) line += " [--json]";
    if (form.options.size() > (json ? 1u : 0u)) line += " [OPTION]...";
    if (!form.operands.empty()) line += " " + std::string(form.operands);
    return line;
}

std::string CommandHelp(const CommandForm& form) { return "Usage: " + CommandLine(form) + "\n" + std::string(form.help) + "\n"; }

std::string GroupHelp(std::string_view group) {
    std::string text = "Usage:\n";
    for (const CommandForm& form : Commands()) {
        if (form.group == group) text += "  " + CommandLine(form) + "\n";
    }
    return text;
}

// Exit status kExitUsage. With a group, the hint points at that group's help.
ControlAnswer UsageError(std::string message, std::string_view group = {}) {
    std::string hint = group.empty() ? "tastrelctl --help" : "tastrelctl " + std::string(group) + " --help";
    return {kExitUsage, "", "tastrelctl: " + message + "\nTry '" + hint + "' for more information.\n"};
}

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

// The spelling the table uses for an option.
std::string_view CanonicalOption(std::string_view name) {
    // The American spellings are mapped to the ones the table and handlers use.
    if (name == "--color") return "--colour";
    if (name == "--colorful") return "--colourful";
    return name;
}

struct Parse {
    const CommandForm* form = nullptr;
    Arguments arguments;
    // When set, no handler runs; form may still be set alongside it.
    std::optional<ControlAnswer> answer;  // help or a usage error
};

// Takes the arguments by value, so dropping --emulator does not touch the caller's list.
Parse ParseArguments(std::vector<std::string> args) {
    Parse parse;
    // Only a leading --emulator is removed here; RunControlCommand checks it against the host.
    if (!args.empty() && args.front() == "--emulator") args.erase(args.begin());
    if (args.empty() || IsHelp(args.front())) {
        // No words at all is a usage error, while help gives the full usage with status 0.
        parse.answer = args.empty() ? UsageError("a command is needed") : ControlAnswer{kExitOk, ControlUsageText(), ""};
        return parse;
    }
    const std::string& group = args.front();
    const bool known_group = std::any_of(Commands().begin(), Commands().end(), [&](const CommandForm& s) { return s.group == group; });
    if (!known_group) {
        parse.answer = UsageError("unknown command '" + group + "'");
        return parse;
    }
    std::size_t next = 1;
    for (const CommandForm& form : Commands()) {
        if (form.group != group) continue;
        // A one-word group matches whatever follows, and next stays 1 so the second word becomes
        // an operand.
        if (form.name.empty()) {
            parse.form = &form;
            break;
        }
        if (args.size() > 1 && args[1] == form.name) {
            parse.form = &form;
            next = 2;
            break;
        }
    }
    if (!parse.form) {
        // "mode --help" shows the group's usage lines; any other unmatched word is a usage error
        // naming the group.
        if (args.size() > 1 && IsHelp(args[1])) {
            parse.answer = ControlAnswer{kExitOk, GroupHelp(group), ""};
        } else {
            parse.answer = UsageError(args.size() > 1 ? "unknown " + group + " command '" + args[1] + "'"
                                                      : "'" + group + "' needs a command",
                                      group);
        }
        return parse;
    }
    const CommandForm& form = *parse.form;
    bool options_end = false;
    for (std::size_t i = next; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", every word, even "--help", is an operand.
        if (!options_end && arg == "--") {
            options_end = true;
            continue;
        }
        if (!options_end && IsHelp(arg)) {
            parse.answer = ControlAnswer{kExitOk, CommandHelp(form), ""};
            return parse;
        }
        // Any word not starting with "--" is an operand, including a lone "-".
        if (options_end || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parse.arguments.positional.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = CanonicalOption(std::string_view(arg).substr(0, equals));
        const auto rule = std::find_if(form.options.begin(), form.options.end(), [&](const OptionRule& r) { return r.name == name; });
        if (rule == form.options.end()) {
            // The message shows the option as typed, before it is mapped to its canonical
            // spelling.
            parse.answer = UsageError("unknown option '" + std::string(arg.substr(0, equals)) + "'", group);
            return parse;
        }
        std::string value;
        if (!rule->takes_value) {
            if (equals != std::string::npos) {
                parse.answer = UsageError("option '" + std::string(name) + "' takes no value", group);
                return parse;
            }
        } else if (equals != std::string::npos) {
            // "--speed=" gives an empty value, which the number check below refuses.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value even if it starts with "--".
            value = args[++i];
        } else {
            parse.answer = UsageError("option '" + std::string(name) + "' needs a value", group);
            return parse;
        }
        // A repeated option keeps its last value.
        parse.arguments.options[std::string(name)] = value;
    }
    const std::size_t count = parse.arguments.positional.size();
    if (count < form.min_positional || count > form.max_positional) {
        parse.answer = UsageError(count < form.min_positional ? "missing " + std::string(form.operands)
                                                              : "too many arguments",
                                  group);
        return parse;
    }
    const Arguments& a = parse.arguments;
    // None of these checks returns early, so a later failing check replaces an earlier answer and
    // the last failure is the one reported.
    for (const char* number : {"--brightness", "--speed"}) {
        if (a.Has(number) && !ParseNumber(a.Value(number))) {
            parse.answer = UsageError(std::string(number) + " needs a number", group);
        }
    }
    if (a.Has("--direction")) {
        const std::string direction = Lower(a.Value("--direction"));
        if (direction != "left" && direction != "right" && direction != "up" && direction != "down") {
            parse.answer = UsageError("--direction is left, right, up or down", group);
        }
    }
    if (a.Has("--colour") && !ParseColour(a.Value("--colour"))) parse.answer = UsageError("--colour needs RRGGBB", group);
    if (a.Has("--colour") && a.Has("--colourful")) parse.answer = UsageError("--colour and --colourful exclude each other", group);
    // The form is recognised as paint by comparing its handler pointer.
    if (form.handler == Paint) {
        for (const std::string& item : a.positional) {
            std::string_view key, colour;
            if (!SplitPaintItem(item, key, colour)) parse.answer = UsageError("'" + item + "' is not KEY=RRGGBB", group);
        }
        // Paint needs something to do: an item, a file or --clear.
        if (a.positional.empty() && !a.Has("--file") && !a.Has("--clear")) {
            parse.answer = UsageError("paint needs KEY=RRGGBB, --file or --clear", group);
        }
    }
    return parse;
}

}  // namespace

// Lets a caller check the words and produce help or usage errors without any host.
std::optional<ControlAnswer> CheckControlArguments(const std::vector<std::string>& args) { return ParseArguments(args).answer; }

CommandOutcome RunControlCommand(ControlHost& host, const std::vector<std::string>& args) {
    const Parse parse = ParseArguments(args);
    if (parse.answer) return {*parse.answer, {}, false};
    // --emulator is tested on the words as given; ParseArguments only removed it from its own
    // copy.
    if (!args.empty() && args.front() == "--emulator" && !host.Emulated()) {
        return Refused("the running program drives a real keyboard, not the emulated one");
    }
    // form is set whenever answer is empty, so the call is always made on a found form.
    return parse.form->handler(host, parse.arguments);
}

std::vector<std::size_t> FileArgumentPositions(const std::vector<std::string>& args) {
    std::vector<std::size_t> positions;
    // Returns the indices into args of the words that name files.
    const std::size_t first = (!args.empty() && args.front() == "--emulator") ? 1 : 0;
    if (args.size() <= first + 1) return positions;
    const std::string& group = args[first];
    const std::string& name = args[first + 1];
    // For profile and macro export or import, the last word is taken as the file.
    if ((group == "profile" || group == "macro") && (name == "export" || name == "import")) {
        positions.push_back(args.size() - 1);
    }
    if (group == "paint") {
        for (std::size_t i = first + 1; i < args.size(); ++i) {
            // Only the separate-word form "--file PATH" is found here; the search starts after the
            // group word.
            if (args[i] == "--file" && i + 1 < args.size()) positions.push_back(i + 1);
        }
    }
    return positions;
}

// Names follow the order of device_types. Every product entry with a matching type is added, and a
// type with no entry adds nothing.
std::vector<std::string> KeyboardNames(const ProductDescription& product, const std::vector<int>& device_types) {
    std::vector<std::string> names;
    for (const int type : device_types) {
        for (const KeyboardEntry& keyboard : product.keyboards) {
            if (keyboard.device_type == type) names.push_back(keyboard.name);
        }
    }
    return names;
}

std::string ControlUsageText() {
    std::string text =
        "Usage: tastrelctl [--emulator [--emulator-state PATH]] COMMAND [ARGUMENT]...\n"
        "Set the lighting and profiles of a Tastrel keyboard from the command line. When the Tastrel window\n"
        "program runs, the commands go through it; otherwise tastrelctl talks to the keyboard itself.\n"
        "\n"
        "Commands:\n";
    // Every form in the table gets one line, in table order, between the fixed texts.
    for (const CommandForm& form : Commands()) text += "  " + CommandLine(form) + "\n";
    text +=
        "\n"
        "Options:\n"
        "  --emulator               drive the emulated keyboard (the running program's, or one of its own)\n"
        "  --emulator-state PATH    with --emulator and no running program, keep the emulated keyboard's\n"
        "                           state in PATH as JSON\n"
        "  --help                   show this help, or a command's help after the command\n"
        "  --version                show the version\n"
        "\n"
        "Exit status: 0 done, 1 refused (the reason on standard error), 2 usage error, 3 no keyboard.\n";
    return text;
}

}  // namespace tastrel
