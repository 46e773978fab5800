// The Run Agent, Agent Creation Template and Set Tab Stops dialogs, and the colour list box of
// Choose Color.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/common/colorcombobox.h"
#include "agents/common/colorlistbox.h"
#include "agents/editor/dialogres.h"
#include "agents/editor/runagentdlg.h"
#include "agents/editor/tabstopsdlg.h"
#include "agents/editor/templatedlg.h"
#include "dialog_script.h"
#include "platform/mfc/dialog_template.h"
#include "platform/mfc/mfc.h"

namespace {

using Entries = std::vector<std::string>;

// The same script runs once with OK and once with Cancel, each time on a new dialog with the same
// two entries, so the closing button is the only difference. The script stores what it sees in
// locals, and the checks follow once DoModal has returned.
TEST(RunAgent, AddAndRemoveEditTheListThatOKHandsBackAndCancelDrops) {
    for (int button : {IDOK, IDCANCEL}) {
        DialogsApp app;
        CRunAgentDlg dlg;
        dlg.m_history.AddTail("first");
        dlg.m_history.AddTail("second");
        Entries opened, afterRemovingNothing;
        bool focusInField = false;
        DialogScript script([&](HWND h) {
            opened = ListEntries(h, IDC_RUN_HISTORY);
            // Another program on the desktop can take the foreground away; taking it back
            // gives the dialog the focus it keeps.
            if (!::IsChild(h, ::GetFocus())) ::SetForegroundWindow(h);
            focusInField = ::GetFocus() == ::GetDlgItem(h, IDC_RUN_NEW_ENTRY);
            Click(h, IDC_RUN_REMOVE);  // nothing selected
            afterRemovingNothing = ListEntries(h, IDC_RUN_HISTORY);
            TypeInto(h, IDC_RUN_NEW_ENTRY, "third");
            Click(h, IDC_RUN_ADD);
            TypeInto(h, IDC_RUN_NEW_ENTRY, "");
            Click(h, IDC_RUN_ADD);  // an empty entry
            ::SendDlgItemMessageA(h, IDC_RUN_HISTORY, LB_SETCURSEL, 0, 0);
            // The list is now first, second, third and the empty entry. Removing index 0 moves the
            // others up, so index 1, selected next, is "third" and not "second".
            Click(h, IDC_RUN_REMOVE);
            ::SendDlgItemMessageA(h, IDC_RUN_HISTORY, LB_SETCURSEL, 1, 0);
            Click(h, button);
        });
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_EQ(opened, (Entries{"first", "second"}));
        EXPECT_TRUE(focusInField);
        EXPECT_EQ(afterRemovingNothing, opened);
        if (button == IDOK) {
            // The empty entry is kept like any other, and the entry selected at OK comes back in
            // m_strSelected.
            EXPECT_EQ(Strings(dlg.m_history), (Entries{"second", "third", ""}));
            EXPECT_EQ(dlg.m_strSelected, "third");
        } else {
            EXPECT_EQ(Strings(dlg.m_history), opened) << "Cancel leaves the history";
        }
    }
}

TEST(Skeleton, TemplateDialogOffersAgentNameAndBuildsTheSkeletonOfTheTypedName) {
    DialogsApp app;
    DAdidoTemplateDlg dlg;
    // A name set beforehand does not reach the field, which opens with "Agent Name" all the same.
    dlg.m_strAgentName = "Old";
    std::string shown;
    DialogScript script([&](HWND h) {
        shown = TextOf(h, IDC_AGENT_NAME);
        TypeInto(h, IDC_AGENT_NAME, "Courier");
        Click(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "Agent Name");
    EXPECT_EQ(dlg.m_strAgentName, "Courier");
    const CString& skeleton = dlg.MakeSkeleton();
    // The 19 characters run up to the colon of the first inner call: 6 before the name, 7 for
    // "Courier" and 6 after it.
    EXPECT_EQ(skeleton.Left(19), ":(mm, Courier,(\r\n\t:");
    EXPECT_EQ(dlg.m_strSkeleton, skeleton);
    EXPECT_EQ(skeleton.Right(4), "))\r\n");
}

TEST(TabStops, SetTabStopsRefusesOutOfRangeTextsAndStaysOpen) {
    DialogsApp app;
    CSetTabStops dlg;
    dlg.m_nTabStops = 8;
    std::string shown;
    std::vector<bool> openAfter;
    DialogScript script([&](HWND h) {
        shown = TextOf(h, IDC_TAB_STOPS);
        // 0 and 17 lie just outside the range on either side; the other two texts hold no number
        // at all.
        for (const char* bad : {"0", "17", "abc", ""}) {
            TypeInto(h, IDC_TAB_STOPS, bad);
            Click(h, IDOK);
            openAfter.push_back(::IsWindowVisible(h) != FALSE);
        }
        TypeInto(h, IDC_TAB_STOPS, "4");
        Click(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "8");
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true, true}));
    // One message for each refused text and none for the accepted "4". The test stops here on a
    // wrong count, because the next lines index into the boxes.
    ASSERT_EQ(app.boxes.size(), 4u);
    EXPECT_NE(app.boxes[0].find("from 1 to 16"), std::string::npos) << app.boxes[0];
    EXPECT_NE(app.boxes[1].find("from 1 to 16"), std::string::npos) << app.boxes[1];
    EXPECT_EQ(dlg.m_nTabStops, 4);
}

TEST(ColourList, HoldsTheComboBoxsColoursInItsOrderAndDrawsThemAlike) {
    DialogsApp app;
    DialogTemplate t("colours", 200, 120);
    // Both controls are owner-drawn and sorted but hold no strings, so Windows gets their order by
    // asking for item comparisons, and each item's data is the colour itself.
    t.Add("COMBOBOX", 201, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, 5, 5, 80, 80);
    t.Add("LISTBOX", 202, LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 100, 5, 80, 100);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    CColorComboBox combo;
    CColorListBox list;
    ASSERT_TRUE(combo.AttachAndFill(201, &dlg));
    ASSERT_TRUE(list.AttachAndFill(202, &dlg));
    // Equal counts come first, since the loop uses one index for both controls.
    ASSERT_EQ(list.GetCount(), combo.GetCount());
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetItemData(i), combo.GetItemData(i)) << i;
    EXPECT_EQ(list.GetItemData(0), RGB(0, 0, 0)) << "darkest first";
    EXPECT_EQ(list.GetItemData(list.GetCount() - 1), RGB(255, 255, 255)) << "white last, once";
    EXPECT_EQ(list.GetItemHeight(0), CColorListBox::kItemHeight);

    // A colour added later takes its place in the order; one already there is found.
    int before = list.GetCount();
    EXPECT_EQ(list.FindOrAddColor(RGB(0, 128, 0)), list.FindColor(RGB(0, 128, 0)));
    int at = list.FindOrAddColor(RGB(100, 100, 100));
    // The count was taken before both calls, so a growth of one also shows that the green already
    // there was not added again.
    EXPECT_EQ(list.GetCount(), before + 1);
    EXPECT_EQ(list.GetItemData(at), RGB(100, 100, 100));
    // Black and white hold the two ends, so the grey has a neighbour on each side. The strict
    // comparisons also rule out an equal colour beside it.
    EXPECT_LT(CColorComboBox::CompareColors((COLORREF)list.GetItemData(at - 1), RGB(100, 100, 100)),
              0);
    EXPECT_GT(CColorComboBox::CompareColors((COLORREF)list.GetItemData(at + 1), RGB(100, 100, 100)),
              0);
    EXPECT_EQ(list.FindColor(RGB(1, 2, 3)), LB_ERR);

    // Drawing: the item filled with its colour, a selected one framed in the inverse colour.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    // The structure is filled by hand, so DrawItem is tested without the list having to paint on
    // the screen.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hDC = mem;
    dis.rcItem = {0, 0, 40, 20};
    dis.itemData = RGB(0, 0, 128);
    list.DrawItem(&dis);
    EXPECT_EQ(::GetPixel(mem, 20, 10), RGB(0, 0, 128));
    // The corner lies on the frame: each channel is 255 minus the item's, so 0, 0, 128 gives 255,
    // 255, 127.
    EXPECT_EQ(::GetPixel(mem, 0, 0), RGB(255, 255, 127));
    // Only the selection changes now, and drawing the item again must cover the old frame.
    dis.itemAction = ODA_SELECT;
    dis.itemState = 0;
    list.DrawItem(&dis);
    EXPECT_EQ(::GetPixel(mem, 0, 0), RGB(0, 0, 128)) << "the frame goes with the selection";
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    // The dialog owns both control windows and destroys them with itself, so the two objects let
    // go of them first.
    combo.UnsubclassWindow();
    list.UnsubclassWindow();
    dlg.DestroyWindow();
}

}  // namespace
