// The requests that wait for the main window: answered at once, after their job, or by the window's
// closing, and never left waiting for a window that is gone.

#include "app/window/control_requests.h"

#include <gtest/gtest.h>

#include <future>

namespace tastrel {
namespace {

TEST(ControlRequests, AnAnswerWaitsForTheJobWhoseTicketItGave) {
    ControlRequests requests;
    std::promise<int> posted;
    std::future<ControlAnswer> answer = std::async(std::launch::async, [&] {
        return requests.Submit({"mode", "set", "wave"}, [&](int id) { posted.set_value(id); }, 10000);
    });
    const int id = posted.get_future().get();
    ASSERT_EQ(requests.Arguments(id), (std::vector<std::string>{"mode", "set", "wave"}));
    requests.AnswerAfterJob(id, {kExitOk, "done\n", ""});
    EXPECT_FALSE(requests.JobEnded(id, true)) << "a wait dialog's ticket is not a request's";
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    EXPECT_TRUE(requests.JobEnded(ControlRequests::TicketOf(id), true));
    EXPECT_EQ(answer.get(), (ControlAnswer{kExitOk, "done\n", ""}));
}

TEST(ControlRequests, ADroppedJobAnswersNoKeyboard) {
    ControlRequests requests;
    std::promise<int> posted;
    std::future<ControlAnswer> answer = std::async(std::launch::async, [&] {
        return requests.Submit({"paint", "Esc=ff0000"}, [&](int id) { posted.set_value(id); }, 10000);
    });
    const int id = posted.get_future().get();
    requests.AnswerAfterJob(id, {kExitOk, "", ""});
    requests.JobEnded(ControlRequests::TicketOf(id), false);
    EXPECT_EQ(answer.get().status, kExitNoKeyboard);
}

TEST(ControlRequests, AClosingWindowAnswersWhatWaitsAndWhatComesLater) {
    ControlRequests requests;
    std::promise<int> posted;
    std::future<ControlAnswer> waiting = std::async(std::launch::async, [&] {
        return requests.Submit({"status"}, [&](int id) { posted.set_value(id); }, 10000);
    });
    posted.get_future().get();
    requests.AnswerAll({kExitRefused, "", "closing\n"});
    EXPECT_EQ(waiting.get().err, "closing\n");
    // Nobody takes the message of a request that comes now; it is answered without waiting for one.
    EXPECT_EQ(requests.Submit({"status"}, [](int) {}, 10000).err, "closing\n");
}

TEST(ControlRequests, AWindowThatDoesNotAnswerInTimeLetsTheListenerGo) {
    ControlRequests requests;
    int id = 0;
    EXPECT_EQ(requests.Submit({"status"}, [&](int posted) { id = posted; }, 10).status, kExitRefused);
    // A late answer finds nothing waiting.
    requests.Answer(id, {kExitOk, "", ""});
    EXPECT_FALSE(requests.Arguments(id));
}

}  // namespace
}  // namespace tastrel
