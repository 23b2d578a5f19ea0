// MEdit's editor: opening and closing it, its focus and caret, and the keys, characters and
// input-method composition that reach it through the field's window.

#include <utility>
#include <vector>

#include "quorviui/controls/edit_popup.h"
#include "quorviui/controls/medit.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/text_input.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

// Returns 0 while the field has no paint manager, so every use below that needs the window also
// needs the manager.
HWND MEdit::Window() const { return m_pManager ? m_pManager->GetPaintWindow() : 0; }

bool MEdit::IsLayeredWindow() const { return m_pManager && m_pManager->IsLayered(); }

// Reports the popup's handle only while the editor is open; a popup that is kept after closing
// gives 0.
HWND MEdit::GetEditPopup() const { return m_popup && m_bEditShown ? m_popup->GetSafeHwnd() : 0; }

// Calling this again while the editor is open keeps the typed text, but places the editor again,
// selects everything and sends the begin notification once more.
void MEdit::ShowEdit() {
    if (m_bReadOnly || !m_bEnabled || !m_pManager) return;
    if (!m_bEditShown) {
        // A new editing starts from the field's text, unmodified.
        ConfigureBox();
        m_box.SetText(m_strTitle);
        m_bEditShown = true;
    }
    PlaceEditor();
    m_box.Editor().SetSelection(0, m_box.Text().size());
    m_box.ScrollToCaret();
    SetEditState(kStatePressed);
    UpdateControl(1);
    m_bFocused = 1;
    // The editor takes the input focus only if the field's window already has the keyboard focus;
    // otherwise the WM_SETFOCUS case in OnWindowMessage gives it later.
    SetEditorFocus(WindowSystem::Instance().GetFocus() == Window());
    PlaceCaret();
    SendMessage(QN_EDITBEGIN, 0, 0);
}

void MEdit::HideEdit() {
    // Cleared even when no editor is open, so losing the focus always drops the field's focus
    // flag.
    m_bFocused = 0;
    if (!m_bEditShown) return;
    m_bSelecting = false;
    const std::string text = m_box.Text();
    // Stored through the base class, not MEdit's own SetControlTitle, and with no text-change
    // notification; AfterEdit has normally stored each change already.
    if (text != m_strTitle) MControlFont::SetControlTitle(text.c_str());
    m_bEditShown = false;
    if (m_popup) m_popup->Hide();
    SetEditState(m_bEnabled ? kStateNormal : kStateDisabled);
    UpdateControl(1);
    // Done last, so the end notification goes out after the text is stored and the editor hidden,
    // and a handler that reads GetEditText sees the final text.
    SetEditorFocus(false);
}

void MEdit::PlaceEditor() {
    if (!m_bEditShown) return;
    const CRect text = GetTextRect();
    m_box.SetBox(text);
    if (!IsLayeredWindow()) {
        // Drawn inside the window: a popup from an earlier layered look is not needed any more.
        m_popup.reset();
        return;
    }
    if (!m_popup) m_popup = std::make_unique<EditPopup>(*this);
    // The popup is placed in screen coordinates: WindowRect moves the text rectangle to where the
    // window shows it, then the client area's screen origin is added.
    const CPoint origin = WindowSystem::Instance().ClientToScreen(Window(), CPoint());
    m_popup->ShowAt(Window(), WindowRect(text).Offset(origin));
}

void MEdit::SetEditorFocus(bool focused) {
    // Focus can only be on while the editor is open; the early return on no change means the end
    // notification goes out once per loss.
    focused = focused && m_bEditShown;
    if (focused == m_bEditFocused) return;
    m_bEditFocused = focused;
    if (focused) {
        // m_bEditFocused is already set at this point, which matters because PlaceCaret does
        // nothing while it is false.
        text_input::Begin(Window(), m_box.CaretRect());
        PlaceCaret();
        return;
    }
    if (m_popup) m_popup->SetCaretOn(false);
    // The window's caret is shared, so it is hidden only when this field owns it.
    if (m_pManager && m_pManager->GetCurrentCaretObject() == this) m_pManager->ShowCaret(0);
    text_input::End();
    SendMessage(QN_EDITEND, 0, 0);
}

void MEdit::PlaceCaret() {
    if (!m_bEditFocused || !m_pManager) return;
    // The caret and the input method's window are placed where the field shows, scrolled or not.
    const CRect caret = WindowRect(m_box.CaretRect());
    text_input::MoveCaret(Window(), caret);
    // A popup draws its own caret; only an editor drawn inside the window uses the manager's
    // caret.
    if (m_popup) {
        m_popup->SetCaretOn(true);
        return;
    }
    m_pManager->CreateCaret(caret.Width(), caret.Height());
    m_pManager->SetCaretPos(this, caret.left, caret.top);
    m_pManager->ShowCaret(1);
}

void MEdit::AfterEdit(const TextEditBox::Result& result) {
    // A result marked changed whose text still equals the stored one is only repainted, with no
    // notification.
    if (result.changed && m_box.Text() != m_strTitle) {
        MControlFont::SetControlTitle(m_box.Text().c_str());
        SendMessage(QN_TEXTCHANGED, 0, 0);
        UpdateControl(1);
    } else {
        UpdateControl(0);
    }
    PlaceCaret();
    if (m_popup) m_popup->Repaint();
}

BOOL MEdit::SetControlFocus(BOOL focus) {
    // Losing the focus closes the editor first, so the text is stored before the base class drops
    // the focus.
    if (!focus) {
        HideEdit();
        MControlFont::SetControlFocus(0);
        return 0;
    }
    // Gaining the focus opens nothing; the editor opens on a click.
    m_bFocused = 1;
    return 1;
}

LRESULT MEdit::OnEditorKey(UINT vkey) {
    WindowSystem& ws = WindowSystem::Instance();
    // Tab moves the focus and Escape belongs to the dialog; a single line ends with Return.
    if (vkey == VK_TAB || vkey == VK_ESCAPE) return 0;
    const TextEditBox::Result result = m_box.OnKeyDown(vkey, ws.IsShiftDown(), ws.IsControlDown());
    if (!result.handled && vkey == VK_RETURN && !m_bMultiLine) {
        HideEdit();
        return 1;
    }
    AfterEdit(result);
    // Whatever the editor does not use is still the editor's while it has the focus.
    return 1;
}

LRESULT MEdit::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // With the editor closed, every message is left to the window.
    if (!m_bEditShown) return 0;
    switch (msg) {
        // Focus messages and moves return 0, so the window still handles them as usual.
        case WM_SETFOCUS:
            SetEditorFocus(true);
            return 0;
        case WM_KILLFOCUS:
            SetEditorFocus(false);
            return 0;
        case WM_MOVE:
            // Only a popup, placed in screen coordinates, has to follow a window that moves.
            if (m_popup) PlaceEditor();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            // Presses on the open editor are the editor's: the window's routing would take the focus
            // away from the field first.
            if (m_popup) return 0;
            return OnEditorMouse(msg, ContentPoint(CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))), (wparam & MK_LBUTTON) != 0)
                       ? 1
                       : 0;
        default:
            break;
    }
    // Keys, characters and input-method composition reach the editor only while it has the input
    // focus.
    if (!m_bEditFocused) return 0;
    switch (msg) {
        case WM_KEYDOWN:
            return OnEditorKey(UINT(wparam));
        case WM_CHAR:
            AfterEdit(m_box.OnChar(char32_t(wparam)));
            return 1;
        case WM_IME_STARTCOMPOSITION:
            m_box.OnCompositionStart(std::size_t(wparam));
            AfterEdit({true, false});
            return 1;
        case WM_IME_COMPOSITION:
            m_box.OnCompositionChar(char32_t(wparam));
            AfterEdit({true, false});
            return 1;
        default:
            return 0;
    }
}

CPoint MEdit::ContentPoint(CPoint point) const {
    // Scrolling containers translate the point on its way down, outermost first, as routing does.
    std::vector<MControl*> containers;
    // The parent chain is collected innermost first and applied in reverse; each call changes the
    // point in place.
    for (auto* c = dynamic_cast<MControl*>(m_pParent); c; c = dynamic_cast<MControl*>(c->GetParentObject())) containers.push_back(c);
    for (auto it = containers.rbegin(); it != containers.rend(); ++it) (*it)->OnMousePointChange(point);
    return point;
}

// If the containers only shift points, ContentPoint of the window origin is that shift, and
// subtracting it maps back: a shift to (0, 40) puts a content rectangle with top 100 at top 60.
CRect MEdit::WindowRect(const CRect& content) const { return content.Offset(CPoint() - ContentPoint(CPoint())); }

bool MEdit::OnEditorMouse(UINT msg, CPoint point, bool button_held) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press outside the text rectangle is declined, so the window routes it and the
            // field can lose the focus.
            if (!m_bEnabled || !GetTextRect().PtInRect(point)) return false;
            if (msg == WM_LBUTTONDBLCLK) {
                m_box.OnDoubleClick(point);
            } else {
                m_box.OnMouseDown(point, WindowSystem::Instance().IsShiftDown());
                // Starts a drag selection that later moves extend.
                m_bSelecting = true;
            }
            break;
        case WM_MOUSEMOVE:
            if (!m_bSelecting) return false;
            // A move with the button up means the release happened elsewhere, so the drag ends and
            // the selection stays as it was.
            if (!button_held) {
                m_bSelecting = false;
                return true;
            }
            m_box.OnMouseDrag(point);
            break;
        case WM_LBUTTONUP:
            // A release is taken only when it ends a drag selection, and it always clears the drag
            // flag.
            return std::exchange(m_bSelecting, false);
        default:
            return false;
    }
    AfterEdit({true, false});
    return true;
}

void MEdit::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // The editor and the caret follow the field's new rectangle; both calls do nothing while the
    // editor is closed.
    PlaceEditor();
    PlaceCaret();
}

void MEdit::SetControlVisible(BOOL visible) {
    if (!visible) HideEdit();
    MControlFont::SetControlVisible(visible);
}

void MEdit::SetControlEnabled(BOOL enabled) {
    if (!enabled) HideEdit();
    MControlFont::SetControlEnabled(enabled);
    // HideEdit ran while m_bEnabled was still set and chose the normal state; this line sets the
    // disabled state after the base call.
    m_nEditState = enabled ? kStateNormal : kStateDisabled;
}

}  // namespace quorvi
