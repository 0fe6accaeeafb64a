/*
 * Binds libcurl at run time: the first request for the function table opens the shared library,
 * looks up each function by name and keeps either the filled table or the reason it failed. Both
 * accessors read that one stored outcome, so a failed load is remembered and not tried again
 * through them.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The library of Debian's libcurl4 packages and most others.
constexpr const char* kSoname = "libcurl.so.4";

struct Opened {
    CurlLibrary api{};
    bool ok = false;
    std::string error;
};

const Opened& opened() {
    // Initialisation of a local static is thread-safe: callers racing for the first use wait for
    // one load and then see the same outcome.
    static const Opened once = [] {
        Opened o;
        o.ok = CurlLibrary::load(kSoname, o.api, o.error);
        return o;
    }();
    return once;
}

template <typename Function>
bool find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    if (!out) error = std::string(name) + " is missing from the network library";
    return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() { return opened().ok ? &opened().api : nullptr; }

const std::string& CurlLibrary::loadError() { return opened().error; }

bool CurlLibrary::load(const char* soname, CurlLibrary& out, std::string& error) {
    // Kept open for the program's lifetime: transfers may run until it ends.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Reading dlerror also clears it, so the text is fetched once and kept; should it be null,
        // the library's name stands in.
        const char* why = dlerror();
        error = std::string("the network library cannot be opened (") + (why ? why : soname) + ")";
        return false;
    }
    // The table is filled in a local copy, so out stays untouched unless every name is found. The
    // && chain stops at the first missing function, and that is the one error names.
    CurlLibrary api{};
    const bool found = find(library, "curl_global_init", api.global_init, error) &&
                       find(library, "curl_easy_init", api.easy_init, error) &&
                       find(library, "curl_easy_setopt", api.easy_setopt, error) &&
                       find(library, "curl_easy_getinfo", api.easy_getinfo, error) &&
                       find(library, "curl_easy_cleanup", api.easy_cleanup, error) &&
                       find(library, "curl_easy_strerror", api.easy_strerror, error) &&
                       find(library, "curl_multi_init", api.multi_init, error) &&
                       find(library, "curl_multi_cleanup", api.multi_cleanup, error) &&
                       find(library, "curl_multi_add_handle", api.multi_add_handle, error) &&
                       find(library, "curl_multi_remove_handle", api.multi_remove_handle, error) &&
                       find(library, "curl_multi_perform", api.multi_perform, error) &&
                       find(library, "curl_multi_poll", api.multi_poll, error) &&
                       find(library, "curl_multi_wakeup", api.multi_wakeup, error) &&
                       find(library, "curl_multi_info_read", api.multi_info_read, error) &&
                       find(library, "curl_url", api.url, error) &&
                       find(library, "curl_url_cleanup", api.url_cleanup, error) &&
                       find(library, "curl_url_set", api.url_set, error) &&
                       find(library, "curl_url_get", api.url_get, error) &&
                       find(library, "curl_free", api.free, error);
    if (!found) {
        dlclose(library);
        return false;
    }
    out = api;
    return true;
}

}  // namespace engine
