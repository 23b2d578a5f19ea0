// Profiles that follow the application in front, end to end on a private X server: the test stands in
// for the window manager that brings two applications of different classes to the front, the watcher
// and the switcher choose the profile, and the engine's remapping shows which one is in use.

#include <gtest/gtest.h>

#include <atomic>

#include "app/keys/app_profile_follower.h"
#include "app/keys/assignment_types.h"
#include "app/keys/software_macro_engine.h"
#include "app/keys/x11_key_filter.h"
#include "app/keys/xtest_virtual_device.h"
#include "tests/app/keys/assignment_rows.h"
#include "tests/app/keys/x11_test_support.h"
#include "tests/app/platform/test_desktop.h"
#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

using Events = std::vector<std::string>;

constexpr int kVkA = 65;
constexpr int kUsageB = 0x05;

// Applies a profile as the window does (active mark, trigger table) and tells the switcher.
class EngineHost : public AppProfileSwitcher::Host {
public:
    EngineHost(KeyboardDB& database, SoftwareMacroEngine& engine) : database_(database), engine_(engine) {}

    bool ApplyProfile(int profile_id) override {
        std::string name;
        if (!database_.GetProfileName(profile_id, name) || !database_.SetActiveProfile(profile_id)) return false;
        engine_.LoadTriggerTable(profile_id, 0);
        follower->Switcher().OnProfileInUse(profile_id);
        in_use = profile_id;
        return true;
    }
    bool IsRecordingMacro() const override { return false; }
    bool IsDialogOpen() const override { return false; }

    AppProfileFollower* follower = nullptr;
    std::atomic<int> in_use{0};

private:
    KeyboardDB& database_;
    SoftwareMacroEngine& engine_;
};

class ProfilesFollowingApplications : public testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        desk_ = db_.AddProfile({0, "Desk", "", 0, 0});
        game_ = db_.AddProfile({0, "Game", "", 0, 0});
        ASSERT_TRUE(db_.SetActiveProfile(desk_));
        ASSERT_GT(db_.SetKeyAssignment(testing::AssignmentRow(game_, kVkA, kAssignmentKey, kUsageB)), 0);
        ASSERT_TRUE(LinkApplication(db_, game_, "TestGame"));
        ASSERT_TRUE(engine_.Start());
        engine_.LoadTriggerTable(desk_, 0);
        follower_ = std::make_unique<AppProfileFollower>(db_, host_, true, [this] { ++wakes_; });
        host_.follower = follower_.get();
        ASSERT_TRUE(follower_->Start());
    }

    // The window's thread: takes the watcher's news when woken, until the profile is in use.
    bool WaitForProfile(int profile_id) {
        return testing::WaitUntil([&] { return host_.in_use == profile_id; }, std::chrono::seconds(10),
                                  [&] { TakeNews(); });
    }
    // Waits until the watcher brought news and the switcher had it.
    bool WaitForNews(int wakes_before) {
        return testing::WaitUntil([&] { return TakeNews() > wakes_before; });
    }
    int TakeNews() {
        const int wakes = wakes_;
        if (wakes > taken_) {
            taken_ = wakes;
            follower_->TakeNews();
        }
        return taken_;
    }
    Events TypeA() {
        fingers_.Tap("a");
        return recorder_.Take(2);
    }

    int desk_ = 0;
    int game_ = 0;
    testing::FingerKeyboard fingers_;
    testing::KeyRecorder recorder_{fingers_.MasterKeyboard()};
    VHidev vhidev_{std::make_unique<XTestVirtualDeviceFinder>()};
    SoftwareMacroEngine engine_{vhidev_, db_, [] { return X11KeyFilter::Open(); }, RealSleeper::Instance()};
    EngineHost host_{db_, engine_};
    std::atomic<int> wakes_{0};
    int taken_ = 0;
    testing::TestWindowManager window_manager_;
    testing::TestAppWindow game_window_{{"testgame", "TestGame", "A game", 0, {}, 0, 0}};
    testing::TestAppWindow editor_window_{{"testeditor", "TestEditor", "An editor", 0, {}, 200, 0}};
    std::unique_ptr<AppProfileFollower> follower_;
};

TEST_F(ProfilesFollowingApplications, TheLinkedProfileRemapsWhileItsApplicationIsInFront) {
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"}));

    window_manager_.Activate(game_window_.Id());
    ASSERT_TRUE(WaitForProfile(game_));
    EXPECT_EQ(db_.GetActiveProfile(), game_);
    EXPECT_EQ(TypeA(), (Events{"+b", "-b"}));

    window_manager_.Activate(editor_window_.Id());
    ASSERT_TRUE(WaitForProfile(desk_));
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"}));
}

TEST_F(ProfilesFollowingApplications, TurnedOffNothingFollows) {
    window_manager_.Activate(game_window_.Id());
    ASSERT_TRUE(WaitForProfile(game_));
    follower_->Switcher().SetEnabled(false);
    EXPECT_EQ(host_.in_use, desk_) << "the profile chosen by hand comes back";

    const int wakes = taken_;
    window_manager_.Activate(editor_window_.Id());
    ASSERT_TRUE(WaitForNews(wakes));
    const int more_wakes = taken_;
    window_manager_.Activate(game_window_.Id());
    ASSERT_TRUE(WaitForNews(more_wakes));
    EXPECT_EQ(host_.in_use, desk_);
    EXPECT_EQ(TypeA(), (Events{"+a", "-a"}));
}

}  // namespace
}  // namespace tastrel
