#pragma once
// The download library, loaded the first time a download runs instead of at
// start-up: it pulls in some twenty further shared libraries that only the
// postal-code update needs.
#include <curl/curl.h>

#include <QString>

namespace platform {

struct CurlApi {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* curl);
    const char* (*easy_strerror)(CURLcode code);
};

// The library's entry points, loaded and initialised once; null when it cannot be
// loaded, with the reason in `error`.
const CurlApi* Curl(QString* error = nullptr);

}  // namespace platform
