/*
 * Shows a busy window with a centred logo, an animation below it and a close button in the
 * top-right corner. InitUI creates the three controls and UISize lays them out from the client
 * rectangle. OnInitDialog starts the frame timer, and OnTimer works out the animation frame from
 * how many ticks have passed, rather than stepping one frame per tick. A click on the close button
 * is passed to the parent before the window closes itself.
 */
#include "quorviui/popup/loading_wnd.h"

#include <algorithm>

#include "quorviui/controls/cgif_picture.h"
#include "quorviui/controls/cimage_button.h"
#include "quorviui/controls/mpicture.h"
#include "quorviui/core/notifications.h"

namespace quorvi {
namespace {

constexpr int kCloseSize = 16;
constexpr int kCloseMargin = 8;
constexpr int kLogoTop = 16;
// The animation's frames last this long unless the image says otherwise.
constexpr int kDefaultFrameDelayMs = 80;

}  // namespace

LoadingWnd::LoadingWnd(MObject* owner) : MPopupWnd(owner) {}

BOOL LoadingWnd::CreateDlg(HWND owner, CRect rect) { return MWindow::Create(owner, "Loading Window", kStyle, 0, rect) ? 1 : 0; }

BOOL LoadingWnd::OnInitDialog() {
    MPopupWnd::OnInitDialog();
    // Without this timer the counter never advances and the animation stays on its first frame.
    SetTimer(kFrameTimerId, kFrameMs);
    return 1;
}

void LoadingWnd::InitUI(CRect client) {
    if (auto* logo = dynamic_cast<MPicture*>(CreateControl("MPicture", kLogoId, CRect(), nullptr))) logo->SetImage(kLogoImage, 1);
    m_pAnimation = dynamic_cast<CGifPicture*>(CreateControl("CGifPicture", kAnimationId, CRect(), nullptr));
    if (m_pAnimation) m_pAnimation->SetImage(kAnimationImage);
    if (auto* close = dynamic_cast<CImageButton*>(CreateControl("CImageButton", kCloseId, CRect(), nullptr)))
        close->SetImage(kCloseImage, 4);
    // Lays out at once, since the controls were created with empty rectangles.
    UISize(client);
}

void LoadingWnd::UISize(CRect client) {
    if (MControl* close = GetControl(kCloseId))
        close->SetRect(CRect(client.right - kCloseMargin - kCloseSize, client.top + kCloseMargin, client.right - kCloseMargin,
                             client.top + kCloseMargin + kCloseSize));
    int logo_bottom = client.top + kLogoTop;
    if (auto* logo = dynamic_cast<MPicture*>(GetControl(kLogoId))) {
        const CSize size = logo->GetImageSize();
        logo->SetRect(CRect(CPoint(client.left + (client.Width() - size.cx) / 2, client.top + kLogoTop), size));
        logo_bottom = logo->GetRect().bottom;
    }
    if (m_pAnimation) {
        const CSize size = m_pAnimation->GetImageSize();
        // Centres the animation in the space below the logo, and the max keeps it from rising over
        // the logo when it is taller than that space. Example: client 200 high, logo bottom 56 and
        // animation 64 high give a top of 56 + (200 - 56 - 64) / 2 = 96.
        const int top = logo_bottom + std::max(0, (client.bottom - logo_bottom - size.cy) / 2);
        m_pAnimation->SetRect(CRect(CPoint(client.left + (client.Width() - size.cx) / 2, top), size));
    }
}

void LoadingWnd::OnTimer(UINT id) {
    if (id != kFrameTimerId) return;
    ++m_nCounter;
    // The counter advances even when there is nothing to animate.
    if (!m_pAnimation || m_pAnimation->GetFrameCount() < 2) return;
    const ImgResInfo* info = m_pAnimation->GetImageInfo();
    const int image_delay = info && info->image ? info->image->FrameDelayMs(0) : 0;
    // A frame lasts the image's first-frame delay, or 80 ms when it gives none, but never less
    // than one 18 ms tick.
    const int delay = std::max(int(kFrameMs), image_delay > 0 ? image_delay : kDefaultFrameDelayMs);
    // The frame index is elapsed time over frame length: counter 10 with an 80 ms delay gives 180
    // / 80 = frame 2. The 64-bit product keeps a long-running counter from overflowing the
    // multiplication.
    m_pAnimation->ShowFrame(int(std::int64_t(m_nCounter) * kFrameMs / delay));
}

LRESULT LoadingWnd::OnMessage(UINT id, UINT code, WPARAM, LPARAM) {
    if (id == kCloseId && code == QN_CLICKED) {
        // The parent hears of the click before the window is closed.
        SendMessageToParent(kCloseId, QN_CLICKED, 0, 0);
        CloseWindow();
    }
    return 0;
}

}  // namespace quorvi
