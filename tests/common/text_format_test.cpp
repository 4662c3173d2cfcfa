/*
 * Checks the bounded text formatter in three ways: against literal strings, against the C
 * library's snprintf, and against prefixes of its own untruncated output. The literals cover
 * behaviour particular to this formatter, such as line feeds growing into CR LF pairs and unknown
 * conversions. The truncation tests go through a helper that fills the space behind the buffer
 * with guard bytes and hands back the text and the returned count together. That count is the
 * number of characters stored, not the length the full text would have had.
 */
#include "common/text_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace orbis {
namespace {

// Must exceed the longest text formatted here, since larger output would be cut and the
// comparisons would lose their meaning. DBL_MAX under %.30f takes 309 digits, a point and 30
// decimals, 340 characters in all.
constexpr std::size_t kBig = 512;

template <typename... A>
std::string fmt(const char* f, A... args) {
    char buf[kBig];
    const int n = text_format(buf, sizeof buf, f, args...);
    // Every call through this helper also checks the returned count, which includes the CR added
    // before a line feed but not the terminator.
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buf)) << f;
    return buf;
}

// Supplies the expected text where both formatters must agree. It suits only formats and arguments
// without line feeds, because snprintf adds no CR.
template <typename... A>
std::string c_fmt(const char* f, A... args) {
    char buf[kBig];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

struct Case {
    std::string got;
    std::string want;
};

TEST(TextFormat, ConversionsFlagsAndModifiers) {
    int anchor = 0;
    // Length modifiers cut the value before printing: 70000 as %hu is 70000 - 65536 = 4464, and
    // 200 as %hhd is 200 - 256 = -56. An unknown conversion, %i among them, prints just its letter
    // without flags or width, and a specification cut off by the end of the format prints nothing.
    // Infinity is padded with spaces even under the 0 flag.
    const Case cases[] = {
        {fmt("plain"), "plain"},
        {fmt("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42), "42|   42|42   |00042|+42| 42"},
        {fmt("%d %+d %05d %.3d %8.3d", -7, -7, -7, -7, -7), "-7 -7 -0007 -007     -007"},
        {fmt("%d %ld %lld", INT_MIN, LONG_MIN, LLONG_MIN),
         "-2147483648 -9223372036854775808 -9223372036854775808"},
        {fmt("%u %lu %hu %hhu", 4294967295u, 18446744073709551615ul, 70000u, 300u),
         "4294967295 18446744073709551615 4464 44"},
        {fmt("%hd %hhd", 40000, 200), "-25536 -56"},
        {fmt("%x %X %#x %#X %#x %08x", 0xBEEFu, 0xBEEFu, 255u, 255u, 0u, 0xABCu),
         "beef BEEF 0xff 0XFF 0 00000abc"},
        {fmt("%o %#o %#o %#.0o", 8u, 8u, 0u, 0u), "10 010 0 0"},
        {fmt("[%.0d] [%.0u] [%5.0x]", 0, 0u, 0u), "[] [] [     ]"},
        {fmt("%b %b %#b %08b %-8b| %.4b", 0u, 5u, 5u, 5u, 5u, 1u),
         "0 101 0b101 00000101 101     | 0001"},
        {fmt("%hhb %lb", 0x1FFu, ULONG_MAX), "11111111 " + std::string(64, '1')},
        {fmt("%c%c%c|%3c|%-3c|", 'a', 'b', 'c', 'x', 'y'), "abc|  x|y  |"},
        {fmt("%s|%8s|%-8s|%.2s|%8.3s|", "abc", "abc", "abc", "abc", "abcdef"),
         "abc|     abc|abc     |ab|     abc|"},
        {fmt("%s|%8s", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)),
         "(null)|  (null)"},
        {fmt("%p %p", static_cast<void*>(nullptr), reinterpret_cast<void*>(0xDEADBEEFul)),
         "0x0 0xdeadbeef"},
        {fmt("%12p|%-12p|", reinterpret_cast<void*>(0xABCul), reinterpret_cast<void*>(0xABCul)),
         "       0xabc|0xabc       |"},
        {fmt("100%% %q %5y %i", 3), "100% q y i"},
        {fmt("%f %e %g", 1.5, 1.5, 1.5), "1.500000 1.500000e+00 1.5"},
        {fmt("%lf %+.2f %08.3f %-8.1f|", 2.25, 2.25, -2.25, 2.25),
         "2.250000 +2.25 -002.250 2.2     |"},
        {fmt("%08f %-8f| %+f", INFINITY, -INFINITY, NAN), "     inf -inf    | +nan"},
        {fmt("tail %"), "tail "},
        {fmt("tail %-5"), "tail "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // A stack address can differ from run to run, so the C library supplies the expected text
    // here.
    EXPECT_EQ(fmt("%p", static_cast<void*>(&anchor)), c_fmt("%p", static_cast<void*>(&anchor)));
}

TEST(TextFormat, StarWidthAndPrecision) {
    // A negative star width means left-justified in its absolute value and overrides the 0 flag,
    // while a negative precision counts as not given, so %.*f with -1 prints six decimals.
    const Case cases[] = {
        {fmt("[%*d]", 6, 42), "[    42]"},
        {fmt("[%*d]", -6, 42), "[42    ]"},
        {fmt("[%0*d]", -6, 42), "[42    ]"},
        {fmt("[%-*d]", -6, 42), "[42    ]"},
        {fmt("[%.*f]", 2, 3.14159), "[3.14]"},
        {fmt("[%.*f]", -1, 3.14159), "[3.141590]"},
        {fmt("[%*.*s]", 7, 3, "abcdef"), "[    abc]"},
        {fmt("[%*.*b]", -10, 6, 5u), "[000101    ]"},
        {fmt("[%.*d]", 0, 0), "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextFormat, IntegersMatchTheCLibrary) {
    const char* const formats[] = {"%d",    "%5d",   "%-5d|",  "%05d", "%+d",     "% d",   "%.3d",
                                   "%+.3d", "%8.3d", "%-+8d|", "%u",   "%o",      "%#o",   "%x",
                                   "%#x",   "%#8X",  "%#08x",  "%.0x", "%-#10o|", "%+05d", "% 05d"};
    // INT_MIN has no positive counterpart in int, so negating it as an int to print its digits
    // would overflow. The unsigned formats see negative values as their bit patterns, -1 as
    // ffffffff under %x.
    const int values[] = {0, 1, -1, 7, 42, -42, 255, 4096, 123456789, INT_MAX, INT_MIN};
    for (const char* f : formats)
        for (int v : values)
            EXPECT_EQ(fmt(f, v), c_fmt(f, v)) << f << " " << v;
}

TEST(TextFormat, FloatsMatchTheCLibrary) {
    const char* const formats[] = {
        "%f",       "%.0f",    "%.1f",  "%.3f",  "%#.0f", "%+f",   "% f",    "%12.4f",
        "%-12.4f|", "%012.4f", "%e",    "%.0e",  "%.3e",  "%#.0e", "%+.10e", "%14.2e",
        "%014.2e",  "%g",      "%.0g",  "%.1g",  "%.3g",  "%#g",   "%#.3g",  "%+g",
        "%10g",     "%-10g|",  "%010g", "%.17g", "%.30f", "%.60e", "%08e",   "%-8g|"};
    // Chosen for rounding and style changes: 0.5, 1.5 and 2.5 are ties that %.0f rounds to even
    // (0, 2, 2), 9.9999995 carries into a new digit under %.3e (1.000e+01), and %g keeps 1e-4 as
    // 0.0001 but prints 1e-5 as 1e-05.
    const double values[] = {
        0.0,         -0.0,    1.0,         -1.0,      0.5,       1.5,         2.5,
        0.125,       123.456, -987.654321, 1e-5,      1e-4,      1e6,         1e7,
        123456789.0, 1e20,    1e300,       -2.75e-10, 9.9999995, 0.000123456, 3.14159265358979,
        DBL_MAX,     DBL_MIN, INFINITY,    -INFINITY, NAN};
    for (const char* f : formats)
        for (double v : values)
            EXPECT_EQ(fmt(f, v), c_fmt(f, v)) << f << " " << v;
}

TEST(TextFormat, LineFeedsBecomeCarriageReturnLineFeed) {
    EXPECT_EQ(fmt("a\nb"), "a\r\nb");
    EXPECT_EQ(fmt("%s|%c", "x\ny", '\n'), "x\r\ny|\r\n");
    // Widths count the line feed as one character.
    EXPECT_EQ(fmt("[%4s]", "a\n"), "[  a\r\n]");
}

using Writer = int (*)(char* out, std::size_t size);

// Runs w into a buffer of exactly size bytes (none when size is 0) followed by guard bytes.
std::string bounded(Writer w, std::size_t size, int* n) {
    char buf[kBig];
    // The fill makes a write past size visible, and it must come before the writer runs.
    std::memset(buf, '#', sizeof buf);
    *n = w(size == 0 ? nullptr : buf, size);
    for (std::size_t i = size; i < sizeof buf; ++i)
        EXPECT_EQ(buf[i], '#') << "overrun at " << i;
    // With size 0 the writer gets no buffer and buf holds no terminator, so building a string from
    // it would read past its end.
    return size == 0 ? std::string() : std::string(buf);
}

// The expected truncation: the longest prefix of full within limit characters that does not
// end between the CR and LF of a pair.
std::string clean_prefix(const std::string& full, std::size_t limit) {
    std::size_t n = std::min(limit, full.size());
    // For "ab\r\nc" and a limit of 3 the plain cut would be "ab\r", so the CR goes too and "ab"
    // remains.
    if (n > 0 && n < full.size() && full[n - 1] == '\r' && full[n] == '\n') --n;
    return full.substr(0, n);
}

TEST(TextFormat, TruncatesCleanlyAtEveryLength) {
    const Writer writers[] = {
        [](char* b, std::size_t n) {
            return text_format(b, n, "value %08.3f and %s end", -3.25, "mid\ntext");
        },
        [](char* b, std::size_t n) { return text_format(b, n, "%-12s|%5b|%x\n", "ab", 6u, 255u); },
        [](char* b, std::size_t n) { return text_format(b, n, "\n\n%s\n\n", "x\ny"); },
    };
    for (Writer w : writers) {
        int n = 0;
        // This untruncated run is the reference for all the shorter ones, so a wrong count here
        // ends the test.
        const std::string full = bounded(w, kBig, &n);
        ASSERT_EQ(static_cast<std::size_t>(n), full.size());
        // full.size() + 1 is the first size that holds everything with its terminator; the loop
        // goes one further to cover spare room.
        for (std::size_t size = 0; size <= full.size() + 2; ++size) {
            // One byte is kept for the terminator. Size 0 is handled apart because size - 1 would
            // wrap round to a huge unsigned limit.
            const std::string want = clean_prefix(full, size == 0 ? 0 : size - 1);
            EXPECT_EQ(bounded(w, size, &n), want) << full << " size " << size;
            EXPECT_EQ(static_cast<std::size_t>(n), want.size()) << full << " size " << size;
        }
    }
}

TEST(TextFormat, NeverWritesHalfALineEndingNorAnythingAfterIt) {
    const Writer w = [](char* b, std::size_t n) { return text_format(b, n, "ab%sc", "\n"); };
    struct Limit {
        std::size_t size;
        const char* want;
    };
    // Size 4 leaves room for three characters, but after "ab" the pair needs two. Output stops
    // there, and the c that would still fit is not written either. Size 5 holds the whole pair and
    // drops only the c.
    const Limit limits[] = {{1, ""}, {3, "ab"}, {4, "ab"}, {5, "ab\r\n"}, {6, "ab\r\nc"}};
    for (const Limit& l : limits) {
        int n = 0;
        EXPECT_EQ(bounded(w, l.size, &n), l.want) << l.size;
        EXPECT_EQ(n, static_cast<int>(std::strlen(l.want)));
    }
}

TEST(TextFormat, EmptyAndHugeWidthsStayBounded) {
    int n = -1;
    EXPECT_EQ(bounded([](char* b, std::size_t k) { return text_format(b, k, "%s", "abc"); }, 0, &n),
              "");
    EXPECT_EQ(n, 0);
    // The width still fits in an int but far exceeds the buffer, so padding fills the seven usable
    // characters and the x is never reached.
    const Writer wide = [](char* b, std::size_t k) {
        return text_format(b, k, "%2000000000s", "x");
    };
    EXPECT_EQ(bounded(wide, 8, &n), "       ");
    EXPECT_EQ(n, 7);
    char buf[4];
    // The 2000 decimals are cut to what four bytes hold: three characters and the terminator.
    EXPECT_EQ(text_format(buf, sizeof buf, "%.*f", 2000, 1.0), 3);
    EXPECT_STREQ(buf, "1.0");
}

int forward(char* out, std::size_t size, const char* f, ...) {
    std::va_list ap;
    va_start(ap, f);
    const int n = text_vformat(out, size, f, ap);
    // Once text_vformat has read from ap its value is indeterminate, so nothing but va_end may
    // follow.
    va_end(ap);
    return n;
}

TEST(TextFormat, VaListFormIsTheSameFormatter) {
    char buf[32];
    // "ALT=12500" is nine characters and the line feed becomes two, which makes 11.
    EXPECT_EQ(forward(buf, sizeof buf, "%s=%ld\n", "ALT", 12500L), 11);
    EXPECT_STREQ(buf, "ALT=12500\r\n");
}

}  // namespace
}  // namespace orbis
