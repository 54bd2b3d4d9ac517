// Strings of the ANSI character set (Windows-1252): lengths, copies, comparisons, letter case and
// formatted output.
//
// Letter case follows one table, shared by AnsiUpper, AnsiLower, lstrcmpi and the profile
// functions' name comparison: 'a'-'z' pair with 'A'-'Z'; 0xE0-0xFE (but 0xF7, the division sign)
// pair with 0xC0-0xDE (but 0xD7, the multiplication sign); and 0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E,
// 0xFF/0x9F. 0xDF and 0xB5 are lower-case letters without an upper-case partner and stay as
// they are.
#pragma once

#include "win16/types.h"

#include <cstdarg>

int16_t WINAPI lstrlen(LPCSTR lpszString); // 0 for a null pointer
// Copy or append including the terminating zero; return lpszString1. Null sources copy "".
LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
// -1, 0 or 1: the texts compared byte by byte as unsigned values (lstrcmpi after upper-casing
// both through the case table). A null pointer compares as "".
int16_t WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int16_t WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);

// Upper- or lower-case a zero-terminated text in place and return it. When the argument's value
// is below 0x10000 (its "high word" is zero), it is one character in the low byte instead: the
// converted character is returned the same way.
LPSTR WINAPI AnsiUpper(LPSTR lpsz);
LPSTR WINAPI AnsiLower(LPSTR lpsz);
// The case-table conversions of single bytes, for the platform's own comparisons.
BYTE AnsiUpperChar(BYTE c);
BYTE AnsiLowerChar(BYTE c);

// Formats into lpszOutput (at most 1024 bytes with the terminating zero, as on the platform) and
// returns the number of characters written without the zero. Conversions:
//   %d %i  a 16-bit int argument, signed decimal     %u  the same, unsigned
//   %x %X  the same, hexadecimal                     %c  one character
//   %ld %li %lu %lx %lX  a 32-bit LONG or DWORD argument (pass LONG/DWORD, not a host long)
//   %s     a zero-terminated text (a null pointer prints "(null)")   %%  a '%'
// Each may carry the flags '-' (left-justify) and '0' (pad with zeros), a width, and for %s a
// precision (".n", at most n characters). An unknown conversion is copied as it stands.
int16_t wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);
int16_t WINAPI wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list args);
