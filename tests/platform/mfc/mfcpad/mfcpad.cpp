// The class library's GUI test program: a frame with a toolbar and a status bar around an edit
// view, with the library's file commands, printing and print preview.
#include <windows.h>

#include "mfcpad_res.h"
#include "platform/mfc/mfc.h"

namespace {

// Builds a small text editor from the library's document, view, frame and application classes. The
// application registers one template, and opening the command line's document creates the frame,
// view and document from it. The document holds no text itself: loading, saving and clearing all
// go to its first edit view, and do nothing while there is none. Commands are split by message
// map, with printing and preview handled by the view, and new, open and printer setup by the
// application.
class CPadDoc : public CDocument {
    DECLARE_DYNCREATE(CPadDoc)
  public:
    CEditView* View() const {
        POSITION pos = GetFirstViewPosition();
        return pos ? dynamic_cast<CEditView*>(GetNextView(pos)) : nullptr;
    }
    void Serialize(CArchive& ar) override {
        if (CEditView* view = View()) view->SerializeRaw(ar);
    }
    void DeleteContents() override {
        if (CEditView* view = View()) view->SetWindowText("");
    }
};
IMPLEMENT_DYNCREATE(CPadDoc, CDocument)

class CPadView : public CEditView {
    DECLARE_DYNCREATE(CPadView)
  public:
    int OnCreate(LPCREATESTRUCT lpcs) {
        // The base class goes first and a -1 is passed on, so the font is only set on a view that
        // was created.
        if (CEditView::OnCreate(lpcs) == -1) return -1;
        // The size is in tenths of a point, so 100 is 10 points.
        m_font.CreatePointFont(100, "Courier New");
        SetFont(m_font);
        return 0;
    }
    void OnPrintCommand() { OnFilePrint(); }
    void OnPreviewCommand() { OnFilePrintPreview(); }
    // The caret's line, for the status bar.
    void OnUpdateLine(CCmdUI* pCmdUI) {
        int start = 0, end = 0;
        GetEditCtrl().GetSel(start, end);
        CString text;
        // EM_LINEFROMCHAR counts lines from 0, so 1 is added: a caret in the first line shows "Ln
        // 1". With a selection, the line of its end is shown.
        text.Format("Ln %d", (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)end) + 1);
        pCmdUI->Enable(TRUE);
        pCmdUI->SetText(text);
    }
    // A member, because the control goes on using the font after OnCreate returns.
    CFont m_font;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPadView, CEditView)

BEGIN_MESSAGE_MAP(CPadView, CEditView)
ON_WM_CREATE()
ON_COMMAND(ID_FILE_PRINT, OnPrintCommand)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPreviewCommand)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINE, OnUpdateLine)
END_MESSAGE_MAP()

// The toolbar's pictures, drawn here: a page, a folder, a disk, scissors, two pages, a
// clipboard, a printer and a magnifier.
HBITMAP MakeToolbarStrip() {
    // Eight pictures of 16 by 15 pixels side by side, a strip 128 wide. Their order must follow
    // the toolbar's buttons.
    const int n = 8, cx = 16, cy = 15;
    HDC screen = ::GetDC(nullptr);
    // Made to match the screen and not the memory DC, which starts with a monochrome bitmap and
    // would give a strip without colours.
    HBITMAP strip = ::CreateCompatibleBitmap(screen, cx * n, cy);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The old bitmap is kept to be selected back before the DC is deleted, which leaves the strip
    // free for use elsewhere.
    HGDIOBJ old = ::SelectObject(dc, strip);
    RECT all = {0, 0, cx * n, cy};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, black);
    // Coordinates are relative to picture i: for i = 2, l = 2 and r = 14 the box runs from x = 34
    // to 46. Rectangle leaves out the right and bottom edges.
    auto box = [&](int i, int l, int t, int r, int b, COLORREF fill) {
        HBRUSH brush = ::CreateSolidBrush(fill);
        HGDIOBJ ob = ::SelectObject(dc, brush);
        ::Rectangle(dc, i * cx + l, t, i * cx + r, b);
        ::SelectObject(dc, ob);
        ::DeleteObject(brush);
    };
    // LineTo does not draw the end point itself.
    auto line = [&](int i, int x1, int y1, int x2, int y2) {
        ::MoveToEx(dc, i * cx + x1, y1, nullptr);
        ::LineTo(dc, i * cx + x2, y2);
    };
    box(0, 3, 1, 13, 14, RGB(255, 255, 255));  // new: a page
    box(1, 1, 5, 15, 13, RGB(255, 255, 0));    // open: a folder
    box(1, 2, 3, 7, 6, RGB(255, 255, 0));
    box(2, 2, 2, 14, 14, RGB(0, 0, 128));  // save: a disk
    box(2, 5, 2, 11, 7, RGB(255, 255, 255));
    line(3, 4, 1, 10, 10);  // cut: scissors
    line(3, 11, 1, 5, 10);
    box(3, 2, 9, 7, 14, RGB(255, 255, 255));
    box(3, 9, 9, 14, 14, RGB(255, 255, 255));
    box(4, 1, 1, 9, 10, RGB(255, 255, 255));  // copy: two pages
    box(4, 6, 5, 14, 14, RGB(255, 255, 255));
    box(5, 2, 2, 13, 14, RGB(128, 64, 0));  // paste: a clipboard
    box(5, 5, 5, 14, 14, RGB(255, 255, 255));
    box(6, 4, 1, 12, 6, RGB(255, 255, 255));  // print: a printer
    box(6, 1, 6, 15, 12, RGB(192, 192, 192));
    box(6, 4, 10, 12, 14, RGB(255, 255, 255));
    ::Ellipse(dc, 7 * cx + 2, 2, 7 * cx + 11, 11);  // preview: a magnifier
    line(7, 9, 9, 14, 14);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(black);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The caller gets the bitmap handle; nothing here deletes it.
    return strip;
}

class CPadFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPadFrame)
  public:
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        // Ten entries but eight pictures: the two separators take none, so ID_EDIT_CUT uses
        // picture 3.
        static const UINT buttons[] = {
            ID_FILE_NEW,  ID_FILE_OPEN,  ID_FILE_SAVE, ID_SEPARATOR,  ID_EDIT_CUT,
            ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW};
        // The leading separator is the pane for prompts; the indicators follow it.
        static const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_LINE, ID_INDICATOR_CAPS,
                                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        // Any step that fails returns -1, which makes the creation of the frame fail.
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.SetBitmap(m_strip) ||
            !m_wndToolBar.SetButtons(buttons, 10))
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(panes, 5)) return -1;
        return 0;
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.x = cs.y = 40;
        cs.cx = 640;
        cs.cy = 480;
        return CFrameWnd::PreCreateWindow(cs);
    }
    // Drawn while the frame object is constructed, so it is ready when OnCreate hands it to the
    // toolbar.
    HBITMAP m_strip = MakeToolbarStrip();
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPadFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CPadFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CPadApp : public CWinApp {
  public:
    CPadApp() : CWinApp("MfcPad") {}
    BOOL InitInstance() override {
        SetDialogBkColor();
        // Keeps up to 4 recent files.
        LoadStdProfileSettings(4);
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPadDoc),
                                              RUNTIME_CLASS(CPadFrame), RUNTIME_CLASS(CPadView)));
        // Must come after the template is added and before m_pMainWnd is used, since opening the
        // document creates the main window. FALSE ends the program.
        if (!OpenCommandLineDocument()) return FALSE;
        m_pMainWnd->DragAcceptFiles();
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPadApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CPadApp theApp;

}  // namespace
