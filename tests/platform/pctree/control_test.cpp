// The tree control's window through its calls: node blocks, walking, deleting with its
// callback, notifications and their record, selection, drag starts, and drawing a line.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/pctree/pctdraw.h"
#include "platform/pctree/pctree.h"

namespace {

// A notification with the record's values as read inside the callback. They are copied because the
// control reuses the record for later events.
struct Heard {
    UINT code;
    HPCNODE node;
    int index;
    bool micro;
    bool opened;
};

// A deleted node as the callback saw it. The text is a copy, since the node cannot be read once
// the deletion is done.
struct Gone {
    HPCNODE node;
    std::string text;
    DWORD user;
};

// Notifications find the fixture through the LPARAM registered with them. The delete callback has
// no such argument and goes through the static pointer instead, so one fixture is active at a
// time.
class PcTreeControl : public ::testing::Test {
  protected:
    static PcTreeControl* current;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND parent = nullptr, tree = nullptr;
    int h = 0;  // line height
    std::vector<Heard> heard;
    std::vector<Gone> gone;
    // What a notification does besides being recorded, like the program's trees.
    std::function<void(UINT)> on_notify;
    // Runs inside the delete callback, after the node has been recorded, so a nested deletion
    // appears later in the list than the one that caused it.
    std::function<void(HPCNODE)> on_gone;

    static LRESULT CALLBACK Notify(HWND hwnd, UINT code, LPARAM data) {
        PcTreeControl* self = reinterpret_cast<PcTreeControl*>(data);
        EXPECT_EQ(hwnd, self->tree);
        // The record is read before on_notify runs, because that hook may delete the node or
        // destroy the window, after which these calls would no longer answer.
        self->heard.push_back({code, PCC_NOTIFGETNODE(hwnd), PCC_NOTIFGETINDEX(hwnd),
                               PCC_NOTIFISMICROBITMAPHIT(hwnd) != 0,
                               PCC_NOTIFISNODEOPENED(hwnd) != 0});
        if (self->on_notify) self->on_notify(code);
        return 0;
    }
    static void CALLBACK Deleted(HWND hwnd, HPCNODE node) {
        // The node is still readable at this point. A null text is noted as "(none)" so that a
        // call made too late shows in the comparison.
        const char* text = PCC_GETNODETEXT(hwnd, node);
        current->gone.push_back({node, text ? text : "(none)", PCC_GETNODEUSERDATA(hwnd, node)});
        if (current->on_gone) current->on_gone(node);
    }

    void SetUp() override {
        current = this;
        ASSERT_TRUE(PcTree_Register(inst));
        ASSERT_TRUE(PcTree_Register(inst)) << "a second registration is harmless";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = inst;
        wc.lpszClassName = "PcTreeTestParent";
        RegisterClassA(&wc);
        parent = CreateWindowA("PcTreeTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr,
                               nullptr, inst, nullptr);
        tree = MakeTree();
        ASSERT_TRUE(tree);
        // All three slots get 28 by 21 pixels. TextX and MicroX count on the width, and the line
        // height cannot be less than 21.
        for (int slot = 0; slot < 3; ++slot)
            ASSERT_EQ(PCC_SETBITMAPSPACE(tree, slot, 28, 21, TRUE), 0);
        h = PCC_GETITEMNODEHEIGHT(tree);
        ASSERT_GE(h, 21);
        ASSERT_EQ(PCC_SETNOTIFICATIONCALLBACK(tree, Notify, reinterpret_cast<LPARAM>(this)), 0);
        ASSERT_EQ(PCC_SETDELETENODECALLBACK(tree, Deleted), 0);
        // The keyboard state belongs to the thread and is shared by the tests, so each one starts
        // and ends with Ctrl and Shift up.
        Keys(false, false);
    }
    void TearDown() override {
        // The hooks go first: destroying the window still calls Deleted for the remaining nodes,
        // and the lambdas hold references to locals of a test body that has already returned.
        on_notify = nullptr;
        on_gone = nullptr;
        DestroyWindow(parent);
        Keys(false, false);
    }
    // The height is ten lines of 21 pixels. Callbacks are not set here, so additional trees made
    // by a test report nothing to the fixture.
    HWND MakeTree() {
        return CreateWindowA(PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 10 * 21, parent,
                             (HMENU)1010, inst, nullptr);
    }

    // The mouse messages are sent with a key mask of 0, so Ctrl and Shift reach the control
    // through this state alone. The high bit, 0x80, means that a key is down.
    static void Keys(bool ctrl, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // Nodes under a parent (NULL: top level); `micro` gives each the expand button 0.
    std::vector<HPCNODE> Add(HPCNODE under, std::vector<const char*> texts, bool micro = false,
                             HWND in = nullptr) {
        HWND t = in ? in : tree;
        int n = (int)texts.size();
        LPPCNODEDEF block = PCC_NODEDEFALLOC(t, n);
        EXPECT_TRUE(block);
        for (int i = 0; i < n; ++i) {
            PCC_NODEDEFSETTEXT(t, block, i, texts[i], -1);
            // Each node gets picture 0 in its first slot. TextX assumes exactly this one picture.
            PCC_NODEDEFSETBITMAP(t, block, i, 0, 0);
            if (micro) PCC_NODEDEFSETMICRO(t, block, i, 0);
        }
        EXPECT_EQ(PCT_ADDCHILDREN(t, under, block, n), 0);
        std::vector<HPCNODE> made;
        // The control writes the new handles into the block, so they have to be copied out before
        // the block is freed.
        for (int i = 0; i < n; ++i) made.push_back(block[i].hNode);
        PCC_NODEDEFFREE(t, block);
        return made;
    }
    std::string Text(HPCNODE node) {
        const char* text = PCC_GETNODETEXT(tree, node);
        return text ? text : "(none)";
    }
    // Joins the texts in the order the control reports them. That is the order of selecting and
    // not the order in the tree: adding a to a selected c gives "ca".
    std::string Selection() {
        std::string s;
        for (HPCNODE n = PCC_GETFIRSTSELECTEDNODE(tree); n; n = PCC_GETNEXTSELECTEDNODE(tree, n))
            s += Text(n);
        return s;
    }
    std::vector<UINT> Codes() {
        std::vector<UINT> codes;
        for (const Heard& e : heard) codes.push_back(e.code);
        return codes;
    }
    // Line `place` in view, at x.
    LPARAM At(int place, int x) { return MAKELPARAM(x, place * h + h / 2); }
    // The press and the release are separate because several tests act or check between the two.
    // Mouse messages are sent straight to the tree, so the real pointer does not matter.
    void Press(int place, int x) { SendMessageA(tree, WM_LBUTTONDOWN, 0, At(place, x)); }
    void Release(int place, int x) { SendMessageA(tree, WM_LBUTTONUP, 0, At(place, x)); }
    void Click(int place, int x, bool ctrl = false, bool shift = false) {
        // The keys stay down through the release as well, since part of the selection change
        // happens only then.
        Keys(ctrl, shift);
        Press(place, x);
        Release(place, x);
        Keys(false, false);
    }
    // The text of a node at `level` (one picture) starts at 2 * 28 past its indent.
    static int TextX(int level) { return level * 28 + 28 + 28 + 10; }
    // The middle of the 28 pixel wide button cell: 14 at level 0, 42 at level 1. For a level 1
    // node, x 14 is therefore just indent.
    static int MicroX(int level) { return level * 28 + 14; }
    // Dispatches for the full time with no early end, which suits checks that nothing happens. The
    // signed difference copes with the tick count wrapping.
    void Pump(DWORD ms) {
        DWORD end = GetTickCount() + ms;
        MSG msg;
        while ((int)(end - GetTickCount()) > 0) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(5);
        }
    }
};
PcTreeControl* PcTreeControl::current = nullptr;

TEST_F(PcTreeControl, NodeDefinitionBlocksMakeNodesInOrder) {
    LPPCNODEDEF block = PCC_NODEDEFALLOC(tree, 3);
    ASSERT_TRUE(block);
    // The record size is part of the interface, as the raw offsets used further down depend on it.
    // A fresh entry has -1 for a picture that is not set.
    EXPECT_EQ(block[0].wSize, 84);
    EXPECT_EQ(block[2].nBitmap[0], -1);
    EXPECT_EQ(PCC_NODEDEFSETTEXT(tree, block, 0, "root", -1), 0);
    // An explicit length cuts the text, so this node is later read back as "abc"; -1 takes the
    // whole string.
    EXPECT_EQ(PCC_NODEDEFSETTEXT(tree, block, 1, "abcdef", 3), 0);
    EXPECT_EQ(PCC_NODEDEFSETTEXT(tree, block, 2, "x", 40), 0) << "a length past the end stops";
    EXPECT_EQ(PCC_NODEDEFSETTEXT(tree, block, 2, "third", 5), 0) << "set again";
    EXPECT_EQ(PCC_NODEDEFSETBITMAP(tree, block, 1, 1, 7), 0);
    EXPECT_EQ(PCC_NODEDEFSETMICRO(tree, block, 1, 0), 0);
    // Programs write the user value and read the node by their offsets in the 84-byte record.
    BYTE* raw = reinterpret_cast<BYTE*>(block);
    for (DWORD i = 0; i < 3; ++i) {
        DWORD user = 0xA0000000 + i;
        // Offset 10 is not aligned for a DWORD, hence the memcpy. Entry 2 has its value at 2 * 84
        // + 10 = 178, and it comes back from the node as 0xA0000002.
        std::memcpy(raw + i * 84 + 10, &user, 4);
    }
    const struct {
        int index, slot, number;
    } refused[] = {{3, 0, 1}, {-1, 0, 1}, {0, 2, 1}, {0, -1, 1}, {0, 0, -2}};
    // Covers an index past either end of the three entries, slots on both sides of the valid 0 and
    // 1, and a number below the -1 that stands for no picture.
    for (const auto& r : refused)
        EXPECT_EQ(PCC_NODEDEFSETBITMAP(tree, block, r.index, r.slot, r.number), -1)
            << r.index << " " << r.slot << " " << r.number;
    EXPECT_EQ(PCC_NODEDEFSETTEXT(tree, block, 3, "x", -1), -1);
    EXPECT_EQ(PCC_NODEDEFSETMICRO(tree, block, 9, 0), -1);
    EXPECT_NE(PCT_ADDCHILDREN(tree, nullptr, block, 4), 0) << "more than the block holds";
    EXPECT_NE(PCT_ADDCHILDREN(tree, reinterpret_cast<HPCNODE>(0x7FFFFFF0), block, 3), 0);
    // A refused call makes no nodes at all and leaves the block usable: the same block is added
    // successfully right after.
    EXPECT_EQ(block[0].hNode, nullptr) << "nothing made on failure";

    EXPECT_EQ(PCT_ADDCHILDREN(tree, nullptr, block, 3), 0);
    HPCNODE made[3];
    // Takes the handle from offset 4 of each record, as a program without the structure's
    // declaration would.
    for (int i = 0; i < 3; ++i) std::memcpy(&made[i], raw + i * 84 + 4, 4);
    // The texts are read after the block is gone, so the nodes must hold their own copies.
    EXPECT_EQ(PCC_NODEDEFFREE(tree, block), 0);
    EXPECT_EQ(PCT_GETROOTNODE(tree), made[0]);
    EXPECT_EQ(PCT_GETNEXTSIBLING(tree, made[0]), made[1]);
    EXPECT_EQ(PCT_GETNEXTSIBLING(tree, made[1]), made[2]);
    EXPECT_EQ(PCT_GETNEXTSIBLING(tree, made[2]), nullptr);
    EXPECT_EQ(Text(made[0]), "root");
    EXPECT_EQ(Text(made[1]), "abc");
    EXPECT_EQ(Text(made[2]), "third");
    EXPECT_EQ(PCC_GETNODEUSERDATA(tree, made[2]), 0xA0000002u);
    EXPECT_EQ(PCC_SETNODEUSERDATA(tree, made[2], 5), 0);
    EXPECT_EQ(PCC_GETNODEUSERDATA(tree, made[2]), 5u);
    // The pictures and expand button read back as they were set.
    EXPECT_EQ(PCC_GETNODEBITMAP(tree, made[1], 1), 7);
    EXPECT_EQ(PCC_GETNODEBITMAP(tree, made[1], 0), -1);
    EXPECT_EQ(PCC_GETNODEBITMAP(tree, made[1], 2), -1);
    EXPECT_EQ(PCC_GETNODEMICRO(tree, made[1]), 0);
    EXPECT_EQ(PCC_GETNODEMICRO(tree, made[0]), -1);

    // Children go under their parent, which opens; walking comes back up.
    std::vector<HPCNODE> kids = Add(made[0], {"k1", "k2"});
    EXPECT_EQ(PCT_GETFIRSTCHILD(tree, made[0]), kids[0]);
    EXPECT_EQ(PCT_GETPARENT(tree, kids[1]), made[0]);
    EXPECT_EQ(PCT_GETPARENT(tree, made[0]), nullptr);
    EXPECT_EQ(PCT_GETFIRSTCHILD(tree, kids[0]), nullptr);
    EXPECT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, TextX(1), h + 1));
    EXPECT_EQ(PCC_NOTIFGETNODE(tree), kids[0]) << "the parent opened when they were added";

    // Empty and impossible blocks.
    LPPCNODEDEF empty = PCC_NODEDEFALLOC(tree, 0);
    // A block for no nodes is still a real block: it can be added with success and has to be
    // freed.
    ASSERT_TRUE(empty);
    EXPECT_EQ(PCT_ADDCHILDREN(tree, nullptr, empty, 0), 0);
    EXPECT_EQ(PCC_NODEDEFFREE(tree, empty), 0);
    EXPECT_EQ(PCC_NODEDEFALLOC(tree, -1), nullptr);
    // This count times 84 bytes does not fit in 32 bits. A wrapped product would allocate a small
    // block for a huge count, so the call has to return null.
    EXPECT_EQ(PCC_NODEDEFALLOC(tree, 0x7FFFFFFF), nullptr);
    EXPECT_EQ(PCC_NODEDEFFREE(tree, nullptr), -1);
}

TEST_F(PcTreeControl, CallsRefuseOtherWindowsAndGoneNodes) {
    HPCNODE mine = Add(nullptr, {"mine"})[0];
    HWND other = MakeTree();
    HPCNODE theirs = Add(nullptr, {"theirs"}, false, other)[0];
    HWND button =
        CreateWindowA("BUTTON", "b", WS_CHILD, 0, 0, 10, 10, parent, nullptr, inst, nullptr);
    HWND dead = MakeTree();
    DestroyWindow(dead);
    // Four handles that are no tree: null, a button, the plain parent, and a tree already
    // destroyed. Each call must answer with its own failure value, be it -1, null or FALSE.
    for (HWND w : {(HWND) nullptr, button, parent, dead}) {
        EXPECT_EQ(PCC_GRAYNODE(w, mine, TRUE), -1);
        EXPECT_EQ(PCT_GETROOTNODE(w), nullptr);
        EXPECT_EQ(PCC_GETNODETEXT(w, mine), nullptr);
        EXPECT_EQ(PCC_SETITEMDROPTRACKINGRECT(w, 0, 0), -1);
        EXPECT_FALSE(PCC_CONVERTPOINTTONOTIF(w, 1, 1));
        EXPECT_EQ(PCC_BITMAPDEFSETBITMAP(w, 0, (HBITMAP)GetStockObject(BLACK_BRUSH)), -1);
    }
    // A node of another control is no node here, though both are PCTREE windows.
    EXPECT_EQ(PCC_GRAYNODE(tree, theirs, TRUE), -1);
    EXPECT_EQ(PCC_GETNODETEXT(tree, theirs), nullptr);
    EXPECT_EQ(PCC_DELETENODE(tree, theirs), -1);
    // The refused deletion and greying above must have left the other control's node as it was.
    EXPECT_EQ(PCC_GETNODETEXT(other, theirs), std::string("theirs"));
    // A deleted node is refused by every call.
    EXPECT_EQ(PCC_DELETENODE(tree, mine), 0);
    EXPECT_EQ(PCC_DELETENODE(tree, mine), -1);
    EXPECT_EQ(PCT_SHOWCHILDREN(tree, mine, TRUE), -1);
    EXPECT_EQ(PCC_SETNODEUSERDATA(tree, mine, 1), -1);
    // A user value of 0 is also what a live node may hold, so this call alone does not tell a gone
    // node from one without data.
    EXPECT_EQ(PCC_GETNODEUSERDATA(tree, mine), 0u);
    EXPECT_EQ(PCC_GETNODEBITMAP(tree, mine, 0), -1);
    EXPECT_EQ(PCC_GETNODEMICRO(tree, mine), -1);
    EXPECT_FALSE(PCC_ISNODEGRAYED(tree, mine));
    EXPECT_EQ(PCT_GETNEXTSIBLING(tree, mine), nullptr);
    LPPCNODEDEF block = PCC_NODEDEFALLOC(tree, 1);
    // A gone node is refused as a parent too, not just as the subject of a call.
    EXPECT_NE(PCT_ADDCHILDREN(tree, mine, block, 1), 0);
    PCC_NODEDEFFREE(tree, block);
}

// The tree is root with a (a1, a2), b (b1) and c. Deleting a node reports the node itself first
// and its children after it.
TEST_F(PcTreeControl, DeleteCallbackHearsEveryNodeWhileItCanBeRead) {
    HPCNODE root = Add(nullptr, {"root"})[0];
    std::vector<HPCNODE> top = Add(root, {"a", "b", "c"});
    Add(top[0], {"a1", "a2"});
    HPCNODE b1 = Add(top[1], {"b1"})[0];
    PCC_SETNODEUSERDATA(tree, top[0], 77);

    EXPECT_EQ(PCC_DELETENODE(tree, top[0]), 0);
    ASSERT_EQ(gone.size(), 3u);
    EXPECT_EQ(gone[0].node, top[0]);
    EXPECT_EQ(gone[0].text, "a");
    EXPECT_EQ(gone[0].user, 77u);
    EXPECT_EQ(gone[1].text + gone[2].text, "a1a2");

    // A program that deletes another node from inside the callback.
    gone.clear();
    // Deleting b's child b1 triggers the deletion of c while the first call is still running. The
    // inner callback comes second, which gives "b1c", and the outer call must finish although the
    // sibling list changed under it.
    on_gone = [&](HPCNODE node) {
        if (node == b1) {
            EXPECT_EQ(PCC_DELETENODE(tree, top[2]), 0);
        }
    };
    EXPECT_EQ(PCT_DELETECHILDREN(tree, top[1]), 0);
    on_gone = nullptr;
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].text + gone[1].text, "b1c");
    // PCT_DELETECHILDREN keeps the node it is given, so b remains, now as root's last child.
    EXPECT_EQ(PCT_GETFIRSTCHILD(tree, root), top[1]);
    EXPECT_EQ(PCT_GETNEXTSIBLING(tree, top[1]), nullptr);

    // The window takes its nodes with it, and the program hears of each.
    gone.clear();
    DestroyWindow(tree);
    // Only root and b are left by now, and the callback can still read their texts during the
    // window's destruction.
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].text + gone[1].text, "rootb");
}

TEST_F(PcTreeControl, PictureDefinitionsKeepTheNumbersInUse) {
    HDC dc = GetDC(nullptr);
    HBITMAP bits[8];
    for (HBITMAP& b : bits) b = CreateCompatibleBitmap(dc, 16, 16);
    ReleaseDC(nullptr, dc);
    // Numbers 0 to 5 are free, so each definition gets the number it asked for, and the return
    // value is that number.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(PCC_BITMAPDEFSETBITMAP(tree, i, bits[i]), i);
    // A number already in use is not replaced: asking for 2 yields the next free one, 6, and
    // asking for 1 then yields 7.
    EXPECT_EQ(PCC_BITMAPDEFSETOPENCLOSE(tree, 2, bits[6], bits[7]), 6);
    EXPECT_EQ(PCC_BITMAPDEFSETOPENCLOSE(tree, 1, bits[6], bits[7]), 7);
    EXPECT_EQ(PCC_BITMAPDEFSETBITMAP(tree, 3, nullptr), -1) << "no bitmap: refused";
    // Expand buttons are numbered apart from the pictures, so 0 is still free here and the second
    // request for it yields 1. The greyed forms may be null, but a missing plain one is refused.
    EXPECT_EQ(PCC_MICRODEFSETOPENCLOSE(tree, 0, bits[0], bits[1], bits[2], bits[3]), 0);
    EXPECT_EQ(PCC_MICRODEFSETOPENCLOSE(tree, 0, bits[0], nullptr, bits[2], nullptr), 1);
    EXPECT_EQ(PCC_MICRODEFSETOPENCLOSE(tree, 0, nullptr, nullptr, bits[2], nullptr), -1);
    // The tree goes before its bitmaps, so that they are not deleted while a control still refers
    // to them.
    DestroyWindow(tree);
    for (HBITMAP b : bits) DeleteObject(b);
}

// Clicks, double clicks and keys, and what the notification record says in each.
TEST_F(PcTreeControl, NotificationsCarryTheirNodeInTheRecord) {
    HPCNODE root = Add(nullptr, {"root"}, true)[0];
    std::vector<HPCNODE> top = Add(root, {"a", "b"}, true);
    Add(top[0], {"a1"});
    PCT_SHOWCHILDREN(tree, top[0], FALSE);  // shown: root a b
    // The cases run in sequence on one tree, each starting from the selection the last one left.
    // The first selects b, the indent click moves to a, and the Down key returns to b, so their
    // order cannot be changed freely.
    const struct {
        UINT msg;
        int place, x;
        WPARAM key;
        std::vector<UINT> codes;
        bool micro;
    } cases[] = {
        {WM_LBUTTONDOWN, 2, TextX(1), 0, {PCN_CLICK, PCN_SELCHANGE}, false},
        {WM_LBUTTONDOWN, 1, MicroX(1), 0, {PCN_CLICK}, true},  // the button: no selection
        {WM_LBUTTONDBLCLK, 1, TextX(1), 0, {PCN_OPENREQUEST}, false},
        {WM_LBUTTONDOWN, 1, MicroX(0), 0, {PCN_CLICK, PCN_SELCHANGE}, false},  // an indent
        {WM_LBUTTONDOWN, 5, TextX(0), 0, {}, false},  // below the last line
        {WM_KEYDOWN, -1, 0, VK_DOWN, {PCN_SELCHANGE}, false},
        {WM_KEYDOWN, -1, 0, VK_LEFT, {}, false},  // b is closed already
        {WM_KEYDOWN, -1, 0, VK_RIGHT, {PCN_OPENREQUEST}, false},
    };
    for (const auto& c : cases) {
        heard.clear();
        if (c.msg == WM_KEYDOWN)
            SendMessageA(tree, WM_KEYDOWN, c.key, 0);
        else
            SendMessageA(tree, c.msg, 0, At(c.place, c.x));
        // Ends the press before the codes are compared, so the next case does not begin with the
        // button held. The key cases have place -1, which puts this release above the first line.
        SendMessageA(tree, WM_LBUTTONUP, 0, At(c.place, c.x));
        EXPECT_EQ(Codes(), c.codes) << "message " << c.msg << " place " << c.place;
        for (const Heard& e : heard) {
            EXPECT_EQ(e.micro, c.micro);
            // Place -1 marks a key press, which has no line of its own to compare with the
            // record's index.
            if (c.place >= 0) {
                EXPECT_EQ(e.index, c.place);
            }
            EXPECT_NE(e.node, nullptr);
        }
    }
    EXPECT_EQ(Selection(), "b") << "the Down key moved from a to b";

    // The program's open rule: the node of the record opens when closed and closes when open.
    on_notify = [&](UINT code) {
        if (code == PCN_OPENREQUEST || (code == PCN_CLICK && PCC_NOTIFISMICROBITMAPHIT(tree))) {
            HPCNODE n = PCC_NOTIFGETNODE(tree);
            // The flag in the record is the state before the action, so its opposite is what to
            // show.
            PCT_SHOWCHILDREN(tree, n, !PCC_NOTIFISNODEOPENED(tree));
        }
    };
    Click(1, MicroX(1));  // a's button
    ASSERT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, TextX(2), 2 * h + 1));
    EXPECT_EQ(Text(PCC_NOTIFGETNODE(tree)), "a1");
    SendMessageA(tree, WM_LBUTTONDBLCLK, 0, At(1, TextX(1)));
    ASSERT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, TextX(1), 2 * h + 1));
    EXPECT_EQ(Text(PCC_NOTIFGETNODE(tree)), "b") << "closed again";
    EXPECT_FALSE(PCC_NOTIFISNODEOPENED(tree));
}

TEST_F(PcTreeControl, NotificationRecordFromAPointFollowsScrolling) {
    HPCNODE root = Add(nullptr, {"root"}, true)[0];
    // With root that makes 31 lines in a view about ten lines high, enough to scroll.
    std::vector<const char*> many(30, "n");
    Add(root, many);
    EXPECT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, MicroX(0), 1));
    EXPECT_EQ(PCC_NOTIFGETNODE(tree), root);
    EXPECT_EQ(PCC_NOTIFGETINDEX(tree), 0);
    EXPECT_TRUE(PCC_NOTIFISMICROBITMAPHIT(tree));
    EXPECT_TRUE(PCC_NOTIFISNODEOPENED(tree));
    EXPECT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, MicroX(1), h + 1));
    EXPECT_FALSE(PCC_NOTIFISMICROBITMAPHIT(tree)) << "a node without a button";

    SendMessageA(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageA(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    // Two lines are scrolled away, so the fourth line in view, place 3, has index 5.
    EXPECT_TRUE(PCC_CONVERTPOINTTONOTIF(tree, 300, 3 * h + 1));
    EXPECT_EQ(PCC_NOTIFGETINDEX(tree), 5) << "the index counts the lines scrolled away";
    SendMessageA(tree, WM_VSCROLL, SB_BOTTOM, 0);
    // The point is at 12 * h - 1, below the window's last line. A failed conversion also empties
    // the record instead of keeping the former hit.
    EXPECT_FALSE(PCC_CONVERTPOINTTONOTIF(tree, 10, 9 * h + h - 1 + 2 * h));
    EXPECT_EQ(PCC_NOTIFGETNODE(tree), nullptr);
    EXPECT_EQ(PCC_NOTIFGETINDEX(tree), -1);
    EXPECT_FALSE(PCC_CONVERTPOINTTONOTIF(tree, 10, -3));

    // Index -1 is accepted along with the real lines; -2 is the first value refused.
    EXPECT_EQ(PCC_SETITEMDROPTRACKINGRECT(tree, 4, 0), 0);
    EXPECT_EQ(PCC_SETITEMDROPTRACKINGRECT(tree, -1, 0), 0);
    EXPECT_EQ(PCC_SETITEMDROPTRACKINGRECT(tree, -2, 0), -1);
}

TEST_F(PcTreeControl, SelectionByMouseKeepsSeveralNodesForADrag) {
    HPCNODE root = Add(nullptr, {"r"})[0];
    Add(root, {"a", "b", "c", "d"});  // shown: r a b c d
    Click(1, TextX(1));
    Click(3, TextX(1), true);
    Click(4, TextX(1), true);
    // Each Ctrl click adds to the selection and moves the anchor, so d is the anchor for the Shift
    // click below. That click replaces the selection with the range from b to d, which drops a.
    EXPECT_EQ(Selection(), "acd");
    EXPECT_EQ(PCC_GETSELECTIONCOUNT(tree), 3);
    Click(2, TextX(1), false, true);  // Shift: from the anchor d up to b
    EXPECT_EQ(Selection(), "bcd");

    // A press on a selected node keeps the others until the button comes up without a drag.
    heard.clear();
    Press(3, TextX(1));
    EXPECT_EQ(Selection(), "bcd");
    EXPECT_EQ(Codes(), std::vector<UINT>{PCN_CLICK});
    // The release without a drag reduces the selection to the pressed node, and PCN_SELCHANGE
    // comes only now.
    Release(3, TextX(1));
    EXPECT_EQ(Selection(), "c");
    EXPECT_EQ(Codes(), (std::vector<UINT>{PCN_CLICK, PCN_SELCHANGE}));

    // Ctrl on a selected node takes it out on release; a drag in between keeps it.
    Click(1, TextX(1), true);
    Keys(true, false);
    Press(3, TextX(1));
    // The move of 40 pixels starts a drag, so the release no longer takes c out. The same Ctrl
    // click without a move, below, does.
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, At(3, TextX(1) + 40));
    Release(3, TextX(1) + 40);
    Keys(false, false);
    EXPECT_EQ(Selection(), "ca");
    Click(3, TextX(1), true);
    EXPECT_EQ(Selection(), "a");

    // Closing a node deselects what it hides.
    Click(2, TextX(1), true);
    Click(0, TextX(0), true);
    EXPECT_EQ(Selection(), "abr");
    // a and b become hidden and leave the selection, while r itself stays selected.
    PCT_SHOWCHILDREN(tree, root, FALSE);
    EXPECT_EQ(Selection(), "r");
    // Deleting a selected node takes it out of the selection.
    PCC_DELETENODE(tree, root);
    EXPECT_EQ(PCC_GETSELECTIONCOUNT(tree), 0);
    EXPECT_EQ(PCC_GETFIRSTSELECTEDNODE(tree), nullptr);
}

TEST_F(PcTreeControl, DragStartsAfterTheDistanceOrTheTimeOut) {
    HPCNODE root = Add(nullptr, {"r"}, true)[0];
    HPCNODE a = Add(root, {"a"})[0];
    // The distance is one line height each way, so the moves below can be measured against it. A
    // distance of 0 is refused.
    ASSERT_EQ(PCC_SETDRAGDIST(tree, h, h), 0);
    EXPECT_EQ(PCC_SETDRAGDIST(tree, 0, 5), -1);

    heard.clear();
    Press(1, TextX(1));
    EXPECT_EQ(GetCapture(), tree);
    // h - 1 pixels sideways is one short of the distance. The next move goes exactly h down and
    // starts the drag, and the third goes farther without starting another.
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(TextX(1) + h - 1, h + h / 2));
    EXPECT_EQ(Codes(), (std::vector<UINT>{PCN_CLICK, PCN_SELCHANGE})) << "not far enough";
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(TextX(1), h + h / 2 + h));
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(TextX(1), h + h / 2 + 3 * h));
    ASSERT_EQ(Codes(), (std::vector<UINT>{PCN_CLICK, PCN_SELCHANGE, PCN_DRAGSTART}))
        << "one drag start per press";
    EXPECT_EQ(heard.back().node, a);
    EXPECT_EQ(heard.back().index, 1);
    EXPECT_NE(GetCapture(), tree) << "the drag runs a capture of its own";
    Release(1, TextX(1));

    // Presses that start nothing: on the expand button, below the lines.
    heard.clear();
    Press(0, MicroX(0));
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(MicroX(0), 5 * h));
    Press(7, TextX(0));
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(TextX(0), 2 * h));
    EXPECT_EQ(Codes(), std::vector<UINT>{PCN_CLICK});

    // Held without moving: after the time-out; a release before it starts nothing.
    ASSERT_EQ(PCC_SETDRAGSTARTTIMEOUT(tree, 50), 0);
    heard.clear();
    Press(1, TextX(1));
    Release(1, TextX(1));
    // Four times the time-out passes with no drag, so the release must have cancelled the wait. As
    // a was selected already, its PCN_SELCHANGE comes from the release and not from the press.
    Pump(200);
    EXPECT_EQ(Codes(), (std::vector<UINT>{PCN_CLICK, PCN_SELCHANGE}));
    heard.clear();
    Press(1, TextX(1));
    // Waits for the second code for up to 5 seconds, so a slow machine delays the test but does
    // not fail it.
    DWORD end = GetTickCount() + 5000;
    while (Codes().size() < 2 && (int)(end - GetTickCount()) > 0) Pump(20);
    EXPECT_EQ(Codes(), (std::vector<UINT>{PCN_CLICK, PCN_DRAGSTART}));
    Release(1, TextX(1));
}

TEST_F(PcTreeControl, NotificationCallbacksMayDeleteNodesOrDestroyTheControl) {
    HPCNODE root = Add(nullptr, {"r"}, true)[0];
    HPCNODE a = Add(root, {"a"})[0];
    // The node being dragged is deleted from inside its own notification. The control still has to
    // return from that call and take the release that follows without using the node.
    on_notify = [&](UINT code) {
        if (code == PCN_DRAGSTART) PCC_DELETENODE(tree, PCC_NOTIFGETNODE(tree));
    };
    Press(1, TextX(1));
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(TextX(1), 6 * h));
    Release(1, TextX(1));
    EXPECT_EQ(PCT_GETFIRSTCHILD(tree, root), nullptr);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].node, a);

    // The control goes in the middle of a click; the program hears of its nodes.
    on_notify = [&](UINT code) {
        // Destroys the window while its own mouse handler is waiting for the callback to return.
        // Click then sends the release to a handle that no longer exists, which has no effect.
        if (code == PCN_CLICK) DestroyWindow(tree);
    };
    gone.clear();
    Click(0, TextX(0));
    EXPECT_FALSE(IsWindow(tree));
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_EQ(PCT_GETROOTNODE(tree), nullptr);
}

// One line drawn into a bitmap: the pictures' magenta is transparent, the selection covers the
// text alone or the pictures too, a greyed node takes its button's greyed form, and the drop
// place is framed.
TEST(PcTreeDrawing, LinesShowPicturesSelectionGreyingAndTheDropFrame) {
    const int W = 240, H = 21;
    BITMAPINFO bi = {};
    // The negative height stores the rows from the top down, so pixel (x, y) is simply element y *
    // W + x.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, surface);
    // A 16x16 picture: green with a magenta border; buttons in blue (plain) and red (greyed).
    auto solid = [&](COLORREF fill, COLORREF border) {
        HBITMAP b = CreateCompatibleBitmap(screen, 16, 16);
        HDC m = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(m, b);
        RECT all = {0, 0, 16, 16}, inner = {3, 3, 13, 13};
        HBRUSH outer = CreateSolidBrush(border), in = CreateSolidBrush(fill);
        FillRect(m, &all, outer);
        FillRect(m, &inner, in);
        DeleteObject(outer);
        DeleteObject(in);
        // The bitmap is released from this DC before it is returned, since a bitmap can be
        // selected into only one DC at a time.
        SelectObject(m, old);
        DeleteDC(m);
        return b;
    };
    const COLORREF magenta = RGB(255, 0, 255), green = RGB(0, 160, 0);
    HBITMAP picture = solid(green, magenta);
    HBITMAP blue = solid(RGB(0, 0, 255), magenta), red = solid(RGB(255, 0, 0), magenta);

    PctNodes nodes;
    PctDefs defs;
    ASSERT_EQ(defs.DefinePicture(0, picture, picture), 0);
    // The second and fourth bitmaps are the greyed forms. Open and closed share their bitmaps
    // here, so the colour depends on greying alone.
    ASSERT_EQ(defs.DefineMicro(0, blue, red, blue, red), 0);
    PctNodes::Spec spec;
    spec.text = "node";
    spec.picture[0] = 0;
    spec.micro = 0;
    std::vector<PctNodes::Id> made;
    ASSERT_TRUE(nodes.Add(0, {spec}, &made));
    PctNodes::Id id = made[0];
    PctLook look;
    for (PctSlot& s : look.slots) s = {28, 21, true};
    look.space_before = look.space_after = 4;
    PctLine line = {{id, 0}, true, 30, false, false};
    // Computed with the same text width, 30, as the line, so that these boxes match the places
    // where the line is drawn.
    PctBoxes b = look.Layout(0, true, false, 30);

    auto pixel = [&](int x, int y) {
        // The bitmap keeps red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has
        // them the other way round: 0x00FF0000 read here becomes RGB(255, 0, 0).
        DWORD v = static_cast<DWORD*>(bits)[y * W + x];
        return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    };
    auto draw = [&]() {
        RECT all = {0, 0, W, H};
        // Repainting the background removes the former drawing, so each check sees only the
        // current state.
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        PctDraw_Line(dc, nodes, defs, look, line, 0, 0);
        // GDI may hold drawing calls back, so they are flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
    };
    const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
    // A 16 pixel picture centred in a 28 pixel slot starts 6 pixels in, and 1 more is inside its 3
    // pixel border. Vertically it starts at (21 - 16) / 2 = 2, so row 3 is border as well.
    const int picture_border_x = b.picture_left[0] + 6 + 1, mid = H / 2;  // inside the magenta

    draw();
    EXPECT_EQ(pixel(b.picture_left[0] + 14, mid), green);
    EXPECT_EQ(pixel(picture_border_x, 3), window) << "magenta is transparent";
    EXPECT_EQ(pixel(b.micro_left + 14, mid), RGB(0, 0, 255));

    nodes.Click(id, false, false);
    draw();
    EXPECT_EQ(pixel(picture_border_x, 3), highlight) << "the selection runs under the picture";
    EXPECT_EQ(pixel(b.text_box_right - 1, 1), highlight);
    EXPECT_EQ(pixel(b.text_box_right + 1, 1), window);
    look.text_only_highlight = true;
    draw();
    EXPECT_EQ(pixel(picture_border_x, 3), window) << "the text alone is marked";
    EXPECT_EQ(pixel(b.text_box_left + 1, 1), highlight);

    // The node is still selected and the text-only setting is still on, so this drawing shows
    // greying, selection and drop frame together.
    nodes.Gray(id, true);
    line.drop = true;
    draw();
    EXPECT_EQ(pixel(b.micro_left + 14, mid), RGB(255, 0, 0)) << "the greyed button";
    EXPECT_EQ(pixel(b.text_box_left + 1, 3), GetSysColor(COLOR_GRAYTEXT))
        << "a greyed node's selection is grey";
    const COLORREF frame = GetSysColor(COLOR_WINDOWTEXT);
    // On the left the frame covers item_left - 1 and item_left. On the right it must stay off
    // item_right - 2.
    EXPECT_EQ(pixel(b.item_left - 1, mid), frame);
    EXPECT_EQ(pixel(b.item_left, mid), frame);
    EXPECT_EQ(pixel(b.item_right, mid), frame);
    EXPECT_NE(pixel(b.item_right - 2, mid), frame) << "clear of the text's last pixels";
    EXPECT_EQ(pixel(b.item_left + 10, 0), frame);

    // The surface is still selected into this DC, so the DC is deleted first; a selected bitmap
    // cannot be deleted.
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    for (HBITMAP x : {surface, picture, blue, red}) DeleteObject(x);
}

}  // namespace
