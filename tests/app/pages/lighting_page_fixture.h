#pragma once
// The lighting page in the main window, driven as a user drives it: modes chosen in the list, swatches and
// sliders clicked, keys painted on the view. What the user did is checked in the emulated keyboard's state
// and report trace and in the stored light rows.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "app/keys/assignment_types.h"
#include "app/pages/lighting_ids.h"
#include "app/store/store_records.h"
#include "app/window/job_table.h"
#include "quorviui/keyboard/dlist_box.h"
#include "quorviui/keyboard/keyboard_ctrl.h"
#include "tests/app/pages/page_fixture.h"

namespace tastrel::testing {

// A click on the mode's entry of the lighting page's list; the wait dialog it shows has ended when this
// returns, and so have the jobs it caused.
inline void ChooseLightMode(PageTest& test, int mode) {
    auto* list = test.FindAs<quorvi::DListBox>(lighting::kModeListId);
    ASSERT_NE(list, nullptr);
    const int row = list->FindItemData(mode);
    ASSERT_GE(row, 0) << "mode " << mode << " is not listed";
    list->EnsureVisible(row);
    const quorvi::CRect item = list->GetItemRect(row);
    const quorvi::CRect box = list->GetRect();
    test.ClickOn(lighting::kModeListId, {item.left - box.left + 40, item.CenterPoint().y - box.top});
    test.SettleJobs();
}

// In the user light mode: picks the fixed colour `swatch` (0..8 of the picker's row) as the brush and
// clicks each key once; every stroke has reached the keyboard when this returns.
inline void PaintKeys(PageTest& test, int swatch, std::initializer_list<std::uint32_t> codes) {
    test.ClickOn(lighting::kFixedColoursFirstId + quorvi::UINT(swatch));
    auto* view = test.FindAs<quorvi::KeyboardCtrl>(lighting::kViewId);
    ASSERT_NE(view, nullptr);
    for (std::uint32_t code : codes) {
        for (const quorvi::KEY_INFO& key : view->GetKeyItems()) {
            if (key.code == code) test.ClickOn(lighting::kViewId, key.rect.Offset(view->GetPictureOffset()).CenterPoint());
        }
        test.SettleJobs();
    }
}

class LightingPageTest : public PageTest {
protected:
    // Whatever a test did, the keyboard heard it from the worker only.
    void TearDown() override {
        const std::vector<std::string> entries = log.Entries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "report on the UI thread"), 0);
    }

    // The light modes of the shipped layouts used below.
    static constexpr int kK1SingleColour = 4;   // brightness, one colour, colourful, the free colour picker
    static constexpr int kK1Wave = 3;           // the default: brightness, speed, direction, presets A
    static constexpr int kK1Areas = 9;
    static constexpr int kK1UserLight = 10;
    static constexpr int kK1PlainMusic = 11;
    static constexpr int kK1MusicWithPresets = 12;
    static constexpr int kK0Static = 1;
    static constexpr int kK0Breathing = 2;
    static constexpr int kK0UserLight = 7;
    static constexpr int kK0Music = 8;
    static constexpr int kK0Screen = 10;

    // Connects the keyboard and opens the lighting page (its mode goes to the keyboard meanwhile).
    void OpenLighting(int unit = kK1, int mode = kModeCable) {
        OpenConnected(unit, mode);
        ShowPage(kNavLighting);
        SettleJobs();
    }

    // Keeps the worker playing a macro whose first key cannot be written until `release` holds (checked
    // on a helper thread): jobs queued meanwhile wait to start, and the window stays enabled, as it does
    // while a macro plays. Join the returned thread.
    std::thread HoldWorkerUntil(std::function<bool()> release) {
        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        std::thread holder([this, release = std::move(release), holding = std::move(holding)]() mutable {
            std::unique_lock hold(keyboard_output.written->mutex);
            holding.set_value();
            while (!release()) std::this_thread::yield();
        });
        held.wait();
        MacroRecord macro;
        macro.name = "Busy";
        macro.play_times = 1;
        const int id = database.AddMacro(macro);
        database.AddMacroEvents({{0, id, kRecordKeyDown, 0, 'A', 10, ""}, {0, id, kRecordKeyUp, 1, 'A', 10, ""}});
        engines->Macros().Queue().Push(id);
        window->QueueJob(kJobInitialRefresh);  // wakes the worker; its work ran at start-up already
        EXPECT_TRUE(WaitFor([&] { return engines->Macros().Queue().Size() == 0 && window->PendingJobs().empty(); }));
        return holder;
    }

    quorvi::DListBox& ModeList() { return *FindAs<quorvi::DListBox>(lighting::kModeListId); }
    quorvi::KeyboardCtrl& View() { return *FindAs<quorvi::KeyboardCtrl>(lighting::kViewId); }

    // The modes the list shows, in order.
    std::vector<int> ListedModes() {
        std::vector<int> modes;
        for (int row = 0; row < ModeList().GetItemCount(); ++row) modes.push_back(int(ModeList().GetItemData(row)));
        return modes;
    }
    void ChooseMode(int mode) { ChooseLightMode(*this, mode); }

    LightRecord Row(int mode) {
        LightRecord row;
        EXPECT_TRUE(database.GetLight(kSharedLightingProfile, mode, row)) << "no row for mode " << mode;
        return row;
    }

    // The bytes of every report of this kind the keyboard received since the trace was cleared, in order.
    std::vector<std::vector<std::uint8_t>> Reports(TraceKind kind) {
        std::vector<std::vector<std::uint8_t>> reports;
        for (const TraceEntry& entry : Trace()) {
            if (entry.kind == kind && entry.delivered) reports.push_back(entry.bytes);
        }
        return reports;
    }
    // The light-mode reports among them: output 0x88 and 0x89, feature 0xF7.
    std::vector<std::vector<std::uint8_t>> LightReports() {
        std::vector<std::vector<std::uint8_t>> reports;
        for (const TraceEntry& entry : Trace()) {
            const std::vector<std::uint8_t>& b = entry.bytes;
            const bool output = entry.kind == TraceKind::Output && b.size() > 1 && (b[1] == 0x88 || b[1] == 0x89);
            const bool feature = entry.kind == TraceKind::SetFeature && b.size() > 1 && b[0] == 0x07 && b[1] == 0xF7;
            if (entry.delivered && (output || feature)) reports.push_back(b);
        }
        return reports;
    }
};

}  // namespace tastrel::testing
