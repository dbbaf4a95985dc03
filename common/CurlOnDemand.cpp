// libcurl's functions as the modules call them, with libcurl itself opened at the first call. Linking
// libcurl would load it and the thirty-odd libraries it needs before the program's first window
// paints; opened here, it loads on the thread of the first transfer (a request worker). The
// definitions are hidden in each module that links them, so the modules' own calls bind here.
//
// A global initialisation asked for before libcurl is open (a library's start-up) is done when it
// opens, and a cleanup while it is not open undoes nothing: the pair stays balanced. libcurl's own
// global initialisation is thread-safe (7.84 and later), so the opening thread may be any.
// The definitions below take the arguments as declared; the compiler's argument checks are macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>

namespace {

constexpr long kNoInitialisation = -1;
// Flags of a global initialisation asked for before libcurl was open, or kNoInitialisation.
std::atomic<long> g_pendingInitialisation{kNoInitialisation};
std::atomic<bool> g_opened{false};

struct Curl {
    void* library = nullptr;
#define KORVANE_CURL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "CurlOnDemandFunctions.h"
#undef KORVANE_CURL_FUNCTION

    Curl() {
        library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        bool complete = true;
#define KORVANE_CURL_FUNCTION(name)                                                                                \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name));                                              \
    complete = complete && name;
#include "CurlOnDemandFunctions.h"
#undef KORVANE_CURL_FUNCTION
        // A library without one of them is not the libcurl these modules were built for.
        if (!complete) {
#define KORVANE_CURL_FUNCTION(name) name = nullptr;
#include "CurlOnDemandFunctions.h"
#undef KORVANE_CURL_FUNCTION
            return;
        }
        const long pending = g_pendingInitialisation.exchange(kNoInitialisation);
        if (pending != kNoInitialisation) curl_global_init(pending);
        g_opened = true;
    }
};

// Opened once, on first use, by whichever thread gets there first; kept for the process.
const Curl& TheCurl() {
    static const Curl curl;
    return curl;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    if (!g_opened) {
        g_pendingInitialisation = flags;
        return CURLE_OK;
    }
    return TheCurl().curl_global_init(flags);
}

void curl_global_cleanup(void) {
    if (!g_opened) {
        g_pendingInitialisation = kNoInitialisation;
        return;
    }
    TheCurl().curl_global_cleanup();
}

CURL* curl_easy_init(void) {
    const Curl& c = TheCurl();
    return c.curl_easy_init ? c.curl_easy_init() : nullptr;
}

// The one argument after the option is of the kind the option's number range names.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const Curl& c = TheCurl();
    if (!c.curl_easy_setopt) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = c.curl_easy_setopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = c.curl_easy_setopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = c.curl_easy_setopt(handle, option, va_arg(args, curl_off_t));
    } else {
        code = c.curl_easy_setopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_perform(CURL* handle) {
    const Curl& c = TheCurl();
    return c.curl_easy_perform ? c.curl_easy_perform(handle) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* handle) {
    const Curl& c = TheCurl();
    if (c.curl_easy_cleanup) c.curl_easy_cleanup(handle);
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const Curl& c = TheCurl();
    if (!c.curl_easy_getinfo) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return c.curl_easy_getinfo(handle, info, out);
}

CURLHcode curl_easy_header(CURL* handle, const char* name, size_t index, unsigned int origin, int request,
                           struct curl_header** header) {
    const Curl& c = TheCurl();
    return c.curl_easy_header ? c.curl_easy_header(handle, name, index, origin, request, header) : CURLHE_NOT_BUILT_IN;
}

const char* curl_easy_strerror(CURLcode code) {
    const Curl& c = TheCurl();
    return c.curl_easy_strerror ? c.curl_easy_strerror(code) : "libcurl could not be loaded";
}

void curl_free(void* p) {
    const Curl& c = TheCurl();
    if (c.curl_free) c.curl_free(p);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    const Curl& c = TheCurl();
    return c.curl_slist_append ? c.curl_slist_append(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    const Curl& c = TheCurl();
    if (c.curl_slist_free_all) c.curl_slist_free_all(list);
}

curl_mime* curl_mime_init(CURL* handle) {
    const Curl& c = TheCurl();
    return c.curl_mime_init ? c.curl_mime_init(handle) : nullptr;
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    const Curl& c = TheCurl();
    return c.curl_mime_addpart ? c.curl_mime_addpart(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    const Curl& c = TheCurl();
    return c.curl_mime_name ? c.curl_mime_name(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    const Curl& c = TheCurl();
    return c.curl_mime_data ? c.curl_mime_data(part, data, size) : CURLE_FAILED_INIT;
}

void curl_mime_free(curl_mime* mime) {
    const Curl& c = TheCurl();
    if (c.curl_mime_free) c.curl_mime_free(mime);
}

CURLU* curl_url(void) {
    const Curl& c = TheCurl();
    return c.curl_url ? c.curl_url() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    const Curl& c = TheCurl();
    if (c.curl_url_cleanup) c.curl_url_cleanup(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
    const Curl& c = TheCurl();
    return c.curl_url_set ? c.curl_url_set(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
    const Curl& c = TheCurl();
    return c.curl_url_get ? c.curl_url_get(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

} // extern "C"
