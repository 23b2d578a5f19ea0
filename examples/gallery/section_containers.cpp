// Panels, tab controls, lists, combo boxes, sliders and spin buttons.

#include "examples/gallery/gallery_page.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/ccolor_combo.h"
#include "quorviui/controls/ccombo_box_wnd.h"
#include "quorviui/controls/cspin_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mlist_box.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/controls/mspin_button.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/manager.h"
#include "quorviui/render/mimage_list.h"

namespace gallery {

using namespace quorvi;

namespace {

// Fills the panel with twelve check boxes that run well below its visible area, and sets the
// virtual height to match so the panel can scroll.
void FillPanel(GalleryPage& page, MPanel& panel) {
    const CRect area = panel.GetRect();
    int y = area.top + 8;
    // y starts 8 below the panel top and steps 34 each row, so the last box spans top+382 to
    // top+406 and the loop ends with y at top+416.
    for (int i = 0; i < 12; ++i, y += 34) {
        // The boxes are made by the panel itself, with IDs from page.NextId(), so they are
        // children of the panel and not cells of the row.
        auto* check = dynamic_cast<CCheckButton*>(panel.CreateControl("CCheckButton", page.NextId(),
                                                                      CRect(area.left + 10, y, area.left + 190, y + 24),
                                                                      ("Setting " + std::to_string(i + 1)).c_str()));
        check->SetImage("btn_checkbox.png", CCheckButton::kStateCount);
        // i % 3 == 0 checks settings 1, 4, 7 and 10.
        check->SetCheck(i % 3 == 0);
    }
    // With y at top+416, the virtual height is 416 + 8 = 424, the 8 matching the top margin; this
    // is more than the 200-high row, so the panel has something to scroll.
    panel.SetVirtualHeight(y - area.top + 8);
}

void AddTabs(GalleryPage& page, CRect cell) {
    auto* tabs = page.Create<MTabCtrl>("MTabCtrl", cell);
    tabs->SetTabCtrlHeight(32);
    tabs->EnableAnimateChangeTab(1);
    // The pages start 32 below the cell top, the same 32 given to SetTabCtrlHeight, so they sit
    // under the tab strip.
    const CRect page_rect(cell.left, cell.top + 32, cell.right, cell.bottom);
    const char* titles[] = {"Light", "Keys", "Macros"};
    for (int i = 0; i < 3; ++i) {
        // Each tab gets its own MTabLayout holding a multi-line text inset 12 on every side;
        // InsertItem then ties index i and its title to that layout.
        auto* layout = dynamic_cast<MTabLayout*>(tabs->CreatePanel("MTabLayout", page.NextId(), page_rect));
        auto* text = dynamic_cast<MText*>(layout->CreateControl("MText", page.NextId(), page_rect.Deflate(12, 12),
                                                                (std::string("Page ") + titles[i] + ": it slides in from the side of the tab.").c_str()));
        text->EnableMultiLine(1);
        text->EnableTextBack(1, Argb(0xFF161B22));
        tabs->InsertItem(UINT(i), titles[i], "", layout, -1, 90);
    }
    tabs->SetSelectItem(0);
}

}  // namespace

void BuildContainers(GalleryPage& page) {
    page.Row("MPanel (scrolled), MListBox, MTabCtrl", 200);
    auto* panel = page.Add<MPanel>(page.Cell(220, "panel, scrolled by 100"));
    FillPanel(page, *panel);
    // The scroll is set after FillPanel has set the virtual height; 100 is within the 424 - 200 =
    // 224 the panel can scroll.
    panel->GetScrollVertical()->SetScrollCurrentPos(100);

    // The guard fills the list only when it is empty, so building the page again adds no second
    // copy of the four icons.
    static MImageList icons;  // the list box borrows it for the program's lifetime
    if (icons.GetImageCount() == 0)
        for (const char* name : {"icon/icon_pc.png", "icon/icon_email.png", "icon/icon_multimedia.png", "icon/icon_home.png"})
            icons.AddImage(Manager::GetSkinFolder() + name, 0, 1);
    auto* list = page.Create<MListBox>("MListBox", page.Cell(240, "list box, row 3 chosen"));
    list->SetImageList(&icons);
    // Each row's item data is its index, and i % 4 cycles through the four icons.
    for (int i = 0; i < 14; ++i) list->AddString("Profile " + std::to_string(i + 1), LONG(i), i % 4);
    // Index 2 is the third row, "Profile 3", which is what the caption calls row 3.
    list->SetCurSel(2);
    AddTabs(page, page.Cell(320, "tab control with pages"));

    page.Row("MSlider", 30);
    auto* slider = page.Create<MSlider>("MSlider", page.Cell(200, "0 .. 100 at 40"));
    slider->SetImage("img_slider_track.png", 1);
    slider->SetThumbImage("img_slider_thumb.png", 4);
    slider->SetProgress(40);
    // This slider has no skin; it runs from 1 to 4, sits at 3 and shows its scale and value.
    auto* scaled = page.Create<MSlider>("MSlider", page.Cell(240, "1 .. 4 with scale and value"));
    scaled->SetMinProgress(1);
    scaled->SetMaxProgress(4);
    scaled->SetProgress(3);
    scaled->SetScale(1);
    scaled->SetShowText(1);
    auto* off = page.Create<MSlider>("MSlider", page.Cell(200, "disabled, no skin"));
    off->SetProgress(70);
    off->SetEnabled(0);

    page.Row("MSpinButton, CSpinButton", 26);
    auto* spin = page.Create<MSpinButton>("MSpinButton", page.Cell(80, "0 .. 255"));
    spin->SetRange(0, 255);
    spin->SetCurValue(128);
    auto* skinned = page.Create<CSpinButton>("CSpinButton", page.Cell(80, "1 .. 10, skinned"));
    skinned->SetRange(1, 10);
    skinned->SetCurValue(10);
    // Only the value is set, so this spin button keeps its default range.
    auto* dead = page.Create<MSpinButton>("MSpinButton", page.Cell(80, "disabled"));
    dead->SetCurValue(7);
    dead->SetEnabled(0);

    // Last on the page, so the open drop-down has room below.
    page.Row("MComboBox, CColorCombo", 30);
    // The closed combo comes first and the open one second; only the open one registers a
    // screenshot step.
    for (bool open : {false, true}) {
        auto* combo = page.Create<MComboBox>("MComboBox", page.Cell(200, open ? "open (drop-down)" : "closed"));
        combo->SetBackImage("img_combobox.png");
        combo->SetTextColor(Argb(0xFFE6E6E6));
        for (const char* item : {"Wave", "Breathing", "Spectrum", "Reactive", "Ripple", "Rain", "Static"}) combo->AddItem(item, 0);
        // The open combo selects "Spectrum" and the closed one "Wave".
        combo->SetCurSel(open ? 2 : 0);
        // The step opens the drop-down and returns it, so SaveScreenshot composes that window over
        // the page and then destroys it.
        if (open) page.OnScreenshot([combo] {
            combo->ShowDropDown();
            return std::vector<MDialog*>{combo->GetDropDown()};
        });
    }
    auto* colour = page.Add<CColorCombo>(page.Cell(120, "colour combo"));
    colour->SetBackImage("img_combobox.png");
    colour->SetAreaColor(ColorRef(0xC0B533));
    // Any notification from the colour combo flips its open state; the code is ignored.
    page.OnNotify(colour->GetControlID(), [colour](UINT, WPARAM, LPARAM) { colour->SetIsOpen(!colour->IsOpen()); });
    auto* disabled = page.Create<MComboBox>("MComboBox", page.Cell(160, "disabled"));
    disabled->SetBackImage("img_combobox.png");
    disabled->AddItem("English", 1033);
    disabled->SetCurSel(0);
    // Disabled after its one item is selected, so it shows "English" in the disabled look.
    disabled->SetEnabled(0);
}

}  // namespace gallery
