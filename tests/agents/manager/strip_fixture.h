// The manager's tab strips in tests: a window that hosts the main strip as the view does
// (passing the strip's notifications on), the tests' tree, and clicks on the strip's tabs.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include "agents/manager/dadidotab.h"
#include "manager_fixture.h"
#include "platform/mfc/ccmdui.h"
#include "testfiles.h"

class StripHost : public CWnd {
  public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CTarvikTab* strip = nullptr;
};

// Records what an update handler did.
class RecordingCmdUI : public CCmdUI {
  public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn; }
    int enabled = -1, checked = -1, radio = -1;
};

class StripTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The main strip on the host, its Log page shown.
    DAdidoTab* MakeMainStrip();
    void SetProperty(LPCSTR record, LPCSTR name, LPCSTR value);
    // A left click on the tab, at its middle as the strip lays it out now.
    void ClickTab(CTarvikTab* strip, int index);
    BOOL Radio(UINT nID);

    TempDir dir;
    ManagerTestApp app;
    StripHost host;
    DAdidoTab* mainTab = nullptr;
    CString startDirectory;
};

// The page dialog of a page data, or NULL.
HWND PageWindow(CVTabDlgs* page);
