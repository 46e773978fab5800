// A window with two tree controls used as the agent manager uses them, for the GUI scenario
// (tests/gui/pctree_gui.py): resources on the left are dragged onto classes on the right, where
// Delete removes them again. Its caption and the state file named on its command line tell the
// scenario what it shows: counts, the drop place, and where each shown line is on the screen.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pctree/pctree.h"

namespace {

// Two trees report to one callback, which opens nodes or runs a drag and then republishes the
// state. During a drag, mouse moves update the drop index; a release grays the selected source
// nodes and adds their paths under a class in the target. Such a target line keeps its source node
// as user data, and when the line is deleted that link ungrays the node. The notification macros
// answer for the last hit test, and publishing the state makes new ones, so handlers read what
// they need first.
const int kSlot = 28, kLineHeight = 21;
HWND g_main, g_source, g_target;
// Empty when the command line is: WriteState then sets only the caption.
std::string g_state_path;
// The control's own window procedure, to which TargetProc passes its messages on.
WNDPROC g_target_proc;
// g_drop is the index of the target line under the drag, -1 for none.
int g_drags = 0, g_deleted = 0, g_drop = -1;
POINT g_drop_at;        // in the target's client area
HPCNODE g_data, g_net;  // drives whose folders are read on first opening

// Numbers of the picture definitions made in SetUpTree. They start at 0, which is why Def uses -1
// for no picture.
enum {
    PIC_COMPUTER,
    PIC_FIXED,
    PIC_CD,
    PIC_NET,
    PIC_FOLDER,
    PIC_RIGHTS,
    // PIC_RIGHTS is 5 and its four pictures take 5 to 8, so the classes start at 9 and run to 11.
    PIC_CLASS = PIC_RIGHTS + 4
};

// ---- pictures, drawn here on magenta (transparent)
HBITMAP Picture(int w, int h, void (*draw)(HDC, int), int arg) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // that would lose the colours.
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, b);
    RECT all = {0, 0, w, h};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    draw(dc, arg);
    // A bitmap can be selected into only one DC at a time, so it has to leave this one before the
    // caller can use it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return b;
}

// Right and bottom are exclusive, as in Rectangle: 2, 1, 22, 15 covers x 2 to 21 and y 1 to 14,
// black outline included.
void Box(HDC dc, int l, int t, int r, int b, COLORREF fill) {
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, l, t, r, b);
    // Pen and brush go back first, because a brush must not be deleted while a DC still has it
    // selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
}

void DrawComputer(HDC dc, int) {
    Box(dc, 2, 1, 22, 15, RGB(192, 192, 192));
    Box(dc, 5, 4, 19, 12, RGB(0, 0, 128));
    Box(dc, 7, 15, 17, 19, RGB(128, 128, 128));
}
// kind is a PIC_ value. PIC_CD gives a disc and returns early; the others share a box whose lamp
// is orange for PIC_NET and green otherwise.
void DrawDrive(HDC dc, int kind) {
    if (kind == PIC_CD) {
        HBRUSH silver = CreateSolidBrush(RGB(210, 210, 230));
        HGDIOBJ old = SelectObject(dc, silver);
        Ellipse(dc, 3, 1, 21, 19);
        // This also takes silver out of the DC. old still holds the DC's first brush, so one
        // restore is enough before the delete.
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Ellipse(dc, 10, 8, 14, 12);
        SelectObject(dc, old);
        DeleteObject(silver);
        return;
    }
    Box(dc, 1, 5, 23, 15, RGB(192, 192, 192));
    Box(dc, 17, 9, 21, 12, kind == PIC_NET ? RGB(255, 160, 0) : RGB(0, 200, 0));
    if (kind == PIC_NET) Box(dc, 10, 15, 13, 20, RGB(0, 0, 0));
}
// A nonzero open lays a lighter, slanted front over the closed folder.
void DrawFolder(HDC dc, int open) {
    Box(dc, 2, 3, 10, 6, RGB(230, 190, 40));
    Box(dc, 2, 5, 22, 18, RGB(230, 190, 40));
    if (open) {
        POINT front[] = {{5, 9}, {24, 9}, {21, 18}, {2, 18}};
        HBRUSH light = CreateSolidBrush(RGB(255, 230, 120));
        HGDIOBJ old = SelectObject(dc, light);
        Polygon(dc, front, 4);
        SelectObject(dc, old);
        DeleteObject(light);
    }
}
// rights must be 0 to 3, as it indexes both tables. Bit 0 stands for R and bit 1 for W, so 3 gives
// RW.
void DrawRights(HDC dc, int rights) {
    static const char* const text[] = {"-", "R", "W", "RW"};
    static const COLORREF colour[] = {RGB(128, 128, 128), RGB(0, 0, 200), RGB(200, 0, 0),
                                      RGB(128, 0, 128)};
    Box(dc, 1, 2, 23, 18, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour[rights]);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {1, 2, 23, 18};
    DrawTextA(dc, text[rights], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}
void DrawClass(HDC dc, int kind) {  // a folder with a page (0), a pen (1) or both (2)
    DrawFolder(dc, 0);
    if (kind != 1) Box(dc, 6, 8, 14, 17, RGB(255, 255, 255));
    if (kind != 0) Box(dc, 15, 7, 19, 17, RGB(0, 90, 200));
}
void DrawButton(HDC dc, int code) {  // bit 0 plus, bit 1 greyed
    COLORREF ink = code & 2 ? RGB(160, 160, 160) : RGB(0, 0, 0);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT box = {0, 0, 11, 11};
    FillRect(dc, &box, white);
    DeleteObject(white);
    HBRUSH frame = CreateSolidBrush(ink);
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 3, 5, nullptr);
    // LineTo leaves out its end point: the bar covers x 3 to 7, centred on 5 in the 11-pixel box.
    // The upright does the same in y.
    LineTo(dc, 8, 5);
    if (code & 1) {
        MoveToEx(dc, 5, 3, nullptr);
        LineTo(dc, 5, 8);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Both trees get the same definitions, so a PIC_ number means the same picture in either.
void SetUpTree(HWND tree) {
    for (int slot = 0; slot < 3; ++slot) PCC_SETBITMAPSPACE(tree, slot, kSlot, kLineHeight, 1);
    PCC_HILIGHTTEXTONLY(tree);
    // WriteLines repeats this 4 when it works out where the text starts, so the two must change
    // together.
    PCC_SETXSPACEBEFORETEXT(tree, 4);
    PCC_SETXSPACEAFTERTEXT(tree, 4);
    // The height is asked from the control, as WriteLines does, and not taken from kLineHeight.
    int h = PCC_GETITEMNODEHEIGHT(tree);
    PCC_SETDRAGDIST(tree, h, h);
    PCC_SETDRAGSTARTTIMEOUT(tree, 500);
    PCC_BITMAPDEFSETBITMAP(tree, PIC_COMPUTER, Picture(24, 20, DrawComputer, 0));
    PCC_BITMAPDEFSETBITMAP(tree, PIC_FIXED, Picture(24, 20, DrawDrive, PIC_FIXED));
    PCC_BITMAPDEFSETBITMAP(tree, PIC_CD, Picture(24, 20, DrawDrive, PIC_CD));
    PCC_BITMAPDEFSETBITMAP(tree, PIC_NET, Picture(24, 20, DrawDrive, PIC_NET));
    PCC_BITMAPDEFSETOPENCLOSE(tree, PIC_FOLDER, Picture(24, 20, DrawFolder, 1),
                              Picture(24, 20, DrawFolder, 0));
    // The offset from PIC_RIGHTS is the rights value itself: PIC_RIGHTS + 3 shows RW.
    for (int r = 0; r < 4; ++r)
        PCC_BITMAPDEFSETBITMAP(tree, PIC_RIGHTS + r, Picture(24, 20, DrawRights, r));
    for (int c = 0; c < 3; ++c)
        PCC_BITMAPDEFSETBITMAP(tree, PIC_CLASS + c, Picture(24, 20, DrawClass, c));
    // The button codes go in as 0, 2, 1, 3: minus, greyed minus, plus, greyed plus.
    PCC_MICRODEFSETOPENCLOSE(tree, 0, Picture(11, 11, DrawButton, 0),
                             Picture(11, 11, DrawButton, 2), Picture(11, 11, DrawButton, 1),
                             Picture(11, 11, DrawButton, 3));
}

// One node for Add to make. text is borrowed and must stay valid until Add returns.
struct Def {
    const char* text;
    int picture0, picture1;  // -1 none
    bool button;
    // The source node for a granted line in the target, 0 for other nodes. Counting, deleting and
    // ungraying test it for nonzero.
    DWORD user;
};

// Adds defs in one block under parent; Fill passes null for the top node. The handles come back in
// the order of defs, so result[i] belongs to defs[i]. The result is empty if the block can't be
// allocated or the adding fails.
std::vector<HPCNODE> Add(HWND tree, HPCNODE parent, const std::vector<Def>& defs) {
    int n = (int)defs.size();
    LPPCNODEDEF block = PCC_NODEDEFALLOC(tree, n);
    std::vector<HPCNODE> made;
    if (!block) return made;
    for (int i = 0; i < n; ++i) {
        PCC_NODEDEFSETTEXT(tree, block, i, defs[i].text, lstrlenA(defs[i].text));
        if (defs[i].picture0 >= 0) PCC_NODEDEFSETBITMAP(tree, block, i, 0, defs[i].picture0);
        if (defs[i].picture1 >= 0) PCC_NODEDEFSETBITMAP(tree, block, i, 1, defs[i].picture1);
        if (defs[i].button) PCC_NODEDEFSETMICRO(tree, block, i, 0);
        block[i].dwUserData = defs[i].user;
    }
    // Zero means success. The new handles stand in the block, so they are copied out before it is
    // freed.
    if (PCT_ADDCHILDREN(tree, parent, block, n) == 0)
        for (int i = 0; i < n; ++i) made.push_back(block[i].hNode);
    PCC_NODEDEFFREE(tree, block);
    return made;
}

// ---- what the scenario reads
template <typename F>
void EachNode(HWND tree, HPCNODE from, F f) {
    // Visits from, its later siblings and their descendants, a parent before its children. A null
    // from does nothing, which also ends the recursion below a leaf.
    for (HPCNODE n = from; n; n = PCT_GETNEXTSIBLING(tree, n)) {
        f(n);
        EachNode(tree, PCT_GETFIRSTCHILD(tree, n), f);
    }
}

// Counts the ancestors: 0 for the top node, 1 for a drive, 2 for a folder directly in it.
int Level(HWND tree, HPCNODE node) {
    int level = 0;
    for (HPCNODE p = PCT_GETPARENT(tree, node); p; p = PCT_GETPARENT(tree, p)) ++level;
    return level;
}

// Writes a record for each line that fits whole into the client area: tree name, place, level, x
// of the text, x of the button, their common y, gray flag and text. The text stands last because
// it can contain spaces, as "System (C:)" does.
void WriteLines(FILE* f, HWND tree, const char* name) {
    RECT client;
    GetClientRect(tree, &client);
    const int h = PCC_GETITEMNODEHEIGHT(tree);
    // Below the top node, source lines show a rights picture and a folder or drive; target lines
    // show one picture.
    const int pictures = tree == g_source ? 2 : 1;
    // With a line height of 21 and a client height of 100, places 0 to 3 are written: the fifth
    // line would end at 105.
    for (int place = 0; (place + 1) * h <= client.bottom; ++place) {
        // Tests the middle of the line; PCC_NOTIFGETNODE then answers for that point. The first
        // miss ends the list.
        if (!PCC_CONVERTPOINTTONOTIF(tree, 2, place * h + h / 2)) break;
        HPCNODE node = PCC_NOTIFGETNODE(tree);
        int level = Level(tree, node);
        int line_pictures = level == 0 ? 1 : pictures;
        // For a drive in the source (level 1): 28 indent, 28 button, 56 for two pictures, 4 space
        // and 6 to land inside the text make 122. Its button centre is at 28 + 14 = 42.
        POINT text = {level * kSlot + kSlot + line_pictures * kSlot + 4 + 6, place * h + h / 2};
        POINT button = {level * kSlot + kSlot / 2, text.y};
        ClientToScreen(tree, &text);
        ClientToScreen(tree, &button);
        std::fprintf(f, "line %s %d %d %ld %ld %ld %d %s\n", name, place, level, text.x, button.x,
                     text.y, PCC_ISNODEGRAYED(tree, node) ? 1 : 0, PCC_GETNODETEXT(tree, node));
    }
}

// Counts afresh from the trees, so the gray and granted numbers can't drift from what they hold.
// Callers must be done with the current notification, since WriteLines hit-tests both trees.
void WriteState() {
    int gray = 0, granted = 0;
    EachNode(g_source, PCT_GETROOTNODE(g_source),
             [&](HPCNODE n) { gray += PCC_ISNODEGRAYED(g_source, n) ? 1 : 0; });
    // The top node and the classes have user data 0 and so aren't counted as granted.
    EachNode(g_target, PCT_GETROOTNODE(g_target),
             [&](HPCNODE n) { granted += PCC_GETNODEUSERDATA(g_target, n) ? 1 : 0; });
    char caption[200];
    wsprintfA(caption, "PCTREE host: sel %d gray %d granted %d deleted %d drags %d drop %d",
              PCC_GETSELECTIONCOUNT(g_source), gray, granted, g_deleted, g_drags, g_drop);
    SetWindowTextA(g_main, caption);
    if (g_state_path.empty()) return;
    // Written under another name and moved over the real one when complete, so a reader doesn't
    // meet a half-written file.
    std::string temp = g_state_path + ".new";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "%s\n", caption);
    std::fprintf(f, "target_sel %d\n", PCC_GETSELECTIONCOUNT(g_target));
    std::fprintf(f, "height %d\n", PCC_GETITEMNODEHEIGHT(g_source));
    COLORREF marks[] = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOWTEXT),
                        GetSysColor(COLOR_GRAYTEXT)};
    std::fprintf(f, "colours");
    for (COLORREF c : marks) std::fprintf(f, " %d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c));
    std::fprintf(f, "\n");
    WriteLines(f, g_source, "source");
    WriteLines(f, g_target, "target");
    std::fclose(f);
    MoveFileExA(temp.c_str(), g_state_path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// ---- the program's part: opening, dragging, dropping, deleting
std::string PathOf(HPCNODE node) {
    // Walks up and puts each name in front, leaving out the top node, which has no parent. For
    // "letters": "letters\", then "docs\letters\", then the drive "System (C:)" yields "C:" from
    // the colon at 9, giving "C:\docs\letters\".
    std::string path;
    for (HPCNODE n = node; n && PCT_GETPARENT(g_source, n); n = PCT_GETPARENT(g_source, n)) {
        std::string text = PCC_GETNODETEXT(g_source, n);
        size_t colon = text.find(':');
        // Requiring colon > 0 keeps colon - 1 from wrapping around when the text starts with a
        // colon.
        if (colon != std::string::npos && colon > 0)  // a drive: "Label (C:)"
            path = text.substr(colon - 1, 2) + "\\" + path;
        else
            path = text + "\\" + path;
    }
    return path;
}

// Acts on the node of the current notification, so it must run before anything hit-tests this tree
// again.
void Open(HWND tree) {
    HPCNODE node = PCC_NOTIFGETNODE(tree);
    if (!node) return;
    // Once the folders are in, the test for a first child fails and later requests toggle the
    // drive like any other node.
    if (tree == g_source && (node == g_data || node == g_net) && !PCT_GETFIRSTCHILD(tree, node)) {
        // Read on first opening: adding the folders opens the drive.
        if (node == g_data)
            Add(tree, node,
                {{"music", PIC_RIGHTS + 1, PIC_FOLDER, false, 0},
                 {"photos", PIC_RIGHTS + 1, PIC_FOLDER, false, 0}});
        else
            Add(tree, node, {{"shared", PIC_RIGHTS + 2, PIC_FOLDER, false, 0}});
        return;
    }
    PCT_SHOWCHILDREN(tree, node, !PCC_NOTIFISNODEOPENED(tree));
}

// Finds the target line under a screen point. Points outside the client area, off the lines or on
// the top node give -1, which Drop refuses. Only a changed index moves the mark and rewrites the
// state, not each mouse move.
void Track(POINT screen) {
    POINT p = screen;
    ScreenToClient(g_target, &p);
    RECT client;
    GetClientRect(g_target, &client);
    int index = -1;
    if (PtInRect(&client, p) && PCC_CONVERTPOINTTONOTIF(g_target, p.x, p.y) &&
        PCC_NOTIFGETNODE(g_target) != PCT_GETROOTNODE(g_target))
        index = PCC_NOTIFGETINDEX(g_target);
    // Kept even when the index stays the same, because Drop tests this very point again.
    g_drop_at = p;
    if (index != g_drop) {
        g_drop = index;
        PCC_SETITEMDROPTRACKINGRECT(g_target, index, 0);
        WriteState();
    }
}

// Grants the selected source nodes to the class at the drop point. Nodes already gray are skipped,
// so a second drag of the same node adds no second line; the top node is skipped too.
void Drop() {
    // Writing the state hit-tested every line since: the drop point is tested again.
    if (g_drop < 0 || !PCC_CONVERTPOINTTONOTIF(g_target, g_drop_at.x, g_drop_at.y)) return;
    HPCNODE hit = PCC_NOTIFGETNODE(g_target);
    HPCNODE parent = PCT_GETPARENT(g_target, hit);
    // A drop on a granted line goes to the class above it. For a class, the parent is the top
    // node, so the class itself is taken.
    HPCNODE cls = parent && parent != PCT_GETROOTNODE(g_target) ? parent : hit;
    std::vector<std::string> texts;
    std::vector<HPCNODE> from;
    for (HPCNODE n = PCC_GETFIRSTSELECTEDNODE(g_source); n;
         n = PCC_GETNEXTSELECTEDNODE(g_source, n)) {
        if (PCC_ISNODEGRAYED(g_source, n) || !PCT_GETPARENT(g_source, n)) continue;
        // Gray marks the node as granted until TargetNodeGone undoes it.
        PCC_GRAYNODE(g_source, n, TRUE);
        texts.push_back(PathOf(n));
        from.push_back(n);
    }
    // Built only after texts is complete: a growing vector can move its strings and leave earlier
    // c_str() pointers dangling.
    std::vector<Def> defs;
    for (size_t i = 0; i < texts.size(); ++i)
        defs.push_back({texts[i].c_str(), PIC_FOLDER, -1, false, (DWORD)(UINT_PTR)from[i]});
    if (!defs.empty()) Add(g_target, cls, defs);
}

// The drag runs its own loop while the button is down, as an OLE drag would.
void Drag() {
    ++g_drags;
    WriteState();
    // With the capture, moves and the release come to this loop even when the cursor is over a
    // tree or outside the window.
    SetCapture(g_main);
    bool drop = false;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_MOUSEMOVE) {
            POINT p;
            // Track wants screen coordinates, while the message holds them relative to the
            // capturing window.
            GetCursorPos(&p);
            Track(p);
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            drop = true;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        DispatchMessageA(&msg);
        // Dispatching may cost the capture, for example when another window takes it. The drag
        // then ends without a drop, as with Escape.
        if (GetCapture() != g_main) break;
    }
    ReleaseCapture();
    if (drop) Drop();
    // Reset only after Drop, which reads it.
    g_drop = -1;
    PCC_SETITEMDROPTRACKINGRECT(g_target, -1, 0);
    WriteState();
}

// Serves both trees, but only the source starts drags. Drag returns when the drag is over, so the
// state written below already shows its result.
LRESULT CALLBACK Notified(HWND tree, UINT code, LPARAM) {
    if (code == PCN_OPENREQUEST || (code == PCN_CLICK && PCC_NOTIFISMICROBITMAPHIT(tree)))
        Open(tree);
    else if (code == PCN_DRAGSTART && tree == g_source)
        Drag();
    WriteState();
    return 0;
}

// Runs when the target deletes a node: the source node it came from becomes available again and
// can be dragged once more.
void CALLBACK TargetNodeGone(HWND tree, HPCNODE node) {
    if (DWORD from = PCC_GETNODEUSERDATA(tree, node)) {
        PCC_GRAYNODE(g_source, (HPCNODE)(UINT_PTR)from, FALSE);
        ++g_deleted;
    }
}

// Adds the Delete key to the target. Messages, Delete included, still go on to the control's own
// procedure.
LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_DELETE) {
        std::vector<HPCNODE> selected;  // collected first: deleting changes the selection
        for (HPCNODE n = PCC_GETFIRSTSELECTEDNODE(hwnd); n; n = PCC_GETNEXTSELECTEDNODE(hwnd, n))
            selected.push_back(n);
        for (HPCNODE n : selected)
            if (PCC_GETNODEUSERDATA(hwnd, n))
                PCC_DELETENODE(hwnd, n);
            else
                MessageBeep(0);
        // Paints the ungrayed source nodes now, so the screen is up to date before the state says
        // so.
        UpdateWindow(g_source);
        WriteState();
    }
    return CallWindowProcA(g_target_proc, hwnd, msg, wParam, lParam);
}

// Builds the starting trees. The drives D and N get a button but no children, which is what makes
// Open fill them later.
void Fill() {
    HPCNODE mine = Add(g_source, nullptr, {{"my resources", PIC_COMPUTER, -1, true, 0}})[0];
    std::vector<HPCNODE> drives = Add(g_source, mine,
                                      {{"System (C:)", PIC_RIGHTS + 3, PIC_FIXED, true, 0},
                                       {"Data (D:)", PIC_RIGHTS + 1, PIC_CD, true, 0},
                                       {"Net (N:)", PIC_RIGHTS + 2, PIC_NET, true, 0}});
    g_data = drives[1];
    g_net = drives[2];
    std::vector<HPCNODE> c = Add(g_source, drives[0],
                                 {{"agents", PIC_RIGHTS + 3, PIC_FOLDER, false, 0},
                                  {"docs", PIC_RIGHTS + 3, PIC_FOLDER, true, 0},
                                  {"temp", PIC_RIGHTS + 3, PIC_FOLDER, true, 0},
                                  {"windows", PIC_RIGHTS + 1, PIC_FOLDER, false, 0}});
    Add(g_source, c[1],
        {{"drafts", PIC_RIGHTS + 3, PIC_FOLDER, false, 0},
         {"letters", PIC_RIGHTS + 1, PIC_FOLDER, false, 0}});
    Add(g_source, c[2],
        {{"cache", PIC_RIGHTS + 3, PIC_FOLDER, false, 0},
         {"logs", PIC_RIGHTS + 3, PIC_FOLDER, false, 0}});
    // Adding children opens the parent, so "temp" is closed again while "docs" stays open.
    PCT_SHOWCHILDREN(g_source, c[2], FALSE);
    PCC_GRAYNODE(g_source, c[3], TRUE);  // granted before

    HPCNODE access = Add(g_target, nullptr, {{"agent access", PIC_COMPUTER, -1, true, 0}})[0];
    std::vector<HPCNODE> classes = Add(g_target, access,
                                       {{"Read only [r]", PIC_CLASS, -1, true, 0},
                                        {"Write only [w]", PIC_CLASS + 1, -1, true, 0},
                                        {"Read and write [rw]", PIC_CLASS + 2, -1, true, 0}});
    // The line that goes with the grayed "windows" folder, in the form PathOf gives. It carries
    // c[3], so deleting it ungrays that folder like a dragged one.
    Add(g_target, classes[0], {{"C:\\windows\\", PIC_FOLDER, -1, false, (DWORD)(UINT_PTR)c[3]}});
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR command_line, int) {
    g_state_path = command_line ? command_line : "";
    while (!g_state_path.empty() && g_state_path.back() == ' ') g_state_path.pop_back();
    // Must come before the trees are created, since they need the registered class.
    PcTree_Register(inst);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "PcTreeHost";
    RegisterClassA(&wc);
    g_main = CreateWindowA("PcTreeHost", "PCTREE host", WS_OVERLAPPEDWINDOW, 0, 0, 720, 480,
                           nullptr, nullptr, inst, nullptr);
    g_source = CreateWindowExA(WS_EX_CLIENTEDGE, PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE, 8, 8, 340,
                               420, g_main, (HMENU)1010, inst, nullptr);
    g_target = CreateWindowExA(WS_EX_CLIENTEDGE, PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE, 356, 8,
                               340, 420, g_main, (HMENU)1014, inst, nullptr);
    SetUpTree(g_source);
    SetUpTree(g_target);
    PCC_SETNOTIFICATIONCALLBACK(g_source, Notified, 0);
    PCC_SETNOTIFICATIONCALLBACK(g_target, Notified, 0);
    PCC_SETDELETENODECALLBACK(g_target, TargetNodeGone);
    g_target_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(g_target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TargetProc)));
    Fill();
    ShowWindow(g_main, SW_SHOW);
    UpdateWindow(g_main);
    WriteState();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
