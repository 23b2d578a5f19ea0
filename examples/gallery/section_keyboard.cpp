// The keyboard view with a layout of the product and its view modes; the key-function picker and
// the macro and record lists of the key and macro pages.

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "examples/gallery/gallery_page.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/crecord_list.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/keyboard/key_func_control.h"
#include "quorviui/keyboard/keyboard_ctrl.h"

namespace gallery {

using namespace quorvi;

namespace {

// The file stem of the layout read from layouts/ under the program folder.
constexpr const char* kLayout = "tastrel_k0";
// The brush colour for painting: it becomes the view's custom colour, which the right-button
// handler paints with.
constexpr ColorRef kBrush{0x3C14DC};

// Places the view and adds the keys of a layout file of the program folder, as the main window
// does with the layout it loads.
void LoadLayoutKeys(KeyboardCtrl& view, CPoint at) {
    pugi::xml_document doc;
    const std::string path = Manager::GetProgramFolder() + "layouts/" + kLayout + ".xml";
    // When the file cannot be read, the error goes to stderr and the view keeps the empty rect it
    // was created with and gets no keys.
    if (!doc.load_file(path.c_str())) {
        std::fprintf(stderr, "gallery: cannot read %s\n", path.c_str());
        return;
    }
    // Missing nodes or attributes read as 0 or as empty strings under pugixml, so a wrong file
    // yields a zero-sized view rather than a failure.
    const pugi::xml_node keyboard = doc.child("device.info").child("Keyboard");
    const CSize size(keyboard.attribute("width").as_int(), keyboard.attribute("height").as_int());
    view.SetRect(CRect(at, size));
    view.SetKeyboardImage(std::string("keyboard/") + keyboard.attribute("image").as_string());
    view.SetWidthAndHeight(size.cx, size.cy);
    for (const pugi::xml_node key : keyboard.child("KeyItems").children("key")) {
        int left = 0, top = 0, width = 0, height = 0;
        // rect holds left#top#width#height, e.g. "10#20#40#40" becomes CRect(10, 20, 50, 60);
        // fields sscanf cannot read stay 0.
        std::sscanf(key.attribute("rect").as_string(), "%d#%d#%d#%d", &left, &top, &width, &height);
        // code is parsed as hexadecimal, e.g. "1B" gives 27.
        const auto code = std::uint32_t(std::strtoul(key.attribute("code").as_string(), nullptr, 16));
        view.AddKeyItem(key.attribute("name").as_string(), key.attribute("desc").as_string(), code,
                        CRect(left, top, left + width, top + height), key.attribute("icon").as_string());
    }
}

// A colour around the hue circle, 0 <= hue < 1.
ColorRef Hue(double hue) {
    auto channel = [hue](double offset) {
        // Each channel is |(6h + offset) mod 6 - 3| - 1 clamped to 0..1 and scaled to 255; h = 0
        // gives (255, 0, 0) for the three arguments, and h = 1/3 gives (0, 255, 0).
        const double v = std::fabs(std::fmod(hue * 6 + offset, 6) - 3) - 1;
        return std::uint8_t(std::lround(255 * std::clamp(v, 0.0, 1.0)));
    };
    return ColorRef::FromRgb(channel(0), channel(4), channel(2));
}

// Live colours: a rainbow across the keyboard.
void ShowRainbow(KeyboardCtrl& view) {
    const double width = view.GetPictureSize().cx;
    // A key's hue is its centre x over the picture width, e.g. centre 550 on an 1100-wide picture
    // gives 0.5 and the arguments (0, 255, 255).
    for (const KEY_INFO& key : view.GetKeyItems()) view.SetKeyColor(key.code, Hue(key.rect.CenterPoint().x / width));
}

// A light-mode preview: a bright band sweeping from left to right.
void ShowSweep(KeyboardCtrl& view) {
    constexpr int kFrames = 24;
    const std::vector<KEY_INFO> keys = view.GetKeyItems();
    const double width = view.GetPictureSize().cx;
    std::vector<std::uint8_t> frames;
    // The data is frame-major: for each of the 24 frames, one byte for every key in GetKeyItems
    // order, so its size is 24 times the key count.
    for (int f = 0; f < kFrames; ++f)
        for (const KEY_INFO& key : keys) {
            const double distance = std::fabs(key.rect.CenterPoint().x / width - double(f) / kFrames);
            // The brightness falls off over a quarter of the width on each side of the band at
            // f/24; a key at 0.5 is 255 in frame 12 and 128 in frame 9, where the distance is
            // 0.125.
            frames.push_back(std::uint8_t(std::lround(255 * std::max(0.0, 1 - distance * 4))));
        }
    view.SetLightModeData(frames.data(), int(frames.size()));
}

struct ModeChoice {
    int mode;
    const char* name;
};

// The order here is the order of the radio buttons in the mode row.
constexpr ModeChoice kModes[] = {
    {KeyboardCtrl::kModePlain, "Plain keys"},
    {KeyboardCtrl::kModeSelect, "Selection"},
    {KeyboardCtrl::kModeLightPreview, "Light preview"},
    {KeyboardCtrl::kModeUserLight, "Painting"},
    {KeyboardCtrl::kModeLiveColors, "Live colours"},
};

void SelectMode(KeyboardCtrl& view, int mode) {
    // Clears any selection left from the previous mode before the new mode's data is set up.
    view.ResetAllItemCheck();
    // Frame selection is on only in the two modes that select keys: Selection and Painting.
    view.EnableFrameSelect(mode == KeyboardCtrl::kModeSelect || mode == KeyboardCtrl::kModeUserLight);
    if (mode == KeyboardCtrl::kModeLightPreview) ShowSweep(view);
    if (mode == KeyboardCtrl::kModeUserLight) view.SetLightModeColor(0, ColorRef());
    if (mode == KeyboardCtrl::kModeLiveColors) ShowRainbow(view);
    // The mode is switched last, after its data is in place.
    view.SetKeyboardCtrlMode(mode);
}

}  // namespace

void BuildKeyboardView(GalleryPage& page) {
    page.Row("KeyboardCtrl view mode", 24);
    // Created first, with an empty rect, because the radio handlers below capture this pointer;
    // LoadLayoutKeys sets its real rect afterwards.
    auto* view = page.Create<KeyboardCtrl>("KeyboardCtrl", CRect());
    for (const ModeChoice& choice : kModes) {
        auto* radio = page.Create<CRadioButton>("CRadioButton", page.Cell(130), choice.name);
        radio->SetImage("btn_radiobox.png", CCheckButton::kStateCount);
        radio->SetGroupName("keyboard mode");
        // Live colours starts checked to match the SelectMode call at the end.
        if (choice.mode == KeyboardCtrl::kModeLiveColors) radio->SetCheck(1);
        page.OnNotify(radio->GetControlID(), [view, mode = choice.mode](UINT code, WPARAM, LPARAM) {
            if (code == QN_CLICKED) SelectMode(*view, mode);
        });
    }
    const CRect area = page.Layout().GetRect();
    // Centres a layout 1100 wide, e.g. a 1300-wide area puts it at left + 100, and 70 below the
    // top leaves room for the mode row.
    LoadLayoutKeys(*view, CPoint(area.left + (area.Width() - 1100) / 2, area.top + 70));
    view->SetTitle("Click a key; hover for its tip");
    view->EnableKBTips(1);
    view->SetCustomColor(kBrush);
    view->SetLightSpeed(2);
    // Painting: a right-button frame paints every key it touches.
    page.OnNotify(view->GetControlID(), [view](UINT code, WPARAM, LPARAM) {
        // Right-button notifications are ignored unless the view is in Painting mode.
        if (code != QN_KEYBOARD_RBUTTON || view->GetKeyboardCtrlMode() != KeyboardCtrl::kModeUserLight) return;
        view->SetAllSelectColor(view->GetCustomColor());
        // Clearing after painting means the next right-button frame colours only the keys it
        // touches.
        view->ResetAllItemCheck();
    });
    SelectMode(*view, KeyboardCtrl::kModeLiveColors);
}

void BuildKeyLists(GalleryPage& page) {
    page.Row("KeyFuncControl", 230);
    auto* picker = page.Add<KeyFuncControl>(page.Cell(900, "click a function; the chosen one is checked"));
    picker->SetImage("img_customkey.png", 4);
    picker->SetTextColor(Argb(0xFFFFFFFF));
    // InitItemInfo comes before the check, so the item with data 41 can be found.
    picker->InitItemInfo();
    picker->SetItemCheckByItemData(41);
    page.OnNotify(picker->GetControlID(), [picker](UINT code, WPARAM value, LPARAM) {
        // A click's WPARAM goes to SetItemCheckByItemData, which checks that item.
        if (code == QN_CLICKED) picker->SetItemCheckByItemData(int(value));
    });

    page.Row("DListBox, CRecordList", 240);
    auto* macros = page.Add<DListBox>(page.Cell(220, "double click renames"));
    macros->SetImage("icon//icon_circle.png", 2);
    macros->SetEditImage("img_edit.png");
    macros->EnableShowEdit(1);
    // Item data runs 1 to 5, and SetCurSel(1) selects the second entry, "Macro 2".
    for (LONG id = 1; id <= 5; ++id) macros->AddString("Macro " + std::to_string(id), id);
    macros->SetCurSel(1);
    page.OnNotify(macros->GetControlID(), [macros](UINT code, WPARAM, LPARAM) {
        // Only a double click opens the rename editor.
        if (code == QN_DBLCLK) macros->ShowEdit();
    });

    auto* records = page.Add<CRecordList>(page.Cell(440, "double click edits a delay"));
    const struct {
        const char* name;
        int type, value, delay;
    } copy[] = {{"Ctrl", kRecordKeyDown, 162, 40}, {"C", kRecordKeyDown, 67, 85}, {"C", kRecordKeyUp, 67, 30},
                {"Ctrl", kRecordKeyUp, 162, 0}};
    for (const auto& r : copy) records->AddString(r.name, r.type, r.value, r.delay);
    records->SetCurSel(1);
}

}  // namespace gallery
