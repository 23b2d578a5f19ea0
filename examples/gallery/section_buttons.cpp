// Buttons: push, image, text, help, timer, upgrade, download and icon buttons.

#include "examples/gallery/gallery_page.h"
#include "examples/gallery/pinned.h"
#include "quorviui/controls/cicon_button.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/ctext_button.h"
#include "quorviui/controls/ctimer_button.h"
#include "quorviui/controls/download_button.h"
#include "quorviui/controls/upgrade_button.h"

namespace gallery {

using namespace quorvi;

namespace {

// The four states of a skinned button class, then a live one.
template <typename Button>
void StateRow(GalleryPage& page, const char* class_name, const char* skin, int width, int height, const char* title) {
    // Each row is captioned with the class name; the four pinned cells and then the live cell are
    // requested after it, in that order.
    page.Row(class_name, height);
    // state runs from 0 to 3, the same numbering as kStateNames and PinnedButton::Pin (0 normal, 1
    // hover, 2 pressed, 3 disabled), so each caption names the look its cell is pinned to.
    for (int state = 0; state < 4; ++state) {
        auto* button = page.Add<PinnedButton<Button>>(page.Cell(width, kStateNames[state]), title);
        // The 4 matches the four states, whose captions kStateNames lists in frame order.
        button->SetImage(skin, 4);
        // Pin(3) calls SetEnabled(0) and Pin(0) to Pin(2) call SetState; PinnedButton ignores
        // mouse move and left-button events, so no mouse action changes the pinned look.
        button->Pin(state);
    }
    // The last cell is the plain class, created by class name and not pinned, so it takes the
    // mouse like any other button.
    page.Create<Button>(class_name, page.Cell(width, "try it"), title)->SetImage(skin, 4);
}

}  // namespace

void BuildButtons(GalleryPage& page) {
    StateRow<MButton>(page, "MButton", "btn_apply.png", 110, 30, "Apply");
    // A nullptr title gives the close-button row no text, only the 30 by 30 skin.
    StateRow<CImageButton>(page, "CImageButton", "main_sysbtn_close.png", 30, 30, nullptr);

    page.Row("CImageButton (balloon tip on hover)", 28);
    // Each skin gets its own 28-wide cell with no caption, and its file name goes into its tooltip
    // text.
    for (const char* skin : {"imgbtn_add.png", "imgbtn_del.png", "imgbtn_edit.png", "imgbtn_import.png", "imgbtn_export.png"}) {
        auto* button = page.Create<CImageButton>("CImageButton", page.Cell(28));
        button->SetImage(skin, 4);
        button->SetAirBladderMode(AIRBLADDER_MODE_HOVER);
        button->SetTooltip(std::string("Balloon tip of ") + skin);
    }

    page.Row("CTextButton", 30);
    for (int state = 0; state < 4; ++state)
        page.Add<PinnedButton<CTextButton>>(page.Cell(110, kStateNames[state]), "Forgot it?")->Pin(state);
    page.Create<CTextButton>("CTextButton", page.Cell(110, "try it"), "Forgot it?");

    page.Row("CHelpButton (tooltip)", 30);
    auto* help = page.Create<CHelpButton>("CHelpButton", page.Cell(30, "hover me"));
    help->SetImage("btn_help.png", 4);
    help->SetTooltip("A help button explains; it reports nothing");

    page.Row("CTimerButton", 30);
    auto* timer = page.Create<CTimerButton>("CTimerButton", page.Cell(130, "counting down"), "Restart");
    timer->SetImage("btn_apply.png", 4);
    timer->SetRun(1);
    // The handler ignores the notification code, so any notification from this button's ID calls
    // SetRun(1) again and restarts the countdown.
    page.OnNotify(timer->GetControlID(), [timer](UINT, WPARAM, LPARAM) { timer->SetRun(1); });
    // This one never gets SetRun, so it sits beside the running timer for comparison.
    auto* idle = page.Create<CTimerButton>("CTimerButton", page.Cell(130, "idle"), "Restart");
    idle->SetImage("btn_apply.png", 4);

    page.Row("UpgradeButton", 30);
    const char* upgrade_captions[] = {"up to date", "update waiting", "disabled"};
    // i picks the case: 0 has no update, 1 has an update waiting, and 2 has none and is disabled,
    // matching upgrade_captions by index.
    for (int i = 0; i < 3; ++i) {
        auto* upgrade = page.Add<UpgradeButton>(page.Cell(130, upgrade_captions[i]), "Software");
        upgrade->SetImage("btn_apply.png", 4);
        upgrade->SetUpgradeStatus(i == 1);
        if (i == 2) upgrade->SetEnabled(0);
    }

    page.Row("DownloadButton", 30);
    // percents and download_captions pair by index: 0 is ready, 45 is downloading and 100 is done.
    const int percents[] = {0, 45, 100};
    const char* download_captions[] = {"ready", "downloading", "done"};
    for (int i = 0; i < 3; ++i) {
        auto* download = page.Add<DownloadButton>(page.Cell(130, download_captions[i]), "Firmware");
        download->SetImage("btn_apply.png", 4);
        download->SetIconImage("imgbtn_import.png", 4);
        download->SetDownloadProcess(percents[i]);
    }

    page.Row("CIconButton (a group, tips on hover)", 64);
    const char* icons[] = {"icon/icon_keyboard.png", "icon/icon_macro.png", "icon/icon_lightmode.png", "icon/icon_config.png"};
    const char* names[] = {"Keys", "Macros", "Lighting", "Settings"};
    // The four icon buttons share the group "pages", and only i == 1 (Macros) starts checked.
    for (int i = 0; i < 4; ++i) {
        auto* icon = page.Create<CIconButton>("CIconButton", page.Cell(72), names[i]);
        icon->SetImage("img_customkey.png", 4);
        icon->SetFrameSize(8);
        icon->SetIconImage(icons[i], 1);
        // The text sits in a band from 42 to 60 inside the 72-wide cell, below the icon.
        icon->SetTextRect(CRect(0, 42, 72, 60));
        icon->SetFontWidth(12);
        icon->SetGroupName("pages");
        // The tip is built from the name, e.g. "Keys" gives the pieces "Keys", "Opens the page of"
        // and "Keys.".
        icon->SetTips(names[i], "Opens the page of", std::string(names[i]) + ".");
        if (i == 1) icon->SetCheck(1);
    }
}

}  // namespace gallery
