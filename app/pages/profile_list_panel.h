#pragma once
// The profile list beside the key view of the key-assignment page: the user's profiles, the one in use
// marked, and switching, making, renaming, deleting, importing and exporting them, and linking them to
// applications (profile_link_panel.h). The list is filled
// on the UI thread from the database, when the page's database changes and after the worker applied a
// profile; the worker itself never touches it.

#include <array>
#include <functional>
#include <string>

#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/pages/profile_link_panel.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class CArea;
class DListBox;
class MControl;
class MenuWnd;
}  // namespace quorvi

namespace tastrel {

class ProfileListPanel {
public:
    // Control ids of the panel.
    enum ControlId : quorvi::UINT {
        kNewId = 60,
        kDeleteId = 61,
        kRenameId = 62,
        kImportId = 63,
        kExportId = 64,
        kBackgroundId = 65,
        kListId = 66,
    };
    // Commands of the list's menu (message kMsgProfileListMenu).
    enum MenuCommand : int { kMenuDelete = 605, kMenuRename = 606, kMenuImport = 607, kMenuExport = 608 };
    static constexpr int kMostProfiles = 200;

    ProfileListPanel(PageHost& host, PageTexts& texts) : host_(host), texts_(texts), links_(host) {}

    // The panel's column of the page area: left, below the page heading. The page lays its other
    // controls out to the right of it.
    static quorvi::CRect Column(quorvi::CRect page_area);

    void Build(quorvi::MControl& panel);
    void Place(quorvi::CRect page_area);
    void AddRoutes(ControlDispatchTable& table);

    // What the page hands on: another database was opened; a profile was applied by the worker; the
    // language changed (default names show in the new one); a window message (the list's menu).
    void OnLayoutLoaded() { Fill(); }
    void OnProfileApplied() { Fill(); }
    void OnLanguageChanged() { Fill(); }
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam);

    // Called whenever another profile became the one in use, so the page shows its keys.
    void SetProfileShownHook(std::function<void()> hook) { profile_shown_ = std::move(hook); }

    // Makes the profile the one in use, as a choice in the list does: it is marked in the list and
    // active in the database, its keys are withheld and its data goes to the keyboard. False when there
    // is no such profile.
    bool SwitchTo(int profile_id);

    // Opens the list's menu on the entry at the pointer, choosing the entry first; null when it
    // could not be shown. The menu closes (and goes) by itself.
    quorvi::MenuWnd* OpenMenu(int row);

private:
    // Empties the list and fills it from the database, the active profile selected.
    void Fill();
    // Marks the profile active everywhere (list, database, window state, key monitor) without asking
    // the keyboard for anything. False when there is no such profile.
    bool MakeActive(int profile_id);
    // Another profile is shown as the one in use: the page, the links' line and the switcher hear of it.
    void OnProfileShown(int profile_id);

    void OnChosen(int row);
    void StartRename();
    void OnRenameEnded(int row);
    void AddProfile();
    void DeleteSelected();
    void Import();
    void ExportSelected();

    PageHost& host_;
    PageTexts& texts_;
    quorvi::CArea* background_ = nullptr;
    std::array<quorvi::MControl*, 5> buttons_{};
    quorvi::DListBox* list_ = nullptr;
    std::function<void()> profile_shown_;
    ProfileLinkPanel links_;
    // The entry's text before the rename in progress, put back when the new name is refused.
    std::string text_before_rename_;
    // A fill that came while a rename was in progress; it runs once the rename ends.
    bool fill_pending_ = false;
};

}  // namespace tastrel
