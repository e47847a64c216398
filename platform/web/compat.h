#pragma once
// The few library pieces the browser build's C++ and C libraries (libc++ 13
// and musl, emscripten 3.1.6) lack, and nothing else: code includes this
// instead of <coroutine>, and calls compat::from_chars for a floating-point
// number, compat::signal_abbrev for a signal's name and compat::ppoll.
// Natively each name is the standard one; the portable number parser is
// compiled everywhere, so the native tests hold it to std::from_chars.
#include <poll.h>
#include <time.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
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
