#pragma once
// Reading a database number the short way: the server writes decimals as plain text
// ("-12.5", "1000"), which from_chars reads directly. Anything else (separators, a
// trailing minus, exponents, blanks) is left to the caller's own, slower rule.
#include <charconv>
#include <string_view>
#include <system_error>

namespace platform {

inline bool ParsePlainDecimal(std::string_view t, double& out) {
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    bool plain = i > digits;
    if (plain && i < t.size() && t[i] == '.') {
        const size_t frac = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        plain = i > frac;
    }
    if (!plain || i != t.size()) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

}  // namespace platform
