// The main window's frame: building and placing its controls and its pages' panels, applying the product
// description and a model's layout, and the frame's own control notifications (navigation, the model
// list, the caption buttons). Page controls are their pages' business.

#include <algorithm>

#include "app/core/product_description.h"
#include "app/window/auxiliary_windows.h"
#include "app/window/window_background.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/frame_layout.h"
#include "app/window/keyboard_dlg.h"
#include "app/window/window_style.h"
#include "quorviui/controls/battery_ctrl.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/mpanel.h"
#include "quorviui/controls/mpicture.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/carea.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using namespace quorvi;

// Fixed text, not taken from the language texts, so a change of language leaves the product
// caption as it is.
constexpr const char* kProductCaption = "Varnok  M100-WL  (PT)  GAMING  KEYBOARD";
// Fill colours for the transparent areas behind the borders, the caption and the navigation bar.
constexpr ColorRef kBorderColour{5591080};
constexpr ColorRef kCaptionColour{0x130D09};
constexpr ColorRef kNavigationColour{0x1E1712};
// Item texts such as "Key assignment" fit the 80-pixel items at this size.
constexpr int kNavigationTextSize = 11;
constexpr int kCaptionTextSize = 12;
constexpr int kPageTitleSize = 22;
constexpr int kHomeTextSize = 20;
// Text numbers for the caption buttons' tooltips; which of the two close texts shows depends on
// the exit-mode setting (UpdateCloseTooltip).
constexpr int kCloseHideTip = 171;
constexpr int kCloseExitTip = 172;
constexpr int kMinimiseTip = 2;
constexpr int kWebsiteTip = 5;
// Navigation items are square: this size serves as both their width and their height.
constexpr int kNavigationItemSize = 80;

// The navigation bar's items, in order, and the page each shows.
struct NavigationItem {
    // The tab item's own id, which ShowPageHeading matches against kPageHeadings; it is not the
    // item's position in the bar.
    UINT id;
    const char* icon;
    int text;
    // The id of the panel the item shows: InitUI creates it as an MTabLayout and BuildNavigation
    // ties the item to it.
    UINT page;
};
// Ids skip 4, so the settings item has id 5 but position 4; ApplyFrameTexts sets texts by
// position, while headings are looked up by id.
constexpr NavigationItem kNavigationItems[] = {
    {0, "icon/tab_home.png", 50, kHomePageId},       {1, "icon/tab_customkey.png", 51, kKeyAssignmentPageId},
    {2, "icon/tab_macro.png", 52, kMacroPageId},     {3, "icon/tab_light.png", 53, kLightingPageId},
    {5, "icon/tab_config.png", 56, kSettingsPageId},
};

// What the page heading shows for a navigation item (the home page has none).
struct PageHeading {
    UINT item;
    int title;
    const char* icon;
};
// Keyed by item id; the home item (id 0) has no entry, so ShowPageHeading clears the title and
// hides the icon for it.
constexpr PageHeading kPageHeadings[] = {
    {1, 51, "icon/icon_keyboard.png"},
    {2, 52, "icon/icon_macro.png"},
    {3, 53, "icon/icon_lightmode.png"},
    {5, 56, "icon/icon_config.png"},
};

// Tabs that a model's layout shows or hides, by page flag.
struct FlaggedTab {
    int index;
    int flag;
};
// The indices are positions in kNavigationItems; home and settings are not listed, so a layout
// never hides them.
constexpr FlaggedTab kFlaggedTabs[] = {{1, kPageKeyAssignment}, {2, kPageMacros}, {3, kPageLighting}};

// Yields null both for a missing control and for one of another class, which is why every caller
// tests the result.
template <class T>
T* As(MControl* control) {
    return dynamic_cast<T*>(control);
}

void SetVisible(MControl* control, bool visible) {
    if (control) control->SetVisible(visible ? 1 : 0);
}

// Only controls that derive from MControlFont take a title; any other control, or null, is
// silently skipped.
void SetText(MControl* control, const std::string& text) {
    if (auto* captioned = As<MControlFont>(control)) captioned->SetTitle(text.c_str());
}

}  // namespace

// Every control starts with an empty rectangle.
MControl* KeyboardDlg::Make(bool area, const char* class_name, UINT id, const char* text) {
    // Placed by UISize once everything exists.
    return area ? CreateArea(class_name, id, {}, text) : CreateControl(class_name, id, {}, text);
}

// Order matters: the panels must exist before BuildNavigation ties items to them and before
// BuildHomePage and the pages build into them, and everything must exist before the texts are
// applied and UISize places it.
void KeyboardDlg::InitUI(CRect client) {
    // The window's own background, drawn straight into each frame: the picture covers the whole
    // client area, so nothing is filled below it first.
    std::unique_ptr<Image> background = services_.background.valid() ? services_.background.get() : nullptr;
    // Falls back to the background file when the services supply no usable image or it cannot be
    // set.
    if (!SetBKImage(std::move(background))) LoadBKImage(kWindowBackgroundFile);
    for (UINT id : {kBorderLeftId, kBorderRightId, kBorderTopId, kBorderBottomId}) {
        if (auto* border = As<CArea>(Make(true, "CArea", id))) border->SetTransparent(0, 0, kBorderColour);
    }
    BuildCaption();
    // The pages' panels, then the navigation bar that switches between them.
    for (const NavigationItem& item : kNavigationItems) {
        MControl* panel = Make(false, "MTabLayout", item.page);
        // Only the home panel starts visible; the navigation bar switches the others.
        SetVisible(panel, item.page == kHomePageId);
    }
    BuildNavigation();
    BuildHomePage();
    // A page whose panel id does not resolve to an MTabLayout is never built.
    ForEachPage([this](Page& page) {
        if (auto* panel = As<MTabLayout>(GetControl(page.PanelId()))) page.Build(*panel);
    });
    ApplyFrameTexts();
    UISize(client);
}

void KeyboardDlg::BuildCaption() {
    if (auto* back = As<CArea>(Make(true, "CArea", kCaptionBackId))) back->SetTransparent(0, 0, kCaptionColour);
    if (auto* caption = As<MPicture>(Make(true, "MPicture", kCaptionPictureId))) caption->SetImage("pic_caption.png", 1);
    if (auto* logo = As<MPicture>(Make(true, "MPicture", kLogoId))) logo->SetImage("logo/logo.png", 1);
    if (auto* product = As<MText>(Make(true, "MText", kProductCaptionId, kProductCaption))) {
        product->SetFontWidth(kCaptionTextSize);
        product->SetAlignment(kAlignCentre);
    }
    if (auto* title = As<MText>(Make(true, "MText", kPageTitleId))) {
        title->SetFontWidth(kPageTitleSize);
        title->SetAlignment(kAlignLeft);
    }
    if (auto* icon = As<MPicture>(Make(true, "MPicture", kPageIconId))) {
        // A placeholder picture that stays hidden until ShowPageHeading finds a heading with its
        // own icon.
        icon->SetImage("logo/logo.png", 1);
        icon->SetVisible(0);
    }
    // No charge level is read from the keyboard, so the indicator stays hidden rather than show an
    // empty battery.
    if (auto* battery = As<BatteryCtrl>(Make(true, "BatteryCtrl", kBatteryId))) {
        battery->SetBatteryIcon("icon/icon_battery_bkg.png", "icon/icon_batteryvalue.png");
        battery->SetImage("icon/icon_charge.png", 1);
        battery->SetVisible(0);
    }
    if (auto* mode = As<MPicture>(Make(true, "MPicture", kConnectionModeId))) {
        mode->SetImage("icon/mode_usb.png", 1);
        mode->SetVisible(0);
    }
    // Each skin holds MButton::kStateCount state images.
    const std::pair<UINT, const char*> buttons[] = {{kCloseButtonId, "main_sysbtn_close.png"},
                                                    {kMinimiseButtonId, "main_sysbtn_min.png"},
                                                    {kWebsiteButtonId, "main_sysbtn_website.png"}};
    for (const auto& [id, skin] : buttons) {
        if (auto* button = As<CImageButton>(Make(false, "CImageButton", id))) button->SetImage(skin, MButton::kStateCount);
    }
}

void KeyboardDlg::BuildNavigation() {
    if (auto* back = As<CArea>(Make(true, "CArea", kNavigationBackId))) back->SetTransparent(0, 0, kNavigationColour);
    auto* navigation = As<MTabCtrl>(Make(false, "MTabCtrl", kNavigationId));
    // Without the tab control the bar stays empty, and every later use of Navigation() returns
    // early.
    if (!navigation) return;
    navigation->SetTabType(TAB_TYPE_VERTICAL);
    navigation->SetFontWidth(kNavigationTextSize);
    navigation->SetItemSize(kNavigationItemSize, kNavigationItemSize);
    navigation->SetLeftRightPading(0, 80);
    navigation->SetTopBottomPading(0, 400);
    for (const NavigationItem& item : kNavigationItems) {
        // Items get an empty text here; ApplyFrameTexts fills them in from the current language.
        navigation->InsertItem(item.id, std::string(), item.icon, GetControl(item.page));
    }
    // Selecting the home item hides the bar again until a model is chosen.
    navigation->SetSelectItem(kNavHome);
}

void KeyboardDlg::BuildHomePage() {
    auto* home = As<MPanel>(GetControl(kHomePageId));
    if (!home) return;
    if (auto* text = As<MText>(home->CreateControl("MText", kHomeTextId, {}, nullptr))) {
        text->SetFontWidth(kHomeTextSize);
        text->SetAlignment(kAlignCentre);
    }
    if (auto* list = As<CDeviceCtrl>(home->CreateControl("CDeviceCtrl", kDeviceListId, {}, nullptr))) {
        list->SetImage("img_device_state.png", MButton::kStateCount);
    }
    // Stays empty unless ApplyProductDescription finds software information.
    home->CreateControl("MText", kVersionId, {}, nullptr);
    if (auto* copyright = As<MText>(home->CreateControl("MText", kCopyrightId, {}, nullptr))) {
        copyright->SetAlignment(kAlignCentre);
    }
}

void KeyboardDlg::UISize(CRect client) {
    // The close button is the test for a built frame, so a resize that arrives before InitUI has
    // built the controls places nothing.
    if (!GetControl(kCloseButtonId)) return;
    for (const ControlPlace& place : FrameLayout(client)) {
        if (MControl* control = GetControl(place.id)) control->SetRect(place.rect);
    }
    // Pages are placed after the frame, so each one gets the rectangle its panel has just taken.
    ForEachPage([this](Page& page) {
        if (MControl* panel = GetControl(page.PanelId())) page.Place(panel->GetRect());
    });
}

// Every text of the frame, from the current language: at the start and after each change of language.
void KeyboardDlg::ApplyFrameTexts() {
    if (MTabCtrl* navigation = Navigation()) {
        // Texts are set by position: the index into kNavigationItems equals the item's position in
        // the bar.
        for (int index = 0; index < int(std::size(kNavigationItems)); ++index) {
            navigation->SetItemText(index, Text(kNavigationItems[index].text));
        }
    }
    UpdateCloseTooltip();
    if (auto* minimise = As<CImageButton>(GetControl(kMinimiseButtonId))) minimise->SetTooltip(Text(kMinimiseTip));
    if (auto* website = As<CImageButton>(GetControl(kWebsiteButtonId))) website->SetTooltip(Text(kWebsiteTip));
    // home_text_ remembers which heading applies, so a change of language keeps "not connected" if
    // that is what was showing.
    SetText(GetControl(kHomeTextId), Text(home_text_));
    ShowPageHeading(state_.current_page);
}

void KeyboardDlg::OnLanguageChanged() {
    ApplyFrameTexts();
    // The tray's menu speaks the new language too.
    if (services_.desktop.IsTrayIconShown()) {
        // The tray icon is only rebuilt when it is already shown; a hidden icon stays hidden.
        services_.desktop.RemoveTrayIcon();
        AddTrayIcon();
    }
    ForEachPage([](Page& page) { page.OnLanguageChanged(); });
}

void KeyboardDlg::UpdateCloseTooltip() {
    const bool exits = services_.settings.ReadSetting(kSettingExitMode) == kExitModeExit;
    if (auto* close = As<CImageButton>(GetControl(kCloseButtonId))) close->SetTooltip(Text(exits ? kCloseExitTip : kCloseHideTip));
}

// ---- the product description and layouts ----

void KeyboardDlg::ApplyProductDescription() {
    // Replaces the whole description; every listed keyboard enters the model list in state 0 until
    // presence marks it.
    product_ = LoadProductDescription(services_.program_folder);
    if (CDeviceCtrl* list = DeviceList()) {
        for (const KeyboardEntry& keyboard : product_.keyboards) {
            list->AddDevice(keyboard.name, keyboard.vendor_id, keyboard.product_id, keyboard.device_type, 0);
        }
    }
    AddConnectionFilters(services_.devices, product_.connection_modes);
    // The presence tracker learns the same connection modes that the device filters were given.
    presence_.SetEntries(ConnectionEntriesOf(product_.connection_modes));
    const SoftwareInfo& software = product_.software;
    if (software.present) {
        SetText(GetControl(kVersionId), "Ver: " + software.version);
        if (!software.copyright.empty()) SetText(GetControl(kCopyrightId), software.copyright);
    }
    update_work_.SetProduct(software.version, software.upgrade_url);
    // The default model's layout and database are in place before device notifications start.
    LoadLayoutFor(kKeyboardDeviceType);
    StartDeviceNotifications();
}

void KeyboardDlg::LoadLayoutFor(int device_type) {
    // Changes a copy and swaps it in with SetLayout, so anyone still holding the previous layout
    // keeps an unchanged one.
    auto layout = std::make_shared<LayoutState>(*state_.Layout());
    const LayoutLoadResult result = LoadLayout(services_.program_folder, product_.keyboards, device_type, *layout);
    // The loader may settle on a device type other than the one asked for; the result is what
    // counts from here on.
    state_.device_type = result.device_type;
    KeyboardDB& database = services_.database;
    if (database.IsOpen()) database.Close();
    // Each keyboard name has its own database under the user data folder, so switching models
    // closes the old one first.
    database.OpenFor(services_.user_data_folder, result.keyboard_name);
    database.SetDeviceType(result.device_type);
    state_.SetKeyboardName(result.keyboard_name);
    // Another model has not seen our mode select yet.
    state_.light_mode_sent = false;
    // Tabs are adjusted before the layout is published, and the pages hear of it last, when the
    // state already holds it.
    ApplyTabVisibility(*layout);
    state_.SetLayout(layout);
    ForEachPage([&](Page& page) { page.OnLayoutLoaded(*layout); });
}

void KeyboardDlg::ApplyTabVisibility(const LayoutState& layout) {
    MTabCtrl* navigation = Navigation();
    if (!navigation) return;
    for (const FlaggedTab& tab : kFlaggedTabs) navigation->SetItemVisible(tab.index, layout.HasPage(tab.flag) ? 1 : 0);
}

// ---- presence ----

void KeyboardDlg::ApplyPresence() {
    const PresenceSnapshot snapshot = presence_.LastSnapshot();
    // Message boxes are kept; only the other auxiliary windows close.
    CloseAuxiliaryWindows(MessageBoxes::kKeep);
    const std::vector<int>& present_types = snapshot.presence.present_device_types;
    if (CDeviceCtrl* list = DeviceList()) {
        // Every state is cleared first, so a model that went away loses its mark.
        list->ResetAllState();
        for (int type : present_types) list->SetDeviceState(type, CDeviceCtrl::kStatePresent);
    }
    const bool connected = snapshot.decision.view == ConnectionView::Connected;
    home_text_ = connected ? kSelectKeyboardText : kNotConnectedText;
    SetText(GetControl(kHomeTextId), Text(home_text_));
    SetVisible(GetControl(kConnectionModeId), connected);
    // While disconnected the window returns to home and the pages hear of the change, but no jobs
    // are queued.
    if (!connected) {
        SelectNavigation(kNavHome);
        ForEachPage([&](Page& page) { page.OnPresenceChanged(snapshot); });
        return;
    }
    // A model other than the one in use came: its layout and database take over.
    if (!present_types.empty() &&
        std::find(present_types.begin(), present_types.end(), state_.device_type.load()) == present_types.end()) {
        LoadLayoutFor(present_types.front());
    }
    ShowNavigation(true);
    SelectNavigation(kNavKeyAssignment);
    ForEachPage([&](Page& page) { page.OnPresenceChanged(snapshot); });
    // The snapshot's jobs are queued only after the pages have seen the new presence.
    for (int job : snapshot.decision.jobs) worker_.QueueJob(job);
}

// ---- the frame's control notifications ----

void KeyboardDlg::RegisterFrameRoutes() {
    // Wraps an action that returns nothing into a handler that reports the notice as handled (1).
    const auto clicked = [](auto action) {
        return [action](const ControlNotice&) -> LRESULT {
            action();
            return 1;
        };
    };
    // The notice's wparam carries the index of the item clicked.
    dispatch_.Add(kNavigationId, QN_CLICKED, [this](const ControlNotice& notice) { return OnNavigation(int(notice.wparam)); });
    dispatch_.Add(kDeviceListId, QN_PRESSED, [this](const ControlNotice&) { return OnModelChosen(); });
    dispatch_.Add(kCloseButtonId, QN_CLICKED, clicked([this] { OnCloseButton(); }));
    dispatch_.Add(kMinimiseButtonId, QN_CLICKED, clicked([this] { OnMinimize(); }));
    dispatch_.Add(kSpareButtonId, QN_CLICKED, IgnoreNotice);
    // An empty address from the product description is ignored by OpenAddress.
    dispatch_.Add(kWebsiteButtonId, QN_CLICKED, clicked([this] { OpenAddress(product_.software.website_url); }));
    dispatch_.Add(kStoreButtonId, QN_CLICKED, clicked([this] { OpenAddress(product_.software.store_url); }));
}

LRESULT KeyboardDlg::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    return dispatch_.Dispatch({id, code, wparam, lparam});
}

// Example: with page 1 shown, choosing 3 hides page 1 and shows page 3; choosing 3 again only
// calls OnShown on page 3 once more.
LRESULT KeyboardDlg::OnNavigation(int index) {
    if (!Navigation()) return 0;
    ShowPageHeading(index);
    state_.current_page = index;
    // Going home hides the bar; OnModelChosen and ApplyPresence show it again.
    if (index == kNavHome) ShowNavigation(false);
    if (index != shown_page_) {
        const int left = std::exchange(shown_page_, index);
        ForEachPage([&](Page& page) {
            if (page.NavigationIndex() == left) page.OnHidden();
        });
    }
    // A page chosen again is shown again: it reads its data anew.
    ForEachPage([&](Page& page) {
        if (page.NavigationIndex() == index) page.OnShown();
    });
    // The live lighting follows the page.
    worker_.Wake();
    return 1;
}

void KeyboardDlg::ShowPageHeading(int index) {
    MTabCtrl* navigation = Navigation();
    if (!navigation) return;
    // Translates the position into the item's id, since kPageHeadings is keyed by id.
    const UINT item = navigation->GetItemID(index);
    const auto heading = std::find_if(std::begin(kPageHeadings), std::end(kPageHeadings),
                                      [item](const PageHeading& h) { return h.item == item; });
    const bool has_heading = heading != std::end(kPageHeadings);
    SetText(GetControl(kPageTitleId), has_heading ? Text(heading->title) : std::string());
    if (auto* icon = As<MPicture>(GetControl(kPageIconId))) {
        if (has_heading) icon->SetImage(heading->icon, 1);
        icon->SetVisible(has_heading ? 1 : 0);
    }
}

LRESULT KeyboardDlg::OnModelChosen() {
    // The bar is shown and key assignment selected even when no model turns out to be chosen.
    ShowNavigation(true);
    SelectNavigation(kNavKeyAssignment);
    const CDeviceCtrl* list = DeviceList();
    const int type = list ? list->GetCurDeviceType() : 0;
    // Type 0 means nothing is selected in the list, so the notice reports not handled.
    if (type == 0) return 0;
    // Choosing the model already in use neither reloads its layout nor queues a job.
    if (type == state_.device_type) return 1;
    LoadLayoutFor(type);
    worker_.QueueJob(kJobModelChosen);
    return 1;
}

void KeyboardDlg::SelectNavigation(int index) {
    MTabCtrl* navigation = Navigation();
    if (!navigation) return;
    // Selecting reports the choice like a click does; an item already selected is applied again.
    if (navigation->GetSelectItem() == index) {
        OnNavigation(index);
    } else {
        navigation->SetSelectItem(index);
    }
}

void KeyboardDlg::ShowNavigation(bool shown) {
    SetVisible(GetControl(kNavigationId), shown);
    SetVisible(GetControl(kNavigationBackId), shown);
}

void KeyboardDlg::OpenAddress(const std::string& address) {
    if (!address.empty()) services_.desktop.OpenWebAddress(address);
}

// Null when the tab control is missing or of another class.
MTabCtrl* KeyboardDlg::Navigation() { return As<MTabCtrl>(GetControl(kNavigationId)); }

CDeviceCtrl* KeyboardDlg::DeviceList() { return As<CDeviceCtrl>(GetControl(kDeviceListId)); }

}  // namespace tastrel
