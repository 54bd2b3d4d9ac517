// The library's spin control, class "SSAV_CLASS_Spinbox": a small number field with an up and
// a down arrow at its right end.
//
// The value always stays within the range: SPIN_SETRANGE pulls it in, SPIN_SETVALUE is clamped.
// The user changes it with the arrows (a click on the upper or lower half of the arrow column),
// the Up and Down keys (Home and End for the ends of the range), or by typing digits: a digit
// is appended while the number stays in range and otherwise starts a new number.
#include "platform/tovrik2/tovrik2.h"

#include <initializer_list>

namespace platform {

namespace {

const char SpinClassName[] = "SSAV_CLASS_Spinbox";

// Window extra bytes: the value, then the range.
const int16_t ValueOffset = 0;
const int16_t MinimumOffset = 2;
const int16_t MaximumOffset = 4;
const int16_t ExtraBytes = 6;

const int ArrowColumn = 10; // pixels at the right end for the two arrows
const COLORREF FieldColour = RGB(255, 255, 255);
const COLORREF InkColour = RGB(0, 0, 0);
const COLORREF FaceColour = RGB(192, 192, 192);

int16_t Word(HWND spin, int16_t offset) {
    return (int16_t)GetWindowWord(spin, offset);
}

int16_t Clamp(HWND spin, int value) {
    int minimum = Word(spin, MinimumOffset);
    int maximum = Word(spin, MaximumOffset);
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    return (int16_t)value;
}

void SetValue(HWND spin, int value) {
    int16_t clamped = Clamp(spin, value);
    if (clamped == Word(spin, ValueOffset))
        return;
    SetWindowWord(spin, ValueOffset, (WORD)clamped);
    InvalidateRect(spin, 0, TRUE);
}

// Digits of a 3 x 5 cell font, one row of three bits per entry, top row first.
const unsigned char DigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void FillCells(HDC dc, int left, int top, int width, int height, HBRUSH brush) {
    RECT r;
    SetRect(&r, (int16_t)left, (int16_t)top, (int16_t)(left + width), (int16_t)(top + height));
    FillRect(dc, &r, brush);
}

void DrawNumber(HDC dc, const RECT& field, int value, HBRUSH ink) {
    char text[8];
    wsprintf(text, "%d", value);
    int cell = (field.bottom - field.top - 4) / 5;
    if (cell < 1)
        cell = 1;
    int x = field.left + 3;
    int y = field.top + (field.bottom - field.top - 5 * cell) / 2;
    for (const char* c = text; *c; ++c) {
        if (*c == '-') {
            FillCells(dc, x, y + 2 * cell, 3 * cell, cell, ink);
        } else {
            const unsigned char* rows = DigitRows[*c - '0'];
            for (int row = 0; row < 5; ++row)
                for (int bit = 0; bit < 3; ++bit)
                    if (rows[row] & (4 >> bit))
                        FillCells(dc, x + bit * cell, y + row * cell, cell, cell, ink);
        }
        x += 4 * cell;
    }
}

// A small filled triangle pointing up or down, centred in `box`.
void DrawArrow(HDC dc, const RECT& box, bool up, HBRUSH ink) {
    int middle = (box.left + box.right) / 2;
    int height = (box.bottom - box.top) / 2;
    int top = box.top + (box.bottom - box.top - height) / 2;
    for (int row = 0; row < height; ++row) {
        int half = up ? row : height - 1 - row;
        FillCells(dc, middle - half, top + row, 2 * half + 1, 1, ink);
    }
}

void Paint(HWND spin) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(spin, &ps);
    if (dc == 0)
        return;
    RECT client;
    GetClientRect(spin, &client);
    HBRUSH ink = CreateSolidBrush(InkColour);
    HBRUSH field = CreateSolidBrush(FieldColour);
    HBRUSH face = CreateSolidBrush(FaceColour);
    if (ink != 0 && field != 0 && face != 0) {
        FillRect(dc, &client, ink); // the border
        RECT inner = {(int16_t)(client.left + 1), (int16_t)(client.top + 1),
                      (int16_t)(client.right - 1 - ArrowColumn), (int16_t)(client.bottom - 1)};
        FillRect(dc, &inner, field);
        DrawNumber(dc, inner, Word(spin, ValueOffset), ink);
        int middle = (client.top + client.bottom) / 2;
        RECT upper = {(int16_t)(client.right - ArrowColumn), (int16_t)(client.top + 1),
                      (int16_t)(client.right - 1), (int16_t)middle};
        RECT lower = {(int16_t)(client.right - ArrowColumn), (int16_t)(middle + 1),
                      (int16_t)(client.right - 1), (int16_t)(client.bottom - 1)};
        FillRect(dc, &upper, face);
        FillRect(dc, &lower, face);
        DrawArrow(dc, upper, true, ink);
        DrawArrow(dc, lower, false, ink);
    }
    for (HBRUSH brush : {ink, field, face})
        if (brush != 0)
            DeleteObject(brush);
    EndPaint(spin, &ps);
}

void Click(HWND spin, int x, int y) {
    SetFocus(spin);
    RECT client;
    GetClientRect(spin, &client);
    if (x < client.right - ArrowColumn)
        return; // on the number: only the focus
    int value = Word(spin, ValueOffset);
    SetValue(spin, y < (client.top + client.bottom) / 2 ? value + 1 : value - 1);
}

void Key(HWND spin, WPARAM key) {
    int value = Word(spin, ValueOffset);
    switch (key) {
    case VK_UP: SetValue(spin, value + 1); break;
    case VK_DOWN: SetValue(spin, value - 1); break;
    case VK_HOME: SetValue(spin, Word(spin, MinimumOffset)); break;
    case VK_END: SetValue(spin, Word(spin, MaximumOffset)); break;
    }
}

void Digit(HWND spin, int digit) {
    int value = Word(spin, ValueOffset);
    int appended = value * 10 + digit;
    SetValue(spin, appended <= Word(spin, MaximumOffset) && value >= 0 ? appended : digit);
}

LRESULT CALLBACK SpinProc(HWND spin, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SPIN_SETRANGE:
        SetWindowWord(spin, MinimumOffset, LOWORD(lParam));
        SetWindowWord(spin, MaximumOffset, HIWORD(lParam));
        SetWindowWord(spin, ValueOffset, (WORD)Clamp(spin, Word(spin, ValueOffset)));
        InvalidateRect(spin, 0, TRUE);
        return 0;
    case SPIN_SETVALUE: SetValue(spin, (int16_t)wParam); return 0;
    case SPIN_GETVALUE: return (LRESULT)(WORD)Word(spin, ValueOffset);
    case WM_PAINT: Paint(spin); return 0;
    case WM_LBUTTONDOWN: Click(spin, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)); return 0;
    case WM_KEYDOWN: Key(spin, wParam); return 0;
    case WM_CHAR:
        if (wParam >= '0' && wParam <= '9') {
            Digit(spin, (int)(wParam - '0'));
            return 0;
        }
        break;
    }
    return DefWindowProc(spin, message, wParam, lParam);
}

} // namespace

bool RegisterSpinControlClass() {
    WNDCLASS existing;
    if (GetClassInfo(0, SpinClassName, &existing))
        return true;
    WNDCLASS spin = {};
    spin.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    spin.lpfnWndProc = SpinProc;
    spin.cbWndExtra = ExtraBytes;
    spin.hInstance = 0; // the library's own, for every module
    spin.lpszClassName = SpinClassName;
    return RegisterClass(&spin) != 0;
}

} // namespace platform
