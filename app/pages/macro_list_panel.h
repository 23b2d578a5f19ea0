#pragma once
// The user's macros on the macro page: the list (its entries carry the macro ids), making, deleting,
// copying, renaming in place, importing and exporting macros, from the buttons below the list or from its
// context menu. Whatever the list selects is the macro the rest of the page shows.

#include <functional>
#include <string>
#include <utility>

#include "app/pages/page_host.h"
#include "app/pages/page_texts.h"
#include "app/window/control_dispatch.h"

namespace quorvi {
class DListBox;
class MControl;
}  // namespace quorvi

namespace tastrel {

// The context menu's commands reach the window as this message, with the command in lparam.
inline constexpr quorvi::UINT kMsgMacroListCommand = 1827;

// The list's commands.
enum MacroListCommand : int {
    kMacroCommandNew = 600,
    kMacroCommandDelete = 605,
    kMacroCommandLoad = 606,
    kMacroCommandImport = 607,
    kMacroCommandExport = 608,
    kMacroCommandRename = 609,
    kMacroCommandReload = 610,
};

// "<base> <n>" for the first n from 1 that `taken` refuses; the search gives up at n = 1000, whose name
// is then used even though taken.
std::string UniqueName(const std::string& base, const std::function<bool(const std::string&)>& taken);

class MacroListPanel {
public:
    // `on_selected` runs with the id of the macro the list selects now (0 for none); `on_deleted` after a
    // macro and its key assignments were deleted.
    MacroListPanel(PageHost& host, PageTexts& texts, std::function<void(int macro_id)> on_selected,
                   std::function<void()> on_deleted)
        : host_(host), texts_(texts), on_selected_(std::move(on_selected)), on_deleted_(std::move(on_deleted)) {}

    void Build(quorvi::MControl& panel);
    void AddRoutes(ControlDispatchTable& table);

    // Lists the stored macros again; the selection stays on its macro while that exists, otherwise the
    // first one is selected.
    void Reload();
    int SelectedMacroId() const;
    // Off while a macro is recorded; the buttons that act on a macro also need one selected.
    void SetEnabled(bool enabled);
    // The context menu's commands. True when it was that message.
    bool OnWindowMessage(quorvi::UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam);
    void RunCommand(int command);

private:
    void NewMacro();
    void DeleteMacro();
    void CopyMacro();
    void StartRename();
    void FinishRename(int row);
    void ImportMacros();
    void ExportMacro();
    void ShowMenu(int row);
    // The user pressed, released or right-clicked a row: its macro becomes the page's.
    void OnRowChosen();
    void Select(int row);
    bool HasName(const std::string& name) const;

    PageHost& host_;
    PageTexts& texts_;
    std::function<void(int)> on_selected_;
    std::function<void()> on_deleted_;
    quorvi::DListBox* list_ = nullptr;
    std::vector<quorvi::MControl*> buttons_;
    int shown_macro_ = 0;
};

}  // namespace tastrel
