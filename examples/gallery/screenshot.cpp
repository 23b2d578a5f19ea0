#include "examples/gallery/screenshot.h"

#include "quorviui/render/draw_context.h"
#include "quorviui/os/window_system.h"

namespace gallery {

using namespace quorvi;

namespace {

// Delivers what the closed popups left behind (their windows' last messages).
void Settle() {
    WindowSystem& ws = WindowSystem::Instance();
    MSG msg;
    while (ws.GetMessageUntil(msg, ws.NowMs())) ws.DispatchMessage(msg);
}

}  // namespace

bool SaveScreenshot(GalleryWindow& window, const std::string& path, int only_page) {
    PaintManager& pm = window.GetPaintManager();
    const CRect client = pm.GetClientRect();
    const int pages = window.GetPageCount();
    if (only_page >= pages) return false;
    const int first = only_page >= 0 ? only_page : 0, last = only_page >= 0 ? only_page : pages - 1;
    Surface sheet(CSize(client.Width(), client.Height() * (last - first + 1)));
    if (!sheet.IsValid()) return false;
    DrawContext dc(sheet);
    CRect own_screen;
    window.GetWindowRect(own_screen);
    for (int i = first; i <= last; ++i) {
        window.SelectPage(i);
        std::vector<MDialog*> popups;
        for (const auto& step : window.Page(i).ShotSteps())
            for (MDialog* popup : step())
                if (popup) popups.push_back(popup);
        // Popups lay themselves out as they open and are composed directly: no message is pumped
        // while they are up, so none closes itself (a menu that loses activation) before its picture.
        const CPoint origin(0, client.Height() * (i - first));
        dc.Blit(CRect(origin, client.Size()), pm.Compose(client), CPoint());
        for (MDialog* popup : popups) {
            CRect screen;
            if (!popup->GetWindowRect(screen)) continue;
            PaintManager& popup_pm = popup->GetPaintManager();
            const Surface& pixels = popup_pm.Compose(popup_pm.GetClientRect());
            const CRect at(screen.TopLeft() - own_screen.TopLeft() + origin, screen.Size());
            ClipScope clip(dc, CRect(origin, client.Size()));
            dc.Blend(at, pixels, CPoint());
        }
        // The popups go before the next page; a drop-down or menu closes with its window.
        for (MDialog* popup : popups)
            if (popup != window.GetPaintManager().GetAirBladder()) popup->DestroyWindow();
        pm.ShowAirBladder(0, 0);
        Settle();
    }
    return sheet.WritePng(path);
}

}  // namespace gallery
