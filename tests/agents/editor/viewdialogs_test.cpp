// The view's commands that ask through dialogs, in the editor's frame: find and replace with
// their remembered texts and histories, the search windows, text not found, go to line, run
// agent, the agent template, colours, tab stops, and each dialog's help context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"
#include "dialog_script.h"
#include "editor_fixture.h"

namespace {

using Entries = std::vector<std::string>;

// Each test drives one dialog command of the view from start to end. It fills the edit control
// with SetText and issues a command through Run, whose script answers the dialog while it is open.
// Afterwards it reads the result from the text, the selection, the status bar panes, the search
// windows or the message boxes that app has gathered. Selections are character offsets in which a
// line end counts as two, so the texts given to SetText decide the numbers expected.
class ViewDialogs : public NewScriptTest {
  protected:
    // The replace window test closes the frame itself, so CloseMainFrame has to bear being called
    // a second time here.
    void TearDown() override { app.CloseMainFrame(); }
    void SetText(const std::string& text, int caret = 0) {
        view->SetWindowText(text.c_str());
        view->GetEditCtrl().SetSel(caret, caret);
    }
    std::string Text() { return view->GetText().str(); }
    // Start and end offsets. Equal numbers mean a bare caret with nothing selected.
    std::pair<int, int> Sel() {
        int s = 0, e = 0;
        view->GetEditCtrl().GetSel(s, e);
        return {s, e};
    }
    // Runs the command with the script answering its dialog; the help context while it was open.
    DWORD Run(UINT nCommand, std::function<void(HWND)> answer) {
        DWORD context = 0;
        // The script has to stand before the command is issued, because Command comes back only
        // after the dialog has closed. The help context is read inside the script for the same
        // reason: by the time Command returns it is 0 again.
        DialogScript script([&](HWND h) {
            context = view->GetDialogHelp();
            answer(h);
        });
        app.Command(nCommand);
        // Without this check a command that opened no dialog would leave answer uncalled, and the
        // test would go on to examine an unchanged view.
        EXPECT_TRUE(script.Ran()) << nCommand;
        EXPECT_EQ(view->GetDialogHelp(), 0u) << "none once the dialog is gone";
        return context;
    }
    std::string Pane(int index) { return frame->GetStatusBar().GetPaneText(index).str(); }
};

TEST_F(ViewDialogs, FindKeepsTextAndHistoryBetweenCommandsAndFindNextWindowOpensAtTheTop) {
    SetText("alpha beta\r\nalpha gamma\r\nAlpha");
    // Cleared first, so that the flag seen after the command can only come from the find.
    QuillSetRecolour(FALSE);
    DWORD context = Run(ID_EDIT_FIND, [](HWND h) {
        TypeInto(h, IDC_FIND_TEXT, "alpha");
        // Enter and a click on IDOK are different answers here: a successful search started with
        // Enter leaves a Find Next window behind, while IDOK only searches.
        PressEnterIn(h, IDC_FIND_TEXT);
    });
    // MFC forms the help context of a command by adding 0x10000 to its ID, and the other dialogs
    // below follow the same rule.
    EXPECT_EQ(context, 0x10000u + ID_EDIT_FIND);
    EXPECT_EQ(Sel(), std::make_pair(0, 5));
    EXPECT_TRUE(QuillNeedsRecolour());
    CFindNextDlg* next = view->GetSearchWindows().FindNext();
    ASSERT_NE(next, nullptr) << "left with Find Next and found: the Find Next window";
    CRect rect;
    next->GetWindowRect(&rect);
    EXPECT_EQ(rect.top, 0);
    // The window searches on, with the case the dialog had (matched: the third is "Alpha").
    Click(next->m_hWnd, IDC_NEXT_FIND);
    // "alpha beta" takes 10 characters and its line end 2, so the second line starts at 12 and its
    // "alpha" ends at 17.
    EXPECT_EQ(Sel(), std::make_pair(12, 17));
    Click(next->m_hWnd, IDC_NEXT_FIND);
    // "Alpha" stands at 25 to 30. A search that ignored case would stop there instead of wrapping
    // to 0.
    EXPECT_EQ(Sel(), std::make_pair(0, 5)) << "round from the top, past Alpha";

    // The next Find shows the remembered text and history; a second text joins the history.
    std::string shown;
    Entries listed;
    Run(ID_EDIT_FIND, [&](HWND h) {
        shown = TextOf(h, IDC_FIND_TEXT);
        listed = ComboEntries(h, IDC_FIND_TEXT);
        // The box opens with "alpha" in it, and the typed word has to replace that text, not join
        // it. The history checked below holds plain "gamma".
        FocusOn(h, IDC_FIND_TEXT);
        TypeInto(h, IDC_FIND_TEXT, "gamma");
        Click(h, IDOK);
    });
    EXPECT_EQ(shown, "alpha");
    EXPECT_EQ(listed, (Entries{"alpha"}));
    // The newest text comes first in the history.
    EXPECT_EQ(Strings(view->GetFindHistory()), (Entries{"gamma", "alpha"}));
    EXPECT_EQ(Sel(), std::make_pair(18, 23));
    // The same pointer as before: the window from the first search is neither closed nor made
    // again.
    EXPECT_EQ(view->GetSearchWindows().FindNext(), next) << "plain OK opens no new window";

    // Find Next (F3) searches for the remembered text again.
    SetText("gamma gamma");
    app.Command(ID_EDIT_FIND_NEXT);
    // SetText left the caret at 0, and a match that begins right at the caret counts. The second
    // F3 goes on from the end of that selection and finds 6 to 11.
    EXPECT_EQ(Sel(), std::make_pair(0, 5));
    app.Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(Sel(), std::make_pair(6, 11));

    // Cancel searches nothing.
    Run(ID_EDIT_FIND, [](HWND h) { Click(h, IDCANCEL); });
    EXPECT_EQ(Sel(), std::make_pair(6, 11));
}

TEST_F(ViewDialogs, TextNotFoundIsReportedAndOpensNoWindow) {
    SetText("alpha");
    Run(ID_EDIT_FIND, [](HWND h) {
        TypeInto(h, IDC_FIND_TEXT, "zeta");
        PressEnterIn(h, IDC_FIND_TEXT);
    });
    EXPECT_TRUE(view->IsNotFound());
    // Asserted, since the next line reads the first entry.
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "String \"zeta\" not found.");
    // The dialog was left with Enter, as in the test above, so it is the failed search that keeps
    // the window from opening.
    EXPECT_EQ(view->GetSearchWindows().FindNext(), nullptr);
    // The next command starts afresh.
    Run(ID_EDIT_FIND, [](HWND h) {
        TypeInto(h, IDC_FIND_TEXT, "alpha");
        Click(h, IDOK);
    });
    // The not-found state belongs to the last search, and a later hit must clear it.
    EXPECT_FALSE(view->IsNotFound());
}

TEST_F(ViewDialogs, ReplaceAllOfAByAaDoublesEachAOnce) {
    SetText("banana\r\nAa");
    DWORD context = Run(ID_EDIT_REPLACE, [](HWND h) {
        TypeInto(h, IDC_FIND_WHAT, "a");
        FocusOn(h, IDC_REPLACE_WITH);
        TypeInto(h, IDC_REPLACE_WITH, "aa");
        Click(h, IDC_REPLACE_ALL_BUTTON);
    });
    EXPECT_EQ(context, 0x10000u + ID_EDIT_REPLACE);
    // The search has to resume behind the inserted text. "banana" has three matches and grows from
    // 6 to 9 characters; if the new "aa" were searched again, the replacing would never end. The
    // capital A stays as it is and only the small one after it is doubled.
    EXPECT_EQ(Text(), "baanaanaa\r\nAaa") << "the view's case: matched";
    EXPECT_EQ(view->GetFindText(), "a");
    EXPECT_EQ(view->GetReplaceText(), "aa");
    // Replace All finishes the job at once, so no window is left for further steps.
    EXPECT_EQ(view->GetSearchWindows().Replace(), nullptr);
}

TEST_F(ViewDialogs, ReplaceWindowReplacesTheRememberedTextAndSearchesOn) {
    SetText("one two one two");
    Run(ID_EDIT_REPLACE, [](HWND h) {
        TypeInto(h, IDC_FIND_WHAT, "two");
        FocusOn(h, IDC_REPLACE_WITH);
        TypeInto(h, IDC_REPLACE_WITH, "2");
        Click(h, IDC_FIND_NEXT_BUTTON);
    });
    // Find Next in the dialog only selects the first match; nothing is replaced until the window's
    // button is clicked.
    EXPECT_EQ(Sel(), std::make_pair(4, 7));
    CReplaceNextDlg* replace = view->GetSearchWindows().Replace();
    ASSERT_NE(replace, nullptr);
    CRect rect;
    replace->GetWindowRect(&rect);
    EXPECT_EQ(rect.top, 0);
    Click(replace->m_hWnd, IDC_NEXT_REPLACE);
    EXPECT_EQ(Text(), "one 2 one two");
    // The text became two characters shorter, so the second "two", once at 12, is now found at 10
    // to 13.
    EXPECT_EQ(Sel(), std::make_pair(10, 13)) << "the next one is selected";
    // A Replace command that ends with Find Next makes a new window in place of this one.
    HWND old = replace->m_hWnd;
    Run(ID_EDIT_REPLACE, [](HWND h) {
        FocusOn(h, IDC_FIND_WHAT);
        TypeInto(h, IDC_FIND_WHAT, "one");
        FocusOn(h, IDC_REPLACE_WITH);
        TypeInto(h, IDC_REPLACE_WITH, "1");
        Click(h, IDC_FIND_NEXT_BUTTON);
    });
    EXPECT_FALSE(::IsWindow(old));
    replace = view->GetSearchWindows().Replace();
    ASSERT_NE(replace, nullptr);
    Click(replace->m_hWnd, IDC_NEXT_REPLACE_ALL);
    // The new window works with the new pair: both "one" become "1", while the remaining "two" of
    // the earlier search is left alone.
    EXPECT_EQ(Text(), "1 2 1 two");
    EXPECT_EQ(Strings(view->GetFindHistory()), (Entries{"one", "two"}));
    EXPECT_EQ(Strings(view->GetReplaceHistory()), (Entries{"1", "2"}));

    // The windows go with the view.
    HWND last = replace->m_hWnd;
    app.CloseMainFrame();
    EXPECT_FALSE(::IsWindow(last));
}

TEST_F(ViewDialogs, GotoLineHoldsTheNumberToTheScriptAndBringsTheLineUp) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += "last";
    SetText(text, (int)text.size());
    struct Case {
        const char* typed;
        int line;  // 1-based
    } cases[] = {{"20", 20}, {"0", 1}, {"-4", 1}, {"999", 61}, {"x", 1}};
    for (const Case& c : cases) {
        DWORD context = Run(ID_VIEW_GOTO_LINE, [&](HWND h) {
            TypeInto(h, IDC_GOTO_NUMBER, c.typed);
            Click(h, IDOK);
        });
        EXPECT_EQ(context, 0x10000u + ID_VIEW_GOTO_LINE);
        // EM_LINEINDEX counts lines from 0 and gives the offset of the line's first character,
        // where the bare caret is expected.
        int start = (int)view->SendMessage(EM_LINEINDEX, (WPARAM)(c.line - 1));
        EXPECT_EQ(Sel(), std::make_pair(start, start)) << c.typed;
        int first = (int)view->SendMessage(EM_GETFIRSTVISIBLELINE);
        if (c.line <= 40) {
            EXPECT_EQ(first, c.line - 1) << c.typed;
        }
        // Pane 5 shows the line and pane 6 the column, both counted from 1.
        EXPECT_EQ(Pane(5), std::to_string(c.line)) << c.typed;
        EXPECT_EQ(Pane(6), "1") << c.typed;
    }
    // Cancel goes nowhere.
    auto before = Sel();
    Run(ID_VIEW_GOTO_LINE, [](HWND h) {
        TypeInto(h, IDC_GOTO_NUMBER, "5");
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(Sel(), before);
}

TEST_F(ViewDialogs, RunAgentHistoryLivesInTheViewBetweenCommands) {
    DWORD context = Run(ID_RUN_AGENT, [](HWND h) {
        TypeInto(h, IDC_RUN_NEW_ENTRY, "courier.stp");
        Click(h, IDC_RUN_ADD);
        Click(h, IDOK);
    });
    EXPECT_EQ(context, 0x10000u + ID_RUN_AGENT);
    EXPECT_EQ(Strings(view->GetRunHistory()), (Entries{"courier.stp"}));
    Entries opened;
    Run(ID_RUN_AGENT, [&](HWND h) {
        // Read before anything is added, so it shows what the view handed to the new dialog.
        opened = ListEntries(h, IDC_RUN_HISTORY);
        TypeInto(h, IDC_RUN_NEW_ENTRY, "other.stp");
        Click(h, IDC_RUN_ADD);
        // Add changes only the dialog's list. The view takes the list over on OK, so "other.stp"
        // is lost with Cancel.
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(opened, (Entries{"courier.stp"}));
    EXPECT_EQ(Strings(view->GetRunHistory()), (Entries{"courier.stp"}));
    EXPECT_EQ(Text(), "") << "the command starts nothing and writes nothing";
}

TEST_F(ViewDialogs, AgentTemplateReplacesTheSelectionWithTheSkeleton) {
    SetText("<*before*>XXafter");
    // "<*before*>" is 10 characters long, so 10 to 12 selects just "XX", which the skeleton must
    // replace.
    view->GetEditCtrl().SetSel(10, 12);
    QuillSetRecolour(FALSE);
    DWORD context = Run(ID_TOOLS_AGENT_TEMPLATE, [](HWND h) {
        TypeInto(h, IDC_AGENT_NAME, "Courier");
        Click(h, IDOK);
    });
    EXPECT_EQ(context, 0x10000u + ID_TOOLS_AGENT_TEMPLATE);
    const std::string text = Text();
    // Ten characters of old text, fifteen of the skeleton's first line and its line end make 27.
    // The nine at the end are "))", a line end and "after".
    EXPECT_EQ(text.substr(0, 27), "<*before*>:(mm, Courier,(\r\n");
    EXPECT_EQ(text.substr(text.size() - 9), "))\r\nafter");
    // The offsets are restored, not the old text: 10 to 12 now covers the first two characters of
    // the skeleton.
    EXPECT_EQ(Sel(), std::make_pair(10, 12)) << "the caret and selection come back";
    EXPECT_TRUE(QuillNeedsRecolour());
    // Cancel inserts nothing.
    const std::string kept = Text();
    Run(ID_TOOLS_AGENT_TEMPLATE, [](HWND h) { Click(h, IDCANCEL); });
    EXPECT_EQ(Text(), kept);
}

TEST_F(ViewDialogs, ColorsOnOKChangeTheViewsColoursAndCancelChangesNone) {
    const QuillColours before = view->GetColours();
    // Chooses an element and then a colour as a user would. LB_SETCURSEL does not notify the
    // parent, so LBN_SELCHANGE is sent by hand after each selection; without it the dialog would
    // not learn of the choice.
    auto pick = [](HWND h, const char* element, COLORREF colour) {
        HWND elements = ::GetDlgItem(h, IDC_ELEMENT_LIST);
        int at = (int)::SendMessageA(elements, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)element);
        ::SendMessageA(elements, LB_SETCURSEL, at, 0);
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_ELEMENT_LIST, LBN_SELCHANGE),
                       (LPARAM)elements);
        HWND colours = ::GetDlgItem(h, IDC_COLOR_LIST);
        int n = (int)::SendMessageA(colours, LB_GETCOUNT, 0, 0);
        // The colours are found by their item data, which holds the COLORREF, so neither their
        // order nor their labels matter.
        for (int i = 0; i < n; ++i)
            if ((COLORREF)::SendMessageA(colours, LB_GETITEMDATA, i, 0) == colour)
                ::SendMessageA(colours, LB_SETCURSEL, i, 0);
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_COLOR_LIST, LBN_SELCHANGE), (LPARAM)colours);
    };
    // Cancel has to come first: both rounds compare with the colours saved in before, and OK
    // changes two of them.
    for (int button : {IDCANCEL, IDOK}) {
        Entries elements;
        std::string first;
        COLORREF shownComment = 0;
        DWORD context = Run(ID_VIEW_COLORS, [&](HWND h) {
            elements = ListEntries(h, IDC_ELEMENT_LIST);
            HWND colours = ::GetDlgItem(h, IDC_COLOR_LIST);
            int sel = (int)::SendMessageA(colours, LB_GETCURSEL, 0, 0);
            // No selection gives the index -1, which is mapped to a value that no RGB colour has.
            shownComment =
                sel < 0 ? (COLORREF)-1 : (COLORREF)::SendMessageA(colours, LB_GETITEMDATA, sel, 0);
            first = TextOf(h, IDC_ELEMENT_LIST);
            pick(h, "Comments", RGB(128, 0, 128));
            pick(h, "Text", RGB(0, 0, 128));
            Click(h, button);
        });
        EXPECT_EQ(context, 0x10000u + ID_VIEW_COLORS);
        EXPECT_EQ(elements, (Entries{"Comments", "Primitives", "Suffixes", "Text", "Twiddles"}));
        EXPECT_EQ(shownComment, before.comment) << "the first element's colour is selected";
        const QuillColours& now = view->GetColours();
        EXPECT_EQ(now.comment, button == IDOK ? RGB(128, 0, 128) : before.comment);
        EXPECT_EQ(now.text, button == IDOK ? RGB(0, 0, 128) : before.text);
        // The three elements that were not picked must keep their colours in both rounds.
        EXPECT_EQ(now.primitive, before.primitive);
        EXPECT_EQ(now.twiddle, before.twiddle);
        EXPECT_EQ(now.suffix, before.suffix);
    }
    // A colour that is not in the list leaves the list without a selection.
    view->SetPrimitivesColor(RGB(1, 2, 3));
    // Starts as a valid index, so the LB_ERR expected below can only have come from the list.
    int selected = 0;
    Run(ID_VIEW_COLORS, [&](HWND h) {
        HWND elements = ::GetDlgItem(h, IDC_ELEMENT_LIST);
        int at =
            (int)::SendMessageA(elements, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Primitives");
        ::SendMessageA(elements, LB_SETCURSEL, at, 0);
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_ELEMENT_LIST, LBN_SELCHANGE),
                       (LPARAM)elements);
        selected = (int)::SendDlgItemMessageA(h, IDC_COLOR_LIST, LB_GETCURSEL, 0, 0);
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(selected, LB_ERR);
}

TEST_F(ViewDialogs, SetTabStopsShowsCharactersAndKeepsDialogUnits) {
    std::string shown;
    DWORD context = Run(ID_VIEW_TAB_STOPS, [&](HWND h) {
        shown = TextOf(h, IDC_TAB_STOPS);
        TypeInto(h, IDC_TAB_STOPS, "17");
        Click(h, IDOK);  // refused: the dialog stays
        TypeInto(h, IDC_TAB_STOPS, "4");
        Click(h, IDOK);
    });
    EXPECT_EQ(context, 0x10000u + ID_VIEW_TAB_STOPS);
    EXPECT_EQ(shown, "8");
    // One message box for the refused 17, and none for the 4 that followed in the same dialog.
    EXPECT_EQ(app.boxes.size(), 1u);
    // The dialog speaks in characters, the view in dialog units, of which four make one average
    // character: 4 characters give 16.
    EXPECT_EQ(view->m_nTabStops, 16);
    // A tab now moves the column to 5.
    SetText("\tx", 1);
    view->UpdateCaretPosition();
    EXPECT_EQ(Pane(6), "5");
    Run(ID_VIEW_TAB_STOPS, [](HWND h) {
        TypeInto(h, IDC_TAB_STOPS, "2");
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(view->m_nTabStops, 16) << "Cancel keeps the tab stops";
}

TEST_F(ViewDialogs, F1InEachDialogOpensItsCommandsHelp) {
    for (UINT command : {ID_EDIT_FIND, ID_EDIT_REPLACE, ID_VIEW_GOTO_LINE, ID_RUN_AGENT,
                         ID_TOOLS_AGENT_TEMPLATE, ID_VIEW_COLORS, ID_VIEW_TAB_STOPS}) {
        // Emptied for each command, so that the single entry expected below belongs to this
        // dialog.
        app.help.clear();
        Run(command, [](HWND h) {
            // What the system makes of F1 pressed in the focused control (the key itself is
            // input of the whole desktop, which other programs share; one of them can even
            // hold the foreground, and the focus, for a moment: then the first control).
            const UINT kKeyF1 = 0x004D;
            // Both messages are posted, not sent, so the dialog's own message loop takes them in
            // order: first the help request, then the Cancel that closes the dialog and lets Run
            // return.
            HWND control = ::GetFocus();
            if (!control || !::IsChild(h, control))
                control = ::GetNextDlgTabItem(h, nullptr, FALSE);
            ::PostMessageA(control, kKeyF1, 0, 0);
            ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_EQ(app.help.size(), 1u) << command;
        EXPECT_EQ(app.help[0].data, 0x10000u + command) << command;
        EXPECT_EQ(app.help[0].command, (UINT)HELP_CONTEXT) << command;
    }
}

}  // namespace
