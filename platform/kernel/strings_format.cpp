// wsprintf: the platform's small formatter. Arguments follow the 16-bit platform's sizes: %d
// and its kin take an int-sized (16-bit) value, %l... a 32-bit one.
#include <win16/strings.h>

#include <cstring>

namespace {

constexpr int kOutputRoom = 1024; // the platform's limit, terminating zero included

// Collects the result in the caller's buffer, whose size it is not told. Characters past the
// 1023rd are dropped silently, so length_ stays at 1023 or less and Finish has room for the zero.
class Output {
  public:
    explicit Output(LPSTR buffer) : buffer_(buffer) {}
    void Put(char c) {
        if (length_ < kOutputRoom - 1)
            buffer_[length_++] = c;
    }
    void Put(const char* s, int n) {
        for (int i = 0; i < n; ++i)
            Put(s[i]);
    }
    int16_t Finish() {
        buffer_[length_] = '\0';
        return static_cast<int16_t>(length_);
    }

  private:
    LPSTR buffer_;
    int length_ = 0;
};

struct Spec {
    bool leftJustify = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.0s" prints nothing, "%s" the whole
    // text.
    int precision = -1;
    bool isLong = false;
};

// Digits of `value` in `base` into `out` (most significant first); returns their count.
int Digits(uint32_t value, unsigned base, bool upper, char* out) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int n = 0;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first: 26 in base 16
    // yields "a", then "1", and is turned round to "1a" below. A 32-bit value needs at most 10
    // digits in the bases used here.
    do {
        reversed[n++] = digits[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// Pads to the width and never cuts a longer field. Zeros go between sign and digits, spaces before
// the sign: -42 in width 6 has a pad of 3 and gives "-00042" or "   -42". Left justification
// overrides zero padding.
void PutField(Output& out, const Spec& spec, const char* sign, const char* body, int bodyLength) {
    int signLength = static_cast<int>(std::strlen(sign));
    int pad = spec.width - signLength - bodyLength;
    if (pad < 0)
        pad = 0;
    if (!spec.leftJustify && !spec.zeroPad) {
        for (int i = 0; i < pad; ++i)
            out.Put(' ');
    }
    out.Put(sign, signLength);
    if (!spec.leftJustify && spec.zeroPad) {
        for (int i = 0; i < pad; ++i)
            out.Put('0');
    }
    out.Put(body, bodyLength);
    if (spec.leftJustify) {
        for (int i = 0; i < pad; ++i)
            out.Put(' ');
    }
}

// The list is taken by reference so that the argument read here is also consumed for the caller's
// next conversion.
void PutNumber(Output& out, const Spec& spec, char conversion, va_list& args) {
    // Without l only the low 16 bits count: -1 prints as 65535 under %u and ffff under %x, and
    // 65536 prints as 0.
    uint32_t bits = spec.isLong ? static_cast<uint32_t>(va_arg(args, int32_t))
                                : static_cast<uint16_t>(va_arg(args, int));
    const char* sign = "";
    uint32_t magnitude = bits;
    unsigned base = 10;
    if (conversion == 'd' || conversion == 'i') {
        bool negative =
            spec.isLong ? static_cast<int32_t>(bits) < 0 : static_cast<int16_t>(bits) < 0;
        if (negative) {
            sign = "-";
            // Negating in unsigned arithmetic keeps the lowest value right: -32768 is 0x8000,
            // whose negation cut to 16 bits is again 0x8000, printed as 32768 after the sign.
            magnitude = spec.isLong ? 0u - bits : static_cast<uint16_t>(0u - bits);
        }
    } else if (conversion == 'x' || conversion == 'X') {
        base = 16;
    }
    char body[16];
    int n = Digits(magnitude, base, conversion == 'X', body);
    PutField(out, spec, sign, body, n);
}

} // namespace

int16_t WINAPI wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list args) {
    Output out(lpszOutput);
    va_list ap;
    // Reading from a copy leaves the caller's list where it was. The copy is also a true va_list
    // object that PutNumber can take by reference, which a parameter is not where va_list is an
    // array type.
    va_copy(ap, args);
    for (const char* p = lpszFormat ? lpszFormat : ""; *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p++;
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" is zero
        // padding with width 5.
        for (;; ++p) {
            if (*p == '-')
                spec.leftJustify = true;
            else if (*p == '0')
                spec.zeroPad = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9')
            spec.width = spec.width < 1000 ? spec.width * 10 + (*p++ - '0') : spec.width;
        if (*p == '.') {
            spec.precision = 0;
            ++p;
            while (*p >= '0' && *p <= '9')
                spec.precision =
                    spec.precision < 1000 ? spec.precision * 10 + (*p++ - '0') : spec.precision;
        }
        if (*p == 'l' || *p == 'L') {
            spec.isLong = true;
            ++p;
        }
        // p stays on the conversion character; the outer loop steps over it.
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': PutNumber(out, spec, *p, ap); break;
        case 'c': {
            char c = static_cast<char>(va_arg(ap, int));
            PutField(out, spec, "", &c, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            // The replacement text obeys width and precision like any other, so "%.3s" gives
            // "(nu".
            if (!s)
                s = "(null)";
            int n = 0;
            while (s[n] != '\0' && (spec.precision < 0 || n < spec.precision))
                ++n;
            PutField(out, spec, "", s, n);
            break;
        }
        case '%': out.Put('%'); break;
        default:
            // Unknown conversion: copy what was read as it stands and go on after it.
            for (const char* q = start; q <= p && *q != '\0'; ++q)
                out.Put(*q);
            // The format ended inside a conversion. Stepping back lets the outer loop's ++p land
            // on the terminator instead of beyond it, so "100%" prints as it stands.
            if (*p == '\0')
                --p;
            break;
        }
    }
    va_end(ap);
    return out.Finish();
}

int16_t wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    int16_t n = wvsprintf(lpszOutput, lpszFormat, args);
    va_end(args);
    return n;
}
