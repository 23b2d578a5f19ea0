#pragma once
// The key-assignment page: the keyboard view whose keys the user reassigns, the key functions to choose
// from, and the profile list. A key chosen on the view shows its assignment (the picker marks it); a
// function chosen in the picker makes the key that key, and the key's menu gives it any other kind of
// assignment through the custom-key dialog. Keys that carry an assignment are marked on the view.
// Every change is stored at once and the software engine withholds the profile's keys anew. The page
// also performs the assignments that launch, open, paste and switch when their keys are pressed.
//
// The page area: the profile list in the left column below the heading, the key view, a line saying
// what the chosen key does, and the picker to its right.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pages/basic_page.h"
#include "app/pages/key_assignment_actions.h"
#include "app/pages/profile_list_panel.h"
#include "app/window/frame_layout.h"

namespace quorvi {
class CArea;
class KeyboardCtrl;
class KeyFuncControl;
class MText;
}  // namespace quorvi

namespace tastrel {

class AssignedKeyMarks;

class KeyAssignmentPage final : public BasicPage {
public:
    enum ControlId : quorvi::UINT {
        kBackgroundId = 59,
        kKeyViewId = 67,
        kKeyStatusId = 68,
        kKeyPickerId = 69,
        // Beyond the product's own ids: the marks of assigned keys over the view.
        kAssignedKeyMarksId = 253,
    };

    explicit KeyAssignmentPage(PageHost& host);
    ~KeyAssignmentPage() override;

    void Build(quorvi::MTabLayout& panel) override;
    void Place(quorvi::CRect panel) override;
    void AddRoutes(ControlDispatchTable& table) override;
    void OnShown() override;
    void OnLayoutLoaded(const LayoutState& layout) override;
    void OnLanguageChanged() override;
    void OnProfileApplied() override;
    // Switches as a choice in the profile list does, and shows the profile's keys.
    bool SwitchProfile(int profile_id) override;
    void OnExit() override;
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

    // Shows the keys of the active profile and layer again: their marks and tips, and what the chosen
    // key does. Whoever changes the active profile calls it.
    void ShowActiveProfile();

    // The key chosen on the view (its layout code), if any.
    std::optional<int> SelectedKey() const { return selected_key_; }
    // Whether no paste of a text assignment is waiting or running.
    bool IsPasteIdle() const { return actions_.IsPasteIdle(); }
    ProfileListPanel& Profiles() { return profiles_; }

private:
    quorvi::LRESULT OnKeyViewNotice(const ControlNotice& notice);
    quorvi::LRESULT OnFunctionPicked(const ControlNotice& notice);
    void SelectKey(int code);
    void OpenKeyMenu(int code);
    void RunKeyCommand(int command);
    void OpenCustomKeyDialog(int mode);
    // Stores an assignment of the chosen key on the shown layer: type 0 removes the key's assignment.
    void StoreAssignment(int type, int value, const std::string& description);
    // Whether the layer has room for a new assignment of `type` on the chosen key; tells the user when
    // it has none.
    bool HasRoomFor(int type);
    void AfterAssignmentsChanged();
    // The chosen key's row as the dialog and the stores start from: profile, layer and the layout's key.
    KeyAssignmentRecord ChosenKeyRow() const;
    const KeyItem* LayoutKey(int code) const;
    void ShowChosenKey();
    std::optional<KeyAssignmentRecord> StoredAssignment(int code) const;

    ProfileListPanel profiles_;
    KeyAssignmentActions actions_;
    std::shared_ptr<const LayoutState> layout_;
    std::vector<KeyAssignmentRecord> rows_;
    std::optional<int> selected_key_;

    quorvi::CArea* background_ = nullptr;
    quorvi::KeyboardCtrl* view_ = nullptr;
    AssignedKeyMarks* marks_ = nullptr;
    quorvi::MText* status_ = nullptr;
    quorvi::KeyFuncControl* picker_ = nullptr;
};

}  // namespace tastrel
