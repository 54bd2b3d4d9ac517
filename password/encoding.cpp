#include "password/encoding.h"

// Why the grave accent pads: the pad is mixed into the first byte of each pass, which has no
// neighbour yet. Of the printable bytes, "`" (like "{", "}" and "f") gives a storable result most
// often on upper-cased typed text (about nine times in ten over printable ASCII, after the length
// has been mixed in), so the first byte is rarely left as typed. It is also no letter, so the
// pad itself never depends on letter case.

BOOL IsStorableByte(BYTE b) {
    if (b >= 0x21 && b <= 0x7E)
        return b != '=' && b != '[' && b != ']';
    return (b >= 0x91 && b <= 0x92) || b >= 0xA0;
}

void TryMixByte(BYTE& b, WORD mix) {
    BYTE x = (BYTE)(b ^ (mix & 0xFF));
    if (IsStorableByte(x))
        b = x;
}

void ScramblePassword(LPSTR text) {
    const int16_t length = lstrlen(text);
    const int16_t passes = length >= 2 ? 2 : length;
    for (int16_t pass = 1; pass <= passes; pass++) {
        const BOOL forward = pass == 1;
        const int16_t first = forward ? 0 : (int16_t)(length - 1);
        for (int16_t step = 0; step < length; step++) {
            const int16_t j = forward ? step : (int16_t)(length - 1 - step);
            BYTE b = (BYTE)text[j];
            TryMixByte(b, (WORD)length);
            if (j == first) {
                TryMixByte(b, PASSWORD_PAD_BYTE);
            } else {
                const BYTE neighbour = (BYTE)text[forward ? j - 1 : j + 1];
                TryMixByte(b, (WORD)j);
                TryMixByte(b, neighbour);
            }
            text[j] = (char)b;
        }
    }
}

void EncodePassword(LPSTR text) {
    AnsiUpper(text);
    ScramblePassword(text);
}
