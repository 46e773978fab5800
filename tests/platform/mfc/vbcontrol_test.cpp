// Custom controls with numbered properties: a control class's model serves the typed calls, by
// index and by name, a property the control lacks is ignored, file channels name open files,
// and data exchange reads and writes a property.
#include <gtest/gtest.h>

#include <map>

#include "dialog_template.h"
#include "platform/mfc/mfc.h"
#include "recording_app.h"

namespace {

// A control of its own class whose properties are kept per window: 1 "Count" (number),
// 2 "Label" (text), 3 "Scale" (float); anything else is not there.
std::map<HWND, std::map<int, double>> g_numbers;
std::map<HWND, std::string> g_labels;

bool Known(int index) { return index >= 1 && index <= 3; }
int TestIndex(LPCSTR name) {
    if (lstrcmpiA(name, "Count") == 0) return 1;
    if (lstrcmpiA(name, "Label") == 0) return 2;
    if (lstrcmpiA(name, "Scale") == 0) return 3;
    return -1;
}
long TestGetNum(HWND h, int i, int e) { return Known(i) ? (long)g_numbers[h][i * 10 + e] : 0; }
void TestSetNum(HWND h, int i, int e, long v) {
    if (Known(i)) g_numbers[h][i * 10 + e] = v;
}
float TestGetFloat(HWND h, int i, int e) { return Known(i) ? (float)g_numbers[h][i * 10 + e] : 0; }
void TestSetFloat(HWND h, int i, int e, float v) {
    if (Known(i)) g_numbers[h][i * 10 + e] = v;
}
CString TestGetStr(HWND h, int i, int) { return i == 2 ? CString(g_labels[h]) : CString(); }
void TestSetStr(HWND h, int i, int, LPCSTR v) {
    if (i == 2) g_labels[h] = v;
}
const CVBControlModel kTestModel = {"VbTestControl", TestIndex,    TestGetNum, TestSetNum,
                                    TestGetFloat,    TestSetFloat, TestGetStr, TestSetStr};

class VbDialog : public CDialog {
  public:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_VBFloat(pDX, 1201, 3, scale);
        DDX_VBInt(pDX, 1201, 1, count);
    }
    float scale = 0;
    short count = 0;
};

TEST(VbControl, ModelServesTypedPropertiesByIndexAndNameAndIgnoresTheRest) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VbTestControl";
    RegisterClassA(&wc);
    ASSERT_TRUE(AfxRegisterVBControlModel(&kTestModel));
    DialogTemplate t("controls", 100, 60);
    t.Add("VbTestControl", 1201, 0, 5, 5, 40, 20);
    t.Add("STATIC", 1202, 0, 5, 30, 40, 10, "plain");
    VbDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));

    CVBControl control;
    ASSERT_TRUE(control.SubclassControl(1201, &dlg));
    EXPECT_EQ(control.GetModel(), &kTestModel);
    EXPECT_TRUE(control.SetNumProperty(1, 42L));
    EXPECT_TRUE(control.SetNumProperty("count", 7L, 2)) << "by name, another element";
    EXPECT_EQ(control.GetNumProperty(1), 42);
    EXPECT_EQ(control.GetNumProperty("Count", 2), 7);
    EXPECT_TRUE(control.SetStrProperty("Label", "hello"));
    EXPECT_EQ(control.GetStrProperty(2), "hello");
    EXPECT_TRUE(control.SetFloatProperty(3, 1.5f));
    EXPECT_FLOAT_EQ(control.GetFloatProperty(3), 1.5f);
    // What the control does not have: an unknown name calls nothing, an unknown index reads 0.
    EXPECT_FALSE(control.SetNumProperty("Nothing", 5L));
    EXPECT_EQ(control.GetNumProperty("Nothing"), 0);
    control.SetNumProperty(9, 5L);
    EXPECT_EQ(control.GetNumProperty(9), 0);
    EXPECT_EQ(control.GetStrProperty(9), "");

    // A window of a class without a model has no properties.
    CVBControl plain;
    ASSERT_TRUE(plain.SubclassControl(1202, &dlg));
    EXPECT_EQ(plain.GetModel(), nullptr);
    EXPECT_FALSE(plain.SetNumProperty(1, 3L));
    EXPECT_EQ(plain.GetNumProperty(1), 0);
    EXPECT_FALSE(CVBControl().SubclassControl(1299, &dlg)) << "no such control";

    // Data exchange with the control's properties.
    dlg.scale = 2.25f;
    dlg.count = 11;
    dlg.UpdateData(FALSE);
    EXPECT_FLOAT_EQ(control.GetFloatProperty(3), 2.25f);
    EXPECT_EQ(control.GetNumProperty(1), 11);
    control.SetNumProperty(1, 12L);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.count, 12);
    dlg.DestroyWindow();
}

TEST(VbControl, FileChannelsNameTheOpenFiles) {
    CFile file;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CString path = CString(temp) + "vbchannel.tmp";
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(CVBControl::GetChannel(1), nullptr);
    CVBControl::OpenChannel(&file, 1);
    EXPECT_EQ(CVBControl::GetChannel(1), &file);
    EXPECT_EQ(CVBControl::GetChannel(2), nullptr);
    EXPECT_TRUE(CVBControl::CloseChannel(1));
    EXPECT_FALSE(CVBControl::CloseChannel(1));
    EXPECT_EQ(CVBControl::GetChannel(1), nullptr);
    file.Close();
    DeleteFileA(path);
}

}  // namespace
