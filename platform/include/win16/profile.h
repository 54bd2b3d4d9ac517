// Profile files: the platform's initialisation files of "[section]" lines and "key=value" lines.
//
// Names: a plain file name ("control.ini") lives in the Windows directory (see
// platform/kernel/windows_directory.h); a name with a '/' in it is taken as it stands.
//
// Reading: section and key names are compared without regard to letter case (the same
// Windows-1252 table as lstrcmpi); blanks and tabs around names and values are ignored; the first
// of duplicate sections, and within it the first of duplicate keys, wins. The empty section name
// ("[]") is an ordinary section. An absent or unreadable file, section or key gives the default;
// a present key with an empty value gives the empty text. A file that the run has read and that
// can then no longer be read (moved away, no permission, a folder in its place) reads as it was
// last read, and the first such read says so on stderr, so that taking a file away cannot change
// a running program's settings. A value in matching outer quotes
// ("..." or '...') is read without them, and the quotes inside stay: "\"255\"" reads as 255. Lines
// that are neither a section, nor a key with '=', nor inside a section (and ';' comments) are kept
// but never read.
//
// Writing stores every value so that it reads back as written: one that begins and ends with
// the same quote character goes inside one more pair of it. Writing creates the folder, the file,
// the section and the key as needed, changes only the bytes it must and keeps everything else
// (comments, blank lines, order, line endings, a byte-order mark). A new key goes after the last
// key of its section; a new section goes at the end of the file, after one blank line. New lines
// take the file's first line break ("\n" in a new file). A new file is readable by its owner only
// (it holds the encoded password). The file is replaced atomically (a temporary file in the same
// folder, flushed, then renamed over it) under an advisory lock on the folder, so concurrent
// writers lose nothing and a crash never leaves a torn file; a symbolic link is followed and its
// target replaced. Files are limited to 64 MiB: a larger one is read as far as its first 64 MiB and
// never rewritten.
#pragma once

#include "win16/types.h"

// The value of `key` in `section` as an unsigned 16-bit number, or `nDefault` (as unsigned) when
// the file, the section or the key is absent, or the value is empty. Otherwise the value is read
// as: one optional '+' or '-', then the leading decimal digits; anything after them is ignored,
// and no digits at all give 0. A value above 65535 gives 65535; a negative value gives its 16-bit
// two's complement, and one below -32768 gives 32768 (the form of -32768). "0x10" gives 0.
// Fault points "GetPrivateProfileInt" and "GetPrivateProfileString" make a call read as if the
// file could not be read.
UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int16_t nDefault,
                                 LPCSTR lpszFilename);

// Copies the value of `key` in `section` (or lpszDefault without its trailing blanks and tabs,
// 0 meaning "") into the buffer and returns the number of characters copied, without the
// terminating zero. cbReturnBuffer counts the terminating zero: at most cbReturnBuffer - 1
// characters are copied; 0 or less copies nothing. With lpszEntry 0 the buffer receives every
// key name of the section, each zero-terminated, and one more zero at the end; with lpszSection 0
// it receives every section name the same way. When such a list does not fit it is cut and
// cbReturnBuffer - 2 is returned.
int16_t WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                       LPSTR lpszReturnBuffer, int16_t cbReturnBuffer,
                                       LPCSTR lpszFilename);

// Sets `key` in `section` to `value`. lpszString 0 removes the key; lpszEntry 0 removes the
// whole section. TRUE when the file now holds what was asked. FALSE, with the file left as it
// was, when the file cannot be read or replaced (a folder in its place, no permission, a full
// disk), when it is larger than the 64 MiB a profile may be, or when a name or the value holds a
// line break (or the key an '=', or the section a ']'), which would change other lines on
// reading back. Fault point "WritePrivateProfileString" makes a call fail before it touches
// anything.
BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename);
