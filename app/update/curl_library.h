#pragma once
// libcurl, loaded when the first transfer starts instead of when the program starts. Together with the
// libraries it brings (TLS, HTTP/2, IDN, Kerberos, LDAP, ...) it is a good part of the program's start-up
// time, and the first transfer runs on the worker thread, away from the first painted frame.
//
// The calls go through this table; the macros of <curl/curl.h> that check option types do not apply
// to it, so option values are passed with the types libcurl documents (long, pointers, curl_off_t).

#include <curl/curl.h>

namespace tastrel {

struct CurlLibrary {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned extra_count, int timeout_ms, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    curl_slist* (*slist_append)(curl_slist* list, const char* line);
    void (*slist_free_all)(curl_slist* list);
};

// The library, loaded and set up once for the process (safe when threads ask together); null when it
// cannot be loaded or set up, and then no transfer can be made.
const CurlLibrary* Curl();

}  // namespace tastrel
