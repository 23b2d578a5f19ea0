// MRichEdit: focus and caret, keys, characters and composition, the mouse, the context menu,
// dropped files, and drawing.

#include <algorithm>

#include "quorviui/controls/mrich_edit.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/dropped_files.h"
#include "quorviui/os/text_input.h"
#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_wnd.h"

namespace quorvi {
namespace {

// The distance one wheel step scrolls: OnControlScroll passes 3 to LineScroll, which moves the
// view by three LineStep() heights (the line height, at least 1 pixel each).
constexpr int kWheelLines = 3;
constexpr int kMenuWidth = 140;

// One context-menu entry: the command reported when it is chosen and its label, whose character
// after '&' is the entry's access key.
struct MenuEntry {
    MRichEdit::MenuCommand command;
    const char* text;
};

// ShowContextMenu pairs entry i with enabled[i], so this table and that array must list the
// commands in the same order.
constexpr MenuEntry kMenu[] = {
    {MRichEdit::kUndo, "Undo(&U)"},   {MRichEdit::kRedo, "Redo(&R)"},   {MRichEdit::kCut, "Cut(&X)"},
    {MRichEdit::kCopy, "Copy(&C)"},   {MRichEdit::kPaste, "Paste(&V)"}, {MRichEdit::kClear, "Clear(&L)"},
    {MRichEdit::kSelectAll, "SelectAll(&A)"},
};

}  // namespace

// The editor has the keyboard only when it is focused, shown, enabled and attached to a manager,
// and the system focus is on the manager's paint window; without it OnWindowMessage ignores keys,
// characters and composition, and PlaceCaret hides the caret.
bool MRichEdit::HasKeyboard() const {
    return m_bFocused && m_bVisible && m_bEnabled && m_pManager &&
           WindowSystem::Instance().GetFocus() == m_pManager->GetPaintWindow();
}

// Shows the caret at the box's caret rectangle, or hides it when the editor lacks the keyboard or
// the caret lies outside the text box; it hides the caret only if this editor owns it, so another
// control's caret stays as it is.
void MRichEdit::PlaceCaret() {
    if (!m_pManager) return;
    const CRect caret = m_box.CaretRect();
    // A caret scrolled out of the text box is not shown.
    if (!HasKeyboard() || caret.Intersect(TextBox()).IsRectEmpty()) {
        if (m_pManager->GetCurrentCaretObject() == this) m_pManager->ShowCaret(0);
        return;
    }
    // The text-input position follows the caret before the caret is recreated at the rectangle's
    // size and placed.
    text_input::MoveCaret(m_pManager->GetPaintWindow(), caret);
    m_pManager->CreateCaret(caret.Width(), caret.Height());
    m_pManager->SetCaretPos(this, caret.left, caret.top);
    m_pManager->ShowCaret(1);
}

BOOL MRichEdit::SetControlFocus(BOOL focus) {
    MControlFont::SetControlFocus(focus);
    // A call that repeats the current focus state returns here, so text input is not begun or
    // ended twice.
    if (bool(focus) == bool(m_bFocused)) return m_bFocused;
    m_bFocused = focus ? 1 : 0;
    if (m_bFocused && m_pManager) text_input::Begin(m_pManager->GetPaintWindow(), m_box.CaretRect());
    // Losing the focus ends any drag selection, so later mouse moves no longer extend it.
    if (!m_bFocused) {
        m_bSelecting = false;
        text_input::End();
    }
    PlaceCaret();
    UpdateControl(0);
    return m_bFocused;
}

LRESULT MRichEdit::OnKey(UINT vkey) {
    // Tab moves the focus (unless the text takes tabs) and Escape belongs to the dialog.
    if (vkey == VK_ESCAPE || (vkey == VK_TAB && !m_bWantTab)) return 0;
    WindowSystem& ws = WindowSystem::Instance();
    // The box applies the key with the current Shift and Control state; Changed then reports a
    // text change if there was one and moves the caret.
    const TextEditBox::Result result = m_box.OnKeyDown(vkey, ws.IsShiftDown(), ws.IsControlDown());
    Changed(result.changed);
    return 1;
}

// The paths, joined by newlines, replace an empty selection set at the character under the drop
// point, so they are inserted there: paths a and b become "a\nb".
void MRichEdit::TakeDroppedFiles(WPARAM drop) {
    const auto* dropped = reinterpret_cast<const DroppedFiles*>(drop);
    std::string paths;
    for (const std::string& path : dropped->paths) paths += (paths.empty() ? "" : "\n") + path;
    const CPoint at = WindowSystem::Instance().ScreenToClient(m_pManager->GetPaintWindow(), dropped->point);
    const std::size_t index = m_box.IndexFromPoint(at);
    m_box.Editor().SetSelection(index, index);
    Changed(m_box.ReplaceSelection(paths));
}

LRESULT MRichEdit::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case kMenuMessage:
            // Only answers to this editor's open menu are taken: entries carry m_uID, and
            // m_bMenuShown is cleared before the command runs, so a repeated report is ignored.
            if (!m_bMenuShown || wparam != m_uID) return 0;
            m_bMenuShown = false;
            RunMenuCommand(UINT(lparam));
            return 1;
        case WM_DROPFILES: {
            const auto* dropped = reinterpret_cast<const DroppedFiles*>(wparam);
            // A drop is taken only with accepting files on, the editor writable, enabled, visible
            // and attached, and the drop point (in screen coordinates) inside the control.
            if (!m_bDropFiles || m_bReadOnly || !m_bEnabled || !m_bVisible || !dropped || !m_pManager) return 0;
            if (!m_rect.PtInRect(WindowSystem::Instance().ScreenToClient(m_pManager->GetPaintWindow(), dropped->point))) return 0;
            TakeDroppedFiles(wparam);
            return 1;
        }
        // Window focus changes only re-place the caret and return 0, leaving the message to other
        // handlers.
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            PlaceCaret();
            return 0;
        default:
            break;
    }
    if (!HasKeyboard()) return 0;
    switch (msg) {
        case WM_KEYDOWN:
            return OnKey(UINT(wparam));
        case WM_CHAR:
            Changed(m_box.OnChar(char32_t(wparam)).changed);
            return 1;
        // Composition does not change the text (Changed(false)); it only moves the caret and
        // repaints.
        case WM_IME_STARTCOMPOSITION:
            m_box.OnCompositionStart(std::size_t(wparam));
            Changed(false);
            return 1;
        case WM_IME_COMPOSITION:
            m_box.OnCompositionChar(char32_t(wparam));
            Changed(false);
            return 1;
        default:
            return 0;
    }
}

// ---- mouse ----

BOOL MRichEdit::OnControlLButtonDown(UINT, CPoint point) {
    // m_bPressed lets the release tell that the press began here; a press on the icon only presses
    // the icon and reports the part, without taking the focus or moving the caret.
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    m_bPressed = true;
    if (GetIconRect().PtInRect(point)) {
        m_icon.SetState(IconPart::kPressed);
        UpdateControl(0);
        SendMessage(QN_PARTPRESSED, 0, 0);
        return 1;
    }
    if (m_pManager) m_pManager->SetFocusControl(this);
    m_box.OnMouseDown(point, WindowSystem::Instance().IsShiftDown());
    m_bSelecting = true;
    Changed(false);
    SendMessage(QN_PRESSED, 0, 0);
    return 1;
}

BOOL MRichEdit::OnControlMouseMove(UINT flags, CPoint point) {
    // While a drag selection runs with the left button held, moves extend it even outside the
    // control, and this is checked before the enabled test.
    if (m_bSelecting && (flags & MK_LBUTTON)) {
        m_box.OnMouseDrag(point);
        Changed(false);
        return 1;
    }
    if (!m_bEnabled) return 0;
    // Repaints only when tracking changed the icon's state.
    if (m_icon.Track(GetIconRect().PtInRect(point))) UpdateControl(0);
    return m_rect.PtInRect(point) ? 1 : 0;
}

BOOL MRichEdit::OnControlLButtonUp(UINT, CPoint point) {
    m_bSelecting = false;
    if (!m_bEnabled) return 0;
    // The pressed flag is read and cleared at once, so each press reports at most one click.
    const bool pressed = std::exchange(m_bPressed, false);
    // A press that began on the icon reports a part click only if released on the icon, and never
    // sends QN_CLICKED.
    if (m_icon.State() == IconPart::kPressed) {
        const bool on_icon = GetIconRect().PtInRect(point);
        m_icon.SetState(on_icon ? IconPart::kHover : IconPart::kNormal);
        UpdateControl(0);
        if (on_icon) SendMessage(QN_PARTCLICKED, 0, 0);
        return 1;
    }
    if (pressed) SendMessage(QN_CLICKED, 0, 0);
    return 1;
}

BOOL MRichEdit::OnControlLButtonDblClk(UINT flags, CPoint point) {
    // When disabled or outside the text box (the icon or padding), a double click counts as a
    // plain press.
    if (!m_bEnabled || !TextBox().PtInRect(point)) return OnControlLButtonDown(flags, point);
    m_box.OnDoubleClick(point);
    Changed(false);
    return 1;
}

BOOL MRichEdit::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_bEnabled) return 0;
    // Direction 1 scrolls three lines down, any other value three up; only the view moves.
    LineScroll(direction == 1 ? kWheelLines : -kWheelLines);
    return 1;
}

// ---- context menu ----

BOOL MRichEdit::OnControlRButtonUp(UINT, CPoint point) {
    if (!m_bEnabled || !m_rect.PtInRect(point)) return 0;
    if (m_pManager) m_pManager->SetFocusControl(this);
    ShowContextMenu(point);
    return 1;
}

void MRichEdit::ShowContextMenu(CPoint point) {
    if (!m_pManager) return;
    const HWND window = m_pManager->GetPaintWindow();
    const CPoint at = WindowSystem::Instance().ClientToScreen(window, point);
    // The menu deletes itself when it closes.
    auto* menu = new MenuWnd();
    if (!menu->Create(window, at, kMenuMessage, std::string(), 0, kMenuWidth, BACK_MODE_NORMAL)) {
        delete menu;
        return;
    }
    const bool has_selection = m_box.Editor().HasSelection();
    // Copy and cut are off in password mode; cut and clear also need a writable editor.
    const bool can_copy = has_selection && !GetPassword();
    const bool enabled[] = {CanUndo(), CanRedo(), can_copy && !m_bReadOnly, can_copy, CanPaste(), has_selection && !m_bReadOnly,
                            !m_box.Text().empty()};
    for (std::size_t i = 0; i < std::size(kMenu); ++i) {
        menu->AddMenu(kMenu[i].text, kMenu[i].command, -1, int(m_uID));
        menu->SetItemEnable(kMenu[i].command, enabled[i] ? 1 : 0);
    }
    // Records whether the menu opened; OnWindowMessage accepts its commands only while this is
    // set.
    m_bMenuShown = menu->ShowMenu() != 0;
}

void MRichEdit::RunMenuCommand(UINT command) {
    switch (command) {
        case kUndo: Undo(); break;
        case kRedo: Redo(); break;
        case kCut: Cut(); break;
        case kCopy: Copy(); break;
        case kPaste: Paste(); break;
        case kClear: Clear(); break;
        case kSelectAll: SetSelAll(); break;
        default: break;
    }
}

// ---- geometry and drawing ----

void MRichEdit::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    // After the box is recomputed from the new rectangle, the current scroll is set again for that
    // box, and the caret is re-placed (hidden if now outside).
    m_box.SetBox(TextBox());
    m_box.ScrollTo(m_box.GetScroll());
    PlaceCaret();
}

void MRichEdit::SetControlEnabled(BOOL enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling ends any drag selection; PlaceCaret then hides the caret, since HasKeyboard needs
    // the editor enabled.
    if (!enabled) m_bSelecting = false;
    PlaceCaret();
}

void MRichEdit::DrawControl(DrawContext& dc, CRect) {
    m_box.SetBox(TextBox());
    // The box's rectangle is refreshed at each paint; enabled text uses the format colour with the
    // alpha of m_textColor.
    m_box.SetTextColour(m_bEnabled ? Argb::FromColorRef(m_format.colour, m_textColor.A()) : kDisabledTextColour);
    m_box.Draw(dc, false);
    m_icon.Draw(dc, GetIconRect());
}

}  // namespace quorvi
