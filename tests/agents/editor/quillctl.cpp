// The GUI scenarios' reader of a running editor (tests/gui/editor_gui.py): the text, selection
// and geometry of its edit control and bars, read from another process through the window
// messages that carry no pointers (or that Wine carries across), and a listener that writes the
// editor broadcasts it receives to a file.
//   quillctl state                 the first editor's frame, caption, edit control and selection
//   quillctl text                  the edit control's text, as bytes
//   quillctl pos INDEX...          screen x y of each character index
//   quillctl button BAR INDEX KINDS  screen centre of the bar's entry INDEX (BAR: the bar's
//                                  control id; KINDS: the entries, "b" a 24-pixel button and
//                                  "s" an 8-pixel separator, as "b,b,s,b")
//   quillctl close                 WM_CLOSE to the first editor's frame
//   quillctl listen FILE           writes "START atom-text flag" and "END" lines until killed
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor_windows.h"

namespace {

const UINT kPane = 0xE900;  // the frame's view

HWND EditOf(HWND frame) { return frame ? ::GetDlgItem(frame, (int)kPane) : nullptr; }

int State() {
    HWND frame = Editor();
    HWND edit = EditOf(frame);
    if (!edit) return 1;
    DWORD sel = (DWORD)::SendMessageA(edit, EM_GETSEL, 0, 0);
    RECT rc;
    ::GetClientRect(edit, &rc);
    POINT origin = {0, 0};
    ::ClientToScreen(edit, &origin);
    std::printf("frame %lu\n", (unsigned long)(UINT_PTR)frame);
    std::printf("caption %s\n", TextOf(frame).c_str());
    std::printf("selection %u %u\n", LOWORD(sel), HIWORD(sel));
    std::printf("length %d\n", (int)::SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
    std::printf("first %d\n", (int)::SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    std::printf("readonly %d\n", (::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) ? 1 : 0);
    std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, origin.x + rc.right,
                origin.y + rc.bottom);
    RECT format = {};
    ::SendMessageA(edit, EM_GETRECT, 0, (LPARAM)&format);
    std::printf("format %ld %ld %ld %ld\n", format.left, format.top, format.right, format.bottom);
    return 0;
}

int Text() {
    HWND edit = EditOf(Editor());
    if (!edit) return 1;
    std::string s = TextOf(edit);
    _setmode(_fileno(stdout), _O_BINARY);  // the text's own line ends, untranslated
    std::fwrite(s.data(), 1, s.size(), stdout);
    return 0;
}

int Positions(int argc, char** argv) {
    HWND edit = EditOf(Editor());
    if (!edit) return 1;
    for (int i = 2; i < argc; ++i) {
        LRESULT r = ::SendMessageA(edit, EM_POSFROMCHAR, (WPARAM)std::atoi(argv[i]), 0);
        POINT p = {(short)LOWORD(r), (short)HIWORD(r)};
        if (r == -1)
            p = {-1, -1};
        else
            ::ClientToScreen(edit, &p);
        std::printf("%ld %ld\n", p.x, p.y);
    }
    return 0;
}

int Button(int argc, char** argv) {
    if (argc < 5) return 2;
    HWND bar = ::GetDlgItem(Editor(), std::atoi(argv[2]));
    if (!bar) return 1;
    // The bar's entries up to the button: "b" a 24-pixel button, "s" an 8-pixel separator.
    int index = std::atoi(argv[3]);
    const char* kinds = argv[4];
    int x = 4;
    for (int i = 0; i < index && kinds[i * 2]; ++i) x += kinds[i * 2] == 's' ? 8 : 24;
    POINT p = {x + 12, 3 + 11};
    ::ClientToScreen(bar, &p);
    std::printf("%ld %ld\n", p.x, p.y);
    return 0;
}

FILE* g_out = nullptr;
UINT g_start = 0, g_end = 0;

LRESULT CALLBACK ListenerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == g_start && g_start) {
        char text[300] = "";
        ::GlobalGetAtomNameA(LOWORD(l), text, sizeof text);
        std::fprintf(g_out, "START %s %u %lu\n", text, HIWORD(l), (unsigned long)w);
        std::fflush(g_out);
        return 0;
    }
    if (msg == g_end && g_end) {
        std::fprintf(g_out, "END %lu\n", (unsigned long)w);
        std::fflush(g_out);
        return 0;
    }
    return ::DefWindowProcA(h, msg, w, l);
}

int Listen(const char* path) {
    g_out = std::fopen(path, "w");
    if (!g_out) return 1;
    g_start = ::RegisterWindowMessageA("KESTOR_EDITOR_START");
    g_end = ::RegisterWindowMessageA("KESTOR_EDITOR_END");
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ListenerProc;
    wc.lpszClassName = "QuillGuiListener";
    ::RegisterClassA(&wc);
    ::CreateWindowExA(0, "QuillGuiListener", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                      nullptr, nullptr);
    std::fprintf(g_out, "READY\n");
    std::fflush(g_out);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string command = argv[1];
    if (command == "state") return State();
    if (command == "text") return Text();
    if (command == "pos") return Positions(argc, argv);
    if (command == "button") return Button(argc, argv);
    if (command == "close") return ::PostMessageA(Editor(), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "listen" && argc > 2) return Listen(argv[2]);
    return 2;
}
