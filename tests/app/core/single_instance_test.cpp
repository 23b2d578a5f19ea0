#include "app/core/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "tests/app/core/scoped_env.h"
#include "tests/app/xml/encoding_samples.h"
#include "tests/support/recording_sleeper.h"

namespace tastrel {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

// Counts show requests arriving on the listener's thread.
class ShowCounter {
public:
    std::function<void()> Callback() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    bool WaitFor(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ >= count; });
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A first copy that holds the lock and answers show requests.
class FirstCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
        ASSERT_TRUE(first.StartListening(shows.Callback()));
    }
    ScratchFolder folder;
    ShowCounter shows;
    SingleInstance first{folder.Path(), "Tastrel"};
};

TEST_F(FirstCopyTest, ASecondCopyFindsTheFirstAndAsksItToShow) {
    SingleInstance second(folder.Path(), "Tastrel");
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::AlreadyRunning);
    RecordingSleeper sleeper;
    EXPECT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(1));
    EXPECT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(2));
    EXPECT_TRUE(sleeper.Pauses().empty());

    SingleInstance otherProduct(folder.Path(), "Varnok");
    EXPECT_EQ(otherProduct.Acquire(), SingleInstance::Result::First) << "the device name names the lock";
}

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstCopyEnds) {
    ScratchFolder folder;
    {
        SingleInstance first(folder.Path(), "Tastrel");
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
        ASSERT_TRUE(first.StartListening([] {}));
    }
    SingleInstance next(folder.Path(), "Tastrel");
    EXPECT_EQ(next.Acquire(), SingleInstance::Result::First);
    EXPECT_TRUE(next.StartListening([] {})) << "a socket left behind does not block the next copy";
}

TEST(SingleInstance, ShowRequestRetriesWhileTheFirstCopyIsStillStarting) {
    ScratchFolder folder;
    RecordingSleeper sleeper;
    EXPECT_FALSE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 200));
    EXPECT_EQ(sleeper.TotalMs(), 200);
}

TEST_F(FirstCopyTest, OnlyAShowRequestShows) {
    for (const std::string& message : {std::string(), std::string("hello\n"), std::string("shows\n"), std::string(4096, 'x')}) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, first.SocketPath().c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        [[maybe_unused]] ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    RecordingSleeper sleeper;
    ASSERT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(1));
    EXPECT_EQ(shows.Count(), 1);
}

TEST(SingleInstance, WithoutAUsableFolderTheProgramStillRuns) {
    SingleInstance nowhere("/nonexistent/folder", "Tastrel");
    EXPECT_EQ(nowhere.Acquire(), SingleInstance::Result::First);
    EXPECT_FALSE(nowhere.StartListening([] {}));
    SingleInstance unnamed("", "Tastrel");
    EXPECT_EQ(unnamed.Acquire(), SingleInstance::Result::First);

    ScratchFolder folder;
    const std::string longName(200, 'n');  // too long for a socket address
    SingleInstance tooLong(folder.Path(), longName);
    EXPECT_EQ(tooLong.Acquire(), SingleInstance::Result::First);
    EXPECT_FALSE(tooLong.StartListening([] {}));
    RecordingSleeper sleeper;
    EXPECT_FALSE(SingleInstance::RequestShow(folder.Path(), longName, sleeper, 100));
}

TEST(SingleInstance, RuntimeFolderComesFromTheSession) {
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(SingleInstance::RuntimeFolder("Tastrel"), "/run/user/1000");
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string folder = SingleInstance::RuntimeFolder("TastrelTest" + std::to_string(::getpid()));
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a private folder when the session has none";
    ::rmdir(folder.c_str());
}

}  // namespace
}  // namespace tastrel
