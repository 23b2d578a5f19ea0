/*
 * Maps class names to constructors through a fixed table, searched in order by exact,
 * case-sensitive comparison. Each entry points to one of four adapters that turn the common
 * argument set into one constructor shape, dropping the text or enabled argument where that class
 * takes none. An entry with a null maker is a name that is known but builds nothing, so
 * IsFactoryClassName can accept a name that ConstructControl turns down. Of the entries listed,
 * only CArea has a maker.
 */
#include "quorviui/core/control_factory.h"

#include <cstring>
#include <memory>

#include "quorviui/core/carea.h"

namespace quorvi {
namespace {

using Maker = MControl* (*)(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled);

// The four constructor shapes of the creatable classes.
template <typename T>
MControl* VisibleEnabled(MObject* parent, UINT id, CRect rect, const char*, BOOL visible, BOOL enabled) {
    // The control is returned as a raw pointer; CreateControl hands it to the owner, which deletes
    // it.
    return new T(parent, id, rect, visible, enabled);
}
template <typename T>
MControl* TextVisibleEnabled(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled) {
    return new T(parent, id, rect, text, visible, enabled);
}
template <typename T>
MControl* TextVisible(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL) {
    // The enabled argument is dropped for classes of this shape.
    return new T(parent, id, rect, text, visible);
}
template <typename T>
MControl* Visible(MObject* parent, UINT id, CRect rect, const char*, BOOL visible, BOOL) {
    return new T(parent, id, rect, visible);
}

struct FactoryEntry {
    const char* class_name;
    Maker make;  // null until the class exists
};

// Every class name the factory accepts. Shapes: (parent, id, rect, visible, enabled) for areas,
// pictures, value controls and the like; (…, text, visible, enabled) for buttons, edits and menu
// items; (…, text, visible) for MText; (…, visible) for pages, lists, palettes and the keyboard.
constexpr FactoryEntry kFactory[] = {
    {"CArea", &VisibleEnabled<CArea>},
    {"MPicture", nullptr},
    {"CPhotoFrame", nullptr},
    {"CSliderPicture", nullptr},
    {"CGifPicture", nullptr},
    {"MProgress", nullptr},
    {"MSlider", nullptr},
    {"MLevelCtrl", nullptr},
    {"CColorButton", nullptr},
    {"MSpinButton", nullptr},
    {"CSpinButton", nullptr},
    {"CSwitchButton", nullptr},
    {"MComboBox", nullptr},
    {"MTabCtrl", nullptr},
    {"CirclePalette", nullptr},
    {"CComboBoxList", nullptr},
    {"CDeviceCtrl", nullptr},
    {"BatteryCtrl", nullptr},
    {"MButton", nullptr},
    {"CImageButton", nullptr},
    {"CTextButton", nullptr},
    {"CCheckButton", nullptr},
    {"CRadioButton", nullptr},
    {"CIconButton", nullptr},
    {"CTimerButton", nullptr},
    {"CHelpButton", nullptr},
    {"MEdit", nullptr},
    {"MRichEdit", nullptr},
    {"MEditEx", nullptr},
    {"MenuItem", nullptr},
    {"MText", nullptr},
    {"MTabLayout", nullptr},
    {"MListBox", nullptr},
    {"MPalette", nullptr},
    {"CColorPalette", nullptr},
    {"CColorSelect", nullptr},
    {"KeyboardCtrl", nullptr},
};

// A linear scan comparing full string contents, so "carea" does not match "CArea".
const FactoryEntry* Find(std::string_view class_name) {
    for (const auto& entry : kFactory)
        if (class_name == entry.class_name) return &entry;
    return nullptr;
}

}  // namespace

// Also true for names whose maker is null.
bool IsFactoryClassName(std::string_view class_name) { return Find(class_name) != nullptr; }

MControl* ConstructControl(const char* class_name, MObject* parent, UINT id, CRect rect, const char* text, BOOL visible,
                           BOOL enabled) {
    // This check must come before Find, which builds a string_view from the pointer and cannot
    // take null.
    if (!class_name || !*class_name) return nullptr;
    const FactoryEntry* entry = Find(class_name);
    if (!entry || !entry->make) return nullptr;
    return entry->make(parent, id, rect, text, visible, enabled);
}

MControl* CreateControl(UINT list_kind, MObject* parent, ControlOwner& owner, const char* class_name, UINT id, CRect rect,
                        const char* text, BOOL visible, BOOL enabled) {
    MControl* control = ConstructControl(class_name, parent, id, rect, text, visible, enabled);
    if (!control) return nullptr;
    // The manager is set before the control joins the owner's list.
    control->SetManager(owner.OwnerManager());
    owner.AppendControl(control, list_kind);
    return control;
}

}  // namespace quorvi
