#pragma once
// The gallery's window: a tab per section, each section's page below it, and a status line that
// shows the last notification a control sent (or the last menu entry chosen).

#include <map>
#include <memory>
#include <vector>

#include "examples/gallery/gallery_page.h"
#include "quorviui/controls/mtab_ctrl.h"
#include "quorviui/controls/mtext.h"

namespace gallery {

class GalleryWindow : public quorvi::MDialog {
public:
    static constexpr int kWidth = 1180;
    static constexpr int kHeight = 880;
    static constexpr int kTabHeight = 40;
    static constexpr int kStatusHeight = 28;
    static constexpr int kMaxTabWidth = 170;

    void InitUI(quorvi::CRect client) override;
    quorvi::LRESULT OnMessage(UINT id, UINT code, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;
    quorvi::LRESULT OnWindowMessage(UINT msg, quorvi::WPARAM wparam, quorvi::LPARAM lparam) override;

    int GetPageCount() const { return int(pages_.size()); }
    void SelectPage(int index);
    GalleryPage& Page(int index) { return *pages_[std::size_t(index)]; }

private:
    void SetStatus(const std::string& text);

    quorvi::MTabCtrl* tabs_ = nullptr;
    quorvi::MText* status_ = nullptr;
    std::vector<std::unique_ptr<GalleryPage>> pages_;
    std::map<UINT, GalleryPage::Handler> handlers_;
    bool built_ = false;
};

}  // namespace gallery
