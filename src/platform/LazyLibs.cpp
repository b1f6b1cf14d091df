/*
 * Loads libcurl, libzip and libxlsxwriter on first use, each through LoadOnce. A Binder opens the
 * library, the library's fill lambda binds every entry point through it, and the first failure met
 * becomes that library's kept failure. std::call_once makes the attempt once per library, so a
 * failure, like a success, reaches every later caller without a retry.
 */
#include "platform/LazyLibs.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/LazyCurl.h"

namespace platform {
namespace {

// Opens a library and fills entry points from it; the first failure is kept.
class Binder {
  public:
    // If the open fails, the dlerror text is kept; every later bind then gives null without
    // changing that failure.
    explicit Binder(const char* soname) : soname_(soname) {
        lib_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib_) failure_ = QString::fromLocal8Bit(dlerror());
    }
    template <class F>
    void operator()(F& entry, const char* name) {
        // Only the first missing name is recorded, as in "libzip.so.4 lacks zip_fread"; binding
        // goes on, so every entry is still assigned.
        entry = lib_ ? reinterpret_cast<F>(dlsym(lib_, name)) : nullptr;
        if (!entry && failure_.isEmpty())
            failure_ = QString::fromLatin1(soname_) + " lacks " + QString::fromLatin1(name);
    }
    const QString& failure() const { return failure_; }
    // Like a bind, this keeps the first reason, so it never hides an earlier open or bind failure.
    void fail(const QString& why) {
        if (failure_.isEmpty()) failure_ = why;
    }

  private:
    const char* soname_;
    void* lib_ = nullptr;
    QString failure_;
};

// The struct is filled in place and handed out only when no failure was kept. Entry points bound
// before a failure stay set but are never reachable.
template <class Api, class Fill>
const Api* LoadOnce(Api& api, QString& failure, std::once_flag& once, const char* soname, Fill fill,
                    QString* error) {
    // The lambda captures by reference; that is enough because call_once runs it before returning.
    std::call_once(once, [&] {
        Binder bind(soname);
        fill(bind);
        failure = bind.failure();
    });
    // On success `error` is left untouched.
    if (!failure.isEmpty() && error) *error = failure;
    return failure.isEmpty() ? &api : nullptr;
}

}  // namespace

const CurlApi* Curl(QString* error) {
    static CurlApi api{};
    static QString failure;
    static std::once_flag once;
    return LoadOnce(
        api, failure, once, "libcurl.so.4",
        [](Binder& b) {
            b(api.global_init, "curl_global_init");
            b(api.easy_init, "curl_easy_init");
            b(api.easy_setopt, "curl_easy_setopt");
            b(api.easy_perform, "curl_easy_perform");
            b(api.easy_getinfo, "curl_easy_getinfo");
            b(api.easy_cleanup, "curl_easy_cleanup");
            b(api.easy_strerror, "curl_easy_strerror");
            // The init runs only when every entry point was found; otherwise global_init itself
            // may be null.
            if (b.failure().isEmpty() && api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                b.fail(QStringLiteral("libcurl could not be initialised"));
        },
        error);
}

const ZipApi* Zip(QString* error) {
    static ZipApi api{};
    static QString failure;
    static std::once_flag once;
    return LoadOnce(
        api, failure, once, "libzip.so.4",
        [](Binder& b) {
            // Unlike libcurl, libzip needs no init step, so its fill only binds.
            b(api.zip_open, "zip_open");
            b(api.zip_discard, "zip_discard");
            b(api.zip_get_num_entries, "zip_get_num_entries");
            b(api.zip_get_name, "zip_get_name");
            b(api.zip_fopen_index, "zip_fopen_index");
            b(api.zip_fread, "zip_fread");
            b(api.zip_fclose, "zip_fclose");
            b(api.zip_strerror, "zip_strerror");
            b(api.zip_file_strerror, "zip_file_strerror");
            b(api.zip_error_init_with_code, "zip_error_init_with_code");
            b(api.zip_error_strerror, "zip_error_strerror");
            b(api.zip_error_fini, "zip_error_fini");
        },
        error);
}

const XlsxApi* Xlsx(QString* error) {
    static XlsxApi api{};
    static QString failure;
    static std::once_flag once;
    return LoadOnce(
        api, failure, once, "libxlsxwriter.so.4",
        [](Binder& b) {
            // The same holds for libxlsxwriter, whose fill also only binds entry points.
            b(api.workbook_new_opt, "workbook_new_opt");
            b(api.workbook_add_worksheet, "workbook_add_worksheet");
            b(api.workbook_add_format, "workbook_add_format");
            b(api.workbook_close, "workbook_close");
            b(api.format_set_num_format, "format_set_num_format");
            b(api.format_set_bold, "format_set_bold");
            b(api.format_set_font_color, "format_set_font_color");
            b(api.format_set_bg_color, "format_set_bg_color");
            b(api.format_set_align, "format_set_align");
            b(api.worksheet_set_column, "worksheet_set_column");
            b(api.worksheet_merge_range, "worksheet_merge_range");
            b(api.worksheet_write_number, "worksheet_write_number");
            b(api.worksheet_write_string, "worksheet_write_string");
            b(api.lxw_strerror, "lxw_strerror");
        },
        error);
}

}  // namespace platform
