// The browser build reads numbers with the portable parser; natively it must
// take exactly what std::from_chars takes, end where it ends and give the
// same value, so a command line means the same in both.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/web/compat.h"

TEST(Compat, PortableNumberParserAgreesWithFromChars) {
    const char* cases[] = {
        "0", "-0", "42", "3.25", "-3.25", ".5", "5.", "-.5", "1e3", "1E-3", "2.5e+2", "1e", "1e+", "7e-x",
        "0.1", "123456789012345678901234567890", "1e308", "1e309", "-1e309", "1e-400", "4.9e-324", "2.2250738585072014e-308",
        "inf", "-Infinity", "INFINITY", "infin", "nan", "NaN(123)", "nan(", "nan(a_1)", "-nan",
        "", "-", ".", "-.", "+1", " 1", "0x10", "1.2.3", "12abc", "e5", "1,5", "00012.50", "9007199254740993",
    };
    for (const char* text : cases) {
        const std::string s = text;
        double want = -7.5, got = -7.5;
        const auto a = std::from_chars(s.data(), s.data() + s.size(), want);
        const auto b = eng::compat::from_chars_portable(s.data(), s.data() + s.size(), got);
        EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << s << '"';
            EXPECT_EQ(std::signbit(want), std::signbit(got)) << '"' << s << '"';
        } else {
            EXPECT_EQ(want, got) << '"' << s << '"';  // bit for bit, the untouched -7.5 included
            EXPECT_EQ(std::signbit(want), std::signbit(got)) << '"' << s << '"';
        }
    }
}

// And it writes a float as std::to_chars does: the fewest digits that read
// back, fixed or with an exponent, whichever is shorter.
TEST(Compat, PortableFloatWriterAgreesWithToChars) {
    const float cases[] = {0.5f, 7.0f, 12.25f, 0.1f, -0.1f, 100.0f, 1e6f, 1e7f, 123456789.0f, 1e-3f, 1e-5f, 3.14159265f,
                           0.3f, 2.0f / 3.0f, 1e-45f, 3.4028235e38f, 1.17549435e-38f, 0.0f, -0.0f, -250.0f, 65536.0f,
                           1234.5f, 0.000123f, 9.999999e9f};
    for (float v : cases) {
        char want[64], got[64];
        const auto a = std::to_chars(want, want + sizeof want, v);
        const auto b = eng::compat::to_chars_portable(got, got + sizeof got, v);
        ASSERT_EQ(a.ec, std::errc());
        ASSERT_EQ(b.ec, std::errc());
        EXPECT_EQ(std::string(want, a.ptr), std::string(got, b.ptr)) << v;
    }
    char small[2];
    EXPECT_EQ(eng::compat::to_chars_portable(small, small + sizeof small, 12.25f).ec, std::errc::value_too_large);
}
