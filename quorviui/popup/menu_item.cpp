/*
 * Handles one menu entry's state, input and painting. Mouse moves set hover and open the sub-menu
 * beside the item. A press followed by a release inside the same item either opens its sub-menu,
 * or checks it and sends the click to the menu. DrawControl paints hover, icon or check mark, text
 * and sub-menu arrow from that state. Checking works through ForEachGroupMember, which SetCheck
 * uses to clear the other checked entries of the group; icons come from the manager or from an
 * image the item owns.
 */
#include "quorviui/popup/menu_item.h"

#include "quorviui/controls/control_group.h"
#include "quorviui/controls/plain_look.h"
#include "quorviui/core/manager.h"
#include "quorviui/core/notifications.h"
#include "quorviui/core/paint_manager.h"
#include "quorviui/os/window_system.h"
#include "quorviui/popup/menu_wnd.h"

namespace quorvi {

MenuItem::MenuItem(MObject* parent, UINT id, CRect rect, const char* text, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, text, visible, enabled), m_hoverColor(Manager::GetSelectColor()) {}

MenuItem::~MenuItem() = default;

MenuWnd* MenuItem::GetParentMenu() const { return dynamic_cast<MenuWnd*>(m_pParent); }

void MenuItem::SetPopupMenu(std::unique_ptr<MenuWnd> menu) { m_pSubMenu = std::move(menu); }

BOOL MenuItem::ShowPopupMenu(BOOL show) {
    MenuWnd* parent = GetParentMenu();
    if (!m_pSubMenu || !parent) return 0;
    if (!show) {
        m_pSubMenu->ShowWindow(SW_HIDE);
        return 1;
    }
    // The sub-menu opens at the item's top-right corner, converted from the menu's client
    // coordinates to the screen.
    const CPoint beside = WindowSystem::Instance().ClientToScreen(parent->GetSafeHwnd(), CPoint(m_rect.right, m_rect.top));
    return m_pSubMenu->ShowAsSubMenu(parent, beside);
}

void MenuItem::SetCheck(BOOL check) {
    if (check) {
        // Other checked, checkable members are cleared even when this item is already checked.
        ForEachGroupMember(*this, [this](MenuItem& member) {
            if (&member != this && member.m_bCheckable && member.m_bCheck) {
                member.m_bCheck = 0;
                member.UpdateControl(0);
            }
        });
    }
    // Unchanged state skips the redraw.
    if (bool(check) == bool(m_bCheck)) return;
    m_bCheck = check ? 1 : 0;
    UpdateControl(0);
}

void MenuItem::ResetGroupCheck() {
    // Clears every member visited, whether checkable or not.
    ForEachGroupMember(*this, [](MenuItem& member) {
        member.m_bCheck = 0;
        member.UpdateControl(0);
    });
}

bool MenuItem::HasGroupPartners() {
    int checkable = 0;
    ForEachGroupMember(*this, [&checkable](MenuItem& member) { checkable += member.m_bCheckable ? 1 : 0; });
    // More than one checkable member makes a release choose this item; otherwise the release
    // toggles it.
    return checkable > 1;
}

BOOL MenuItem::SetIconImage(UINT resource_id) {
    if (!m_pManager) return 0;
    // Returns 1 only when the lookup gave an entry; the icon is drawn only when that entry also
    // holds an image.
    m_icon = m_pManager->AddImgResInfo(resource_id, "PNG", 1, true);
    UpdateControl(0);
    return m_icon ? 1 : 0;
}

BOOL MenuItem::SetIconImage(const char* path) {
    if (!m_pManager || !path) return 0;
    m_icon = m_pManager->AddImgResInfo(path, 1);
    UpdateControl(0);
    return m_icon ? 1 : 0;
}

BOOL MenuItem::SetIconImage(std::unique_ptr<Image> image) {
    m_ownIcon.reset();
    m_icon = nullptr;
    // A null or zero-sized picture leaves the item without an icon and returns 0.
    if (image && image->Width() > 0 && image->Height() > 0) {
        m_ownIcon = std::make_unique<ImgResInfo>();
        // One frame as wide as the whole picture.
        m_ownIcon->frame_width = image->Width();
        m_ownIcon->height = image->Height();
        m_ownIcon->image = std::move(image);
        m_icon = m_ownIcon.get();
    }
    UpdateControl(0);
    return m_icon ? 1 : 0;
}

BOOL MenuItem::OnControlMouseMove(UINT, CPoint point) {
    const bool hover = m_bEnabled && !m_bSeparator && m_rect.PtInRect(point);
    // Redraws and notifies only when hover changes; further moves inside do nothing more.
    if (hover == m_bHover) return hover ? 1 : 0;
    m_bHover = hover;
    UpdateControl(0);
    if (hover) {
        // The menu hears of the hover before this item's sub-menu opens.
        if (MenuWnd* menu = GetParentMenu()) menu->OnItemHovered(this);
        ShowPopupMenu(1);
    }
    return hover ? 1 : 0;
}

BOOL MenuItem::OnControlLButtonDown(UINT, CPoint point) {
    // Separators and disabled items never record a press, so they can never produce a click.
    if (!m_bEnabled || m_bSeparator || !m_rect.PtInRect(point)) return 0;
    m_bPressed = true;
    SendMessage(QN_CHECKKEY, 0, 1);
    return 1;
}

BOOL MenuItem::OnControlLButtonUp(UINT, CPoint point) {
    const bool was_pressed = m_bPressed;
    // The press is consumed whether or not the release counts, so a release outside cancels it.
    m_bPressed = false;
    if (!was_pressed || !m_bEnabled || !m_rect.PtInRect(point)) return 0;
    // An item with a sub-menu opens it and sends no click.
    if (m_pSubMenu) return ShowPopupMenu(1);
    // Checkable entries sharing a group choose one of them; a lone one switches on and off.
    if (m_bCheckable) SetCheck(HasGroupPartners() ? 1 : !m_bCheck);
    // The click carries the item's group value in wparam.
    SendMessage(QN_CLICKED, WPARAM(m_nGroupValue), 0);
    return 1;
}

void MenuItem::DrawControl(DrawContext& dc, CRect) {
    if (m_bSeparator) {
        const int y = m_rect.CenterPoint().y;
        // A separator is a one-pixel line across its middle, inset 8 pixels on each side, with no
        // text.
        dc.FillRect(CRect(m_rect.left + 8, y, m_rect.right - 8, y + 1), plain_look::kTrackHover);
        return;
    }
    if (m_bHover) dc.FillRoundRect(m_rect.left + 2, m_rect.top + 1, m_rect.Width() - 4, m_rect.Height() - 2, 3, m_hoverColor);
    const int centre_y = m_rect.CenterPoint().y;
    const Argb text = m_bEnabled ? m_textColor : kDisabledTextColour;
    if (m_icon && m_icon->image) {
        // Centres the icon in the left margin: margin 30 and a 16-pixel icon put it at left + 7.
        const CRect dest(CPoint(m_rect.left + (m_nTextMargin - m_icon->frame_width) / 2, centre_y - m_icon->height / 2),
                         CSize(m_icon->frame_width, m_icon->height));
        dc.DrawImage(*m_icon->image, 0, dest, m_icon->FrameRect(0));
    } else if (m_bCheckable && m_bCheck) {
        const double x = m_rect.left + kCheckLeft, y = centre_y;
        // Tick from left + 10: down 4, then up to 11 right of the start and 4 above centre, in the
        // accent colour when enabled.
        dc.DrawLine(x, y, x + 4, y + 4, 2, m_bEnabled ? plain_look::kAccent : text);
        dc.DrawLine(x + 4, y + 4, x + 11, y - 4, 2, m_bEnabled ? plain_look::kAccent : text);
    }
    StringFormat format;
    format.v_align = 4;
    // Text runs from the margin to 20 pixels short of the right edge, on every entry, leaving the
    // arrow's room.
    DrawString(dc, m_strTitle, GetCaptionFont(), CRect(m_rect.left + m_nTextMargin, m_rect.top, m_rect.right - kTextRightRoom, m_rect.bottom),
               text, format);
    if (m_pSubMenu) {
        // The sub-menu chevron points right, centred 14 pixels from the right edge.
        const double x = m_rect.right - kArrowRight;
        dc.DrawLine(x - 2, centre_y - 4, x + 2, centre_y, 1.5, text);
        dc.DrawLine(x + 2, centre_y, x - 2, centre_y + 4, 1.5, text);
    }
}

}  // namespace quorvi
