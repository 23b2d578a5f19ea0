/*
 * Reports whether libcurl loaded and extends header lists.
 */
#include "app/update/curl_handles.h"

namespace tastrel {

bool EnsureCurlReady() { return Curl() != nullptr; }

bool AppendToList(CurlList& list, const char* line) {
    curl_slist* longer = Curl()->slist_append(list.get(), line);
    if (longer == nullptr) return false;
    // A non-empty list keeps its head, so resetting without releasing first would free it.
    list.release();
    list.reset(longer);
    return true;
}

}  // namespace tastrel
