// The graphics device interface: device contexts, bitmaps, brushes, pens and pixels.
//
// Signatures and constant values are those of the 16-bit platform. Colours are COLORREF
// (0x00BBGGRR, see RGB in types.h). Memory bitmaps hold 32 bits a pixel whatever their format;
// a monochrome bitmap stores only black and white.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------------------------
// Stock objects (GetStockObject)

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// ---------------------------------------------------------------------------------------------
// Raster operations (BitBlt, PatBlt): every ternary code works; these are the named ones.

#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// ---------------------------------------------------------------------------------------------
// Pens

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// ---------------------------------------------------------------------------------------------
// Background modes (SetBkMode)

#define TRANSPARENT 1
#define OPAQUE 2

// ---------------------------------------------------------------------------------------------
// Device capabilities (GetDeviceCaps)

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008

// What SetPixel and GetPixel return when the point lies outside the clip or the DC is bad.
#define CLR_INVALID 0xFFFFFFFFL

// GetObject of a bitmap.
typedef struct tagBITMAP {
    int16_t bmType; // 0
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel; // 1 for a monochrome bitmap, 32 for a colour one
    LPVOID bmBits;    // always 0: the bits are not handed out
} BITMAP, *LPBITMAP;

// GetObject of a brush.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

// GetObject of a pen.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

// ---------------------------------------------------------------------------------------------
// Objects

HGDIOBJ WINAPI GetStockObject(int16_t fnObject);
HBRUSH WINAPI CreateSolidBrush(COLORREF clrref);
HPEN WINAPI CreatePen(int16_t fnPenStyle, int16_t nWidth, COLORREF clrref);
// Returns the object displaced from the DC; 0 on failure. A memory DC starts with a stock 1x1
// monochrome bitmap, which is what the first bitmap selected displaces.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj);
// FALSE for objects selected into a DC, stock objects and unknown handles.
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj);
// Bytes copied into lpvObject (BITMAP, LOGBRUSH, LOGPEN or LOGFONT); 0 for unknown handles.
int16_t WINAPI GetObject(HGDIOBJ hgdiobj, int16_t cbBuffer, void FAR* lpvObject);

// ---------------------------------------------------------------------------------------------
// Device contexts and bitmaps (GetDC and BeginPaint are the window system's, in user.h)

// hdc 0: compatible with the screen.
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
// Colour when hdc is a screen DC (or 0); the format of the bitmap selected into hdc when it is
// a memory DC (so monochrome while the stock 1x1 bitmap is still selected). A width or height of
// 0 gives a 1x1 monochrome bitmap.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int16_t nWidth, int16_t nHeight);
int16_t WINAPI GetDeviceCaps(HDC hdc, int16_t iCapability);

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref); // the previous colour
COLORREF WINAPI GetBkColor(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref); // the previous colour
COLORREF WINAPI GetTextColor(HDC hdc);
int16_t WINAPI SetBkMode(HDC hdc, int16_t fnBkMode); // the previous mode
int16_t WINAPI GetBkMode(HDC hdc);

// ---------------------------------------------------------------------------------------------
// Drawing (logical coordinates: relative to the DC's origin, clipped to the DC)

// The colour actually set (nearest the device has), CLR_INVALID outside the clip.
COLORREF WINAPI SetPixel(HDC hdc, int16_t nXPos, int16_t nYPos, COLORREF clrref);
COLORREF WINAPI GetPixel(HDC hdc, int16_t nXPos, int16_t nYPos);

// The DC's selected brush is the pattern.
BOOL WINAPI PatBlt(HDC hdc, int16_t nLeftRect, int16_t nTopRect, int16_t nwidth, int16_t nheight,
                   DWORD fdwRop);
BOOL WINAPI BitBlt(HDC hdcDest, int16_t nXDest, int16_t nYDest, int16_t nWidth, int16_t nHeight,
                   HDC hdcSrc, int16_t nXSrc, int16_t nYSrc, DWORD dwRop);

// Fills left..right-1, top..bottom-1 with hbr (a USER function on the platform).
int16_t WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr);

// Outline with the selected pen, inside with the selected brush; right and bottom exclusive.
BOOL WINAPI Rectangle(HDC hdc, int16_t nLeftRect, int16_t nTopRect, int16_t nRightRect,
                      int16_t nBottomRect);
DWORD WINAPI MoveTo(HDC hdc, int16_t nXPos, int16_t nYPos); // the previous position, x low
BOOL WINAPI LineTo(HDC hdc, int16_t nXEnd, int16_t nYEnd);  // the end point is not drawn

// ---------------------------------------------------------------------------------------------
// Fonts and text

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

typedef struct tagLOGFONT {
    int16_t lfHeight; // negative: character height in pixels; positive: cell height
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

// Face names that Windows 3.1 programs name ("MS Sans Serif", "Helv", "System") are served by the
// host's sans-serif face, "Courier" and fixed pitch by its monospaced one; 0 when no face can be
// loaded at all. lfHeight < 0 is the character height in pixels, > 0 the cell height, 0 the
// system font's cell (16); FW_BOLD and up is bold. lfWidth, lfEscapement and lfOrientation are
// kept (GetObject gives them back) but not honoured.
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf);
HFONT WINAPI CreateFont(int16_t nHeight, int16_t nWidth, int16_t nEscapement, int16_t nOrientation,
                        int16_t fnWeight, BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut,
                        BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                        BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace);
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm);
// Width (low word) and height (high word) of the text in the DC's font.
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int16_t cbString);
// The face name the font asked for, cut to cbBuffer - 1 bytes and a zero; the bytes copied.
int16_t WINAPI GetTextFace(HDC hdc, int16_t cbBuffer, LPSTR lpszFace);
// Draws at (x, y) (the top of the character cell) in the text colour; the cell's background
// in the background colour when the mode is OPAQUE.
BOOL WINAPI TextOut(HDC hdc, int16_t nXStart, int16_t nYStart, LPCSTR lpszString, int16_t cbString);

#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
BOOL WINAPI ExtTextOut(HDC hdc, int16_t nXStart, int16_t nYStart, UINT fuOptions,
                       const RECT FAR* lprc, LPCSTR lpszString, UINT cbString, int16_t FAR* lpDx);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

// Formats the text inside lprc: line feeds break lines, DT_WORDBREAK wraps at blanks, "&x"
// underlines x (unless DT_NOPREFIX) and "&&" shows one "&". Returns the height drawn; with
// DT_CALCRECT draws nothing and sets lprc's right and bottom to the text's extent.
int16_t WINAPI DrawText(HDC hdc, LPCSTR lpsz, int16_t cb, RECT FAR* lprc, UINT fuFormat);

// Draws the icon's picture with its mask at (x, y) of the DC.
BOOL WINAPI DrawIcon(HDC hdc, int16_t x, int16_t y, HICON hicon);
