/*
 * Runs the brush that paints keys of the keyboard view with the user's own colours for the
 * user-light mode, one stored set per slot. ShowFor shows the controls only when the light row
 * carries LF_USER_LIGHT, and Shown guards every handler on both that visibility and the window
 * state. A click paints the framed keys; then StoreStroke replaces the slot's whole set in the
 * database and sends it to the keyboard. stored_ keeps the colours last stored or loaded, so a
 * Ctrl-click can pick a key's colour back after the click toggled it.
 */
#include "app/pages/key_painting_panel.h"

#include "app/lighting/light_flags.h"
#include "app/pages/lighting_ids.h"
#include "app/pages/page_controls.h"
#include "app/window/job_table.h"
#include "app/window/window_style.h"
#include "quorviui/controls/mbutton.h"
#include "quorviui/controls/mcombo_box.h"
#include "quorviui/controls/mtext.h"
#include "quorviui/core/notifications.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "quorviui/os/window_system.h"

namespace tastrel {
namespace {

using namespace lighting;
using quorvi::CRect;
using quorvi::KeyboardCtrl;
using quorvi::LRESULT;

constexpr int kSlotCount = 3;
constexpr int kLineHeight = 30;
constexpr int kSlotWidth = 150;
constexpr int kButtonWidth = 110;
constexpr int kHintHeight = 54;
constexpr int kGap = 8;
constexpr quorvi::ColorRef kBlack{0};
constexpr quorvi::Argb kComboText{0xFFE6E6E6};
constexpr quorvi::Argb kHintText{0xFFB4B4B4};
constexpr int kHintSize = 11;

quorvi::MButton* AddTextButton(quorvi::MControl& panel, quorvi::UINT id, PageTexts& texts, int text) {
    auto* button = AddControl<quorvi::MButton>(panel, id);
    button->SetImage(kApplyButtonSkin, quorvi::MButton::kStateCount);
    texts.Caption(button, text);
    return button;
}

}  // namespace

void KeyPaintingPanel::Build(quorvi::MControl& panel, KeyboardCtrl& view) {
    view_ = &view;
    slot_ = AddControl<quorvi::MComboBox>(panel, kSlotId);
    slot_->SetBackImage("img_combobox.png");
    slot_->SetTextColor(kComboText);
    // Each slot's item data is its number, 1 to 3; the texts are filled in per language.
    for (int slot = 1; slot <= kSlotCount; ++slot) slot_->AddItem({}, slot);
    texts_.Custom([this](const TextSource& texts) {
        for (int position = 0; position < kSlotCount; ++position) {
            slot_->SetItemText(position, texts(kSlotText) + " " + std::to_string(position + 1));
        }
    });
    slot_->SetCurSel(0);
    apply_ = AddTextButton(panel, kApplyId, texts_, kApplyText);
    fill_ = AddTextButton(panel, kFillAllId, texts_, kFillAllText);
    clear_ = AddTextButton(panel, kClearAllId, texts_, kClearAllText);
    hint_ = AddControl<quorvi::MText>(panel, kPaintHintId);
    hint_->EnableMultiLine(1);
    hint_->SetFontWidth(kHintSize);
    hint_->SetTextColor(kHintText);
    texts_.Caption(hint_, kPaintHintText);
    for (quorvi::MControl* control : std::initializer_list<quorvi::MControl*>{slot_, apply_, fill_, clear_, hint_}) {
        // Hidden until ShowFor sees a user-light row.
        control->SetVisible(0);
    }
}

void KeyPaintingPanel::PlaceColumn(CRect column) {
    PlaceLines({{kLineHeight, {{slot_, kSlotWidth}, {apply_, kButtonWidth}}},
                {kLineHeight, {{fill_, kButtonWidth}, {clear_, kButtonWidth}}},
                {kHintHeight, {{hint_, column.Width()}}}},
               column, kGap, kGap);
}

void KeyPaintingPanel::AddRoutes(ControlDispatchTable& table) {
    // Only what paints: a release of the left button (a click or a frame) and the end of a right frame.
    table.Add(kViewId, quorvi::QN_CLICKED, [this](const ControlNotice& notice) {
        return OnViewClicked(static_cast<std::uint32_t>(notice.lparam));
    });
    table.Add(kViewId, quorvi::QN_KEYBOARD_RBUTTON, [this](const ControlNotice&) { return OnFrameWiped(); });
    table.Add(kViewId, std::nullopt, IgnoreNotice);
    table.Add(kSlotId, quorvi::QN_CLICKED,
              [this](const ControlNotice& notice) { return OnSlotChosen(static_cast<int>(notice.wparam)); });
    // The set is stored with every stroke; apply sends it again, for a keyboard that missed it.
    table.Add(kApplyId, quorvi::QN_CLICKED, [this](const ControlNotice&) {
        // The job runs only while the panel is shown, like the other paint actions.
        if (Shown()) host_.RunJobWithWait(kJobSendKeyColours);
        return LRESULT(1);
    });
    table.Add(kFillAllId, quorvi::QN_CLICKED, [this](const ControlNotice&) {
        // Fills every key with the brush's current colour; clear fills them with black.
        PaintAll(view_->GetCustomColor());
        return LRESULT(1);
    });
    table.Add(kClearAllId, quorvi::QN_CLICKED, [this](const ControlNotice&) {
        PaintAll(kBlack);
        return LRESULT(1);
    });
}

void KeyPaintingPanel::ShowFor(const LightRecord& row) {
    const bool user_light = (row.config_func & LF_USER_LIGHT) != 0;
    for (quorvi::MControl* control : std::initializer_list<quorvi::MControl*>{slot_, apply_, fill_, clear_, hint_}) {
        control->SetVisible(user_light ? 1 : 0);
    }
    view_->EnableFrameSelect(user_light ? 1 : 0);
    // Any frame left from before is dropped, whichever mode the row has.
    view_->ResetAllItemCheck();
    if (!user_light) return;
    view_->SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    view_->SetCustomColor(quorvi::ColorRef(static_cast<std::uint32_t>(row.color_value)));
    slot_->SetEnabled(1);
    // The slot choice comes from the window state, so LoadSet below reads that slot's set.
    slot_->SetCurSel(host_.State().user_light_slot);
    LoadSet();
}

bool KeyPaintingPanel::Shown() const {
    // Both must hold: the controls are visible and the state's current light configuration still
    // has LF_USER_LIGHT.
    return slot_->IsVisible() && (host_.State().current_light_config & LF_USER_LIGHT) != 0;
}

LRESULT KeyPaintingPanel::OnViewClicked(std::uint32_t key_code) {
    if (!Shown()) return 1;
    // With Ctrl held, the click takes the key's colour instead of painting.
    if (quorvi::WindowSystem::Instance().IsControlDown()) {
        PickColour(key_code);
        return 1;
    }
    PaintFramed(view_->GetCustomColor());
    StoreStroke();
    return 1;
}

LRESULT KeyPaintingPanel::OnFrameWiped() {
    if (!Shown()) return 1;
    PaintFramed(kBlack);
    StoreStroke();
    return 1;
}

LRESULT KeyPaintingPanel::OnSlotChosen(int position) {
    // Only positions 0 to 2 are taken; anything else is ignored.
    if (!Shown() || position < 0 || position >= kSlotCount) return 1;
    LightRecord row;
    // The slot is changed only when the current light row can be read.
    if (!host_.Database().GetLight(kSharedLightingProfile, host_.State().current_light_mode, row)) return 1;
    host_.State().user_light_slot = position;
    // The output family switches slots with a report of its own; the feature family takes the slot with
    // its light update. Either goes out from the worker.
    host_.QueueJobOnce(host_.State().device_type < 200 ? kJobSendUserLightSlot : kJobSendLighting);
    // The view switches to the chosen slot's set at once, while the keyboard gets it from the
    // queued job.
    LoadSet();
    return 1;
}

void KeyPaintingPanel::PaintAll(quorvi::ColorRef colour) {
    if (!Shown()) return;
    view_->ResetAllItemsColor(colour);
    StoreStroke();
}

void KeyPaintingPanel::PaintFramed(quorvi::ColorRef colour) {
    // With no key framed the stroke paints nothing and keeps the checks.
    if (view_->GetCheckItemCount() == 0) return;
    for (const quorvi::KEY_INFO& key : view_->GetKeyItems()) {
        if (key.checked) view_->SetKeyColor(key.code, colour);
    }
    // Checks are cleared so the next frame starts empty.
    view_->ResetAllItemCheck();
}

void KeyPaintingPanel::PickColour(std::uint32_t key_code) {
    // The click toggled the key already; it keeps its stored colour.
    const auto stored = stored_.find(key_code);
    // A key missing from stored_ counts as black.
    const quorvi::ColorRef colour = stored != stored_.end() ? stored->second : kBlack;
    view_->SetKeyColor(key_code, colour);
    view_->ResetAllItemCheck();
    // A dark key has no colour to take: the brush would paint nothing with it.
    if (colour != kBlack && on_picked_) on_picked_(colour);
}

void KeyPaintingPanel::StoreStroke() {
    std::vector<KeyLightRecord> rows;
    std::map<std::uint32_t, quorvi::ColorRef> painted;
    for (const quorvi::KEY_INFO& key : view_->GetKeyItems()) {
        // Each key of the view becomes a row, black ones included, so the slot's set is replaced
        // whole.
        rows.push_back({0, kSharedLightingProfile, 0, static_cast<int>(key.code), static_cast<int>(key.color.value)});
        painted[key.code] = key.color;
    }
    if (!host_.Database().ReplaceKeyLights(PaintedSetId(host_.State().user_light_slot), rows)) {
        // A failed store reloads the set, so the view goes back to what the database holds.
        LoadSet();
        return;
    }
    // stored_ changes only after the database took the rows.
    stored_ = std::move(painted);
    host_.RunJobWithWait(kJobSendKeyColours);
}

void KeyPaintingPanel::LoadSet() {
    view_->SetLightModeColor(0, kBlack);
    stored_.clear();
    // Every key of the view starts black, so a key with no stored row counts as dark.
    for (const quorvi::KEY_INFO& key : view_->GetKeyItems()) stored_[key.code] = kBlack;
    for (const KeyLightRecord& row : host_.Database().GetKeyLights(PaintedSetId(host_.State().user_light_slot))) {
        const quorvi::ColorRef colour(static_cast<std::uint32_t>(row.key_rgb));
        view_->SetKeyColor(static_cast<std::uint32_t>(row.key_code), colour);
        // Rows for codes outside the view still reach SetKeyColor but are not added to stored_.
        if (stored_.contains(static_cast<std::uint32_t>(row.key_code))) stored_[static_cast<std::uint32_t>(row.key_code)] = colour;
    }
}

}  // namespace tastrel
