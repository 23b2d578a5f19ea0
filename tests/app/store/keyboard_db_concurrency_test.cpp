// The UI thread and the worker use the store at the same time; the layout load may reopen the
// file meanwhile. Run under ThreadSanitizer by `make test`.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/store/keyboard_db.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using testing::StoreTest;

constexpr int kRounds = 150;
constexpr int kEventsPerMacro = 20;

std::vector<MacroEventRecord> Events(int macro_id) {
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < kEventsPerMacro; ++i) events.push_back({0, macro_id, 2, i, 65 + i, 5, "k"});
    return events;
}

TEST_F(StoreTest, UiAndWorkerThreadsShareTheStore) {
    db_.AddProfile({0, "P", "", 0, 0});
    db_.AddLight({0, 1, "static", 1, 4, 3, 0, 0, 0, 0xFF, 0, 0, 1});
    std::atomic<bool> torn_macro{false};

    // The UI thread: macros saved as a whole (delete, then add all events) and key assignments.
    std::thread ui([&] {
        for (int round = 0; round < kRounds; ++round) {
            const int macro = db_.AddMacro("m" + std::to_string(round));
            db_.AddMacroEvents(Events(macro));
            db_.SetKeyAssignment({0, 1, 0, 65 + round % 20, 0, "", 3, macro, 0, 0, ""});
            db_.SetActiveProfile(1);
            if (round % 10 == 0) db_.DeleteKeyAssignments(1);
        }
    });
    // The worker: reads what the jobs send and stores the painted colours.
    std::thread worker([&] {
        std::vector<KeyLightRecord> painted;
        for (int key = 0; key < 110; ++key) painted.push_back({0, 1, kCustomLightId, key, key});
        for (int round = 0; round < kRounds; ++round) {
            for (const KeyAssignmentRecord& key : db_.GetKeyAssignments(1, 0)) {
                const std::size_t events = db_.GetMacroEvents(key.macro_value).size();
                // Events are added in one locked transaction: a reader sees all or none.
                if (events != 0 && events != kEventsPerMacro) torn_macro = true;
            }
            LightRecord light;
            db_.GetLight(1, 1, light);
            db_.DeleteKeyLights();
            db_.AddKeyLights(painted);
        }
    });
    ui.join();
    worker.join();

    EXPECT_FALSE(torn_macro);
    EXPECT_EQ(db_.GetMacros().size(), static_cast<std::size_t>(kRounds));
    EXPECT_EQ(db_.GetKeyLights(kCustomLightId).size(), 110u);
    EXPECT_EQ(db_.GetActiveProfile(), 1);
}

TEST_F(StoreTest, ReopeningWhileOtherThreadsWorkNeverCrashes) {
    std::atomic<bool> stop{false};
    std::thread reopener([&] {
        for (int round = 0; round < 50; ++round) {
            db_.Close();
            db_.OpenFor(folder_.Path(), round % 2 ? "K1" : "K2");
        }
        stop = true;
    });
    std::thread user([&] {
        while (!stop) {
            db_.AddMacro("m");
            db_.GetMacros();
            db_.DeleteKeyAssignments(1);
            db_.IsOpen();
        }
    });
    reopener.join();
    user.join();
    EXPECT_TRUE(db_.OpenFor(folder_.Path(), kKeyboard));
}

}  // namespace
}  // namespace tastrel
