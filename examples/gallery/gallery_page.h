#pragma once
// One page of the gallery and the helpers its section uses to lay controls out: rows with a label
// at the left and cells from left to right, each cell optionally captioned below (the state it
// shows).

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quorviui/controls/mpanel.h"
#include "quorviui/core/mdialog.h"

namespace gallery {

using quorvi::CRect;
using quorvi::UINT;

class GalleryPage {
public:
    static constexpr int kLabelWidth = 170;
    static constexpr int kMargin = 16;
    static constexpr int kCellGap = 14;
    static constexpr int kRowGap = 18;
    static constexpr int kCaptionHeight = 18;
    static constexpr int kLabelHeight = 36;

    // What a control's notification does in the gallery: (code, wparam, lparam).
    using Handler = std::function<void(UINT, quorvi::WPARAM, quorvi::LPARAM)>;

    GalleryPage(quorvi::MDialog& dialog, quorvi::MTabLayout& layout, UINT first_id, std::map<UINT, Handler>& handlers);

    // Starts a row `height` pixels tall (captions below the cells come on top of that).
    void Row(const std::string& label, int height);
    // The next cell of the row, `width` wide; `caption` is written under it.
    CRect Cell(int width, const char* caption = nullptr);
    // A cell as wide as the rest of the row.
    CRect RestOfRow(const char* caption = nullptr);

    // Controls on the page: made directly (T's constructor after the rectangle) or by class name.
    template <typename T, typename... Args>
    T* Add(CRect rect, Args&&... args) {
        auto* control = new T(&layout_, NextId(), rect, std::forward<Args>(args)...);
        control->SetManager(layout_.GetManager());
        layout_.AppendControl(control, quorvi::kControlList);
        return control;
    }
    template <typename T>
    T* Create(const char* class_name, CRect rect, const char* text = nullptr) {
        return dynamic_cast<T*>(layout_.CreateControl(class_name, NextId(), rect, text));
    }
    UINT NextId() { return next_id_++; }
    // Runs `handler` for every notification of control `id`.
    void OnNotify(UINT id, Handler handler) { handlers_[id] = std::move(handler); }

    quorvi::MDialog& Dialog() { return dialog_; }
    quorvi::MTabLayout& Layout() { return layout_; }

    // Work done before the page is captured for a screenshot: it opens popups and hands back the
    // windows to draw over the page.
    using ShotStep = std::function<std::vector<quorvi::MDialog*>()>;
    void OnScreenshot(ShotStep step) { shot_steps_.push_back(std::move(step)); }
    const std::vector<ShotStep>& ShotSteps() const { return shot_steps_; }

private:
    void Caption(CRect cell, const char* text);

    quorvi::MDialog& dialog_;
    quorvi::MTabLayout& layout_;
    std::map<UINT, Handler>& handlers_;
    UINT next_id_;
    int row_top_;
    int row_height_ = 0;
    int cell_left_ = 0;
    bool row_has_captions_ = false;
    std::vector<ShotStep> shot_steps_;
};

// The message the gallery's menus post to the gallery window.
inline constexpr UINT kMenuMessage = quorvi::WM_USER + 300;

// One section of the gallery: its tab title and the function that fills its page.
struct GallerySection {
    const char* title;
    void (*build)(GalleryPage& page);
};

// The sections in order. A new group of controls is a new Build... function and one line here.
std::vector<GallerySection> GallerySections();

void BuildButtons(GalleryPage& page);
void BuildChecks(GalleryPage& page);
void BuildIndicators(GalleryPage& page);
void BuildText(GalleryPage& page);
void BuildTextAndColour(GalleryPage& page);
void BuildContainers(GalleryPage& page);
void BuildPopups(GalleryPage& page);
void BuildKeyboardView(GalleryPage& page);
void BuildKeyLists(GalleryPage& page);

}  // namespace gallery
