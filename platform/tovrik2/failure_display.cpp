// SupportFailureTick: what the screen shows when a saver's animation cannot run.
//
// A small hourglass on black that drains and refills while it drifts slowly across the screen,
// bouncing off the edges so no spot is lit for long. Its sand is amber for code 3 (no memory
// for the world, or no drawing surface) and blue for code 4 (no animation timer), and a row of
// three or four dots under it repeats the code for anyone who reports the failure. The first
// frame for a window paints the whole window black, so the display looks the same whatever
// the screen showed before.
#include "platform/tovrik2/attachments.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/tovrik2/support_state.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

const int CellPixels = 4;
const int GlassCells = 15; // the hourglass is 15 x 15 cells, the neck in row 7
const int NeckRow = 7;
const int DotRow = 17; // the code's dots, below the glass
const int EmblemCellsHigh = 18;
const int EmblemWidth = GlassCells * CellPixels;
const int EmblemHeight = EmblemCellsHigh * CellPixels;

const int TicksPerMove = 2;  // one pixel every 20 ms at the library's 10 ms
const int TicksPerGrain = 6; // one cell of sand through the neck every 60 ms
const int RestGrains = 8;    // the glass rests this many grain steps once it has run out

const COLORREF FrameColour = RGB(160, 160, 160);
const COLORREF WorldFailureColour = RGB(255, 176, 0);
const COLORREF TimerFailureColour = RGB(64, 160, 255);
const COLORREF OtherFailureColour = RGB(224, 48, 48);

COLORREF SandColour(int16_t code) {
    switch (code) {
    case 3: return WorldFailureColour;
    case 4: return TimerFailureColour;
    default: return OtherFailureColour;
    }
}

// Rows 1 to 13 hold the glass; a row d rows away from the neck has 2d + 1 cells of room between
// its two walls.
int HalfWidth(int row) {
    return std::abs(row - NeckRow);
}

int TopBulbCells() {
    int cells = 0;
    for (int row = 1; row < NeckRow; ++row)
        cells += 2 * HalfWidth(row) + 1;
    return cells;
}

// Sand leaves the top bulb from its top row down, and fills the bottom bulb from its bottom row
// up, so both piles keep a flat surface.
int TopCellsSandy(int row, int grainsFallen) {
    int before = 0;
    for (int r = 1; r < row; ++r)
        before += 2 * HalfWidth(r) + 1;
    int width = 2 * HalfWidth(row) + 1;
    return std::clamp(before + width - grainsFallen, 0, width);
}

int BottomCellsSandy(int row, int grainsFallen) {
    int before = 0;
    for (int r = GlassCells - 2; r > row; --r)
        before += 2 * HalfWidth(r) + 1;
    int width = 2 * HalfWidth(row) + 1;
    return std::clamp(grainsFallen - before, 0, width);
}

class CellPainter {
  public:
    CellPainter(HDC dc, int x, int y) : dc_(dc), x_(x), y_(y) {}
    void Fill(int column, int row, int columns, HBRUSH brush) {
        if (brush == 0 || columns <= 0)
            return;
        RECT cell;
        SetRect(&cell, (int16_t)(x_ + column * CellPixels), (int16_t)(y_ + row * CellPixels),
                (int16_t)(x_ + (column + columns) * CellPixels),
                (int16_t)(y_ + (row + 1) * CellPixels));
        FillRect(dc_, &cell, brush);
    }

  private:
    HDC dc_;
    int x_, y_;
};

void DrawEmblem(HDC dc, int x, int y, int grainsFallen, bool streamLit, int16_t code) {
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    HBRUSH frame = CreateSolidBrush(FrameColour);
    HBRUSH sand = CreateSolidBrush(SandColour(code));
    CellPainter paint(dc, x, y);

    for (int row = 0; row < EmblemCellsHigh; ++row)
        paint.Fill(0, row, GlassCells, black);
    paint.Fill(0, 0, GlassCells, frame);
    paint.Fill(0, GlassCells - 1, GlassCells, frame);
    const int middle = GlassCells / 2;
    for (int row = 1; row < GlassCells - 1; ++row) {
        int half = HalfWidth(row);
        paint.Fill(middle - half - 1, row, 1, frame);
        paint.Fill(middle + half + 1, row, 1, frame);
        int width = 2 * half + 1;
        int sandy = 0;
        if (row < NeckRow)
            sandy = TopCellsSandy(row, grainsFallen);
        else if (row > NeckRow)
            sandy = BottomCellsSandy(row, grainsFallen);
        else
            sandy = streamLit ? 1 : 0;
        // A partly filled row keeps its sand in the middle, where the neck feeds it.
        paint.Fill(middle - half + (width - sandy) / 2, row, sandy, sand);
    }
    int dots = code == 3 || code == 4 ? code : 1;
    int first = middle - (dots - 1);
    for (int dot = 0; dot < dots; ++dot)
        paint.Fill(first + 2 * dot, DotRow, 1, sand);

    if (frame != 0)
        DeleteObject(frame);
    if (sand != 0)
        DeleteObject(sand);
}

void Drift(FailureDisplay& state, const RECT& client) {
    int maxX = std::max(0, client.right - EmblemWidth);
    int maxY = std::max(0, client.bottom - EmblemHeight);
    if (state.x + state.dx < 0 || state.x + state.dx > maxX)
        state.dx = -state.dx;
    if (state.y + state.dy < 0 || state.y + state.dy > maxY)
        state.dy = -state.dy;
    state.x = std::clamp(state.x + state.dx, 0, maxX);
    state.y = std::clamp(state.y + state.dy, 0, maxY);
}

} // namespace

void ForgetFailureDisplay(HWND window) {
    FailureDisplay& display = Support().failure;
    if (display.window == window)
        display = FailureDisplay();
}

int FailureDisplayFrames(HWND window) {
    const FailureDisplay& display = Support().failure;
    return display.window == window ? display.frames : 0;
}

POINT FailureDisplayPosition(HWND window) {
    POINT where = {0, 0};
    const FailureDisplay& display = Support().failure;
    if (display.window == window) {
        where.x = (int16_t)display.x;
        where.y = (int16_t)display.y;
    }
    return where;
}

} // namespace platform

void WINAPI SupportFailureTick(HWND window, int16_t code) {
    using namespace platform;
    if (!IsWindow(window))
        return;
    HDC dc = GetDC(window);
    if (dc == 0)
        return; // try again at the next tick
    RECT client;
    GetClientRect(window, &client);

    FailureDisplay& state = Support().failure;
    if (state.window != window) {
        state = FailureDisplay();
        state.window = window;
        state.x = std::max(0, (client.right - EmblemWidth) / 2);
        state.y = std::max(0, (client.bottom - EmblemHeight) / 2);
        FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    } else if (state.frames % TicksPerMove == 0) {
        Drift(state, client);
    }

    int cycle = TopBulbCells() + RestGrains;
    int step = (state.frames / TicksPerGrain) % cycle;
    int grainsFallen = std::min(step, TopBulbCells());
    bool streamLit = step < TopBulbCells() && (state.frames / TicksPerMove) % 2 == 0;
    int phase = grainsFallen * 2 + (streamLit ? 1 : 0);

    if (phase != state.drawnPhase || state.x != state.drawnX || state.y != state.drawnY) {
        if (state.drawnX >= 0) {
            RECT old;
            SetRect(&old, (int16_t)state.drawnX, (int16_t)state.drawnY,
                    (int16_t)(state.drawnX + EmblemWidth), (int16_t)(state.drawnY + EmblemHeight));
            FillRect(dc, &old, (HBRUSH)GetStockObject(BLACK_BRUSH));
        }
        DrawEmblem(dc, state.x, state.y, grainsFallen, streamLit, code);
        state.drawnPhase = phase;
        state.drawnX = state.x;
        state.drawnY = state.y;
    }
    ++state.frames;
    ReleaseDC(window, dc);
}
