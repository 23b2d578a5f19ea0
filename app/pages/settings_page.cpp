/*
 * Builds the settings page's controls on its panel, places them on a fixed grid and routes their
 * clicks to the handlers below. The language, autostart and front-application choices are written
 * through the host's settings and desktop services. The resets ask first, then change the database
 * and have the keyboard told through host jobs. The update buttons mirror the host's findings; a
 * download is queued as a job, and its progress comes back as window messages until it stops.
 * Build must run before every other call, since they all use the control pointers it stores.
 */
#include "app/pages/settings_page.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "app/core/language_text.h"
#include "app/core/paths.h"
#include "app/core/process_state.h"
#include "app/keys/app_profile_switcher.h"
#include "app/pages/keyboard_view_filler.h"
#include "app/pages/page_controls.h"
#include "app/pages/page_routes.h"
#include "app/store/database_file.h"
#include "app/window/desktop_services.h"
#include "app/update/update_files.h"
#include "app/window/job_table.h"
#include "app/window/program_engines.h"
#include "app/window/ui_message_box.h"
#include "app/window/update_work.h"
#include "app/window/window_messages.h"
#include "app/window/window_style.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mprogress.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/controls/upgrade_button.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/keyboard_ctrl.h"

namespace tastrel {
namespace {

using namespace quorvi;

// Numbers of the page's texts, handed to texts_.Caption and host_.Text to be looked up in the
// current language.
constexpr int kLanguageText = 150;
constexpr int kAutostartText = 151;
constexpr int kResetKeysText = 152;
constexpr int kFactoryResetText = 153;
constexpr int kSoftwareUpdateText = 156;
constexpr int kFollowFrontApplicationText = 1027;
constexpr int kFirmwareUpdateText = 157;
constexpr int kResetKeysQuestion = 165;
constexpr int kResetKeysCaption = 166;
constexpr int kFactoryResetQuestion = 167;
constexpr int kFactoryResetCaption = 168;
constexpr int kNoSoftwareUpdateText = 175;
constexpr int kNoNewerFirmwareRunLocalText = 177;
constexpr int kSoftwareUpdateQuestion = 953;
constexpr int kFirmwareUpdateQuestion = 954;
constexpr int kNoNewerFirmwareText = 955;
constexpr int kDownloadFailedText = 956;
constexpr int kDownloadingText = 957;
constexpr int kUnknownVersionText = 958;

constexpr Argb kComboTextColour{0xFFE6E6E6};
constexpr int kLabelSize = 16;

// The page's grid, relative to the page area: one row for the language and autostart, one row of
// buttons, the download's progress below the update buttons, and the keyboard at the bottom.
constexpr int kLeft = 40;
constexpr int kFirstRowTop = 70;
constexpr int kRowHeight = 32;
constexpr int kCheckRowTop = kFirstRowTop + 50;
constexpr int kCheckWidth = 500;
constexpr int kCheckGap = 20;
constexpr int kButtonRowTop = kCheckRowTop + 50;
constexpr int kButtonWidth = 240;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 20;
constexpr int kProgressHeight = 22;
// The rows follow from the first: check boxes at 70 + 50 = 120, buttons at 120 + 50 = 170, and the
// keyboard at 170 + 36 + 50 = 256 below the page's top.
constexpr int kKeyboardTop = kButtonRowTop + kButtonHeight + 50;

// Columns are 240 wide with 20 between them; column 2 on a panel at 0 runs from 40 + 2 × 260 = 560
// to 800, rows 170 to 206.
CRect ButtonAt(CRect panel, int column) {
    const int left = panel.left + kLeft + column * (kButtonWidth + kButtonGap);
    const int top = panel.top + kButtonRowTop;
    return {left, top, left + kButtonWidth, top + kButtonHeight};
}

MButton* AddPushButton(MControl& panel, UINT id) {
    auto* button = AddControl<MButton>(panel, id);
    button->SetImage("btn_apply.png", MButton::kStateCount);
    return button;
}

// Like a push button on the same skin, but typed as an upgrade button so its upgrade status can be
// set later.
UpgradeButton* AddUpgradeButton(MControl& panel, UINT id) {
    auto* button = AddControl<UpgradeButton>(panel, id);
    button->SetImage("btn_apply.png", MButton::kStateCount);
    return button;
}

}  // namespace

// The panel is kept because Place finds each control again by its id through it.
void SettingsPage::Build(MTabLayout& panel) {
    panel_ = &panel;
    AddArea<CArea>(panel, kBackgroundId)->SetTransparent(100, 100, ColorRef{0});
    auto* label = AddArea<MText>(panel, kLanguageLabelId);
    label->SetFontWidth(kLabelSize);
    label->SetAlignment(kAlignLeft);
    label->EnableVCenter(1);
    texts_.Caption(label, kLanguageText);

    language_ = AddControl<MComboBox>(panel, kLanguageId);
    language_->SetBackImage("img_combobox.png");
    language_->SetTextColor(kComboTextColour);
    // Every language the program has a file for, each by its own name, so a user who cannot read the
    // current language still finds theirs.
    for (const LanguageFile& language : ListLanguageFiles(host_.ProgramFolder() + "/")) {
        language_->AddItem(language.name, LONG(language.id));
    }
    language_->SelectData(LONG(ProcessState::Instance().LanguageId()));

    autostart_ = AddControl<CCheckButton>(panel, kAutostartId);
    autostart_->SetImage("btn_checkbox.png", CCheckButton::kStateCount);
    texts_.Caption(autostart_, kAutostartText);
    autostart_->SetCheck(host_.Desktop().IsAutostartEnabled() ? 1 : 0);

    follow_front_application_ = AddControl<CCheckButton>(panel, kFollowFrontApplicationId);
    follow_front_application_->SetImage("btn_checkbox.png", CCheckButton::kStateCount);
    texts_.Caption(follow_front_application_, kFollowFrontApplicationText);
    // The stored setting holds the opposite of the box: an "off" value of 0 shows the box checked.
    follow_front_application_->SetCheck(host_.Settings().ReadSetting(kSettingAppProfilesOff) == 0 ? 1 : 0);

    texts_.Caption(AddPushButton(panel, kResetKeysId), kResetKeysText);
    texts_.Caption(AddPushButton(panel, kFactoryResetId), kFactoryResetText);
    software_update_ = AddUpgradeButton(panel, kSoftwareUpdateId);
    texts_.Caption(software_update_, kSoftwareUpdateText);
    firmware_update_ = AddUpgradeButton(panel, kFirmwareUpdateId);
    texts_.Caption(firmware_update_, kFirmwareUpdateText);

    download_progress_ = AddArea<MProgress>(panel, kDownloadProgressId);
    download_progress_->SetBackGroundImage("img_progress_bk.png");
    download_progress_->SetForeGroundImage("img_progress_fore.png");
    download_progress_->SetMaxProgress(100);
    download_progress_->EnableShowText(1);
    // The progress title is the downloading text followed by a space, set through a callback that
    // receives the page's text source.
    texts_.Custom([this](const TextSource& texts) { download_progress_->SetTitle((texts(kDownloadingText) + " ").c_str()); });
    download_progress_->SetVisible(0);

    keyboard_ = AddControl<KeyboardCtrl>(panel, kKeyboardViewId);
    keyboard_->SetKeyboardCtrlMode(KeyboardCtrl::kModeLightPreview);
}

void SettingsPage::Place(CRect panel) {
    // Does nothing before Build has stored the panel, or for an id the panel does not hold.
    const auto at = [&](UINT id, CRect rect) {
        if (MControl* control = panel_ ? panel_->GetControl(id) : nullptr) control->SetRect(rect);
    };
    const int left = panel.left + kLeft;
    at(kBackgroundId, panel);
    // The label takes 180 across; the combo box starts 200 in and is 240 wide, on the same row.
    at(kLanguageLabelId, {left, panel.top + kFirstRowTop, left + 180, panel.top + kFirstRowTop + kRowHeight});
    at(kLanguageId, {left + 200, panel.top + kFirstRowTop, left + 440, panel.top + kFirstRowTop + kRowHeight});
    at(kAutostartId, {left, panel.top + kCheckRowTop, left + kCheckWidth, panel.top + kCheckRowTop + kRowHeight});
    // The second box starts at 500 + 20 = 520 right of the first.
    const int second_check = left + kCheckWidth + kCheckGap;
    at(kFollowFrontApplicationId,
       {second_check, panel.top + kCheckRowTop, second_check + kCheckWidth, panel.top + kCheckRowTop + kRowHeight});
    at(kResetKeysId, ButtonAt(panel, 0));
    at(kFactoryResetId, ButtonAt(panel, 1));
    at(kSoftwareUpdateId, ButtonAt(panel, 2));
    at(kFirmwareUpdateId, ButtonAt(panel, 3));
    // Under both update buttons.
    const CRect first = ButtonAt(panel, 2), last = ButtonAt(panel, 3);
    // From column 2's left to column 3's right, 10 below the buttons: on a panel at 0 this is 560
    // to 1060 across, rows 216 to 238.
    at(kDownloadProgressId, {first.left, first.bottom + 10, last.right, first.bottom + 10 + kProgressHeight});
    // The keyboard takes the rest of the page, 20 in from each side and 10 above the bottom.
    at(kKeyboardViewId, {panel.left + 20, panel.top + kKeyboardTop, panel.right - 20, panel.bottom - 10});
}

void SettingsPage::AddRoutes(ControlDispatchTable& table) {
    // Any click on the combo box ends here; OnLanguageChosen drops a choice that changes nothing.
    table.Add(kLanguageId, QN_CLICKED, Handle([this] { OnLanguageChosen(); }));
    // A click and Space both toggle the box.
    table.Add(kAutostartId, QN_CLICKED, Handle([this] { OnAutostartToggled(); }));
    table.Add(kAutostartId, QN_CHECKKEY, Handle([this] { OnAutostartToggled(); }));
    table.Add(kFollowFrontApplicationId, QN_CLICKED, Handle([this] { OnFollowFrontApplicationToggled(); }));
    table.Add(kFollowFrontApplicationId, QN_CHECKKEY, Handle([this] { OnFollowFrontApplicationToggled(); }));
    table.Add(kResetKeysId, QN_CLICKED, Handle([this] { ResetKeyAssignments(); }));
    table.Add(kFactoryResetId, QN_CLICKED, Handle([this] { FactoryReset(); }));
    table.Add(kSoftwareUpdateId, QN_CLICKED, Handle([this] { OnSoftwareUpdate(); }));
    table.Add(kFirmwareUpdateId, QN_CLICKED, Handle([this] { OnFirmwareUpdate(); }));
}

void SettingsPage::OnShown() {
    // The entry may have been changed outside the program meanwhile.
    autostart_->SetCheck(host_.Desktop().IsAutostartEnabled() ? 1 : 0);
    language_->SelectData(LONG(ProcessState::Instance().LanguageId()));
    ShowFindings();
}

void SettingsPage::OnLayoutLoaded(const LayoutState& layout) {
    // The firmware button is shown only for layouts that have a firmware update.
    firmware_update_->SetVisible(layout.HasFirmwareUpdate() ? 1 : 0);
    FillKeyboardView(*keyboard_, layout);
    // No light mode plays here: the keyboard shows unlit rather than in the preview's full glare.
    const std::vector<std::uint8_t> unlit(std::size_t(keyboard_->GetKeyCount()), 0);
    keyboard_->SetLightModeData(unlit.data(), int(unlit.size()));
    // The keyboard view is hidden for a layout without a picture.
    keyboard_->SetVisible(layout.picture.present ? 1 : 0);
}

// True only for the two update messages, which this page consumes; every other message is left to
// the caller. The progress message carries its percent in lparam.
bool SettingsPage::OnWindowMessage(UINT msg, WPARAM, LPARAM lparam) {
    switch (msg) {
        case kMsgUpdateFound: ShowFindings(); return true;
        case kMsgUpdateProgress: OnDownloadProgress(int(lparam)); return true;
        default: return false;
    }
}

// ---- language and autostart ----

void SettingsPage::OnLanguageChosen() {
    // An item whose data is 0, or the language already in use, changes nothing.
    const int chosen = int(language_->GetCurData());
    if (chosen != 0 && chosen != ProcessState::Instance().LanguageId()) UseLanguage(chosen);
}

void SettingsPage::UseLanguage(int language_id) {
    // The new language is stored before the message is posted, so the window finds it in place
    // when it sets its texts again later.
    ProcessState::Instance().SetLanguageId(language_id);
    host_.Settings().WriteLanguageId(language_id);
    language_->SelectData(LONG(language_id));
    host_.Window().PostMessage(kMsgApplyLanguage, 0, 0);
}

void SettingsPage::OnAutostartToggled() {
    DesktopServices& desktop = host_.Desktop();
    // When the entry cannot be written or removed, the box shows what is really there.
    if (!desktop.SetAutostart(autostart_->GetCheck() != 0)) autostart_->SetCheck(desktop.IsAutostartEnabled() ? 1 : 0);
}

void SettingsPage::OnFollowFrontApplicationToggled() { FollowFrontApplication(follow_front_application_->GetCheck() != 0); }

void SettingsPage::FollowFrontApplication(bool follow) {
    // The setting stores the opposite of the choice: "0" means the profiles follow.
    host_.Settings().WriteSetting(kSettingAppProfilesOff, follow ? "0" : "1");
    follow_front_application_->SetCheck(follow ? 1 : 0);
    // Without a switcher only the setting and the box change.
    if (AppProfileSwitcher* switcher = host_.AppProfiles()) switcher->SetEnabled(follow);
}

// ---- the resets ----

void SettingsPage::ResetKeyAssignments() {
    // Any answer but the first button leaves everything as it was.
    if (host_.ShowMessage(kResetKeysQuestion, kResetKeysCaption, kMessageBoxTwoButtons) != kMessageBoxFirstButton) return;
    const WindowState& state = host_.State();
    const int profile = state.active_profile;
    // After the active profile's assignments are deleted, the trigger table is loaded again so the
    // macro engine stops acting on them.
    host_.Database().DeleteKeyAssignments(profile);
    host_.Engines().Macros().LoadTriggerTable(profile, state.key_layer);
    // The keyboard holds the assignments too: it is told they are gone.
    host_.RunJobWithWait(kJobSendKeyAssignments);
}

void SettingsPage::FactoryReset() {
    if (host_.ShowMessage(kFactoryResetQuestion, kFactoryResetCaption, kMessageBoxTwoButtons) != kMessageBoxFirstButton) {
        return;
    }
    // The exit mode setting goes back to "0".
    host_.Settings().WriteSetting(kSettingExitMode, "0");
    const int current = ProcessState::Instance().LanguageId();
    // English stays English; every other language becomes Brazilian Portuguese, so a user of
    // French, for one, ends in Portuguese.
    UseLanguage(current == kLanguageEnglish ? kLanguageEnglish : kLanguagePortugueseBrazil);
    // The box is cleared first, and the result of removing the entry is not checked here.
    autostart_->SetCheck(0);
    host_.Desktop().SetAutostart(false);
    ReplaceDatabase();
    // After the new database took over: no links of the old one come into play.
    FollowFrontApplication(true);
    // The new database has its default profiles already (the profile list made them), so the reset
    // leaves profiles even when no keyboard is there to take job 10.
    const WindowState& state = host_.State();
    host_.Engines().Macros().LoadTriggerTable(state.active_profile, state.key_layer);
    host_.RunJobWithWait(kJobFactoryReset);
}

void SettingsPage::ReplaceDatabase() {
    KeyboardDB& database = host_.Database();
    // The path is taken before Close; with an empty path no files are removed, but the layout is
    // still loaded again.
    const std::string path = database.Path();
    database.Close();
    if (!path.empty()) RemoveDatabaseFiles(path);
    // The model in use, whose database this was: its layout opens the new one and every page follows.
    host_.LoadLayoutFor(host_.State().device_type);
}

// ---- updates ----

void SettingsPage::ShowFindings() {
    // A copy of the findings; each button shows only whether an update was found.
    const UpdateFindings findings = host_.Findings();
    software_update_->SetUpgradeStatus(findings.program_update ? 1 : 0);
    firmware_update_->SetUpgradeStatus(findings.firmware_update ? 1 : 0);
}

bool SettingsPage::AskWithVersions(int question, int caption, const std::string& newest, const std::string& installed) {
    // A missing installed version shows as the unknown-version text; the question gets the newest
    // version first and the installed one second.
    const std::string shown_installed = installed.empty() ? host_.Text(kUnknownVersionText) : installed;
    const std::string text = FillIn(host_.Text(question), {newest, shown_installed});
    const TextSource texts = [this](int number) { return host_.Text(number); };
    return ShowUIMessage(text, &host_.Window(), host_.Text(caption), kMessageBoxTwoButtons, texts) == kMessageBoxFirstButton;
}

void SettingsPage::OnSoftwareUpdate() {
    const UpdateFindings findings = host_.Findings();
    // Without a program update a one-button notice is shown and no download starts.
    if (!findings.program_update) {
        host_.ShowMessage(kNoSoftwareUpdateText, kSoftwareUpdateText, kMessageBoxOneButton);
        return;
    }
    if (AskWithVersions(kSoftwareUpdateQuestion, kSoftwareUpdateText, findings.newest_program_version,
                        host_.Product().software.version)) {
        StartDownload(kJobProgramDownload, kSoftwareUpdateText);
    }
}

void SettingsPage::OnFirmwareUpdate() {
    const UpdateFindings findings = host_.Findings();
    // A newer firmware on the server is offered first; the local updater is considered only when
    // there is none.
    if (findings.firmware_update) {
        if (AskWithVersions(kFirmwareUpdateQuestion, kFirmwareUpdateText, findings.newest_firmware_version,
                            findings.installed_firmware_version)) {
            StartDownload(kJobFirmwareToolDownload, kFirmwareUpdateText);
        }
        return;
    }
    // Nothing newer on the server: only the updater shipped with the program can be offered.
    if (!HasLocalFirmwareUpdater()) {
        host_.ShowMessage(kNoNewerFirmwareText, kFirmwareUpdateText, kMessageBoxOneButton);
        return;
    }
    if (host_.ShowMessage(kNoNewerFirmwareRunLocalText, kFirmwareUpdateText, kMessageBoxTwoButtons) ==
        kMessageBoxFirstButton) {
        host_.QueueJob(kJobLocalFirmwareHandOff);
    }
}

bool SettingsPage::HasLocalFirmwareUpdater() const {
    // The file name must be a plain file name before any path is built from it; with an error code
    // given, a failing check counts as no updater instead of throwing.
    const std::string file = host_.State().Layout()->firmware_file;
    std::error_code error;
    return IsPlainFileName(file) && std::filesystem::is_regular_file(LocalFirmwareUpdaterPath(host_.ProgramFolder(), file), error);
}

void SettingsPage::StartDownload(int job, int caption) {
    // Kept for the failure message, which comes back later through OnDownloadProgress.
    download_caption_ = caption;
    // One download at a time: the buttons wait until this one is over.
    software_update_->SetControlEnabled(0);
    firmware_update_->SetControlEnabled(0);
    download_progress_->SetProgress(0);
    download_progress_->SetVisible(1);
    host_.QueueJobOnce(job);
}

void SettingsPage::OnDownloadProgress(int percent) {
    // Any value other than the stop value is a percent and keeps the bar shown.
    if (percent != kDownloadStopped) {
        download_progress_->SetVisible(1);
        download_progress_->SetProgress(percent);
        return;
    }
    download_progress_->SetVisible(0);
    software_update_->SetControlEnabled(1);
    firmware_update_->SetControlEnabled(1);
    // The caption is cleared for the next download; with none stored, the software update text
    // titles the message. A stop always ends in the failure message here.
    const int caption = std::exchange(download_caption_, 0);
    host_.ShowMessage(kDownloadFailedText, caption != 0 ? caption : kSoftwareUpdateText, kMessageBoxOneButton);
}

}  // namespace tastrel
