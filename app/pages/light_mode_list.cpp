/*
 * Builds the lighting page's mode list and turns list clicks into mode choices. Fill seeds missing
 * rows, keeps the offered rows in entries_ in layout order, and adds one list item per entry with
 * the mode as item data. Select then looks a mode up by that data, while Lists and FirstMode read
 * entries_. Entries and list rows share positions, so a click's row index and the language refresh
 * both index entries_ directly.
 */
#include "app/pages/light_mode_list.h"

#include <algorithm>

#include "app/core/number_text.h"
#include "app/pages/light_rows.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/dlist_box.h"

namespace tastrel {
namespace {

constexpr const char* kBullet = "icon/icon_circle.png";
constexpr int kBulletFrames = 2;
constexpr quorvi::Argb kSelectColour{0xFF2D5B86};
constexpr quorvi::Argb kHoverColour{0xFF2A3440};

}  // namespace

void LightModeList::Build(quorvi::MControl& panel) {
    list_ = AddControl<quorvi::DListBox>(panel, lighting::kModeListId);
    list_->SetImage(kBullet, kBulletFrames);
    list_->SetSelectColor(kSelectColour);
    list_->SetHoverColor(kHoverColour);
    // Runs on each text change and rewrites every row's text in place; rows are matched to
    // entries_ by position, so it relies on Fill keeping both in the same order.
    texts_.Custom([this](const TextSource& texts) {
        for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
            list_->ModifyItemString(row, EntryText(entries_[row], texts));
        }
    });
}

void LightModeList::Place(quorvi::CRect area) { list_->SetRect(area); }

void LightModeList::AddRoutes(ControlDispatchTable& table) {
    // Only a click chooses: a press, a right click or a drag of the list must not choose a mode twice or
    // store anything.
    table.Add(lighting::kModeListId, quorvi::QN_CLICKED, [this](const ControlNotice& notice) {
        // The clicked row comes in wparam. A negative or out-of-range row chooses nothing, and so
        // does a click when no chooser was given.
        const int row = static_cast<int>(notice.wparam);
        if (row >= 0 && row < static_cast<int>(entries_.size()) && on_chosen_) on_chosen_(entries_[row].mode);
        return quorvi::LRESULT(1);
    });
    // Every other notice of the list is swallowed here, after the click route.
    table.Add(lighting::kModeListId, std::nullopt, IgnoreNotice);
}

void LightModeList::Fill(const LayoutState& layout, int connection_mode) {
    SeedLightRows(host_.Database(), layout);
    entries_.clear();
    const int device_type = host_.State().device_type;
    for (const LightRecord& row : LightRowsInLayoutOrder(host_.Database(), layout)) {
        if (!OffersLightMode(row, device_type, connection_mode)) continue;
        // The stored name doubles as a text number: DecimalTextToInt of it is kept so EntryText
        // can look the name up in the language file.
        entries_.push_back({row.mode, DecimalTextToInt(row.name), row.name});
    }
    list_->DeleteAllItems();
    const TextSource texts = [this](int number) { return texts_.Text(number); };
    // The mode is the item data, which is what Select finds a row by.
    for (const Entry& entry : entries_) list_->AddString(EntryText(entry, texts), entry.mode, -1);
}

bool LightModeList::Lists(int mode) const {
    return std::any_of(entries_.begin(), entries_.end(), [mode](const Entry& entry) { return entry.mode == mode; });
}

int LightModeList::FirstMode() const { return entries_.empty() ? 0 : entries_.front().mode; }

void LightModeList::Select(int mode) {
    // A negative row means the mode is not listed; it is still passed to SetCurSel, but nothing is
    // scrolled into view.
    const int row = list_->FindItemData(mode);
    list_->SetCurSel(row);
    if (row >= 0) list_->EnsureVisible(row);
}

std::string LightModeList::EntryText(const Entry& entry, const TextSource& texts) const {
    // A text number of zero or below, or a lookup that gives an empty text, falls back to the
    // stored name.
    std::string text = entry.text > 0 ? texts(entry.text) : std::string();
    return text.empty() ? entry.name : text;
}

}  // namespace tastrel
