// libcurl's functions, as the program calls them, loading the library at the
// first call: a start that fetches nothing does not load it, nor OpenSSL,
// Kerberos, LDAP and the rest it brings. This file stands in for linking
// libcurl; it is compiled with hidden visibility, so libcurl's own calls
// between its functions never land here.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/on_demand_library.h"

namespace {
OnDemandLibrary& Curl() {
    static OnDemandLibrary library("libcurl.so.4");  // the soname of libcurl 7.16 onwards
    return library;
}

// The text of every error when the library cannot be loaded.
constexpr const char* kNotLoaded = "libcurl could not be loaded";
}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    QV_ON_DEMAND_REAL(Curl(), curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_init);
    return real ? real() : nullptr;
}

// The option's number tells the type of its one argument.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_setopt);
    if (!real) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(args, curl_off_t));
    else
        result = real(curl, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every kind of information is returned through a pointer.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_getinfo);
    if (!real) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return real(curl, info, out);
}

CURLcode curl_easy_perform(CURL* curl) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_perform);
    return real ? real(curl) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* curl) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_cleanup);
    if (real) real(curl);
}

const char* curl_easy_strerror(CURLcode code) {
    QV_ON_DEMAND_REAL(Curl(), curl_easy_strerror);
    return real ? real(code) : kNotLoaded;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    QV_ON_DEMAND_REAL(Curl(), curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    QV_ON_DEMAND_REAL(Curl(), curl_slist_free_all);
    if (real) real(list);
}

void curl_free(void* p) {
    QV_ON_DEMAND_REAL(Curl(), curl_free);
    if (real) real(p);
}

CURLU* curl_url(void) {
    QV_ON_DEMAND_REAL(Curl(), curl_url);
    return real ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    QV_ON_DEMAND_REAL(Curl(), curl_url_cleanup);
    if (real) real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags) {
    QV_ON_DEMAND_REAL(Curl(), curl_url_set);
    return real ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags) {
    QV_ON_DEMAND_REAL(Curl(), curl_url_get);
    return real ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

const char* curl_url_strerror(CURLUcode code) {
    QV_ON_DEMAND_REAL(Curl(), curl_url_strerror);
    return real ? real(code) : kNotLoaded;
}

CURLM* curl_multi_init(void) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_add_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_remove_handle);
    return real ? real(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs, int* ready) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_poll);
    return real ? real(multi, extra, extraCount, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_info_read);
    return real ? real(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

const char* curl_multi_strerror(CURLMcode code) {
    QV_ON_DEMAND_REAL(Curl(), curl_multi_strerror);
    return real ? real(code) : kNotLoaded;
}

}  // extern "C"
