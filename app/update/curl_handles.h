#pragma once
// Owning handles for the parts of libcurl the update client uses. A handle exists only once the
// library is loaded (EnsureCurlReady), so the deleters can call into it.

#include "app/update/curl_library.h"

#include <memory>

namespace tastrel {

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { Curl()->easy_cleanup(handle); }
};
struct CurlMultiCleanup {
    void operator()(CURLM* handle) const { Curl()->multi_cleanup(handle); }
};
struct CurlListCleanup {
    void operator()(curl_slist* list) const { Curl()->slist_free_all(list); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlList = std::unique_ptr<curl_slist, CurlListCleanup>;

// Loads and sets up libcurl, once for the process, before the first handle. False when it failed.
bool EnsureCurlReady();

// Appends a line to a header list; the list stays valid (and owned) when appending fails.
bool AppendToList(CurlList& list, const char* line);

// Keeps an easy handle inside a multi handle for as long as it lives. Declared after both handles, so
// it is removed before either is cleaned up.
class CurlMultiAttachment {
public:
    CurlMultiAttachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        attached_ = Curl()->multi_add_handle(multi_, easy_) == CURLM_OK;
    }
    ~CurlMultiAttachment() {
        if (attached_) Curl()->multi_remove_handle(multi_, easy_);
    }
    CurlMultiAttachment(const CurlMultiAttachment&) = delete;
    CurlMultiAttachment& operator=(const CurlMultiAttachment&) = delete;

    bool attached() const { return attached_; }

private:
    CURLM* multi_;
    CURL* easy_;
    bool attached_ = false;
};

}  // namespace tastrel
