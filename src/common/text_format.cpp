/*
 * Formats text in the manner of printf into a bounded buffer. text_vformat copies plain characters
 * to a Sink and hands each '%' to parse_directive, then to convert, whose helpers fetch the value,
 * describe it as a Field and let emit lay it out. One Args cursor runs through all of them, so
 * arguments must be read in format order: star width, star precision, value. The Sink turns each
 * newline into CR LF and cuts off what does not fit; the result is the length stored, not the
 * length the full text would have had.
 */
#include "common/text_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orbis {
namespace {

// Larger requested precisions are cut to this, which bounds the stack buffer used for a float.
constexpr int kMaxFloatPrecision = 60;
// Sign, the 309 integer digits of the largest double, the point and the longest fraction.
constexpr std::size_t kFloatBufferSize = 1 + 309 + 1 + kMaxFloatPrecision + 8;
constexpr std::size_t kIntBufferSize = 64;  // a 64-bit value in base 2

// Output that never overruns; once one character is refused nothing more is accepted, so the
// text is always a clean prefix of the untruncated output.
class Sink {
  public:
    // One byte is held back for the terminator. With size 0 the capacity is 0 and no terminator is
    // due, so out is never written to.
    Sink(char* out, std::size_t size) : out_(out), cap_(size > 0 ? size - 1 : 0), nul_(size > 0) {}

    void put(char c) {
        // A newline needs room for both characters and is never split: "a\n" into 3 bytes stores
        // just "a", because only one place is left beside the terminator. The subtraction cannot
        // wrap, as len_ never exceeds cap_.
        const std::size_t need = c == '\n' ? 2 : 1;
        if (full_ || cap_ - len_ < need) {
            full_ = true;
            return;
        }
        if (c == '\n') out_[len_++] = '\r';
        out_[len_++] = c;
    }
    // Goes through put(), so newlines inside string arguments are expanded too; field widths still
    // count them as one character.
    void write(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n && !full_; ++i)
            put(s[i]);
    }
    void repeat(char c, int n) {
        for (int i = 0; i < n && !full_; ++i)
            put(c);
    }
    // The length leaves out the terminator but includes the added carriage returns.
    int finish() {
        if (nul_) out_[len_] = '\0';
        return static_cast<int>(std::min<std::size_t>(len_, INT_MAX));
    }

  private:
    char* out_;
    std::size_t cap_;
    bool nul_;
    std::size_t len_ = 0;
    bool full_ = false;
};

// va_list may be an array type; wrapping it lets helpers share one argument cursor.
struct Args {
    std::va_list ap;
};

enum class Length { hh, h, none, l, ll };

struct Directive {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // none
    Length length = Length::none;
    char conv = '\0';
};

// Pieces of one converted field: [padding][prefix][zeros][body][padding].
struct Field {
    const char* prefix = "";
    std::size_t prefix_len = 0;
    int zeros = 0;
    const char* body = "";
    std::size_t body_len = 0;
    bool zero_pad = false;  // '0' flag applies: the width is filled with zeros after the prefix
};

// A leading '0' is taken as a flag before the width is read, so "%08d" means zero fill and width
// 8.
bool parse_flag(char c, Directive& s) {
    switch (c) {
        case '-':
            s.left = true;
            return true;
        case '+':
            s.plus = true;
            return true;
        case ' ':
            s.space = true;
            return true;
        case '#':
            s.alt = true;
            return true;
        case '0':
            s.zero = true;
            return true;
        default:
            return false;
    }
}

// Stops at INT_MAX instead of overflowing; the wider type holds the step before the limit is
// applied. Without digits it returns 0 and does not move p, so "%.f" has precision 0.
int parse_number(const char*& p) {
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = std::min<long long>(n * 10 + (*p - '0'), INT_MAX);
        ++p;
    }
    return static_cast<int>(n);
}

void parse_width(const char*& p, Args& args, Directive& s) {
    if (*p != '*') {
        s.width = parse_number(p);
        return;
    }
    ++p;
    const int w = va_arg(args.ap, int);
    // A negative star width means left alignment with its magnitude: -8 acts like "%-8". INT_MIN
    // has no positive int counterpart, so it is replaced before std::abs would overflow.
    if (w < 0) s.left = true;
    s.width = w == INT_MIN ? INT_MAX : std::abs(w);
}

void parse_precision(const char*& p, Args& args, Directive& s) {
    if (*p != '.') return;
    ++p;
    if (*p == '*') {
        ++p;
        // A negative star precision counts as none given, the same as -1.
        s.precision = std::max(va_arg(args.ap, int), -1);
    } else {
        s.precision = parse_number(p);
    }
}

void parse_length(const char*& p, Directive& s) {
    if (*p != 'h' && *p != 'l') return;
    // Looking one character ahead stays inside the string, because p[0] is not the terminator.
    const bool doubled = p[1] == p[0];
    if (*p == 'h') s.length = doubled ? Length::hh : Length::h;
    if (*p == 'l') s.length = doubled ? Length::ll : Length::l;
    p += doubled ? 2 : 1;
}

// p points just past '%'; on return it points at the conversion character.
Directive parse_directive(const char*& p, Args& args) {
    Directive s;
    while (parse_flag(*p, s))
        ++p;
    parse_width(p, args, s);
    parse_precision(p, args, s);
    parse_length(p, s);
    s.conv = *p;
    return s;
}

void emit(Sink& sink, const Directive& s, const Field& f) {
    // Summed in a wider type because a precision near INT_MAX plus the digits would overflow int.
    const long long used = static_cast<long long>(f.prefix_len + f.body_len) + f.zeros;
    const int pad = static_cast<int>(std::max<long long>(s.width - used, 0));
    // '-' overrides '0'. For "%06d" of -42 the prefix and body use 3 places, so 3 zeros go between
    // them: "-00042".
    const bool zero_fill = f.zero_pad && s.zero && !s.left;
    if (!s.left && !zero_fill) sink.repeat(' ', pad);
    sink.write(f.prefix, f.prefix_len);
    // The zeros are already counted in used, so together with the padding they cannot exceed the
    // width.
    sink.repeat('0', f.zeros + (zero_fill ? pad : 0));
    sink.write(f.body, f.body_len);
    if (s.left) sink.repeat(' ', pad);
}

// Variadic calls promote char and short to int, so they must be read as int and narrowed
// afterwards: 300 under "%hhd" prints 44. The type read has to match what the caller passed.
long long signed_arg(Args& args, Length len) {
    switch (len) {
        case Length::hh:
            return static_cast<signed char>(va_arg(args.ap, int));
        case Length::h:
            return static_cast<short>(va_arg(args.ap, int));
        case Length::l:
            return va_arg(args.ap, long);
        case Length::ll:
            return va_arg(args.ap, long long);
        default:
            return va_arg(args.ap, int);
    }
}

// Same promotion rule as signed_arg, with the narrowing unsigned: a value of all one bits under
// "%hhu" prints 255.
unsigned long long unsigned_arg(Args& args, Length len) {
    switch (len) {
        case Length::hh:
            return static_cast<unsigned char>(va_arg(args.ap, unsigned));
        case Length::h:
            return static_cast<unsigned short>(va_arg(args.ap, unsigned));
        case Length::l:
            return va_arg(args.ap, unsigned long);
        case Length::ll:
            return va_arg(args.ap, unsigned long long);
        default:
            return va_arg(args.ap, unsigned);
    }
}

// Digits of v, most significant first, at the end of buf; returns the first digit.
char* to_digits(unsigned long long v, unsigned base, bool upper, char* end) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    // The body runs at least once, so zero still yields the digit 0. The caller must leave room
    // before end for the longest number in the base.
    do {
        *--p = set[v % base];
        v /= base;
    } while (v != 0);
    return p;
}

struct IntFormat {
    unsigned base;
    bool upper;
    const char* prefix;  // shown when non-zero under '#', or always for %p
    bool always_prefix;
};

// Common path for the integer conversions and %p. v is the magnitude; a minus sign comes in
// separately through sign.
void format_integer(Sink& sink, const Directive& s, unsigned long long v, const char* sign,
                    const IntFormat& fmt) {
    char buf[kIntBufferSize];
    char* end = buf + sizeof buf;
    char* first = to_digits(v, fmt.base, fmt.upper, end);
    if (s.precision == 0 && v == 0 && !fmt.always_prefix) first = end;  // "%.0d" of 0 is empty
    Field f;
    f.body = first;
    f.body_len = static_cast<std::size_t>(end - first);
    // Precision is a minimum digit count: "%.5d" of 42 has two digits and gets three zeros,
    // "00042".
    f.zeros = std::max(s.precision - static_cast<int>(f.body_len), 0);
    // An explicit precision switches the '0' flag off, so any remaining width is filled with
    // spaces.
    f.zero_pad = s.precision < 0;
    f.prefix = sign;
    // The base prefix replaces the sign, which works because the callers that pass a prefix pass
    // an empty sign.
    if (fmt.always_prefix || (s.alt && v != 0 && fmt.prefix[0] != '\0')) f.prefix = fmt.prefix;
    f.prefix_len = std::strlen(f.prefix);
    // '#' with octal guarantees a leading zero digit.
    if (s.alt && fmt.base == 8 && f.zeros == 0 && (f.body_len == 0 || *first != '0')) f.zeros = 1;
    emit(sink, s, f);
}

void format_signed(Sink& sink, const Directive& s, Args& args) {
    const long long v = signed_arg(args, s.length);
    // Negating in unsigned arithmetic also handles the most negative value, whose magnitude does
    // not fit in a long long.
    const unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const char* sign = v < 0 ? "-" : s.plus ? "+" : s.space ? " " : "";
    format_integer(sink, s, mag, sign, {10, false, "", false});
}

void format_unsigned(Sink& sink, const Directive& s, Args& args) {
    const unsigned long long v = unsigned_arg(args, s.length);
    switch (s.conv) {
        case 'b':
            format_integer(sink, s, v, "", {2, false, "0b", false});
            break;
        case 'o':
            format_integer(sink, s, v, "", {8, false, "", false});
            break;
        case 'x':
            format_integer(sink, s, v, "", {16, false, "0x", false});
            break;
        case 'X':
            format_integer(sink, s, v, "", {16, true, "0X", false});
            break;
        default:
            format_integer(sink, s, v, "", {10, false, "", false});
            break;
    }
}

void format_pointer(Sink& sink, const Directive& s, Args& args) {
    const auto v = reinterpret_cast<std::uintptr_t>(va_arg(args.ap, void*));
    Directive digits = s;
    // Dropping the precision keeps a null pointer at "0x0" with a single digit.
    digits.precision = -1;
    format_integer(sink, digits, v, "", {16, false, "0x", true});
}

// The character counts as one place whatever its value, so a zero byte is stored and included in
// the returned length.
void format_char(Sink& sink, const Directive& s, Args& args) {
    const char c = static_cast<char>(va_arg(args.ap, int));
    Field f;
    f.body = &c;
    f.body_len = 1;
    emit(sink, s, f);
}

void format_string(Sink& sink, const Directive& s, Args& args) {
    const char* str = va_arg(args.ap, const char*);
    // The precision still applies to the substitute: "%.3s" of a null pointer prints "(nu".
    if (str == nullptr) str = "(null)";
    std::size_t n = 0;
    const auto limit = s.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(s.precision);
    while (n < limit && str[n] != '\0')
        ++n;  // never reads past a precision-bounded array
    Field f;
    f.body = str;
    f.body_len = n;
    emit(sink, s, f);
}

// The digits come from the C library on the magnitude; the sign is ours, so each combination
// of flags needs only a literal format.
int float_digits(char* buf, std::size_t n, const Directive& s, double mag) {
    // Six digits when no precision is given. The upper bound keeps even the largest double in "%f"
    // form within the caller's buffer.
    const int prec = std::min(s.precision < 0 ? 6 : s.precision, kMaxFloatPrecision);
    switch (s.conv) {
        case 'e':
            return std::snprintf(buf, n, s.alt ? "%#.*e" : "%.*e", prec, mag);
        case 'g':
            return std::snprintf(buf, n, s.alt ? "%#.*g" : "%.*g", prec, mag);
        default:
            return std::snprintf(buf, n, s.alt ? "%#.*f" : "%.*f", prec, mag);
    }
}

void format_float(Sink& sink, const Directive& s, Args& args) {
    const double v = va_arg(args.ap, double);
    char buf[kFloatBufferSize];
    const int n = float_digits(buf, sizeof buf, s, std::fabs(v));
    Field f;
    // signbit rather than a comparison with 0, so negative zero keeps its sign: "%f" prints
    // "-0.000000".
    f.prefix = std::signbit(v) ? "-" : s.plus ? "+" : s.space ? " " : "";
    f.prefix_len = f.prefix[0] != '\0' ? 1 : 0;
    f.body = buf;
    // An error result below 0 becomes an empty body, and the upper bound keeps the length within
    // the characters snprintf stored.
    f.body_len = std::min(static_cast<std::size_t>(std::max(n, 0)), sizeof buf - 1);
    // Infinity and NaN are padded with spaces even under the '0' flag.
    f.zero_pad = std::isfinite(v);
    emit(sink, s, f);
}

// Returns false when the conversion character is unknown (nothing consumed).
bool convert(Sink& sink, const Directive& s, Args& args) {
    switch (s.conv) {
        case 'd':
            format_signed(sink, s, args);
            return true;
        case 'b':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            format_unsigned(sink, s, args);
            return true;
        case 'p':
            format_pointer(sink, s, args);
            return true;
        case 'c':
            format_char(sink, s, args);
            return true;
        case 's':
            format_string(sink, s, args);
            return true;
        case 'e':
        case 'f':
        case 'g':
            format_float(sink, s, args);
            return true;
        default:
            return false;
    }
}

}  // namespace

int text_vformat(char* out, std::size_t size, const char* fmt, std::va_list ap) {
    Sink sink(out, size);
    Args args;
    // Works on a copy, so the caller's list is not advanced.
    va_copy(args.ap, ap);
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p != '%') {
            sink.put(*p);
            continue;
        }
        ++p;
        const Directive s = parse_directive(p, args);
        // Leaving here also keeps the loop's ++p from stepping past the terminator.
        if (s.conv == '\0') break;  // a dangling '%' at the end prints nothing
        // An unknown conversion prints its own character, which is also how "%%" yields a single
        // '%'. Its value is not read, though a star width or precision before it already has been.
        if (!convert(sink, s, args)) sink.put(s.conv);
    }
    va_end(args.ap);
    return sink.finish();
}

// Same truncation and return value as text_vformat; the arguments must match the conversions in
// type and order.
int text_format(char* out, std::size_t size, const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int n = text_vformat(out, size, fmt, ap);
    va_end(ap);
    return n;
}

}  // namespace orbis
