#pragma once
// The program's settings outside the database, "LCID" (language), "exit_mode" (what the close button
// does) and "app_profiles_off" (profiles no longer follow the application in front), kept as decimal text in the [settings] section of
// "<config home>/<device name>/settings.ini".

#include <string>
#include <string_view>

namespace tastrel {

inline constexpr std::string_view kSettingLanguage = "LCID";
inline constexpr std::string_view kSettingExitMode = "exit_mode";
// 1 turns switching profiles by the application in front off. Named for the exception, so that the
// store every user already has (without the value, reading 0) keeps the feature on.
inline constexpr std::string_view kSettingAppProfilesOff = "app_profiles_off";

class SettingsStore {
public:
    explicit SettingsStore(std::string iniPath);
    // The store of the process-wide device name.
    static SettingsStore ForCurrentDevice();

    const std::string& Path() const { return path_; }

    // The value as a number; 0 when it is missing or not a number ("2abc" reads 2). A store that
    // does not exist yet is created empty first. A store that cannot be used also reads 0.
    int ReadSetting(std::string_view name) const;
    // Stores the text, creating the store when needed; false when it cannot be written.
    bool WriteSetting(std::string_view name, std::string_view text) const;

    // "LCID", except that a store that cannot be used reads 1046.
    int ReadLanguageId() const;
    bool WriteLanguageId(int languageId) const;

private:
    enum class Access { Usable, Unusable };
    Access ReadText(std::string_view name, std::string& text) const;

    std::string path_;
};

}  // namespace tastrel
