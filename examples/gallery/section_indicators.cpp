// Pictures, progress, level, battery and device list.

#include "examples/gallery/gallery_page.h"
#include "examples/gallery/pinned.h"
#include "quorviui/controls/battery_ctrl.h"
#include "quorviui/controls/cdevice_ctrl.h"
#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cphoto_frame.h"
#include "quorviui/controls/cslider_picture.h"
#include "quorviui/controls/mlevel_ctrl.h"
#include "quorviui/controls/mprogress.h"

namespace gallery {

using namespace quorvi;

void BuildIndicators(GalleryPage& page) {
    page.Row("MPicture", 60);
    page.Create<MPicture>("MPicture", page.Cell(160, "natural size"))->SetImage("logo/logo.png", 1);
    auto* stretched = page.Create<MPicture>("MPicture", page.Cell(200, "nine-grid, margin 18"));
    stretched->SetImage("img_tip_bk.png", 1);
    // Margin 18 is the nine-grid margin named in the caption, so the corners stay unscaled while
    // the middle stretches.
    stretched->SetShowMode(SHOW_MODE_STRETCH, 18);
    auto* framed = page.Create<MPicture>("MPicture", page.Cell(200, "four margins"));
    framed->SetImage("bk_prompt.png", 1);
    // Four separate margins, passed as 30, 20, 30, 20.
    framed->SetShowModeMID(30, 20, 30, 20);

    page.Row("CPhotoFrame", 52);
    // Pinned with the button numbering 0 to 3, so the frame shows normal, hover, pressed and
    // disabled side by side.
    for (int state = 0; state < 4; ++state) {
        auto* photo = page.Add<PinnedButton<CPhotoFrame>>(page.Cell(52, kStateNames[state]));
        photo->SetImage("icon/icon_keyboard.png", 1);
        photo->SetShowMode(SHOW_MODE_NORMAL, 0);
        photo->SetPhotoFrame("img_device_state.png");
        photo->Pin(state);
    }

    page.Row("CSliderPicture", 50);
    // Each mode gets its own cell, in the order left, top, right.
    const std::pair<SLIDER_MODE, const char*> modes[] = {
        {SLIDER_MODE_LEFT, "from the left"}, {SLIDER_MODE_TOP, "from the top"}, {SLIDER_MODE_RIGHT, "from the right"}};
    for (const auto& [mode, caption] : modes) {
        auto* slide = page.Create<CSliderPicture>("CSliderPicture", page.Cell(150, caption));
        slide->SetImage("logo/logo_loading.png", 1);
        slide->SetShowMode(SHOW_MODE_STRETCH, 0);
        slide->SetRun(1, mode);
        // A still picture shows the reveal partway.
        page.OnScreenshot([slide, mode = mode] {  // clang 14 cannot capture a structured binding
            const CSize size = slide->GetRect().Size();
            // The reveal is measured along height for the top mode and along width for the side
            // modes.
            const int full = mode == SLIDER_MODE_TOP ? size.cy : size.cx;
            while (slide->IsRunning() && slide->GetRevealed() * 10 < full * 6) slide->OnControlTimer();
            // It opens no window, so there is nothing to compose or destroy.
            return std::vector<MDialog*>();
        });
    }

    page.Row("CGifPicture", 80);
    auto* running = page.Create<CGifPicture>("CGifPicture", page.Cell(80, "running"));
    running->SetImage("loading/loading.gif");
    running->SetShowMode(SHOW_MODE_STRETCH, 0);
    running->SetRunState(1, 0);
    auto* hover = page.Create<CGifPicture>("CGifPicture", page.Cell(80, "runs on hover"));
    hover->SetImage("loading.gif");
    hover->SetShowMode(SHOW_MODE_STRETCH, 0);
    // With mouse-move activity on, this picture runs while hovered, as its caption says.
    hover->SetMouseMoveActive(true);
    hover->SetRunState(1, 4);

    page.Row("MProgress", 24);
    const int values[] = {0, 35, 100};
    for (int value : values) {
        // Each caption is the value with a percent sign, e.g. "35%".
        auto* progress = page.Create<MProgress>("MProgress", page.Cell(120, (std::to_string(value) + "%").c_str()));
        progress->SetBackGroundImage("img_progress_bk.png");
        progress->SetForeGroundImage("img_progress_fore.png");
        progress->SetProgress(value);
    }
    auto* text = page.Create<MProgress>("MProgress", page.Cell(160, "with its caption"));
    text->SetTitle("Downloading ");
    // Shows the title "Downloading " followed by the value 64.
    text->EnableShowText(1);
    text->SetProgress(64);
    auto* busy = page.Create<MProgress>("MProgress", page.Cell(120, "busy"));
    // The busy bar runs without a fixed value.
    busy->SetRun(1, 20);
    auto* disabled = page.Create<MProgress>("MProgress", page.Cell(120, "disabled, no skin"));
    disabled->SetProgress(50);
    disabled->SetEnabled(0);

    page.Row("MLevelCtrl", 14);
    // The default range, 0 to 15 according to the caption, at 9.
    page.Create<MLevelCtrl>("MLevelCtrl", page.Cell(320, "0 .. 15 at 9; click a cell"))->SetLevelValue(9);
    auto* small = page.Create<MLevelCtrl>("MLevelCtrl", page.Cell(160, "1 .. 4 at 3, disabled"));
    small->SetRangeValue(1, 4);
    small->SetLevelValue(3);
    small->SetEnabled(0);

    page.Row("BatteryCtrl", 24);
    // Each tuple gives level, charging flag and caption; only the 80 entry is charging.
    const std::tuple<int, BOOL, const char*> batteries[] = {{15, 0, "15%"}, {60, 0, "60%"}, {80, 1, "charging"}};
    for (const auto& [level, charging, caption] : batteries) {
        auto* battery = page.Create<BatteryCtrl>("BatteryCtrl", page.Cell(100, caption));
        battery->SetBatteryIcon("icon/icon_battery_bkg.png", "icon/icon_batteryvalue.png");
        battery->SetImage("icon/icon_charge.png", 1);
        battery->SetBatteryInfo(level, charging);
    }
    // No icons are set here, to show the control without images.
    page.Create<BatteryCtrl>("BatteryCtrl", page.Cell(100, "without images"))->SetBatteryInfo(45, 0);

    page.Row("CDeviceCtrl", 184);
    auto* devices = page.Create<CDeviceCtrl>("CDeviceCtrl", page.Cell(372, "present, absent, waiting; press one"));
    devices->SetImage("img_device_state.png", 4);
    devices->AddDevice("Varnok M100", 0, 0, 201, 0);
    devices->AddDevice("Varnok M100-WL", 0, 0, 202, 0);
    devices->AddDevice("Varnok K60", 0, 0, 150, 1);
    // 201 is the fourth argument of the first AddDevice, so this changes the state of the first
    // device only.
    devices->SetDeviceState(201, 1);
}

}  // namespace gallery
