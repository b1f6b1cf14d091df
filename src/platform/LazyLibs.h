#pragma once
// Libraries that one rarely used task needs (the download library of
// platform/LazyCurl.h is loaded here too), loaded the first time it runs
// instead of at every start, before the first window can show: the zip reader
// (the postal-code update) and the workbook writer (the .xlsx export), each
// with the libraries it pulls in. Only their headers are used at build time.
#include <xlsxwriter.h>
#include <zip.h>

#include <QString>

namespace platform {

struct ZipApi {
    decltype(&::zip_open) zip_open;
    decltype(&::zip_discard) zip_discard;
    decltype(&::zip_get_num_entries) zip_get_num_entries;
    decltype(&::zip_get_name) zip_get_name;
    decltype(&::zip_fopen_index) zip_fopen_index;
    decltype(&::zip_fread) zip_fread;
    decltype(&::zip_fclose) zip_fclose;
    decltype(&::zip_strerror) zip_strerror;
    decltype(&::zip_file_strerror) zip_file_strerror;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code;
    decltype(&::zip_error_strerror) zip_error_strerror;
    decltype(&::zip_error_fini) zip_error_fini;
};

struct XlsxApi {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_font_color) format_set_font_color;
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::format_set_align) format_set_align;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_merge_range) worksheet_merge_range;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::lxw_strerror) lxw_strerror;
};

// Each library's entry points, loaded once; null when it cannot be loaded, with
// the reason in `error`.
const ZipApi* Zip(QString* error = nullptr);
const XlsxApi* Xlsx(QString* error = nullptr);

}  // namespace platform
