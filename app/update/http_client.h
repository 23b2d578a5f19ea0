#pragma once
// Fetches version texts and update archives from the maker's update server over HTTP(S).
// Each request gets its own connection handles; one request runs at a time per client (the worker's),
// while Cancel may come from any thread.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

typedef void CURLM;

namespace tastrel {

// Results of GetText and Download.
inline constexpr int kHttpComplete = 1;      // the whole body was read (and, when announced, its full length)
inline constexpr int kHttpNoHandle = 0;      // the connection machinery could not be set up
inline constexpr int kHttpFailed = -1;       // the address could not be opened or reading failed
inline constexpr int kHttpCancelled = -2;    // Cancel stopped the transfer

// Receives download progress from 0 to 100; called on the downloading thread.
using ProgressSink = std::function<void(int percent)>;
// Decides whether a response from this address may be taken; empty takes every address.
using SourceRule = std::function<bool(std::string_view address)>;

struct HttpClientOptions {
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
    // A server that sends nothing for this long has failed; without a limit a stalled server would hold
    // the worker, and with it every device job, forever.
    std::chrono::seconds stall_timeout{60};
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Fetches the body as text (bytes as sent). `text` holds the body only when the result is
    // kHttpComplete and is empty otherwise. Bodies larger than a version text could ever be are refused.
    int GetText(const std::string& address, std::string& text);

    // Streams the body into the file `path`, replacing it. Progress goes to `progress`, each value once in
    // a row: 0 at the start, 2 with the connection set up, 8 when the server answered, 10 with the file
    // created, then per 10240-byte block 10 + 90 * blocks / (length / 10240) when the announced length
    // is at least one block, and 100 at the end. A download that does not complete leaves no file.
    // With a source rule, the address and every address a redirect leads to must pass it, or the
    // download fails before anything is written.
    int Download(const std::string& address, const std::filesystem::path& path, const ProgressSink& progress,
                 const SourceRule& accept_source = {});

    // Stops the running GetText or Download after its current block; that call returns kHttpCancelled.
    // Safe from any thread; has no effect on a request that starts afterwards.
    void Cancel();

    class ResponseSink;

private:
    int Transfer(const std::string& address, ResponseSink& sink, const SourceRule& accept_source);
    void SetActiveMulti(CURLM* multi);

    HttpClientOptions options_;
    std::atomic<bool> running_{false};
    std::mutex active_mutex_;
    CURLM* active_multi_ = nullptr;  // the running request's handle, so Cancel can wake it at once
};

}  // namespace tastrel
