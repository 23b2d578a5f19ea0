#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the update tests. Each path gets a canned response that
// can announce or omit its length, break off mid-body, or stall until the client gives up.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tastrel::testing {

struct TestResponse {
    std::string body;
    int status = 200;
    bool announce_length = true;             // without it the body ends where the connection closes
    std::optional<std::size_t> close_after;  // send this many body bytes, then close the connection
    std::optional<std::size_t> stall_after;  // send this many body bytes, then nothing until the client leaves
    std::string location;                    // a Location header, for redirects
};

class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Paths are matched with repeated slashes collapsed, as ordinary web servers do.
    void Serve(const std::string& path, TestResponse response);
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>/"
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Request heads received so far, and the normalised paths they asked for.
    std::vector<std::string> RequestHeads() const;
    std::vector<std::string> RequestedPaths() const;

    // Waits (a few seconds at most) until `count` responses in all have started stalling.
    bool WaitForStalls(int count);

    // A port on 127.0.0.1 where nothing listens.
    static int UnusedPort();

private:
    void Run();
    void HandleConnection(int client);
    void WaitUntilClientLeaves(int client);

    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stalled_;
    int stalls_ = 0;
    std::map<std::string, TestResponse> responses_;
    std::vector<std::string> heads_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace tastrel::testing
