#pragma once
// A busy window: the product's logo, a spinning animation and a small close button. It steps the
// animation on its own 18 ms timer and lives until the program (or the close button) closes it.

#include "quorviui/popup/mpopup_wnd.h"

namespace quorvi {

class CGifPicture;

class LoadingWnd : public MPopupWnd {
public:
    static constexpr DWORD kStyle = 0x96020000;
    static constexpr UINT kFrameTimerId = 100;
    static constexpr UINT kFrameMs = 18;
    static constexpr UINT kCloseId = 1;
    static constexpr UINT kAnimationId = 2;
    static constexpr UINT kLogoId = 3;
    static constexpr const char* kAnimationImage = "loading/loading.gif";
    static constexpr const char* kLogoImage = "logo/logo_loading.png";
    static constexpr const char* kCloseImage = "img_sys_close.png";

    explicit LoadingWnd(MObject* owner = nullptr);

    // Makes the window "Loading Window" in `rect` (screen coordinates), shown at once.
    BOOL CreateDlg(HWND owner, CRect rect);

    BOOL OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    void OnTimer(UINT id) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) override;

    int GetFrameCounter() const { return m_nCounter; }
    CGifPicture* GetAnimation() const { return m_pAnimation; }

private:
    int m_nCounter = 0;
    CGifPicture* m_pAnimation = nullptr;
};

}  // namespace quorvi
