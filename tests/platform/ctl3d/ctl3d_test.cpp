// Tests of the 3D dialog look: which borders become sunken edges, the registrations, and dialogs
// treated by hand and automatically.
#include <windows.h>
#include <gtest/gtest.h>

#include "platform/ctl3d/ctl3d.h"
#include "platform/ctl3d/ctl3dlook.h"
#include "platform/mfc/dialog_template.h"

namespace {

// The look is checked first as plain decisions and then on real windows. Ctl3d_Look turns a
// control's kind, styles and chosen flags into new styles, and Ctl3dRegistry counts registrations,
// neither needing a window. The dialog tests open a template whose procedure adds more controls on
// WM_INITDIALOG, then measure with Sunken what an explicit pass or the automatic treatment did to
// them. Automatic treatment needs a registration first and stops with the last unregistration, so
// the order of calls in those tests matters.
TEST(Ctl3dLook, FlatBordersOfTheChosenKindsBecomeSunkenEdges) {
    // A treated control trades WS_BORDER for WS_EX_CLIENTEDGE and keeps its other bits: {V | B, 4}
    // becomes {V, E | 4}. A control that already has the edge, has no border, or is of a kind not
    // chosen comes back unchanged.
    const uint32_t B = WS_BORDER, E = WS_EX_CLIENTEDGE, V = WS_VISIBLE | WS_CHILD;
    const struct {
        const char* cls;
        Ctl3dStyles in;
        unsigned flags;
        Ctl3dStyles out;
    } cases[] = {
        {"ListBox", {V | B, 0}, CTL3D_ALL, {V, E}},
        {"LISTBOX", {V | B, 4}, CTL3D_LISTBOXES, {V, E | 4}},
        {"Edit", {V | B, 0}, CTL3D_ALL, {V, E}},
        {"Edit", {V | B, 0}, CTL3D_LISTBOXES, {V | B, 0}},
        {"ListBox", {V | B, E}, CTL3D_ALL, {V | B, E}},
        {"ListBox", {V, 0}, CTL3D_ALL, {V, 0}},
        {"Button", {V | B, 0}, CTL3D_ALL, {V | B, 0}},
        {"ComboBox", {V | B, 0}, CTL3D_ALL, {V | B, 0}},
        {"Static", {V | B, 0}, CTL3D_ALL, {V | B, 0}},
    };
    for (const auto& c : cases) {
        Ctl3dStyles got = Ctl3d_Look(Ctl3d_KindOf(c.cls), c.in, c.flags);
        EXPECT_TRUE(got == c.out) << c.cls << " " << std::hex << c.in.style << " -> " << got.style
                                  << "/" << got.ex_style;
    }
    EXPECT_EQ(Ctl3d_KindOf(nullptr), CTL3D_KIND_OTHER);
}

TEST(Ctl3dLook, RegistrationsCountAndTheLastOneEndsTheAutomaticLook) {
    Ctl3dRegistry r;
    // The two variables only lend their addresses as distinct owners; their values play no part.
    int a = 0, b = 0;
    EXPECT_FALSE(r.SetAutomatic(&a)) << "not registered";
    EXPECT_FALSE(r.Unregister(&a));
    r.Register(&a);
    r.Register(&a);
    r.Register(&b);
    EXPECT_TRUE(r.SetAutomatic(&a));
    // One of a's two registrations remains, so its automatic request stays in force until the
    // second call takes the last one away.
    EXPECT_TRUE(r.Unregister(&a));
    EXPECT_TRUE(r.Registered(&a)) << "registered twice";
    EXPECT_TRUE(r.AnyAutomatic());
    EXPECT_TRUE(r.Unregister(&a));
    EXPECT_FALSE(r.Registered(&a));
    EXPECT_FALSE(r.AnyAutomatic()) << "b never asked for it";
    EXPECT_TRUE(r.Registered(&b));
}

// A dialog that adds a bordered list box and a bordered button by code when it opens.
INT_PTR CALLBACK AddsControls(HWND dlg, UINT msg, WPARAM, LPARAM) {
    // FALSE leaves every other message to the dialog manager's default handling.
    if (msg != WM_INITDIALOG) return FALSE;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // For a child window the menu argument carries the control's id, by which GetDlgItem finds it
    // later.
    CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 80, 60, dlg, (HMENU)201,
                  inst, nullptr);
    CreateWindowA("BUTTON", "Go", WS_CHILD | WS_VISIBLE | WS_BORDER, 100, 10, 50, 20, dlg,
                  (HMENU)202, inst, nullptr);
    return TRUE;
}

class Ctl3dDialog : public ::testing::Test {
  protected:
    // The dialog is modeless, so this returns as soon as it is open, and the caller must destroy
    // it.
    HWND Open() {
        DialogTemplate t("3D", 200, 100);
        t.Add("EDIT", 101, WS_BORDER | WS_TABSTOP, 10, 60, 60, 12);
        return CreateDialogIndirectA(GetModuleHandleA(nullptr), t.Get(), nullptr, AddsControls);
    }
    static bool Sunken(HWND dlg, int id) {
        HWND c = GetDlgItem(dlg, id);
        RECT w, cl;
        GetWindowRect(c, &w);
        GetClientRect(c, &cl);
        // Style bits alone don't prove the look, since Windows keeps the old frame until it is
        // told to recalculate it. The 80 pixel list box must therefore have a client width of 76
        // with the edge and 78 with the flat border.
        bool edge = GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE;
        bool flat = GetWindowLongA(c, GWL_STYLE) & WS_BORDER;
        // The frame was recalculated: a sunken edge is two pixels on each side.
        EXPECT_EQ((w.right - w.left) - cl.right, edge ? 4 : flat ? 2 : 0) << id;
        return edge && !flat;
    }
};

TEST_F(Ctl3dDialog, APassGivesTheDialogsFlatListBoxTheSunkenEdge) {
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(Sunken(dlg, 201)) << "a list box made by code is flat";
    EXPECT_TRUE(Sunken(dlg, 101)) << "the template's edit is sunken already";
    // The call succeeds although the flags leave the list box out; success doesn't mean that a
    // control changed.
    EXPECT_TRUE(Ctl3dSubclassDlg(dlg, CTL3D_EDITS));
    EXPECT_FALSE(Sunken(dlg, 201)) << "list boxes were not asked for";
    EXPECT_TRUE(Ctl3dSubclassDlg(dlg, CTL3D_ALL));
    EXPECT_TRUE(Sunken(dlg, 201));
    EXPECT_FALSE(Sunken(dlg, 202)) << "a button draws its own 3D look";
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dlg, 202), GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(Ctl3dSubclassDlg(dlg, CTL3D_ALL)) << "a second pass is harmless";
    EXPECT_TRUE(Sunken(dlg, 201));
    DestroyWindow(dlg);
    // The handle is stale by now and must be refused.
    EXPECT_FALSE(Ctl3dSubclassDlg(dlg, CTL3D_ALL));
}

TEST_F(Ctl3dDialog, AutomaticSubclassingTreatsEveryDialogUntilTheProgramUnregisters) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    EXPECT_FALSE(Ctl3dAutoSubclass(inst)) << "not registered";
    EXPECT_FALSE(Ctl3dUnregister(inst));
    ASSERT_TRUE(Ctl3dRegister(inst));
    ASSERT_TRUE(Ctl3dAutoSubclass(inst));
    // No explicit pass follows here, so a sunken list box can only come from the automatic
    // treatment.
    HWND dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(Sunken(dlg, 201)) << "treated after its WM_INITDIALOG";
    // The dialog's own procedure still gets its messages.
    EXPECT_EQ(SendMessageA(dlg, WM_GETDLGCODE, 0, 0), DefDlgProcA(dlg, WM_GETDLGCODE, 0, 0));
    DestroyWindow(dlg);
    EXPECT_TRUE(Ctl3dUnregister(inst));
    // A fresh dialog is needed, as the earlier one was treated while the registration stood.
    dlg = Open();
    EXPECT_FALSE(Sunken(dlg, 201)) << "no longer after the unregistration";
    DestroyWindow(dlg);
}

}  // namespace
