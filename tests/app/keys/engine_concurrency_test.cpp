#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/app/keys/engine_test_support.h"

namespace tastrel {
namespace {

// Key events arrive on the monitor's thread while the UI thread reloads the table and the worker plays
// macros: every press of the macro key is played exactly once, and a remapped key held meanwhile ends
// up released by the playback like any other key.
class EngineConcurrencyTest : public testing::EngineTest {};

TEST_F(EngineConcurrencyTest, EveryMacroPressIsPlayedOnceWhileTablesReload) {
    constexpr int kPresses = 200;
    const int macro = AddMacro(1, {{'X', true, 1}, {'X', false, 1}});
    Assign('A', kAssignmentMacro, macro);
    Assign('B', kAssignmentKey, 0x05);
    StartAndLoad();

    std::atomic<int> played = 0;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        while (!done) {
            if (engine_.PlayNextQueuedMacro()) {
                ++played;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::thread keyboard([&] {
        for (int i = 0; i < kPresses; ++i) {
            filter_->Queue({'A', 7, true});
            filter_->Queue({'B', 7, true});
            filter_->Queue({'A', 7, false});
            filter_->Queue({'B', 7, false});
        }
    });
    for (int i = 0; i < 20; ++i) engine_.LoadTriggerTable(kProfile, kLayer);
    keyboard.join();
    EXPECT_TRUE(testing::WaitUntil([&] { return played == kPresses; }));
    done = true;
    worker.join();
    EXPECT_EQ(played, kPresses);
    EXPECT_EQ(engine_.Queue().Size(), 0u);
}

}  // namespace
}  // namespace tastrel
