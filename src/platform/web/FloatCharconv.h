// The browser build's C++ library (libc++ of Clang 14) has no floating-point
// std::from_chars / std::to_chars. The browser build includes this header in
// every file, so the game's code reads and writes floats as natively: reading
// is correctly rounded (C's strtof / strtod, always in the "C" locale there),
// and writing gives the shortest text that reads back to the same value,
// plain or with an exponent, whichever is shorter (plain on a tie).
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace brolt_charconv {

inline bool startsNumber(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (p >= last) return false;
    return (*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N';
}

template <typename T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // No blanks, no '+', no hexadecimal: what std::from_chars takes.
    if (!startsNumber(first, last)) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const char* p = text.c_str();
    const char* digits = p + (*p == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(size_t(digits - p) + 1);
    p = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T v = sizeof(T) == sizeof(float) ? T(std::strtof(p, &end)) : T(std::strtod(p, &end));
    if (end == p) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - p);
    if (errno == ERANGE && std::isinf(v)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

template <typename T>
std::to_chars_result format(char* first, char* last, T value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back to the same value.
        constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        char sci[64];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
            const T back = sizeof(T) == sizeof(float) ? T(std::strtof(sci, nullptr)) : T(std::strtod(sci, nullptr));
            if (back == value) break;
        }
        const char* e = std::strchr(sci, 'e');
        const bool negative = sci[0] == '-';
        const char* m = sci + (negative ? 1 : 0);
        std::string mantissa(m, size_t(e - m));
        const int exponent = std::atoi(e + 1);
        std::string d;
        for (char c : mantissa)
            if (c != '.') d += c;
        while (d.size() > 1 && d.back() == '0') d.pop_back();
        const int n = int(d.size());
        std::string scientific = d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + "e" + (exponent < 0 ? "-" : "+");
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) scientific += "0";
        scientific += std::to_string(magnitude);
        std::string plain;
        if (exponent >= 0) {
            plain = n <= exponent + 1 ? d + std::string(size_t(exponent + 1 - n), '0')
                                      : d.substr(0, size_t(exponent + 1)) + "." + d.substr(size_t(exponent + 1));
        } else {
            plain = "0." + std::string(size_t(-exponent - 1), '0') + d;
        }
        out = (negative ? "-" : "") + (plain.size() <= scientific.size() ? plain : scientific);
    }
    if (out.size() > size_t(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace brolt_charconv

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return brolt_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return brolt_charconv::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return brolt_charconv::format(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return brolt_charconv::format(first, last, value);
}

}  // namespace std

#endif
