#pragma once
// The few library pieces the browser build's C++ and C libraries (libc++ 13
// and musl, emscripten 3.1.6) lack, and nothing else: code includes this
// instead of <coroutine>, and calls compat::from_chars and compat::to_chars
// for a floating-point number, compat::signal_abbrev for a signal's name and
// compat::ppoll.
// Natively each name is the standard one; the portable number parser is
// compiled everywhere, so the native tests hold it to std::from_chars.
#include <poll.h>
#include <time.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 keeps the coroutine types in std::experimental; clang finds the
// traits there too, so naming them in std is all the language needs.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ENG_COMPAT_NO_FLOAT_FROM_CHARS 1
#endif

namespace eng::compat {

// std::from_chars for a double in its general format, on strtod: the same
// text is taken (an optional '-', digits with an optional point and exponent,
// or inf, infinity, nan, nan(chars), any case; no blank, '+' or "0x"), the
// same end is reported, and a value past a double's range is refused as out
// of range, leaving `value` as it was.
inline std::from_chars_result from_chars_portable(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    auto word_at = [last](const char* at, std::string_view word) {
        if (last - at < static_cast<std::ptrdiff_t>(word.size())) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(at[i])) != word[i]) return false;
        return true;
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (word_at(p, "inf")) {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p + (word_at(p, "infinity") ? 8 : 3), std::errc()};
    }
    if (word_at(p, "nan")) {
        const char* end = p + 3;
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return {end, std::errc()};
    }
    std::size_t mantissa = 0;
    for (; p != last && digit(*p); ++p) ++mantissa;
    if (p != last && *p == '.')
        for (++p; p != last && digit(*p); ++p) ++mantissa;
    if (mantissa == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* exponent = e;
        while (e != last && digit(*e)) ++e;
        if (e != exponent) p = e;  // "1e" and "1e+" end before the 'e'
    }
    const std::string text(first, p);
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
#ifdef ENG_COMPAT_NO_FLOAT_FROM_CHARS
    return from_chars_portable(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

// std::to_chars for a float in its shortest form, on snprintf and strtof:
// the fewest digits that read back as the same float, written fixed or with
// an exponent, whichever is shorter (fixed on a tie; a whole number fixed is
// its exact value), as std::to_chars does.
inline std::to_chars_result to_chars_portable(char* first, char* last, float value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        char e[32];
        int digits = 1;
        for (; digits < 9; ++digits) {
            std::snprintf(e, sizeof e, "%.*e", digits - 1, static_cast<double>(value));
            if (std::strtof(e, nullptr) == value) break;
        }
        std::snprintf(e, sizeof e, "%.*e", digits - 1, static_cast<double>(value));
        // e is "[-]D[.DDD]e[+-]XX": its digits and its exponent.
        std::string text = e, mantissa;
        const bool negative = text[0] == '-';
        const std::size_t at_e = text.find('e');
        for (std::size_t i = negative ? 1 : 0; i < at_e; ++i)
            if (text[i] != '.') mantissa += text[i];
        const int exponent = std::atoi(text.c_str() + at_e + 1);
        std::string sci = mantissa.substr(0, 1);
        if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        sci += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
        std::string fixed;
        const int count = static_cast<int>(mantissa.size());
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                // A whole number is written with its exact digits, not padded with zeros.
                char whole[64];
                std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
                fixed = whole;
            }
            else fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<std::size_t>(exponent + 1));
        } else {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        }
        out = (negative ? "-" : "") + (fixed.size() <= sci.size() ? fixed : sci);
    }
    if (last - first < static_cast<std::ptrdiff_t>(out.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

inline std::to_chars_result to_chars(char* first, char* last, float value) {
#ifdef ENG_COMPAT_NO_FLOAT_FROM_CHARS
    return to_chars_portable(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

// ppoll, which emscripten's C library lacks: poll there, without the mask
// (the browser delivers no signals anyway).
#ifdef __EMSCRIPTEN__
inline int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t*) {
    return ::poll(fds, count, timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1);
}
#else
using ::ppoll;
#endif

// A signal's short name ("INT" for SIGINT): glibc's sigabbrev_np, else the
// names of the signals a run is stopped by, else the number.
inline std::string signal_abbrev(int sig) {
#ifdef __GLIBC__
    if (const char* name = ::sigabbrev_np(sig)) return name;
#else
    switch (sig) {
        case SIGINT: return "INT";
        case SIGTERM: return "TERM";
        case SIGHUP: return "HUP";
        case SIGKILL: return "KILL";
        case SIGQUIT: return "QUIT";
    }
#endif
    return std::to_string(sig);
}

}  // namespace eng::compat
