// The password encoding: passwords are stored and compared only in this form. It upper-cases,
// then scrambles in place; the result has the same length, and every byte it changes takes a
// storable value (no control character, no blank, none of '=', '[' and ']'), so it survives as
// a profile value.
#pragma once

#include <win16.h>

// The encoding every profile's stored passwords were made with: changing it makes every stored
// password unmatchable. See encoding.cpp for why it is this byte.
#define PASSWORD_PAD_BYTE 0x60 // the grave accent "`"

// TRUE when the byte may appear in an encoded password.
BOOL IsStorableByte(BYTE b);

// The byte becomes b XOR (low 8 bits of mix) when that is storable; otherwise it stays.
void TryMixByte(BYTE& b, WORD mix);

// Two passes over the text, forward then backward (one pass for one character, none for none).
void ScramblePassword(LPSTR text);

// AnsiUpper, then ScramblePassword, in place.
void EncodePassword(LPSTR text);
