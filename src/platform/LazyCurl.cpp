/*
 * Loads libcurl on the first call, resolves its seven entry points and runs its global init, all
 * under std::call_once, so concurrent first calls wait for one attempt. The outcome is kept for
 * every later call: a failed load is never retried.
 */
#include "platform/LazyCurl.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

const CurlApi* Curl(QString* error) {
    static CurlApi api{};
    static const CurlApi* loaded = nullptr;
    static QString failure;
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW resolves every symbol at open, so a missing dependency fails here; RTLD_LOCAL
        // keeps the library's symbols out of the global namespace.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        auto get = [&](const char* name) { return dlsym(lib, name); };
        api.global_init = reinterpret_cast<decltype(api.global_init)>(get("curl_global_init"));
        api.easy_init = reinterpret_cast<decltype(api.easy_init)>(get("curl_easy_init"));
        api.easy_setopt = reinterpret_cast<decltype(api.easy_setopt)>(get("curl_easy_setopt"));
        api.easy_perform = reinterpret_cast<decltype(api.easy_perform)>(get("curl_easy_perform"));
        api.easy_getinfo = reinterpret_cast<decltype(api.easy_getinfo)>(get("curl_easy_getinfo"));
        api.easy_cleanup = reinterpret_cast<decltype(api.easy_cleanup)>(get("curl_easy_cleanup"));
        api.easy_strerror =
            reinterpret_cast<decltype(api.easy_strerror)>(get("curl_easy_strerror"));
        // Any missing entry point leaves `loaded` null; this message names none of them.
        if (!api.global_init || !api.easy_init || !api.easy_setopt || !api.easy_perform ||
            !api.easy_getinfo || !api.easy_cleanup || !api.easy_strerror) {
            failure = QStringLiteral("libcurl.so.4 lacks an entry point");
            return;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = QStringLiteral("libcurl could not be initialised");
            return;
        }
        // Set only after every step succeeded, so a partly filled `api` is never handed out.
        loaded = &api;
    });
    // On success `error` is left untouched.
    if (!loaded && error) *error = failure;
    return loaded;
}

}  // namespace platform
