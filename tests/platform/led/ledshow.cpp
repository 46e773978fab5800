// A window for the GUI scenarios (tests/gui/kits_gui.py) with the two LED displays of the Log
// page: days ("Format" 0, "DigitsLeft" 1) and hours:minutes ("Format" 2).
//   ledshow <file> <days> <hours> <minutes>
// Space adds a minute, as the page's clock does. The caption reports the values read back from
// the displays; after each change every cell's character and the centres of its seven
// segments (a to g) are written to the file, one "display cell char x y x y ..." line each.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/led/led.h"
#include "platform/led/ledmodel.h"

namespace {
HWND g_main = nullptr, g_days = nullptr, g_time = nullptr;
const char* g_file = nullptr;
int g_day = 0, g_hour = 0, g_minute = 0;

double Get(HWND led, int index) {
    double v = -1;
    Led_GetProperty(led, index, &v);
    return v;
}

// The file gets the cells as the displays' own model lays them out.
void WriteCells() {
    FILE* f = g_file ? std::fopen(g_file, "w") : nullptr;
    if (!f) return;
    for (auto [name, led] : {std::pair<const char*, HWND>{"days", g_days}, {"time", g_time}}) {
        LedModel m;
        for (int p : {LedModel::FORMAT, LedModel::DIGITS_LEFT, LedModel::VALUE, LedModel::HOURS,
                      LedModel::MINUTES})
            m.Set(p, Get(led, p));
        RECT r;
        GetClientRect(led, &r);
        int i = 0;
        for (const LedCell& cell : m.Cells(r.right, r.bottom)) {
            std::fprintf(f, "%s %d %c", name, i++, cell.c == ' ' ? '_' : cell.c);
            for (int s = 0; s < 7; ++s) {
                POINT p = {LedModel::SegmentCentre(cell, s).x, LedModel::SegmentCentre(cell, s).y};
                if (cell.c == ':') {
                    const auto dots = LedModel::ColonDots(cell);
                    const auto& d = dots[s % 2];
                    p = POINT{(d[0] + d[2]) / 2, (d[1] + d[3]) / 2};
                }
                ClientToScreen(led, &p);
                std::fprintf(f, " %ld %ld", p.x, p.y);
            }
            std::fprintf(f, "\n");
        }
    }
    std::fclose(f);
}

void Show() {
    Led_SetProperty(g_days, 17, (float)g_day);
    Led_SetProperty(g_time, 15, g_hour);
    Led_SetProperty(g_time, 16, g_minute);
    char caption[96];
    std::snprintf(caption, sizeof caption, "LED: %g days %g:%02g", Get(g_days, 17), Get(g_time, 15),
                  Get(g_time, 16));
    SetWindowTextA(g_main, caption);
    UpdateWindow(g_days);
    UpdateWindow(g_time);
    WriteCells();
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_SPACE) {
        if (++g_minute == 60) g_minute = 0, ++g_hour;
        if (g_hour == 24) g_hour = 0, ++g_day;
        Show();
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    if (__argc > 4) {
        g_file = __argv[1];
        g_day = std::atoi(__argv[2]);
        g_hour = std::atoi(__argv[3]);
        g_minute = std::atoi(__argv[4]);
    }
    Led_Register(inst);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "LedShow";
    RegisterClassA(&wc);
    g_main = CreateWindowA("LedShow", "LED", WS_OVERLAPPEDWINDOW, 20, 20, 360, 130, nullptr,
                           nullptr, inst, nullptr);
    for (auto [text, x] : {std::pair<const char*, int>{"Elapsed:", 10}, {"days", 136}}) {
        HWND label = CreateWindowA("STATIC", text, WS_CHILD | WS_VISIBLE, x, 22, 56, 20, g_main,
                                   nullptr, inst, nullptr);
        SendMessageA(label, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), 0);
    }
    g_days = CreateWindowA(LED_CLASS, "", WS_CHILD | WS_VISIBLE, 70, 10, 60, 40, g_main,
                           (HMENU)1004, inst, nullptr);
    g_time = CreateWindowA(LED_CLASS, "", WS_CHILD | WS_VISIBLE, 200, 10, 120, 40, g_main,
                           (HMENU)1005, inst, nullptr);
    Led_SetProperty(g_days, Led_PropertyIndex("Format"), 0);
    Led_SetProperty(g_days, Led_PropertyIndex("DigitsLeft"), 1);
    Led_SetProperty(g_time, Led_PropertyIndex("Format"), 2);
    ShowWindow(g_main, SW_SHOW);
    Show();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
