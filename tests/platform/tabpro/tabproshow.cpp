// A window with two tab strips for the GUI scenarios (tests/gui/kits_gui.py): seven tabs in
// three rows along the top, six tabs in two columns down the side with turned captions. Each
// strip fills a panel (auto-size with margins) and shows a bordered page in its page area. The
// tab "Locked" refuses to become active. The caption reports the active tabs and the refusals;
// after each change the screen boxes of the tabs are written to the file named on the command
// line, one "strip index left top right bottom" line each.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/tabpro/tabdraw.h"
#include "platform/tabpro/tabpro.h"

namespace {
// MakeStrip stores a pointer to this in the panel window's user data, so a Panel must outlive its
// window; the two globals below do. The window handles stay null until MakeStrip creates them, and
// the message handlers test for that.
struct Panel {
    Panel(const char* n, std::vector<std::string> c, int per, bool s)
        : name(n), captions(std::move(c)), per_row(per), side(s) {}
    const char* name;
    std::vector<std::string> captions;
    int per_row;
    bool side;
    HWND strip = nullptr, page = nullptr;
    // Both lists run parallel to captions, one bitmap for each tab at the same index.
    std::vector<HBITMAP> active, inactive;
};

Panel g_top{
    "top", {"Log", "Agents", "Access", "Preferences", "Global", "Locked", "Help"}, 3, false};
Panel g_side{"side", {"Global", "Log", "Agents", "Access", "Fonts", "Locked"}, 3, true};
HWND g_main = nullptr;
HFONT g_font = nullptr;
int g_refused = 0;
const char* g_boxes = nullptr;
// Report and WriteBoxes read both strips, but resizing the first one already sends messages before
// the second exists. Until this is set, both functions return at once.
bool g_ready = false;  // both strips are made

// A 16 x 16 picture: a coloured disc on the tab's face, grey while the tab is not active.
HBITMAP Picture(COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, not the memory context: a new memory context holds a
    // one-colour bitmap, and a match for that would lose the colours.
    HBITMAP bits = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bits);
    RECT r = {0, 0, 16, 16};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, 1, 1, 15, 15);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    // The bitmap is taken out of the context before the context goes, and passes to the caller,
    // who owns it from then on.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bits;
}

// Rebuilds the strip's layout from the outside. The settings repeat those MakeStrip sends, so a
// change to one has to be made in the other, or the boxes written out will not match the tabs on
// screen.
TabModel Mirror(const Panel& p) {
    TabModel m;
    m.SetCount((int)p.captions.size());
    m.SetTabsPerRow(p.per_row);
    m.SetActive(TABGETACTIVETAB(p.strip));
    if (p.side) {
        m.SetOrientation(1);
        m.rotate_text = m.flip_text = true;
        m.SetTabHeight(120);
        m.SetAlignPicture(TAB_PICTURE_BEFORE);
    } else {
        m.SetAlignPicture(TAB_PICTURE_ABOVE);
        m.SetAlignTextV(1);
    }
    for (int i = 0; i < m.Count(); ++i) {
        m.Address(i);
        m.SetCaption(p.captions[i]);
        // The grey picture stands in for the active tab's coloured one as well. Both are 16 x 16,
        // so the layout comes out the same.
        m.SetPicture(p.inactive[i]);
    }
    return m;
}

void WriteBoxes() {
    if (!g_boxes || !g_ready) return;
    FILE* f = std::fopen(g_boxes, "w");
    if (!f) return;
    for (const Panel* p : {&g_top, &g_side}) {
        TabModel m = Mirror(*p);
        HDC dc = GetDC(p->strip);
        // The side strip's captions are turned downwards, so its sizes are measured with a turned
        // copy of the font. That copy belongs to this function and is deleted after use, while
        // g_font stays.
        HFONT font = p->side ? TabDraw_TurnedFont(dc, g_font, TAB_TURN_DOWN) : g_font;
        TabMetrics metrics = TabDraw_Measure(dc, m, font);
        if (p->side) DeleteObject(font);
        ReleaseDC(p->strip, dc);
        RECT r;
        GetClientRect(p->strip, &r);
        for (int i = 0; i < m.Count(); ++i) {
            TabBox b = m.TabRect(i, metrics, r.right, r.bottom);
            POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
            MapWindowPoints(p->strip, nullptr, corners, 2);
            std::fprintf(f, "%s %d %ld %ld %ld %ld\n", p->name, i, corners[0].x, corners[0].y,
                         corners[1].x, corners[1].y);
        }
    }
    std::fclose(f);
}

void Report() {
    if (!g_ready) return;
    char caption[128];
    std::snprintf(caption, sizeof caption, "Tab strips: top %d, side %d, refused %d",
                  TABGETACTIVETAB(g_top.strip), TABGETACTIVETAB(g_side.strip), g_refused);
    SetWindowTextA(g_main, caption);
    WriteBoxes();
}

// The page of the active tab fills the strip's page area.
void ShowPage(Panel* p, int index) {
    // The picture call acts on the addressed tab, so the tab has to be addressed first.
    TABSETTAB(p->strip, index);
    TABSETTABPICTURE(p->strip, p->active[index]);
    std::string text = p->captions[index] + " page";
    SetWindowTextA(p->page, text.c_str());
    // The page is a child of the strip, so the strip's page area can be used as its position
    // without converting coordinates.
    MoveWindow(p->page, TABGETCLIENTLEFT(p->strip), TABGETCLIENTTOP(p->strip),
               TABGETCLIENTWIDTH(p->strip), TABGETCLIENTHEIGHT(p->strip), TRUE);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Panel* p = reinterpret_cast<Panel*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
        case TABN_CHANGING: {
            int asked = LOWORD(lParam);
            if (p->captions[asked] == "Locked") {
                ++g_refused;
                Report();
                return -1;
            }
            // While the question is open the old tab is still the active one, so this turns its
            // picture grey. The new tab gets its coloured picture from ShowPage when TABN_CHANGED
            // arrives. A refusal returns before this point and leaves the pictures alone.
            TABSETTAB(p->strip, TABGETACTIVETAB(p->strip));
            TABSETTABPICTURE(p->strip, p->inactive[TABGETACTIVETAB(p->strip)]);
            return 0;
        }
        case TABN_CHANGED:
            ShowPage(p, LOWORD(lParam));
            Report();
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The strip is subclassed as a class library wraps it: its page follows its size.
WNDPROC g_strip_proc = nullptr;

LRESULT CALLBACK StripSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The strip's own procedure runs first, so that the page area already fits the new size when
    // ShowPage reads it.
    LRESULT result = CallWindowProcA(g_strip_proc, hwnd, msg, wParam, lParam);
    if (msg == WM_SIZE) {
        Panel* p = reinterpret_cast<Panel*>(GetWindowLongPtrA(GetParent(hwnd), GWLP_USERDATA));
        // Auto-size can resize the strip while MakeStrip is still setting it up; the page does not
        // exist then and is skipped.
        if (p && p->page) ShowPage(p, TABGETACTIVETAB(hwnd));
        WriteBoxes();
    }
    return result;
}

void MakeStrip(Panel* p, HWND panel) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // This comes before the strip is created, because PanelProc uses the pointer without a test
    // when the strip notifies it.
    SetWindowLongPtrA(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
    p->strip = CreateWindowA(TABPRO_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, panel,
                             (HMENU)(p->side ? 1001 : 1000), inst, nullptr);
    // Both strips have the same window class and so the same former procedure, which is why one
    // variable is enough for the two of them.
    g_strip_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(p->strip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StripSubclass)));
    SendMessageA(p->strip, WM_SETFONT, (WPARAM)g_font, 0);
    TABSETAUTOSIZE(p->strip, TABPRO_AUTOSIZE_FILL);
    TABSETAPPLYTO(p->strip, 0);
    TABSETTABCOUNT(p->strip, (int)p->captions.size());
    TABSETTABSPERROW(p->strip, p->per_row);
    if (p->side) {
        TABSETALIGNPICTUREH(p->strip, TABPRO_PICTURE_BEFORE);
        TABSETORIENTATION(p->strip, 1);
        TABSETFLIPTEXT(p->strip, 1);
        TABSETROTATETEXT90(p->strip, 1);
        TABSETTABHEIGHT(p->strip, 120);
        TABSETALIGNTEXTH(p->strip, 0);
        TABSETALIGNTEXTV(p->strip, 0);
    } else {
        TABSETALIGNPICTUREH(p->strip, TABPRO_PICTURE_ABOVE);
        TABSETALIGNTEXTV(p->strip, 1);
    }
    TABSETAUTOSIZEOFFSETLEFT(p->strip, 5);
    TABSETAUTOSIZEOFFSETRIGHT(p->strip, 5);
    TABSETAUTOSIZEOFFSETTOP(p->strip, 5);
    TABSETAUTOSIZEOFFSETBOTTOM(p->strip, 5);
    const COLORREF colours[] = {RGB(200, 0, 0),   RGB(0, 150, 0),   RGB(0, 0, 220),
                                RGB(200, 150, 0), RGB(150, 0, 150), RGB(0, 150, 150),
                                RGB(90, 90, 90)};
    for (size_t i = 0; i < p->captions.size(); ++i) {
        // There are seven colours, so an eighth tab would start again with the first: 7 % 7 = 0.
        p->active.push_back(Picture(colours[i % 7]));
        p->inactive.push_back(Picture(RGB(160, 160, 160)));
        TABSETTAB(p->strip, (int)i);
        TABSETTABCAPTION(p->strip, p->captions[i].c_str());
        TABSETTABPICTURE(p->strip, p->inactive[i]);
        TABSETTABID(p->strip, (LONG_PTR)(i + 1));
    }
    p->page = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, 0, 0, 10,
                            10, p->strip, nullptr, inst, nullptr);
    SendMessageA(p->page, WM_SETFONT, (WPARAM)g_font, 0);
    // All tabs were given grey pictures above. This colours tab 0, the active one from the start,
    // and moves the page from its 10 x 10 beginnings into the page area.
    ShowPage(p, 0);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    // A WM_SIZE that comes before the strips are made has no panels to move.
    if (msg == WM_SIZE && g_top.strip) {
        int w = LOWORD(lParam), h = HIWORD(lParam);
        MoveWindow(GetParent(g_top.strip), 0, 0, w / 2, h, TRUE);
        // The right panel takes the remainder, so an odd width leaves no gap: 945 splits into 472
        // and 473.
        MoveWindow(GetParent(g_side.strip), w / 2, 0, w - w / 2, h, TRUE);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    if (__argc > 1) g_boxes = __argv[1];
    TabPro_Register(inst);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TabProShow";
    RegisterClassA(&wc);
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = "TabProShowPanel";
    RegisterClassA(&wc);
    // The strips' font, as the manager makes it.
    g_font = CreateFontA(16, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0,
                         "MS Sans Serif");
    g_main = CreateWindowA("TabProShow", "Tab strips", WS_OVERLAPPEDWINDOW, 20, 20, 960, 470,
                           nullptr, nullptr, inst, nullptr);
    RECT r;
    GetClientRect(g_main, &r);
    HWND left = CreateWindowA("TabProShowPanel", "", WS_CHILD | WS_VISIBLE, 0, 0, r.right / 2,
                              r.bottom, g_main, nullptr, inst, nullptr);
    HWND right = CreateWindowA("TabProShowPanel", "", WS_CHILD | WS_VISIBLE, r.right / 2, 0,
                               r.right - r.right / 2, r.bottom, g_main, nullptr, inst, nullptr);
    MakeStrip(&g_top, left);
    MakeStrip(&g_side, right);
    // Both strips are complete from here on, so size messages during ShowWindow may write the
    // boxes. The Report below makes sure that the caption and the file are there before the first
    // click.
    g_ready = true;
    ShowWindow(g_main, SW_SHOW);
    UpdateWindow(g_main);
    Report();
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
