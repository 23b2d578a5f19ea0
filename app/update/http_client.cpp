#include "app/update/http_client.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/update/curl_handles.h"
#include "app/update/output_file.h"

namespace tastrel {
namespace {

// What the update server has always been sent.
constexpr const char* kUserAgent = "VIR2.0/PC 5.5.0000";
constexpr long kBlockBytes = 10240;
// A version text is a few characters; anything this large is not one.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
constexpr int kPollMs = 1000;

// Passes progress on, each value only once in a row.
class ProgressPoster {
public:
    explicit ProgressPoster(const ProgressSink& sink) : sink_(sink) {}
    void Post(int percent) {
        if (!sink_ || percent == last_) return;
        last_ = percent;
        sink_(percent);
    }

private:
    const ProgressSink& sink_;
    int last_ = -1;
};

}  // namespace

// Where a response goes. Opened() when the connection handles exist, Begin() once the server has
// answered with success, Write() per piece of body, End() after the last piece.
class HttpClient::ResponseSink {
public:
    virtual ~ResponseSink() = default;
    virtual void Opened() {}
    virtual bool Begin(std::int64_t content_length) = 0;
    virtual bool Write(std::string_view piece) = 0;
    virtual bool End() { return true; }
};

namespace {

class TextSink final : public HttpClient::ResponseSink {
public:
    explicit TextSink(std::string& text) : text_(text) {}
    bool Begin(std::int64_t) override {
        text_.clear();
        return true;
    }
    bool Write(std::string_view piece) override {
        if (text_.size() + piece.size() > kMaxTextBytes) return false;
        text_.append(piece);
        return true;
    }

private:
    std::string& text_;
};

// Streams the body straight into the file; nothing beyond the piece at hand is held in memory.
class FileSink final : public HttpClient::ResponseSink {
public:
    FileSink(const std::filesystem::path& path, ProgressPoster& progress) : path_(path), progress_(progress) {}

    void Opened() override { progress_.Post(2); }

    bool Begin(std::int64_t content_length) override {
        progress_.Post(8);
        length_ = content_length;
        if (!file_.Create(path_, /*refuse_link=*/false)) return false;
        progress_.Post(10);
        return true;
    }

    bool Write(std::string_view piece) override {
        if (!file_.Write(piece)) return false;
        received_ += static_cast<std::int64_t>(piece.size());
        // Progress counts whole blocks, so it reads the same however the network splits the body.
        if (length_ >= kBlockBytes) {
            const std::int64_t blocks = received_ / kBlockBytes;
            progress_.Post(static_cast<int>(10 + 90 * blocks / (length_ / kBlockBytes)));
        }
        return true;
    }

    bool End() override { return file_.Close(); }

    void Discard() { file_.Discard(); }

private:
    const std::filesystem::path& path_;
    ProgressPoster& progress_;
    OutputFile file_;
    std::int64_t length_ = 0;
    std::int64_t received_ = 0;
};

// What the libcurl callbacks of one request share.
struct TransferState {
    CURL* easy = nullptr;
    HttpClient::ResponseSink* sink = nullptr;
    const SourceRule* accept_source = nullptr;
    const std::atomic<bool>* running = nullptr;
    bool begun = false;
    std::int64_t length = 0;
    std::int64_t received = 0;
};

// Called per header line. The empty line ends a response's headers: only then are the status and
// length known. Interim (1xx) and redirect (3xx) responses are passed over; an error status fails the
// request instead of handing its error page on as a body.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // Trailers after a chunked body arrive here too; they do not start another response.
    if (state->begun || (line != "\r\n" && line != "\n")) return bytes;

    long status = 0;
    Curl()->easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    if ((status >= 100 && status < 200) || (status >= 300 && status < 400)) return bytes;
    if (status < 200 || status >= 300) return 0;
    // The address the body really comes from, after every redirect.
    if (*state->accept_source) {
        const char* effective = nullptr;
        Curl()->easy_getinfo(state->easy, CURLINFO_EFFECTIVE_URL, &effective);
        if (effective == nullptr || !(*state->accept_source)(effective)) return 0;
    }

    curl_off_t length = -1;
    Curl()->easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    state->length = length > 0 ? length : 0;
    state->begun = true;
    return state->sink->Begin(state->length) ? bytes : 0;
}

size_t OnBodyPiece(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    if (!state->running->load()) return 0;  // cancelled: stop before taking another block
    if (!state->begun) return bytes;        // body of a redirect that was not followed
    if (!state->sink->Write(std::string_view(data, bytes))) return 0;
    state->received += static_cast<std::int64_t>(bytes);
    return bytes;
}

bool Configure(CURL* easy, const std::string& address, const curl_slist* headers, TransferState& state,
               const HttpClientOptions& options) {
    bool ok = Curl()->easy_setopt(easy, CURLOPT_URL, address.c_str()) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl()->easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    Curl()->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    Curl()->easy_setopt(easy, CURLOPT_BUFFERSIZE, kBlockBytes);
    Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    // "Less than a byte per second for the whole stall time" is how libcurl spells "stalled".
    Curl()->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    const auto stall_seconds = std::max<std::int64_t>(1, options.stall_timeout.count());
    Curl()->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall_seconds));
    Curl()->easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    Curl()->easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyPiece);
    Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    return ok;
}

CurlList RequestHeaders() {
    CurlList headers;
    // Always the newest file from the server, never a copy from a cache on the way.
    for (const char* line : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"}) {
        if (!AppendToList(headers, line)) return nullptr;
    }
    return headers;
}

CURLcode FinishedResult(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = Curl()->multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    return CURLE_RECV_ERROR;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {}

void HttpClient::SetActiveMulti(CURLM* multi) {
    std::lock_guard lock(active_mutex_);
    active_multi_ = multi;
}

void HttpClient::Cancel() {
    running_.store(false);
    std::lock_guard lock(active_mutex_);
    if (active_multi_ != nullptr) Curl()->multi_wakeup(active_multi_);
}

int HttpClient::Transfer(const std::string& address, ResponseSink& sink, const SourceRule& accept_source) {
    running_.store(true);
    if (accept_source && !accept_source(address)) return kHttpFailed;
    if (!EnsureCurlReady()) return kHttpNoHandle;
    const CurlMulti multi(Curl()->multi_init());
    const CurlEasy easy(Curl()->easy_init());
    const CurlList headers = RequestHeaders();
    if (!multi || !easy || !headers) return kHttpNoHandle;
    sink.Opened();

    TransferState state;
    state.easy = easy.get();
    state.sink = &sink;
    state.accept_source = &accept_source;
    state.running = &running_;
    if (!Configure(easy.get(), address, headers.get(), state, options_)) return kHttpFailed;
    const CurlMultiAttachment attachment(multi.get(), easy.get());
    if (!attachment.attached()) return kHttpNoHandle;

    SetActiveMulti(multi.get());
    CURLcode result = CURLE_OK;
    for (;;) {
        if (!running_.load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int transfers = 0;
        if (Curl()->multi_perform(multi.get(), &transfers) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (transfers == 0) {
            result = FinishedResult(multi.get());
            break;
        }
        // Wakes for network activity, for the stall and connect timers, or for Cancel.
        if (Curl()->multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    SetActiveMulti(nullptr);

    const bool whole_body = state.length == 0 || state.received == state.length;
    if (result == CURLE_OK && state.begun && whole_body && sink.End()) return kHttpComplete;
    return running_.load() ? kHttpFailed : kHttpCancelled;
}

int HttpClient::GetText(const std::string& address, std::string& text) {
    text.clear();
    TextSink sink(text);
    const int result = Transfer(address, sink, {});
    if (result != kHttpComplete) text.clear();
    return result;
}

int HttpClient::Download(const std::string& address, const std::filesystem::path& path,
                         const ProgressSink& progress, const SourceRule& accept_source) {
    ProgressPoster poster(progress);
    poster.Post(0);
    FileSink sink(path, poster);
    const int result = Transfer(address, sink, accept_source);
    if (result == kHttpComplete) {
        poster.Post(100);
    } else {
        sink.Discard();
    }
    return result;
}

}  // namespace tastrel
