/*
 * Builds a fixed-size modal dialog from quorvi controls. Open loads the background and creates the
 * window, and InitUI lays out the caption, message and buttons from the client size. OnMessage
 * maps button clicks to OK or cancel, and ShowUIMessage turns the modal result into 1 or 2.
 */
#include "app/window/ui_message_box.h"

#include <memory>

#include "app/window/window_style.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"

namespace tastrel {
namespace {

using namespace quorvi;

constexpr int kTextSize = 16;
constexpr int kButtonTextSize = 14;
constexpr int kBackgroundMargin = 30;
// Text numbers looked up through the TextSource for the button labels.
constexpr int kOkText = 20;
constexpr int kYesText = 23;
constexpr int kNoText = 25;

}  // namespace

CUIMessageBox::CUIMessageBox(std::string caption, std::string message, int layout, TextSource texts)
    : caption_(std::move(caption)), message_(std::move(message)), layout_(layout), texts_(std::move(texts)) {}

BOOL CUIMessageBox::OnInitDialog() {
    MDialog::OnInitDialog();
    SetWindowPos(0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 1;
}

void CUIMessageBox::InitUI(CRect client) {
    SetLayeredWindow(1);
    // Positions follow the client size; with a 380 x 200 client, the message band spans y 70 to
    // 130 and the buttons y 160 to 190.
    const int w = client.Width(), h = client.Height();
    if (auto* caption = dynamic_cast<MText*>(CreateControl("MText", kCaptionId, {20, 15, w - 20, 40}, caption_.c_str()))) {
        caption->SetFontWidth(kTextSize);
        caption->SetAlignment(kAlignCentre);
    }
    if (auto* message = dynamic_cast<MText*>(
            CreateControl("MText", kMessageId, {20, h / 2 - 30, w - 20, h / 2 + 30}, message_.c_str()))) {
        message->SetFontWidth(kTextSize);
        message->SetAlignment(kAlignCentre);
        message->EnableVCenter(1);
        message->EnableMultiLine(1);
    }
    // A layout other than the two constants gets no button at all.
    if (layout_ == kMessageBoxOneButton) {
        AddButton(kFirstButtonId, {60, h - 40, w - 60, h - 10}, kOkText);
    } else if (layout_ == kMessageBoxTwoButtons) {
        // Two 100-wide buttons with 40 between them, centred: at w = 380 they run from 70 to 170
        // and from 210 to 310.
        AddButton(kFirstButtonId, {w / 2 - 120, h - 40, w / 2 - 20, h - 10}, kYesText);
        AddButton(kSecondButtonId, {w / 2 + 20, h - 40, w / 2 + 120, h - 10}, kNoText);
    }
}

void CUIMessageBox::AddButton(UINT id, CRect rect, int text) {
    const std::string title = texts_(text);
    if (auto* button = dynamic_cast<MButton*>(CreateControl("MButton", id, rect, title.c_str()))) {
        button->SetImage(kApplyButtonSkin, MButton::kStateCount);
        button->SetFontWidth(kButtonTextSize);
    }
}

LRESULT CUIMessageBox::OnMessage(UINT id, UINT code, WPARAM, LPARAM) {
    // Only clicks are handled: the first button ends with OK, the second with cancel, and anything
    // else is left unhandled.
    if (code != QN_CLICKED) return 0;
    if (id == kFirstButtonId) {
        DoOK();
        return 1;
    }
    if (id == kSecondButtonId) {
        DoCancel();
        return 1;
    }
    return 0;
}

bool CUIMessageBox::Open(MWindow* owner) {
    LoadBKImage("bk_prompt.png");
    SetBackMode(BACK_MODE_STRETCH, kBackgroundMargin);
    if (!Create(owner ? owner->GetSafeHwnd() : 0, kTitle, kDialogStyle, WS_EX_TOOLWINDOW, {0, 0, kWidth, kHeight})) {
        return false;
    }
    CenterWindow(owner);
    return true;
}

int ShowUIMessage(const std::string& message, MWindow* owner, const std::string& caption, int layout,
                  const TextSource& texts) {
    auto box = std::make_unique<CUIMessageBox>(caption, message, layout, texts);
    // A box whose window could not be made counts as the second button, the same as a refusal.
    if (!box->Open(owner)) return kMessageBoxSecondButton;
    const UINT result = box->ShowModal(SW_SHOWNORMAL);
    return result == IDOK ? kMessageBoxFirstButton : kMessageBoxSecondButton;
}

}  // namespace tastrel
