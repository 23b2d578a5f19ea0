// Which profile is in use as applications come and go in front, against a real database of links and
// a host that applies profiles as the window does.

#include "app/keys/app_profile_switcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>

#include "tests/app/store/store_test_support.h"

namespace tastrel {
namespace {

// Builds a front window whose instance name is the class name with a suffix, so the two names
// differ.
WindowApplication App(const std::string& class_name, unsigned long window = 1, const std::string& title = "") {
    WindowApplication application;
    application.window = window;
    application.instance = class_name + "-instance";
    application.class_name = class_name;
    application.title = title;
    return application;
}

// Applies at once, as the window's profile list does, or (deferred) when the test says so, as a
// posted message would; either way it reports the profile in use back.
class RecordingHost : public AppProfileSwitcher::Host {
public:
    explicit RecordingHost(KeyboardDB& database) : database_(database) {}

    // Fails without logging for a profile the database cannot name, such as a deleted one.
    // Otherwise it logs the id and either answers the switcher at once or queues the answer while
    // `deferred` is set.
    bool ApplyProfile(int profile_id) override {
        std::string name;
        if (!database_.GetProfileName(profile_id, name)) return false;
        applied.push_back(profile_id);
        if (deferred) {
            waiting.push_back(profile_id);
        } else if (switcher != nullptr) {
            switcher->OnProfileInUse(profile_id);
        }
        return true;
    }
    bool IsRecordingMacro() const override { return recording; }
    bool IsDialogOpen() const override { return dialog_open; }

    // Hands the oldest queued answer to the switcher; the queue must not be empty.
    void DeliverOne() {
        switcher->OnProfileInUse(waiting.front());
        waiting.pop_front();
    }

    // Set by the fixture after the switcher is built; until then, immediate answers are not passed
    // on.
    AppProfileSwitcher* switcher = nullptr;
    std::vector<int> applied;
    std::deque<int> waiting;
    bool deferred = false;
    bool recording = false;
    bool dialog_open = false;

private:
    KeyboardDB& database_;
};

class AppProfileSwitcherTest : public testing::StoreTest {
protected:
    // Desk becomes active and is therefore the hand-chosen profile. Game is linked to two
    // applications and Editor to one, so the tests can tell a change of application from a change
    // of profile.
    void SetUp() override {
        StoreTest::SetUp();
        desk_ = db_.AddProfile({0, "Desk", "", 0, 0});
        game_ = db_.AddProfile({0, "Game", "", 0, 0});
        editor_ = db_.AddProfile({0, "Editor", "", 0, 0});
        ASSERT_TRUE(db_.SetActiveProfile(desk_));
        ASSERT_TRUE(LinkApplication(db_, game_, "Factorio"));
        ASSERT_TRUE(LinkApplication(db_, game_, "steam"));
        ASSERT_TRUE(LinkApplication(db_, editor_, "code"));
        // The third argument turns following on; a later test builds one with it off.
        switcher_ = std::make_unique<AppProfileSwitcher>(db_, host_, true);
        host_.switcher = switcher_.get();
    }

    using Applied = std::vector<int>;

    int desk_ = 0;
    int game_ = 0;
    int editor_ = 0;
    // Declared before switcher_, so the switcher, which refers to the host, is destroyed first.
    RecordingHost host_{db_};
    std::unique_ptr<AppProfileSwitcher> switcher_;
};

TEST_F(AppProfileSwitcherTest, OneSwitchPerChangeOfApplication) {
    // Each step gives the application in front, the profile expected in use afterwards, and the
    // reason.
    const struct {
        WindowApplication front;
        int in_use;
        const char* why;
    } steps[] = {
        {App("Factorio", 1), game_, "a linked application comes to the front"},
        {App("Factorio", 2, "Map"), game_, "another window of it: no switch"},
        {App("Factorio", 2, "Map 2"), game_, "a new title: no switch"},
        {WindowApplication{}, game_, "nothing in front between two windows: no switch"},
        {App("steam", 3), game_, "another application linked to the same profile: no switch"},
        {App("code", 4), editor_, "an application linked to another profile"},
        {App("xterm", 5), desk_, "an application without a link: the profile chosen by hand"},
        {App("XTerm", 6), desk_, "another one without a link: still no switch"},
        {App("CODE", 7), editor_, "links ignore letter case"},
    };
    Applied expected;
    for (const auto& step : steps) {
        // A switch is expected only when a step's profile differs from the one in use before it,
        // so the host's log grows by exactly one entry then.
        if (step.in_use != switcher_->ProfileInUse()) expected.push_back(step.in_use);
        switcher_->OnApplicationInFront(step.front);
        EXPECT_EQ(switcher_->ProfileInUse(), step.in_use) << step.why;
        EXPECT_EQ(host_.applied, expected) << step.why;
    }
    // Unlinked applications never altered the hand-chosen profile.
    EXPECT_EQ(switcher_->HandChosenProfile(), desk_);
}

TEST_F(AppProfileSwitcherTest, LinksNameTheClassTheInstanceOrTheExecutable) {
    WindowApplication by_executable;
    by_executable.executable = "code";
    WindowApplication by_instance;
    by_instance.instance = "Factorio";
    by_instance.class_name = "Wine";
    // The instance name alone matches Game even though the class is unlinked.
    const std::pair<WindowApplication, int> cases[] = {
        {by_executable, editor_}, {by_instance, game_}, {App("Unlinked"), desk_}};
    for (const auto& [front, in_use] : cases) {
        switcher_->OnApplicationInFront(front);
        EXPECT_EQ(switcher_->ProfileInUse(), in_use) << front.LinkName();
    }
}

TEST_F(AppProfileSwitcherTest, AChoiceByHandIsWhatComesBack) {
    switcher_->OnApplicationInFront(App("Factorio"));
    // The user picks another profile while the game is in front; it stays while the game does.
    host_.ApplyProfile(editor_);
    // Applying through the host stands for the user. Its answer arrives while Game was the
    // switcher's request, so Editor becomes the hand-chosen profile.
    EXPECT_EQ(switcher_->HandChosenProfile(), editor_);
    switcher_->OnApplicationInFront(App("xterm"));
    EXPECT_EQ(host_.applied, (Applied{game_, editor_})) << "the hand-chosen profile was already in use";
    switcher_->OnApplicationInFront(App("Factorio"));
    switcher_->OnApplicationInFront(App("xterm"));
    // Entering and leaving the game switches both ways again, each time back to the newest hand
    // choice.
    EXPECT_EQ(host_.applied, (Applied{game_, editor_, game_, editor_}));
}

TEST_F(AppProfileSwitcherTest, NothingSwitchesWhileRecordingOrInADialogUntilReconsidered) {
    for (bool* busy : {&host_.recording, &host_.dialog_open}) {
        host_.applied.clear();
        *busy = true;
        // Picks whichever application differs from what is in use: Factorio in the first pass,
        // from Desk, and xterm in the second, from Game.
        switcher_->OnApplicationInFront(App(switcher_->ProfileInUse() == game_ ? "xterm" : "Factorio"));
        EXPECT_TRUE(host_.applied.empty());
        switcher_->Reconsider();
        EXPECT_TRUE(host_.applied.empty()) << "still busy";
        *busy = false;
        switcher_->Reconsider();
        EXPECT_EQ(host_.applied.size(), 1u) << "the switch held back happens once";
        switcher_->Reconsider();
        EXPECT_EQ(host_.applied.size(), 1u);
    }
    // The log is cleared at the start of each pass, so only the second pass's switch back to Desk
    // remains.
    EXPECT_EQ(host_.applied, Applied{desk_});
}

TEST_F(AppProfileSwitcherTest, TheProfileInUseToldAgainIsNoChoiceByHand) {
    switcher_->OnApplicationInFront(App("Factorio"));
    // The window shows the profile again once its data reached the keyboard.
    switcher_->OnProfileInUse(game_);
    // An answer repeating the switcher's own request leaves the hand choice at Desk, so leaving
    // the game returns there.
    EXPECT_EQ(switcher_->HandChosenProfile(), desk_);
    switcher_->OnApplicationInFront(App("xterm"));
    EXPECT_EQ(switcher_->ProfileInUse(), desk_);
}

TEST_F(AppProfileSwitcherTest, ADialogClosingLeavesAChoiceByHandAlone) {
    switcher_->OnApplicationInFront(App("Factorio"));
    // In the program's window the user chooses another profile, then closes one of its dialogs.
    host_.ApplyProfile(editor_);
    // Reconsidering with nothing held back does not restore Game over the user's pick.
    switcher_->Reconsider();
    EXPECT_EQ(switcher_->ProfileInUse(), editor_);

    // A switch held back by a dialog, then a choice by hand before it closed: the choice is newer.
    host_.dialog_open = true;
    switcher_->OnApplicationInFront(App("code"));
    switcher_->OnApplicationInFront(App("Factorio"));
    host_.ApplyProfile(desk_);
    host_.dialog_open = false;
    switcher_->Reconsider();
    EXPECT_EQ(switcher_->ProfileInUse(), desk_);
    // The held-back switch towards Game is dropped because the hand choice of Desk came after it,
    // so only three profiles were ever applied.
    EXPECT_EQ(host_.applied, (Applied{game_, editor_, desk_}));
}

TEST_F(AppProfileSwitcherTest, TurnedOffTheHandChosenProfileComesBackAndStays) {
    switcher_->OnApplicationInFront(App("Factorio"));
    switcher_->SetEnabled(false);
    // Turning following off restores the hand-chosen profile at once.
    EXPECT_EQ(switcher_->ProfileInUse(), desk_);
    switcher_->OnApplicationInFront(App("code"));
    switcher_->OnApplicationInFront(App("steam"));
    EXPECT_EQ(host_.applied, (Applied{game_, desk_}));
    // Turned on again, the application in front counts at once.
    switcher_->SetEnabled(true);
    EXPECT_EQ(host_.applied, (Applied{game_, desk_, game_}));

    // Built off, it ignores the front application entirely; host_.switcher now points at this
    // local object.
    AppProfileSwitcher off(db_, host_, false);
    host_.switcher = &off;
    off.OnApplicationInFront(App("code"));
    EXPECT_EQ(host_.applied, (Applied{game_, desk_, game_})) << "off from the start";
}

TEST_F(AppProfileSwitcherTest, TheProgramsOwnWindowsAreNoChange) {
    switcher_->OnApplicationInFront(App("Factorio"));
    WindowApplication own = App("Tastrel");
    // A window whose process id is this process's own is ignored, so Game stays in use.
    own.pid = getpid();
    switcher_->OnApplicationInFront(own);
    EXPECT_EQ(host_.applied, Applied{game_}) << "the user looks at the game's profile";
}

TEST_F(AppProfileSwitcherTest, AnswersArrivingLateAreNotTakenForChoicesByHand) {
    host_.deferred = true;
    switcher_->OnApplicationInFront(App("Factorio"));
    switcher_->OnApplicationInFront(App("code"));
    switcher_->OnApplicationInFront(App("code", 2));
    // The second window of code asks for nothing, because Editor is already requested.
    EXPECT_EQ(host_.applied, (Applied{game_, editor_}));
    host_.DeliverOne();
    host_.DeliverOne();
    EXPECT_EQ(switcher_->ProfileInUse(), editor_);
    // Neither late answer counts as a hand choice, although the first one names Game while Editor
    // was the latest request.
    EXPECT_EQ(switcher_->HandChosenProfile(), desk_);
    // Back before the answer: the request still on its way is not asked again.
    switcher_->OnApplicationInFront(App("xterm"));
    switcher_->OnApplicationInFront(App("Gimp"));
    // Gimp is unlinked as well, and Desk is still on its way, so Desk is not applied a second
    // time.
    EXPECT_EQ(host_.applied, (Applied{game_, editor_, desk_}));
}

TEST_F(AppProfileSwitcherTest, LinksAndProfilesChangedMeanwhileCountAtTheNextChange) {
    switcher_->OnApplicationInFront(App("xterm"));
    ASSERT_TRUE(LinkApplication(db_, editor_, "xterm"));
    switcher_->OnApplicationInFront(App("Factorio"));
    switcher_->OnApplicationInFront(App("xterm"));
    // A link added after the switcher started takes effect the next time xterm comes to the front.
    EXPECT_EQ(switcher_->ProfileInUse(), editor_);

    // The hand-chosen profile was deleted: what is in use stays, and becomes what comes back.
    ASSERT_TRUE(db_.DeleteProfile(desk_));
    ASSERT_TRUE(UnlinkApplication(db_, editor_, "xterm"));
    switcher_->OnApplicationInFront(App("Gimp"));
    EXPECT_EQ(switcher_->ProfileInUse(), editor_);
    // With Desk deleted, the unlinked Gimp keeps Editor, which then stands as the hand choice, and
    // the host's log gains nothing.
    EXPECT_EQ(switcher_->HandChosenProfile(), editor_);
    EXPECT_EQ(host_.applied, (Applied{game_, editor_}));
}

}  // namespace
}  // namespace tastrel
