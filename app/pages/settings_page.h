#pragma once
// The settings page: language, autostart, profiles following the application in front, the two resets and the update buttons, with the keyboard
// in use shown below them.

#include <string>

#include "app/pages/basic_page.h"
#include "app/window/frame_layout.h"

namespace quorvi {
class CCheckButton;
class KeyboardCtrl;
class MButton;
class MComboBox;
class MProgress;
class UpgradeButton;
}  // namespace quorvi

namespace tastrel {

class SettingsPage final : public BasicPage {
public:
    enum ControlId : quorvi::UINT {
        kBackgroundId = 244,
        kLanguageLabelId = 245,
        kLanguageId = 246,
        kAutostartId = 247,
        kResetKeysId = 248,
        kFactoryResetId = 249,
        kSoftwareUpdateId = 250,
        kFirmwareUpdateId = 251,
        kKeyboardViewId = 252,
        // Beyond the product's own ids (253 is the key-assignment page's key marks).
        kDownloadProgressId = 254,
        kFollowFrontApplicationId = 255,
    };

    explicit SettingsPage(PageHost& host) : BasicPage(host, kSettingsPageId, kNavSettings) {}

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
    void OnShown() override;
    void OnLayoutLoaded(const LayoutState& layout) override;
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

private:
    void OnLanguageChosen();
    void OnAutostartToggled();
    void OnFollowFrontApplicationToggled();
    // Stores the choice for the next start and has the profiles follow (or not) from now on.
    void FollowFrontApplication(bool follow);
    void ResetKeyAssignments();
    void FactoryReset();
    void OnSoftwareUpdate();
    void OnFirmwareUpdate();

    // Makes the language the program's, stores it for the next start and has every window text set again.
    void UseLanguage(int language_id);
    // Starts a new, empty database for the model in use; every page shows it.
    void ReplaceDatabase();
    // The update buttons show what the checks found.
    void ShowFindings();
    // Asks the question with the versions filled in; true for yes.
    bool AskWithVersions(int question, int caption, const std::string& newest, const std::string& installed);
    void StartDownload(int job, int caption);
    void OnDownloadProgress(int percent);
    bool HasLocalFirmwareUpdater() const;

    quorvi::MTabLayout* panel_ = nullptr;
    quorvi::MComboBox* language_ = nullptr;
    quorvi::CCheckButton* autostart_ = nullptr;
    quorvi::CCheckButton* follow_front_application_ = nullptr;
    quorvi::UpgradeButton* software_update_ = nullptr;
    quorvi::UpgradeButton* firmware_update_ = nullptr;
    quorvi::MProgress* download_progress_ = nullptr;
    quorvi::KeyboardCtrl* keyboard_ = nullptr;
    // The caption of the download in progress, for the message when it fails; 0 while none runs.
    int download_caption_ = 0;
};

}  // namespace tastrel
