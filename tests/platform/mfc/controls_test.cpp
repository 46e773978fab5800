// Controls of the framework tier: bitmap buttons, and windows that delete themselves.
#include <gtest/gtest.h>

#include "dialog_template.h"
#include "platform/mfc/mfc.h"
#include "recording_app.h"

namespace {

HBITMAP Solid(COLORREF colour) {
    HDC screen = ::GetDC(nullptr);
    HBITMAP bm = ::CreateCompatibleBitmap(screen, 8, 8);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, bm);
    RECT rc = {0, 0, 8, 8};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(mem, &rc, brush);
    ::DeleteObject(brush);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return bm;
}

TEST(BitmapButton, DrawsThePictureOfItsStateAndFallsBackToTheUpOne) {
    DialogTemplate t("buttons", 100, 60);
    t.Add("BUTTON", 1070, BS_OWNERDRAW, 5, 5, 20, 20, "NOSUCHPICTURE");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    CBitmapButton button;
    EXPECT_FALSE(button.AutoLoad(1070, &dlg)) << "no up picture of that name";
    button.m_bitmap.Attach(Solid(RGB(255, 0, 0)));
    button.m_bitmapSel.Attach(Solid(RGB(0, 255, 0)));
    button.m_bitmapDisabled.Attach(Solid(RGB(0, 0, 255)));
    button.SizeToContent();
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(8, 8));
    // The parent's WM_DRAWITEM reaches the button; the picture lands in the DC.
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, canvas);
    struct {
        UINT state;
        COLORREF drawn;
    } cases[] = {
        {0, RGB(255, 0, 0)},
        {ODS_SELECTED, RGB(0, 255, 0)},
        {ODS_DISABLED, RGB(0, 0, 255)},
        {ODS_FOCUS, RGB(255, 0, 0)},  // no focus picture: the up one
    };
    for (const auto& c : cases) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = 1070;
        dis.itemState = c.state;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = mem;
        dis.rcItem = {0, 0, 8, 8};
        EXPECT_TRUE(dlg.SendMessage(WM_DRAWITEM, 1070, (LPARAM)&dis));
        EXPECT_EQ(::GetPixel(mem, 4, 4), c.drawn) << c.state;
    }
    ::SelectObject(mem, old);
    ::DeleteObject(canvas);
    ::DeleteDC(mem);
    dlg.DestroyWindow();
}

// A window object that deletes itself when its window goes, as the programs' trees do.
class SelfDeleting : public CWnd {
  public:
    explicit SelfDeleting(bool* gone) : m_gone(gone) {}
    ~SelfDeleting() override { *m_gone = true; }
    void OnNcDestroy() {
        CWnd::OnNcDestroy();
        delete this;
    }
    bool* m_gone;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfDeleting, CWnd)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST(NcDestroy, AnObjectMayDeleteItselfInItsHandler) {
    bool gone = false;
    auto* wnd = new SelfDeleting(&gone);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND h = wnd->m_hWnd;
    ::DestroyWindow(h);
    EXPECT_TRUE(gone);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

// A window whose creation is refused (WM_CREATE answers -1) deletes itself once, and the
// creator learns that it had a window.
class Refusing : public CWnd {
  public:
    explicit Refusing(int* deletes) : m_deletes(deletes) {}
    int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override {
        ++*m_deletes;
        delete this;
    }
    int* m_deletes;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Refusing, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(NcDestroy, ARefusedCreationLeavesNoObjectAndSaysSo) {
    int deletes = 0;
    auto* wnd = new Refusing(&deletes);
    EXPECT_FALSE(wnd->CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(deletes, 1);
    struct Probe : CWnd {
        static BOOL MadeWindow() { return LastCreateMadeWindow(); }
    };
    EXPECT_TRUE(Probe::MadeWindow());
    // A class that does not exist: no window, the object is the caller's.
    CWnd plain;
    EXPECT_FALSE(plain.CreateEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_FALSE(Probe::MadeWindow());
    EXPECT_EQ(plain.m_hWnd, nullptr);
}

}  // namespace
