// The help window's class and procedure: showing topics, the button bar (Contents, Search, Back,
// History, Close), links, scrolling by keys and by the scroll bar, closing.
#include "platform/help/help_window.h"

#include "platform/help/help_pick_list.h"
#include "platform/help/help_viewer.h"
#include "platform/help/help_window_sizing.h"

#include <algorithm>
#include <cctype>

namespace platform::help {
namespace {

// Runs the help window from the Viewer that TheViewer returns. ShowHelpTopic opens the window or
// points it at another topic, and HelpWindowProc then turns messages into calls on that Viewer.
// Links, Contents, Search and History go through FollowLink, which stores the place being left in
// history before it calls Show; GoBack takes that place off again. Show sets the topic, has
// ArrangeViewer lay it out and then scrolls. A mouse press lives in pressedButton or pressedPart
// from OnButtonDown until OnButtonUp clears it.
const char kClassName[] = "OrvHelpWindow";
// Brings the window to the front once the caller's own message is done, as a help program
// started beside the caller would come up after the caller's command returned.
constexpr UINT kComeForward = WM_USER + 1;
// A scroll-bar arrow or the track held down scrolls again and again, after a first pause.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;
// In milliseconds, as SetTimer takes them: about 20 steps a second once the first pause is over.
constexpr UINT kRepeatInterval = 50;

// The right and bottom edges lie outside, so an empty rectangle holds no point and a button not
// yet arranged cannot be hit.
bool PointIn(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void InvalidateAll(Viewer& viewer) {
    InvalidateRect(viewer.window, 0, FALSE);
}

// Callers pass plain sums, such as position - LineStep, which is negative at the top; the limits
// are left to SetPosition, and its result decides whether a repaint is needed.
void ScrollTo(Viewer& viewer, int position) {
    if (viewer.scrollBar.SetPosition(position))
        InvalidateAll(viewer);
}

// Line heights are 0 until ArrangeViewer has measured the fonts; the minimum of 1 keeps a step
// from being none.
int LineStep(const Viewer& viewer) {
    return std::max(viewer.lineHeights[(int)TextStyle::Body], 1);
}

// One line less than the view, so a line of the old page stays visible: a view of 300 with lines
// of 16 steps by 284. A view under two lines high steps by a whole line.
int PageStep(const Viewer& viewer) {
    return std::max(viewer.scrollBar.View() - LineStep(viewer), LineStep(viewer));
}

void Show(Viewer& viewer, uint32_t topic, int scroll) {
    // focusLink counts the links of the topic shown, so it means nothing in another one. A new
    // layout of the same topic, as after a resize, keeps it.
    if (topic != viewer.topic)
        viewer.focusLink = -1;
    viewer.topic = topic;
    // WM_SIZE comes through here with the topic unchanged; without this test each resize would add
    // to the list of topics seen.
    if (viewer.seen.empty() || viewer.seen.back() != topic)
        viewer.seen.push_back(topic);
    // The scroll range comes from the new layout, so the position can be set only after it.
    ArrangeViewer(viewer);
    viewer.scrollBar.SetPosition(scroll);
    InvalidateAll(viewer);
}

// A target the document lacks changes nothing. The place is pushed before Show, which overwrites
// both the topic and the scroll position.
void FollowLink(Viewer& viewer, uint32_t target) {
    if (!viewer.document.Find(target))
        return;
    viewer.history.push_back({viewer.topic, viewer.scrollBar.Position()});
    Show(viewer, target, 0);
}

// Contents is the file's first topic, reached as a link is: Back returns from it.
void ShowContents(Viewer& viewer) {
    // When the first topic is already showing, nothing happens, and Back gains no entry that would
    // lead to the same topic.
    if (!viewer.document.topics.empty() && viewer.document.topics.front().context != viewer.topic)
        FollowLink(viewer, viewer.document.topics.front().context);
}

void Search(Viewer& viewer) {
    std::vector<SearchEntry> found = SearchEntries(viewer.document);
    std::vector<std::string> texts;
    // The texts keep the order of found, so the index picked from the list is also an index into
    // found. A negative index means that nothing was picked.
    for (const SearchEntry& e : found)
        texts.push_back(e.text);
    int picked = PickFromList(viewer.window, "Search", "Topics and keywords:", texts);
    if (picked >= 0 && found[(size_t)picked].topic != viewer.topic)
        FollowLink(viewer, found[(size_t)picked].topic);
}

// History lists the topics seen, newest first, each once; the one gone to is shown as a link
// would show it.
void ShowHistory(Viewer& viewer) {
    std::vector<uint32_t> topics;
    std::vector<std::string> titles;
    // The walk runs from the newest end and keeps the first sighting: seen as 10, 20, 10, 30 lists
    // 30, 10, 20. The two vectors grow together, so one index serves both.
    for (auto it = viewer.seen.rbegin(); it != viewer.seen.rend(); ++it) {
        const Topic* topic = viewer.document.Find(*it);
        if (!topic || std::find(topics.begin(), topics.end(), *it) != topics.end())
            continue;
        topics.push_back(*it);
        titles.push_back(topic->title);
    }
    int picked = PickFromList(viewer.window, "History", "Topics seen, the latest first:", titles);
    if (picked >= 0 && topics[(size_t)picked] != viewer.topic)
        FollowLink(viewer, topics[(size_t)picked]);
}

void GoBack(Viewer& viewer) {
    if (viewer.history.empty())
        return;
    // Copied before pop_back, which destroys the entry. Show adds nothing to history, so going
    // back shortens it by one.
    Viewer::Visited last = viewer.history.back();
    viewer.history.pop_back();
    Show(viewer, last.topic, last.scroll);
}

// Tab and Shift+Tab go from link to link in reading order, scrolling the one reached into
// view; Enter follows it.
void MoveLinkFocus(Viewer& viewer, bool backwards) {
    std::vector<LinkStop> stops = LinkStops(viewer.layout);
    if (stops.empty())
        return;
    int count = (int)stops.size();
    // Wraps at both ends. With 5 links, forwards from 4 gives (4 + 1) % 5 = 0, and backwards from
    // 0 gives (0 + 4) % 5 = 4; adding count - 1 instead of taking 1 away avoids a negative
    // remainder.
    int next = viewer.focusLink < 0 ? (backwards ? count - 1 : 0)
                                    : (viewer.focusLink + (backwards ? count - 1 : 1)) % count;
    viewer.focusLink = next;
    // A link broken over several lines has several runs; the first and the last give the stretch
    // that has to come into view.
    const LayoutLine& first = viewer.layout.lines[stops[(size_t)next].front().line];
    const LayoutLine& last = viewer.layout.lines[stops[(size_t)next].back().line];
    int position = viewer.scrollBar.Position(), view = viewer.scrollBar.View();
    // A link above the view is put at its top, one below it at its bottom: with a view of 200 at
    // position 100, a line from 310 to 326 scrolls to 126.
    if (first.y < position)
        viewer.scrollBar.SetPosition(first.y);
    else if (last.y + last.height > position + view)
        viewer.scrollBar.SetPosition(last.y + last.height - view);
    // Repaints even when the position stays, because the focus frame has moved.
    InvalidateAll(viewer);
}

void FollowFocusedLink(Viewer& viewer) {
    std::vector<LinkStop> stops = LinkStops(viewer.layout);
    // Covers -1, when Tab has reached no link yet, and a topic without links.
    if (viewer.focusLink < 0 || viewer.focusLink >= (int)stops.size())
        return;
    RunPlace place = stops[(size_t)viewer.focusLink].front();
    FollowLink(viewer, viewer.layout.lines[place.line].runs[place.run].target);
}

void OnKeyDown(Viewer& viewer, WPARAM key) {
    int position = viewer.scrollBar.Position();
    switch (key) {
    case VK_UP: ScrollTo(viewer, position - LineStep(viewer)); break;
    case VK_DOWN: ScrollTo(viewer, position + LineStep(viewer)); break;
    case VK_PRIOR: ScrollTo(viewer, position - PageStep(viewer)); break;
    case VK_NEXT: ScrollTo(viewer, position + PageStep(viewer)); break;
    case VK_HOME: ScrollTo(viewer, 0); break;
    case VK_END: ScrollTo(viewer, viewer.scrollBar.Maximum()); break;
    case VK_BACK: GoBack(viewer); break;
    // GetKeyState sets the high bit while the key is down, which makes the result negative.
    case VK_TAB: MoveLinkFocus(viewer, GetKeyState(VK_SHIFT) < 0); break;
    case VK_RETURN: FollowFocusedLink(viewer); break;
    // Posted, so the window is destroyed only after this handler, which still uses the viewer, has
    // returned.
    case VK_ESCAPE: PostMessage(viewer.window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// Alt with a button's underlined letter presses it.
bool OnSysKeyDown(Viewer& viewer, WPARAM key) {
    // Letter keys arrive as their capital ASCII codes whatever the case typed. Contents takes N
    // because C belongs to Close. A false result lets DefWindowProc have the key, which keeps
    // Alt+F4 working.
    if (key == 'N') {
        ShowContents(viewer);
        return true;
    }
    if (key == 'S') {
        Search(viewer);
        return true;
    }
    if (key == 'T') {
        ShowHistory(viewer);
        return true;
    }
    if (key == 'B') {
        GoBack(viewer);
        return true;
    }
    if (key == 'C') {
        PostMessage(viewer.window, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

// The thumb falls to the default: pressing it scrolls nothing, and OnMouseMove does the dragging.
void ScrollByPart(Viewer& viewer, ScrollPart part) {
    int position = viewer.scrollBar.Position();
    switch (part) {
    case ScrollPart::LineUp: ScrollTo(viewer, position - LineStep(viewer)); break;
    case ScrollPart::LineDown: ScrollTo(viewer, position + LineStep(viewer)); break;
    case ScrollPart::PageUp: ScrollTo(viewer, position - PageStep(viewer)); break;
    case ScrollPart::PageDown: ScrollTo(viewer, position + PageStep(viewer)); break;
    default: break;
    }
}

ViewerButton ButtonAt(const Viewer& viewer, int x, int y) {
    if (PointIn(viewer.contentsButton, x, y))
        return ViewerButton::Contents;
    if (PointIn(viewer.searchButton, x, y))
        return ViewerButton::Search;
    if (PointIn(viewer.historyButton, x, y))
        return ViewerButton::History;
    // With an empty history Back counts as no button, in step with its disabled look in
    // PaintButtonBar.
    if (PointIn(viewer.backButton, x, y))
        return viewer.history.empty() ? ViewerButton::None : ViewerButton::Back;
    if (PointIn(viewer.closeButton, x, y))
        return ViewerButton::Close;
    return ViewerButton::None;
}

void OnButtonDown(Viewer& viewer, int x, int y) {
    POINT p{(int16_t)x, (int16_t)y};
    if (ViewerButton button = ButtonAt(viewer, x, y); button != ViewerButton::None) {
        viewer.pressedButton = button;
        viewer.buttonShownPressed = true;
        // Capture keeps mouse messages coming when the pointer leaves the window; without it a
        // release outside would leave the button pressed.
        SetCapture(viewer.window);
        InvalidateRect(viewer.window, &viewer.buttonBar, FALSE);
        return;
    }
    if (ScrollPart part = viewer.scrollBar.HitTest(p); part != ScrollPart::None) {
        viewer.pressedPart = part;
        // Pressing at y 107 on a thumb whose top is at 100 stores 7; a later move to 150 then asks
        // for a thumb top of 143, so the thumb does not jump to the pointer.
        if (part == ScrollPart::Thumb)
            viewer.dragOffset = y - viewer.scrollBar.Thumb().top;
        // The first step comes at once; the timer adds the later ones.
        ScrollByPart(viewer, part);
        if (part != ScrollPart::Thumb)
            SetTimer(viewer.window, kRepeatTimer, kRepeatDelay, nullptr);
        SetCapture(viewer.window);
        InvalidateRect(viewer.window, &viewer.scrollBar.Bar(), FALSE);
        return;
    }
    if (PointIn(viewer.text, x, y)) {
        // From client to layout coordinates: with the text top at 35 and a scroll position of 120,
        // y 85 is 170 in the layout.
        int layoutY = y - viewer.text.top + viewer.scrollBar.Position();
        if (const LayoutRun* link = LinkAt(viewer.layout, x - viewer.text.left, layoutY))
            FollowLink(viewer, link->target);
    }
}

void OnMouseMove(Viewer& viewer, int x, int y) {
    if (viewer.pressedButton != ViewerButton::None) {
        bool inside = ButtonAt(viewer, x, y) == viewer.pressedButton;
        // Sliding off the pressed button shows it raised and sliding back shows it pressed; the
        // bar is repainted only when that changes.
        if (inside != viewer.buttonShownPressed) {
            viewer.buttonShownPressed = inside;
            InvalidateRect(viewer.window, &viewer.buttonBar, FALSE);
        }
    } else if (viewer.pressedPart == ScrollPart::Thumb) {
        ScrollTo(viewer, viewer.scrollBar.PositionForThumbTop(y - viewer.dragOffset));
    }
}

void OnButtonUp(Viewer& viewer, int x, int y) {
    // The press is kept in locals and cleared before the action runs, since Search and History
    // wait for a choice in a list and must not start with the capture or the repeat timer still
    // held.
    ViewerButton pressed = viewer.pressedButton;
    bool inside = pressed != ViewerButton::None && ButtonAt(viewer, x, y) == pressed;
    viewer.pressedButton = ViewerButton::None;
    viewer.buttonShownPressed = false;
    viewer.pressedPart = ScrollPart::None;
    KillTimer(viewer.window, kRepeatTimer);
    if (GetCapture() == viewer.window)
        ReleaseCapture();
    InvalidateAll(viewer);
    if (inside && pressed == ViewerButton::Contents)
        ShowContents(viewer);
    else if (inside && pressed == ViewerButton::Search)
        Search(viewer);
    else if (inside && pressed == ViewerButton::History)
        ShowHistory(viewer);
    else if (inside && pressed == ViewerButton::Back)
        GoBack(viewer);
    else if (inside && pressed == ViewerButton::Close)
        PostMessage(viewer.window, WM_CLOSE, 0, 0);
}

// While the part stays under the pointer, it goes on scrolling; the thumb passing the pointer
// on the track stops a page scroll there.
void OnRepeat(Viewer& viewer) {
    // Setting a timer with the same number replaces it, so the 400 ms pause gives way to 50 ms
    // steps.
    SetTimer(viewer.window, kRepeatTimer, kRepeatInterval, nullptr);
    POINT p;
    // The pointer is asked for directly because a timer message carries no position and a still
    // mouse sends no moves.
    GetCursorPos(&p);
    ScreenToClient(viewer.window, &p);
    if (viewer.scrollBar.HitTest(p) == viewer.pressedPart)
        ScrollByPart(viewer, viewer.pressedPart);
}

void OnPaint(Viewer& viewer) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(viewer.window, &ps);
    if (dc)
        PaintViewer(viewer, dc);
    EndPaint(viewer.window, &ps);
}

void OnDestroy(Viewer& viewer) {
    // The fonts go first, since the reset drops their handles. It also sets window to 0, so the
    // messages that follow WM_DESTROY take the default path.
    DeleteViewerFonts(viewer);
    viewer = Viewer();
}

LRESULT CALLBACK HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Viewer& viewer = TheViewer();
    // OpenWindow stores the handle after CreateWindowEx returns, so messages sent during creation
    // go to DefWindowProc.
    if (hwnd != viewer.window)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The signed cast matters under capture: 3 pixels left of the window arrives as 65533 and must
    // be read as -3.
    int x = (int16_t)LOWORD(lParam), y = (int16_t)HIWORD(lParam);
    switch (message) {
    // Lays the same topic out for the new width and asks for the old scroll position again.
    case WM_SIZE: Show(viewer, viewer.topic, viewer.scrollBar.Position()); return 0;
    case WM_PAINT: OnPaint(viewer); return 0;
    case WM_ERASEBKGND: return 1; // painting covers the whole client area
    case WM_KEYDOWN: OnKeyDown(viewer, wParam); return 0;
    case WM_SYSKEYDOWN:
        if (OnSysKeyDown(viewer, wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: OnButtonDown(viewer, x, y); return 0;
    case WM_MOUSEMOVE: OnMouseMove(viewer, x, y); return 0;
    case WM_LBUTTONUP: OnButtonUp(viewer, x, y); return 0;
    // No button lies at (-1, -1), so the press ends without its action.
    case WM_CANCELMODE: OnButtonUp(viewer, -1, -1); return 0;
    case WM_TIMER:
        // A timer message already queued when KillTimer ran can still arrive; with no part pressed
        // it does nothing.
        if (wParam == kRepeatTimer && viewer.pressedPart != ScrollPart::None)
            OnRepeat(viewer);
        return 0;
    case kComeForward: SetActiveWindow(hwnd); return 0;
    case WM_NCHITTEST:
        // Non-client messages carry screen coordinates, unlike the mouse messages above. A result
        // of 0 means no edge and leaves the answer to DefWindowProc.
        if (LRESULT edge = SizingEdgeAt(hwnd, x, y))
            return edge;
        break;
    case WM_NCLBUTTONDOWN:
        // The edge is looked up again: the window system fills wParam from its own hit test.
        if (LRESULT edge = SizingEdgeAt(hwnd, x, y)) {
            SizeByFrame(hwnd, edge, POINT{(int16_t)x, (int16_t)y});
            return 0;
        }
        break;
    case WM_DESTROY: OnDestroy(viewer); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterHelpWindowClass() {
    WNDCLASS existing;
    // The class outlives a closed window, and registering the same name twice would fail on the
    // next opening.
    if (GetClassInfo(0, kClassName, &existing))
        return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = HelpWindowProc;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) != 0;
}

// A window of a comfortable reading size near the right edge of the screen, where it leaves
// the dialog that asked for help in view.
RECT StartPlacement() {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a 640 by 480 screen this gives 400 by 384, placed at x 224 and y 24.
    int width = std::min(440, screenWidth * 5 / 8);
    int height = std::min(400, screenHeight * 4 / 5);
    int x = std::max(screenWidth - width - 16, 0);
    int y = std::max((screenHeight - height) / 4, 0);
    RECT r;
    SetRect(&r, (int16_t)x, (int16_t)y, (int16_t)(x + width), (int16_t)(y + height));
    return r;
}

bool OpenWindow(Viewer& viewer) {
    if (!RegisterHelpWindowClass())
        return false;
    RECT r = StartPlacement();
    // The procedure answers only its own window: the handle is known before WM_CREATE.
    HWND hwnd =
        CreateWindowEx(0, kClassName, viewer.document.title.c_str(),
                       WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, r.left, r.top,
                       (int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top), 0, 0, 0, nullptr);
    if (!hwnd)
        return false;
    viewer.window = hwnd;
    // The fonts come before Show, whose layout measures text with them. The caller has already set
    // the document and the topic.
    CreateViewerFonts(viewer);
    Show(viewer, viewer.topic, 0);
    // Shown without taking the activation; the kComeForward message that ShowHelpTopic posts does
    // that later.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return true;
}

} // namespace

std::vector<SearchEntry> SearchEntries(const Document& document) {
    std::vector<SearchEntry> entries;
    for (const Topic& topic : document.topics) {
        entries.push_back({topic.title, topic.context});
        for (const Block& block : topic.blocks) {
            if (block.kind != BlockKind::Heading)
                continue;
            // A heading may be split into several spans, for instance around a link, so its text
            // is joined.
            std::string text;
            for (const Span& span : block.spans)
                text += span.text;
            entries.push_back({text, topic.context});
        }
    }
    auto lower = [](const std::string& s) {
        std::string l = s;
        for (char& c : l)
            c = (char)std::tolower((unsigned char)c);
        // The cast to unsigned char in the loop is needed because tolower is undefined for
        // negative values other than EOF.
        return l;
    };
    // Stable, so texts that differ only in case stay in document order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [&](const SearchEntry& a, const SearchEntry& b) { return lower(a.text) < lower(b.text); });
    // Neighbours equal in text and topic become one, as when the topic titled Settings has a
    // heading Settings; the same text under two topics stays twice, so both can be reached.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const SearchEntry& a, const SearchEntry& b) {
                                  return a.text == b.text && a.topic == b.topic;
                              }),
                  entries.end());
    return entries;
}

Viewer& TheViewer() {
    return CurrentPlatform().HelpViewer();
}

bool ShowHelpTopic(const std::string& path, const Document& document, uint32_t context) {
    // Tested first, so a context the file lacks leaves an open window as it was.
    if (!document.Find(context))
        return false;
    Viewer& viewer = TheViewer();
    if (viewer.window && !IsWindow(viewer.window))
        viewer = Viewer(); // its window went without telling
    if (!viewer.window) {
        Viewer fresh;
        fresh.path = path;
        fresh.document = document;
        fresh.topic = context;
        viewer = std::move(fresh);
        if (!OpenWindow(viewer)) {
            if (viewer.window)
                DestroyWindow(viewer.window);
            DeleteViewerFonts(viewer);
            viewer = Viewer();
            return false;
        }
    } else if (viewer.path != path || !(viewer.document == document)) {
        // Another file (or the file changed): its topics start a history of their own.
        viewer.path = path;
        // The new document and the emptied lists must be in place before Show, which lays out from
        // the document and enters the topic as the first one seen.
        viewer.document = document;
        viewer.history.clear();
        viewer.seen.clear();
        SetWindowText(viewer.window, document.title.c_str());
        Show(viewer, context, 0);
    } else if (viewer.topic != context) {
        // Recorded as FollowLink does it, so Back returns to the topic shown before. Asking again
        // for the current topic keeps its scroll position and just brings the window forward.
        viewer.history.push_back({viewer.topic, viewer.scrollBar.Position()});
        Show(viewer, context, 0);
    }
    PostMessage(viewer.window, kComeForward, 0, 0);
    return true;
}

void CloseHelpWindow() {
    // A copy of the handle, because DestroyWindow sends WM_DESTROY and OnDestroy resets the viewer
    // meanwhile. The reset at the end also covers a window that was already gone.
    HWND window = TheViewer().window;
    if (window && IsWindow(window))
        DestroyWindow(window);
    TheViewer() = Viewer();
}

HWND HelpWindow() {
    HWND window = TheViewer().window;
    return window && IsWindow(window) ? window : 0;
}

// Gives 0 once the window is closed, since OnDestroy puts a fresh Viewer in place.
uint32_t HelpWindowTopic() {
    return TheViewer().topic;
}

int HelpWindowScroll() {
    return TheViewer().scrollBar.Position();
}

int HelpWindowScrollMaximum() {
    return TheViewer().scrollBar.Maximum();
}

size_t HelpWindowHistoryDepth() {
    return TheViewer().history.size();
}

} // namespace platform::help
