/*
 * Builds controls from class names. kFactory pairs each accepted name with a maker, and each maker
 * is an instantiation of one of four templates matching a constructor shape. ConstructControl
 * finds the entry by a linear, case-sensitive name comparison and calls its maker, forwarding only
 * the arguments that shape takes. IsFactoryClassName uses the same lookup but only reports whether
 * the name is listed, so it is true for an entry without a maker, which ConstructControl turns
 * down.
 */
#include "quorviui/factory/control_factory.h"

#include <cstring>
#include <memory>

#include "quorviui/colour/ccolor_button.h"
#include "quorviui/colour/ccolor_palette.h"
#include "quorviui/colour/ccolor_select.h"
#include "quorviui/colour/circle_palette.h"
#include "quorviui/colour/mpalette.h"
#include "quorviui/controls/battery_ctrl.h"
#include "quorviui/controls/ccheck_button.h"
#include "quorviui/controls/ccombo_box_list.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cicon_button.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/cphoto_frame.h"
#include "quorviui/controls/cradio_button.h"
#include "quorviui/controls/cspin_button.h"
#include "quorviui/controls/cslider_picture.h"
#include "quorviui/controls/cswitch_button.h"
#include "quorviui/controls/ctext_button.h"
#include "quorviui/controls/ctimer_button.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/medit_ex.h"
#include "quorviui/controls/mrich_edit.h"
#include "quorviui/controls/mlevel_ctrl.h"
#include "quorviui/controls/mlist_box.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/mpicture.h"
#include "quorviui/controls/mprogress.h"
#include "quorviui/controls/mslider.h"
#include "quorviui/controls/mspin_button.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/carea.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/popup/menu_item.h"

namespace quorvi {
namespace {

using Maker = MControl* (*)(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled);

// The four constructor shapes of the creatable classes.
template <typename T>
MControl* VisibleEnabled(MObject* parent, UINT id, CRect rect, const char*, BOOL visible, BOOL enabled) {
    // Every template has the signature of Maker, so all of them fit in one table. The text and, in
    // the shorter shapes, the enabled flag are dropped before the constructor is called.
    return new T(parent, id, rect, visible, enabled);
}
template <typename T>
MControl* TextVisibleEnabled(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    // The full shape forwards every argument, including the text pointer exactly as given.
    return new T(parent, id, rect, text, visible, enabled);
}
template <typename T>
MControl* TextVisible(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL) {
    // This shape drops the enabled flag, so a control made this way starts in whatever enabled
    // state its constructor chooses.
    return new T(parent, id, rect, text, visible);
}
template <typename T>
MControl* Visible(MObject* parent, UINT id, CRect rect, const char*, BOOL visible, BOOL) {
    // This shape takes only parent, id, rect and visibility, and drops both the text and the
    // enabled flag.
    return new T(parent, id, rect, visible);
}

// The name is compared with `std::string_view` equality, so it must match exactly, case included.
struct FactoryEntry {
    const char* class_name;
    // An entry with a null maker still counts as a known name, but ConstructControl returns null
    // for it.
    Maker make;  // null until the class exists
};

// Every class name the factory accepts. Shapes: (parent, id, rect, visible, enabled) for areas,
// pictures, value controls and the like; (…, text, visible, enabled) for buttons, edits and menu
// items; (…, text, visible) for MText; (…, visible) for pages, lists, palettes and the keyboard.
constexpr FactoryEntry kFactory[] = {
    {"CArea", &VisibleEnabled<CArea>},
    {"MPicture", &VisibleEnabled<MPicture>},
    {"CPhotoFrame", &VisibleEnabled<CPhotoFrame>},
    {"CSliderPicture", &VisibleEnabled<CSliderPicture>},
    {"CGifPicture", &VisibleEnabled<CGifPicture>},
    {"MProgress", &VisibleEnabled<MProgress>},
    {"MSlider", &VisibleEnabled<MSlider>},
    {"MLevelCtrl", &VisibleEnabled<MLevelCtrl>},
    {"CColorButton", &VisibleEnabled<CColorButton>},
    {"MSpinButton", &VisibleEnabled<MSpinButton>},
    {"CSpinButton", &VisibleEnabled<CSpinButton>},
    {"CSwitchButton", &VisibleEnabled<CSwitchButton>},
    {"MComboBox", &VisibleEnabled<MComboBox>},
    {"MTabCtrl", &VisibleEnabled<MTabCtrl>},
    {"CirclePalette", &VisibleEnabled<CirclePalette>},
    {"CComboBoxList", &VisibleEnabled<CComboBoxList>},
    {"CDeviceCtrl", &VisibleEnabled<CDeviceCtrl>},
    {"BatteryCtrl", &VisibleEnabled<BatteryCtrl>},
    {"MButton", &TextVisibleEnabled<MButton>},
    {"CImageButton", &TextVisibleEnabled<CImageButton>},
    {"CTextButton", &TextVisibleEnabled<CTextButton>},
    {"CCheckButton", &TextVisibleEnabled<CCheckButton>},
    {"CRadioButton", &TextVisibleEnabled<CRadioButton>},
    {"CIconButton", &TextVisibleEnabled<CIconButton>},
    {"CTimerButton", &TextVisibleEnabled<CTimerButton>},
    {"CHelpButton", &TextVisibleEnabled<CHelpButton>},
    {"MEdit", &TextVisibleEnabled<MEdit>},
    {"MRichEdit", &TextVisibleEnabled<MRichEdit>},
    {"MEditEx", &TextVisibleEnabled<MEditEx>},
    {"MenuItem", &TextVisibleEnabled<MenuItem>},
    {"MText", &TextVisible<MText>},
    {"MTabLayout", &Visible<MTabLayout>},
    {"MListBox", &Visible<MListBox>},
    {"MPalette", &Visible<MPalette>},
    {"CColorPalette", &Visible<CColorPalette>},
    {"CColorSelect", &Visible<CColorSelect>},
    {"KeyboardCtrl", &Visible<KeyboardCtrl>},
};

// A linear scan of the table that returns the first entry whose name compares equal. An unknown
// name gives null.
const FactoryEntry* Find(std::string_view class_name) {
    for (const auto& entry : kFactory)
        if (class_name == entry.class_name) return &entry;
    return nullptr;
}

}  // namespace

// True for any listed name, whether or not its entry has a maker.
bool IsFactoryClassName(std::string_view class_name) { return Find(class_name) != nullptr; }

// Returns a newly allocated control, or null for an unknown name or an entry without a maker.
MControl* ConstructControl(const char* class_name, MObject* parent, UINT id, CRect rect, const char* text, BOOL visible,
                           BOOL enabled) {
    // A null name has to be turned down here, because building the `string_view` for Find from a
    // null pointer is undefined.
    if (!class_name || !*class_name) return nullptr;
    const FactoryEntry* entry = Find(class_name);
    if (!entry || !entry->make) return nullptr;
    // The maker forwards only the arguments its constructor shape takes and ignores the rest.
    return entry->make(parent, id, rect, text, visible, enabled);
}

}  // namespace quorvi
