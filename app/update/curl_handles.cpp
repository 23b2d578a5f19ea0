#include "app/update/curl_handles.h"

namespace tastrel {

bool EnsureCurlReady() {
    // A function-local static runs the set-up exactly once even when two threads get here together.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

bool AppendToList(CurlList& list, const char* line) {
    curl_slist* longer = curl_slist_append(list.get(), line);
    if (longer == nullptr) return false;
    list.release();
    list.reset(longer);
    return true;
}

}  // namespace tastrel
