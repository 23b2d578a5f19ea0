#pragma once
// A software macro engine over the recording virtual device, the fake key filter, a real database in a
// throw-away folder and a recording sleeper, with helpers to store assignments and macros.

#include <gtest/gtest.h>

#include "app/keys/assignment_types.h"
#include "app/keys/software_macro_engine.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/keys/engine_fakes.h"
#include "tests/support/recording_sleeper.h"
#include "tests/support/wait_until.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel::testing {

class EngineTest : public StoreTest {
protected:
    static constexpr int kProfile = 1;
    static constexpr int kLayer = 0;

    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(vhidev_.FindVirtualDevice());
    }

    void Assign(int key_code, int type, int value, int modifiers = 0) {
        ASSERT_GT(db_.SetKeyAssignment(AssignmentRow(kProfile, key_code, type, value, modifiers)), 0);
    }

    // A macro played `play_times` times, with key events (virtual key, down?, delay).
    int AddMacro(int play_times, const std::vector<std::tuple<int, bool, int>>& events) {
        MacroRecord macro;
        macro.name = "M";
        macro.play_times = play_times;
        macro.delay_type = 1;
        const int id = db_.AddMacro(macro);
        std::vector<MacroEventRecord> records;
        for (const auto& [key, down, delay] : events) {
            records.push_back({0, id, down ? kRecordKeyDown : kRecordKeyUp, static_cast<int>(records.size()), key,
                               delay, "k"});
        }
        db_.AddMacroEvents(records);
        return id;
    }

    void StartAndLoad() {
        engine_.Start();
        engine_.LoadTriggerTable(kProfile, kLayer);
    }

    // Key events straight to the handler, as the notification thread would deliver them.
    void Tap(int code) {
        engine_.OnKeyEvent(kTriggerEntryKind, code, true);
        engine_.OnKeyEvent(kTriggerEntryKind, code, false);
    }

    std::vector<std::string> Written() { return Describe(device_.written->Take()); }

    RecordingDeviceFinder::State device_;
    std::shared_ptr<FakeFilterDevice::State> filter_ = std::make_shared<FakeFilterDevice::State>();
    RecordingSleeper sleeper_;
    VHidev vhidev_{std::make_unique<RecordingDeviceFinder>(device_)};
    SoftwareMacroEngine engine_{vhidev_, db_, [state = filter_] { return std::make_unique<FakeFilterDevice>(state); },
                                sleeper_};
};

}  // namespace tastrel::testing
