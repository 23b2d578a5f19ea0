/*
 * Builds the gallery window: a tab strip at the top, a status line at the bottom, and one tab
 * layout per section between them, each filled by its section's build function through a
 * GalleryPage. Every page writes its notification handlers into the window's one handler map.
 * OnMessage reports each notification in the status line once building has finished, then runs the
 * handler registered for that control id. Menu messages are reported and handled here.
 */
#include "examples/gallery/gallery_window.h"

#include <algorithm>

#include "quorviui/core/carea.h"

namespace gallery {

using namespace quorvi;

namespace {

constexpr UINT kTabsId = 1;
constexpr UINT kStatusId = 2;
constexpr UINT kFirstPageId = 10;
// Each page numbers its controls from its own thousand, so ids never clash between pages.
constexpr UINT kIdsPerPage = 1000;

}  // namespace

void GalleryWindow::InitUI(CRect client) {
    auto* strip = dynamic_cast<CArea*>(CreateArea("CArea", 3, CRect(client.left, client.top, client.right, kTabHeight), nullptr));
    strip->SetTransparent(0, 0, ColorRef(0x1B1612));
    tabs_ = dynamic_cast<MTabCtrl*>(CreateControl("MTabCtrl", kTabsId, CRect(client.left + 8, client.top, client.right, kTabHeight), nullptr));
    status_ = dynamic_cast<MText*>(CreateControl("MText", kStatusId,
                                                 CRect(client.left + 16, client.bottom - kStatusHeight, client.right - 16, client.bottom),
                                                 "Hover, press and type: notifications show here."));
    status_->SetTextColor(Argb(0xFF8A939C));
    const CRect page_area(client.left, kTabHeight, client.right, client.bottom - kStatusHeight);
    const auto sections = GallerySections();
    // The tabs share the strip, up to a comfortable width each.
    const int tab_width = std::min(kMaxTabWidth, (client.Width() - 16) / std::max<int>(1, int(sections.size())));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const UINT page_id = kFirstPageId + UINT(i);
        auto* layout = dynamic_cast<MTabLayout*>(CreateControl("MTabLayout", page_id, page_area, nullptr, i == 0));
        // Section 0 numbers its controls from 1000 and section 2 from 3000. These stay clear of
        // the tab strip (1), the status line (2) and the page layouts (10 onward).
        auto page = std::make_unique<GalleryPage>(*this, *layout, kIdsPerPage * UINT(i + 1), handlers_);
        sections[i].build(*page);
        tabs_->InsertItem(page_id, sections[i].title, "", layout, -1, tab_width);
        pages_.push_back(std::move(page));
    }
    tabs_->SetSelectItem(0);
    // From here on the status line reports what the user does, not what building the pages did.
    built_ = true;
}

void GalleryWindow::SelectPage(int index) { tabs_->SetSelectItem(index); }

void GalleryWindow::SetStatus(const std::string& text) {
    if (status_) status_->SetTitle(text.c_str());
}

LRESULT GalleryWindow::OnMessage(UINT id, UINT code, WPARAM wparam, LPARAM lparam) {
    // The tab strip's own notifications are not reported.
    if (built_ && id != kTabsId)
        SetStatus("Control " + std::to_string(id) + " sent notification " + std::to_string(code) + " (wparam " +
                  std::to_string(wparam) + ", lparam " + std::to_string(lparam) + ")");
    // Handlers run even while the pages are still being built; only the status text waits for
    // built_.
    if (auto it = handlers_.find(id); it != handlers_.end()) it->second(code, wparam, lparam);
    return 0;
}

LRESULT GalleryWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == kMenuMessage) {
        // The menu posts the group value in wparam and the entry in lparam.
        SetStatus("Menu entry " + std::to_string(lparam) + " chosen (group value " + std::to_string(wparam) + ")");
        return 0;
    }
    // Every other message goes to the dialog's own handling.
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

}  // namespace gallery
