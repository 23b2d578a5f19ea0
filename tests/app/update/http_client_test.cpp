/*
 * Runs HttpClient against a local test server that answers each path with a configured response.
 * The server can leave out the length, close early, stall or redirect, and it records the request
 * headers. GetText reads a body into a string, and Download writes one to a file under a scratch
 * folder while reporting progress through a sink. Each call ends as kHttpComplete, kHttpFailed or
 * kHttpCancelled, and the tests also check what is left in the output string or file.
 */
#include "app/update/http_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#include "tests/app/update/support/http_test_server.h"
#include "tests/app/update/support/scratch_folder.h"
#include "tests/app/update/support/zip_builder.h"

namespace tastrel {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::TestResponse;

// The block size that progress values are counted in.
constexpr std::size_t kBlock = 10240;

// Cycles a..z, so a dropped or reordered byte changes the content compared against.
std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// Progress arrives on the downloading thread; the test reads it on its own.
class ProgressLog {
public:
    // The sink is called on the downloading thread, so each push takes the lock.
    ProgressSink Sink() {
        return [this](int percent) {
            std::lock_guard lock(mutex_);
            values_.push_back(percent);
        };
    }
    // Returns a copy taken under the lock; the mutex is mutable so this const read can lock it.
    std::vector<int> Values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> values_;
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpTestServer server_;
    HttpClient client_;
    ScratchFolder scratch_;
};

TEST_F(HttpClientTest, GetTextReturnsTheWholeBody) {
    const struct {
        const char* path;
        TestResponse response;
    } cases[] = {
        {"empty", {.body = ""}},
        {"one", {.body = "7"}},
        {"ten", {.body = "1.00.00.01"}},
        {"eleven", {.body = "1.00.00.001"}},
        {"unannounced", {.body = "1.0.2", .announce_length = false}},
    };
    for (const auto& c : cases) {
        server_.Serve(c.path, c.response);
        // The text starts as "stale" to show that a success replaces it rather than appending to
        // it.
        std::string text = "stale";
        EXPECT_EQ(client_.GetText(server_.Url(c.path), text), kHttpComplete) << c.path;
        EXPECT_EQ(text, c.response.body) << c.path;
    }
}

// Every failure must also empty the output text, whether it comes from a connect error, a status,
// a short or oversized body, or an unusable address.
TEST_F(HttpClientTest, GetTextFailures) {
    server_.Serve("broken", {.body = "1.0.2-and-more", .close_after = 3});
    server_.Serve("huge", {.body = Body(1024 * 1024)});
    server_.Serve("moved", {.status = 302, .location = "/nowhere"});
    const struct {
        const char* what;
        std::string address;
    } cases[] = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/version"},
        {"not found", server_.Url("missing")},
        {"redirect to a missing file", server_.Url("moved")},
        {"closed mid-body", server_.Url("broken")},
        {"far too large for a version text", server_.Url("huge")},
        {"not an address", "not a url"},
        {"not http", "file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(client_.GetText(c.address, text), kHttpFailed) << c.what;
        EXPECT_EQ(text, "") << c.what;
    }
}

TEST_F(HttpClientTest, SendsTheAgentAndNoCacheHeadersAndFollowsRedirects) {
    server_.Serve("old/version", {.status = 302, .location = "/new/version"});
    server_.Serve("new/version", {.body = "2.0"});
    std::string text;
    ASSERT_EQ(client_.GetText(server_.Url("old/version"), text), kHttpComplete);
    EXPECT_EQ(text, "2.0");

    const std::vector<std::string> heads = server_.RequestHeads();
    // Two request heads arrive because the redirect is followed; the expected headers are checked
    // in the first one.
    ASSERT_EQ(heads.size(), 2u);
    for (const char* header : {"User-Agent: VIR2.0/PC 5.5.0000\r\n", "Accept: */*\r\n", "Cache-Control: no-cache\r\n",
                               "Pragma: no-cache\r\n"}) {
        EXPECT_NE(heads[0].find(header), std::string::npos) << header;
    }
}

// After the opening values 0, 2, 8 and 10 there is one value per whole block, and 100 at the end.
// Five exact blocks step by 18 up to 100, while a body under one block, an empty body or one of
// unannounced length gets only the opening values and 100.
TEST_F(HttpClientTest, DownloadPostsProgressPerWholeBlockAndWritesTheFile) {
    const struct {
        const char* what;
        TestResponse response;
        std::vector<int> progress;
    } cases[] = {
        {"five blocks", {.body = Body(5 * kBlock)}, {0, 2, 8, 10, 28, 46, 64, 82, 100}},
        {"two blocks and a bit", {.body = Body(2 * kBlock + 4520)}, {0, 2, 8, 10, 55, 100}},
        {"less than a block", {.body = Body(kBlock - 1)}, {0, 2, 8, 10, 100}},
        {"empty", {.body = ""}, {0, 2, 8, 10, 100}},
        {"length not announced", {.body = Body(3 * kBlock), .announce_length = false}, {0, 2, 8, 10, 100}},
    };
    for (const auto& c : cases) {
        server_.Serve("archive.zip", c.response);
        ProgressLog progress;
        const fs::path file = scratch_ / "archive.zip";
        EXPECT_EQ(client_.Download(server_.Url("archive.zip"), file, progress.Sink()), kHttpComplete) << c.what;
        EXPECT_EQ(progress.Values(), c.progress) << c.what;
        EXPECT_EQ(ReadWholeFile(file), c.response.body) << c.what;
    }
}

TEST_F(HttpClientTest, DownloadThatDoesNotCompleteLeavesNoPartialFile) {
    // Of the four blocks, two whole ones and 100 extra bytes are sent before the connection
    // closes.
    server_.Serve("broken.zip", {.body = Body(4 * kBlock), .close_after = 2 * kBlock + 100});
    const fs::path file = scratch_ / "archive.zip";
    const struct {
        const char* what;
        std::string address;
        fs::path path;
        std::vector<int> progress;
        bool older_file_kept;  // the server never answered, so nothing was replaced
    } cases[] = {
        {"closed mid-body", server_.Url("broken.zip"), file, {0, 2, 8, 10, 32, 55}, false},
        {"not found", server_.Url("missing.zip"), file, {0, 2}, true},
        {"folder missing", server_.Url("broken.zip"), scratch_ / "no/such/folder/archive.zip", {0, 2, 8}, true},
    };
    for (const auto& c : cases) {
        testing::WriteWholeFile(file, "an older archive");
        ProgressLog progress;
        EXPECT_EQ(client_.Download(c.address, c.path, progress.Sink()), kHttpFailed) << c.what;
        EXPECT_EQ(progress.Values(), c.progress) << c.what;
        if (c.older_file_kept) {
            EXPECT_EQ(ReadWholeFile(file), "an older archive") << c.what;
        } else {
            EXPECT_FALSE(fs::exists(file)) << c.what;
        }
    }
}

TEST_F(HttpClientTest, CancelFromAnotherThreadStopsAStalledTransfer) {
    server_.Serve("stall.zip", {.body = Body(3 * kBlock), .stall_after = kBlock + 10});
    server_.Serve("stall-version", {.body = "1.0.2", .stall_after = 2});
    const fs::path file = scratch_ / "stall.zip";

    auto download =
        std::async(std::launch::async, [&] { return client_.Download(server_.Url("stall.zip"), file, {}); });
    // Waiting for the server to report the stall makes sure Cancel lands during the transfer and
    // not before it starts.
    ASSERT_TRUE(server_.WaitForStalls(1));
    client_.Cancel();
    EXPECT_EQ(download.get(), kHttpCancelled);
    EXPECT_FALSE(fs::exists(file));

    std::string text;
    auto get_text = std::async(std::launch::async, [&] { return client_.GetText(server_.Url("stall-version"), text); });
    // The stall count keeps adding up across requests, so the second stall is number 2.
    ASSERT_TRUE(server_.WaitForStalls(2));
    client_.Cancel();
    EXPECT_EQ(get_text.get(), kHttpCancelled);
    EXPECT_EQ(text, "");

    // A cancel concerns the transfer that was running; the next one runs normally.
    server_.Serve("version", {.body = "1.0.3"});
    EXPECT_EQ(client_.GetText(server_.Url("version"), text), kHttpComplete);
    EXPECT_EQ(text, "1.0.3");
}

TEST_F(HttpClientTest, AStalledServerFailsAfterTheStallTimeout) {
    // With a one-second stall timeout and a server that stalls at once, the download fails on its
    // own and removes its file.
    HttpClient impatient({.stall_timeout = std::chrono::seconds(1)});
    server_.Serve("stall.zip", {.body = Body(2 * kBlock), .stall_after = 0});
    EXPECT_EQ(impatient.Download(server_.Url("stall.zip"), scratch_ / "stall.zip", {}), kHttpFailed);
    EXPECT_FALSE(fs::exists(scratch_ / "stall.zip"));
}

}  // namespace
}  // namespace tastrel
