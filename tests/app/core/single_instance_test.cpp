/*
 * Checks the single-instance lock and its Unix socket. The first copy acquires the lock and
 * listens; a second copy finds it already running and sends show requests. The listener also takes
 * framed control requests, whose answers carry a status, output and error text. In each fixture
 * StartListening follows a successful Acquire. Raw clients built with socket, connect and send
 * test how the listener handles stray, malformed, silent or other-user input. The framing
 * functions are checked on their own for round trips, and folder and name failures must still let
 * the program run.
 */
#include "app/core/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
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
    // The callback runs on the listener's thread, so it counts under the mutex and wakes any
    // waiter.
    std::function<void()> Callback() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    // Waits up to five seconds for at least count calls and returns false on timeout, so a show
    // that never comes fails the expectation instead of hanging the test.
    bool WaitFor(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ >= count; });
    }
    // Reads under the lock, used to check that no further shows arrived.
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
        // Listening starts only once the lock is held as the first copy.
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
        ASSERT_TRUE(first.StartListening(shows.Callback()));
    }
    ScratchFolder folder;
    ShowCounter shows;
    // Declared after folder, because members are built in declaration order and this one needs the
    // folder's path.
    SingleInstance first{folder.Path(), "Tastrel"};
};

TEST_F(FirstCopyTest, ASecondCopyFindsTheFirstAndAsksItToShow) {
    SingleInstance second(folder.Path(), "Tastrel");
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::AlreadyRunning);
    RecordingSleeper sleeper;
    // The sleeper records pauses instead of sleeping; 1000 is the retry limit in milliseconds, as
    // the 200 ms test below shows.
    EXPECT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(1));
    EXPECT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(2));
    // The first copy was already listening, so neither request had to pause and retry.
    EXPECT_TRUE(sleeper.Pauses().empty());

    SingleInstance otherProduct(folder.Path(), "Varnok");
    // A different device name uses a different lock in the same folder.
    EXPECT_EQ(otherProduct.Acquire(), SingleInstance::Result::First) << "the device name names the lock";
}

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstCopyEnds) {
    ScratchFolder folder;
    {
        // This copy ends at the closing brace, releasing the lock while its socket file may stay
        // on disk.
        SingleInstance first(folder.Path(), "Tastrel");
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
        ASSERT_TRUE(first.StartListening([] {}));
    }
    SingleInstance next(folder.Path(), "Tastrel");
    // A new copy must take the lock again and listen on the same path.
    EXPECT_EQ(next.Acquire(), SingleInstance::Result::First);
    EXPECT_TRUE(next.StartListening([] {})) << "a socket left behind does not block the next copy";
}

TEST(SingleInstance, ShowRequestRetriesWhileTheFirstCopyIsStillStarting) {
    ScratchFolder folder;
    RecordingSleeper sleeper;
    // No copy listens, so the request keeps pausing until its 200 ms limit is used up and then
    // fails; the recorded pauses add up to exactly the limit.
    EXPECT_FALSE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 200));
    EXPECT_EQ(sleeper.TotalMs(), 200);
}

TEST_F(FirstCopyTest, OnlyAShowRequestShows) {
    // Empty input, an unknown word, a near miss of the show word and a 4096-byte block are each
    // sent on their own connection and must all be ignored.
    for (const std::string& message : {std::string(), std::string("hello\n"), std::string("shows\n"), std::string(4096, 'x')}) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, first.SocketPath().c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process; the result is
        // ignored because the listener may close early.
        [[maybe_unused]] ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    RecordingSleeper sleeper;
    ASSERT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(1));
    // Exactly one show means none of the four stray messages counted as a request.
    EXPECT_EQ(shows.Count(), 1);
}

// A first copy that also takes control requests: it answers each with the arguments it was given, and
// counts the requests that reached it.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
        // The check records each peer and allows only the test's own user while same_user_only is
        // true; setting it false makes every peer fail, as another user's would.
        first.SetPeerCheck([this](const SingleInstance::Peer& peer) {
            std::lock_guard lock(peers_mutex);
            peers_seen.push_back(peer);
            return same_user_only ? peer.uid == ::getuid() : false;
        });
        // The handler counts requests and wraps each argument in brackets, so an empty argument
        // still shows as [].
        ASSERT_TRUE(first.StartListening(shows.Callback(), [this](const std::vector<std::string>& args) {
            ++requests;
            std::string joined;
            for (const std::string& arg : args) joined += "[" + arg + "]";
            return ControlAnswer{kExitOk, joined, "note\n"};
        }));
    }
    // Sends raw bytes, half-closes, and returns everything the program sent back before it closed.
    std::string Exchange(const std::string& bytes) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, first.SocketPath().c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        [[maybe_unused]] ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        std::string reply;
        char buffer[256];
        // Reads until the listener closes; an empty reply means it closed without answering.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return reply;
    }
    std::optional<ControlAnswer> AnswerIn(const std::string& reply) {
        std::size_t size = 0;
        // A reply is an answer only if its header checks out and its length is exactly the header
        // plus the announced size, so trailing bytes also reject it.
        if (CheckControlHeader(reply, size) != FrameHeaderCheck::Ok || reply.size() != kControlHeaderSize + size) return std::nullopt;
        return DecodeControlAnswer(std::string_view(reply).substr(kControlHeaderSize));
    }
    // The program still answers as it should.
    void ExpectStillServing() {
        ControlAnswer answer;
        // After bad input, a normal status request must still be answered and echoed.
        ASSERT_EQ(SingleInstance::SendControlRequest(folder.Path(), "Tastrel", {"status"}, 5000, answer),
                  SingleInstance::ControlResult::Answered);
        EXPECT_EQ(answer.out, "[status]");
        RecordingSleeper sleeper;
        ASSERT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
        EXPECT_TRUE(shows.WaitFor(1));
    }

    ScratchFolder folder;
    ShowCounter shows;
    std::atomic<int> requests{0};
    std::atomic<bool> same_user_only{true};
    std::mutex peers_mutex;
    std::vector<SingleInstance::Peer> peers_seen;
    // Declared last, so it is built after folder and destroyed before the counters, mutex and
    // vector its callbacks use.
    SingleInstance first{folder.Path(), "Tastrel"};
};

TEST_F(ControlTest, ARequestIsAnsweredWithTheHandlersAnswerAndTheSocketIsPrivate) {
    ControlAnswer answer;
    // The empty last argument must reach the handler and come back as [].
    ASSERT_EQ(SingleInstance::SendControlRequest(folder.Path(), "Tastrel", {"mode", "set", "wave", ""}, 5000, answer),
              SingleInstance::ControlResult::Answered);
    EXPECT_EQ(answer, (ControlAnswer{kExitOk, "[mode][set][wave][]", "note\n"}));
    {
        std::lock_guard lock(peers_mutex);
        ASSERT_EQ(peers_seen.size(), 1u);
        // The peer's pid and uid describe the connecting side, here this test process.
        EXPECT_EQ(peers_seen[0].pid, ::getpid());
        EXPECT_EQ(peers_seen[0].uid, ::getuid());
    }
    struct stat st {};
    ASSERT_EQ(::stat(first.SocketPath().c_str(), &st), 0);
    // The socket file grants read and write to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The show request still works beside the control requests.
    RecordingSleeper sleeper;
    ASSERT_TRUE(SingleInstance::RequestShow(folder.Path(), "Tastrel", sleeper, 1000));
    EXPECT_TRUE(shows.WaitFor(1));
}

TEST_F(ControlTest, AnotherUsersRequestIsRefusedBeforeItIsRead) {
    // Makes the peer check fail, as for a connection from another user.
    same_user_only = false;
    ControlAnswer answer;
    ASSERT_EQ(SingleInstance::SendControlRequest(folder.Path(), "Tastrel", {"paint", "--clear"}, 5000, answer),
              SingleInstance::ControlResult::Answered);
    // The refusal comes as an ordinary answer carrying kExitRefused, with error text naming the
    // own-user rule.
    EXPECT_EQ(answer.status, kExitRefused);
    EXPECT_NE(answer.err.find("own user"), std::string::npos) << answer.err;
    EXPECT_EQ(requests, 0);
    // Nor does another user's show request show anything.
    Exchange("show\n");
    EXPECT_EQ(shows.Count(), 0);
}

TEST_F(ControlTest, MalformedRequestsAreRefusedAndTheProgramGoesOn) {
    const std::string good = EncodeControlRequest({"status"});
    std::string too_large = good.substr(0, 5) + std::string("\x01\x00\x10\x00", 4);  // announces 1 MiB
    std::string wrong_version = good;
    // Byte 4 holds the version, so this frame keeps a valid size but carries an unknown version.
    wrong_version[4] = 9;
    // Announces three payload bytes and sends abc with no argument end, so the size fits but the
    // arguments cannot be split.
    std::string unterminated = good.substr(0, 5) + std::string("\x03\x00\x00\x00", 4) + "abc";
    struct Case {
        const char* what;
        std::string bytes;
        bool answered;  // with a refusal; otherwise the connection is only closed
    };
    // Frames cut short or in another protocol are closed without a word; frames with a whole
    // header but a bad size, version or argument get a refusal.
    const Case cases[] = {
        {"nothing", "", false},
        {"a header cut short", good.substr(0, 6), false},
        {"a payload shorter than announced", good.substr(0, good.size() - 2), false},
        {"another protocol", "GET / HTTP/1.0\r\n\r\n", false},
        {"a payload over the limit", too_large, true},
        {"another version", wrong_version, true},
        {"an argument without its end", unterminated, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reply = Exchange(c.bytes);
        if (c.answered) {
            const std::optional<ControlAnswer> answer = AnswerIn(reply);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, kExitRefused);
            EXPECT_FALSE(answer->err.empty());
        } else {
            EXPECT_EQ(reply, "");
        }
    }
    // None of the malformed frames reached the handler.
    EXPECT_EQ(requests, 0);
    ExpectStillServing();
}

TEST_F(ControlTest, AClientThatSendsNothingDoesNotHoldTheListenerForGood) {
    // Connects and sends nothing, keeping one connection open while other clients must still be
    // served.
    int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, first.SocketPath().c_str());
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The silent client stays connected meanwhile.
    ExpectStillServing();
    ::close(silent);
}

TEST(SingleInstance, ControlRequestsFindNoProgramWhenNoneListens) {
    ScratchFolder folder;
    ControlAnswer answer;
    // With nothing to connect to, the result is NotRunning rather than an answer.
    EXPECT_EQ(SingleInstance::SendControlRequest(folder.Path(), "Tastrel", {"status"}, 1000, answer),
              SingleInstance::ControlResult::NotRunning);
    // A copy that takes no control requests refuses them.
    SingleInstance first(folder.Path(), "Tastrel");
    ASSERT_EQ(first.Acquire(), SingleInstance::Result::First);
    // Listening without a control handler still answers control requests, with a refusal.
    ASSERT_TRUE(first.StartListening([] {}));
    ASSERT_EQ(SingleInstance::SendControlRequest(folder.Path(), "Tastrel", {"status"}, 5000, answer),
              SingleInstance::ControlResult::Answered);
    EXPECT_EQ(answer.status, kExitRefused);
}

TEST(ControlProtocol, FramesDecodeToWhatWasEncoded) {
    // Covers no arguments, an option, a bare =, an empty argument and non-ASCII text, all of which
    // must come back unchanged.
    const std::vector<std::vector<std::string>> requests = {{}, {"status", "--json"}, {"paint", "=", "", "Ö=00ff00"}};
    for (const std::vector<std::string>& args : requests) {
        const std::string frame = EncodeControlRequest(args);
        std::size_t size = 0;
        ASSERT_EQ(CheckControlHeader(frame, size), FrameHeaderCheck::Ok);
        // The size in the header counts only the payload after kControlHeaderSize.
        ASSERT_EQ(size, frame.size() - kControlHeaderSize);
        EXPECT_EQ(DecodeControlRequest(std::string_view(frame).substr(kControlHeaderSize)), args);
    }
    for (const ControlAnswer& answer : {ControlAnswer{}, ControlAnswer{3, "", "no keyboard\n"},
                                        ControlAnswer{0, std::string("a\0b", 3), "x"}}) {
        const std::string frame = EncodeControlAnswer(answer);
        EXPECT_EQ(DecodeControlAnswer(std::string_view(frame).substr(kControlHeaderSize)), answer);
    }
    // An answer whose output length runs past its end is not an answer.
    EXPECT_FALSE(DecodeControlAnswer(std::string("\0\xff\0\0\0abc", 8)));
    // Input this short is no answer either.
    EXPECT_FALSE(DecodeControlAnswer(std::string("\0\0", 2)));
}

TEST(SingleInstance, WithoutAUsableFolderTheProgramStillRuns) {
    SingleInstance nowhere("/nonexistent/folder", "Tastrel");
    // Without a usable folder the lock still reports First so the program can run alone, but
    // listening fails.
    EXPECT_EQ(nowhere.Acquire(), SingleInstance::Result::First);
    EXPECT_FALSE(nowhere.StartListening([] {}));
    // An empty folder path also reports First.
    SingleInstance unnamed("", "Tastrel");
    EXPECT_EQ(unnamed.Acquire(), SingleInstance::Result::First);

    ScratchFolder folder;
    const std::string longName(200, 'n');  // too long for a socket address
    SingleInstance tooLong(folder.Path(), longName);
    EXPECT_EQ(tooLong.Acquire(), SingleInstance::Result::First);
    // The socket path would not fit a socket address, so listening fails while the lock still
    // reports First.
    EXPECT_FALSE(tooLong.StartListening([] {}));
    RecordingSleeper sleeper;
    // The same too-long path cannot be connected to, so the show request fails once its 100 ms of
    // retries are spent.
    EXPECT_FALSE(SingleInstance::RequestShow(folder.Path(), longName, sleeper, 100));
}

TEST(SingleInstance, RuntimeFolderComesFromTheSession) {
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        // A set XDG_RUNTIME_DIR is returned as it is.
        EXPECT_EQ(SingleInstance::RuntimeFolder("Tastrel"), "/run/user/1000");
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    // With the variable unset a folder is made instead; the pid in the name keeps it apart from
    // other test runs.
    const std::string folder = SingleInstance::RuntimeFolder("TastrelTest" + std::to_string(::getpid()));
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a private folder when the session has none";
    ::rmdir(folder.c_str());
}

}  // namespace
}  // namespace tastrel
