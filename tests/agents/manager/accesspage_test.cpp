// The Access page over the main strip: the group shown, Save of that group's file (made when
// missing, reported when it fails), Save's enabling, the layout, and the index written when the
// page's dialog goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/manager/accessindex.h"
#include "agents/manager/accesspage.h"
#include "agents/manager/accesstree.h"
#include "agents/manager/managerfiles.h"
#include "agents/manager/resource.h"
#include "agents/manager/resourcetree.h"
#include "strip_fixture.h"

namespace {

// Save puts this line ahead of the sections. The files the tests write themselves lack it, so its
// presence also shows that a file was written by Save.
const char kHeader[] =
    "// access file - created by the Agent Manager - please do not modify by hand!\r\n";

// Lays the value out low byte first, whatever the host's order: Dword(20) gives the bytes 14 00 00
// 00.
std::string Dword(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 0xFF);
    return s;
}

// An index of the groups, as the manager lays it out.
std::string IndexOf(const std::vector<std::pair<std::string, std::string>>& groups) {
    // The eight-byte tag and three DWORDs make 20 bytes, which is why the first record starts at
    // offset 20.
    std::string out = std::string("ZLAC0100") + Dword(12) + Dword(20) + Dword(groups.size());
    uint32_t r = 20;
    for (size_t i = 0; i < groups.size(); ++i) {
        // A record is two DWORDs, a length byte and the name, then a length byte and the file
        // name. With "office" at 20 the value lies at 20 + 9 + 6 = 35, and the next record at 35 +
        // 1 + 10 = 46.
        uint32_t value = r + 9 + groups[i].first.size();
        uint32_t next = value + 1 + groups[i].second.size();
        // Records are chained by file offset, and a next offset of 0 ends the chain. Lengths take
        // one byte, so a name must stay below 256 characters.
        out += Dword(i + 1 < groups.size() ? next : 0) + Dword(value);
        out += (char)groups[i].first.size() + groups[i].first;
        out += (char)groups[i].second.size() + groups[i].second;
        r = next;
    }
    return out;
}

class AccessPageTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        SetManagerStartDirectory(dir.Path());
    }
    void TearDown() override {
        StripTest::TearDown();
        SetManagerStartDirectory("");
    }
    // Call this before ShowAccess: the page reads the index when it is made.
    void UseIndex(const std::string& bytes) {
        WriteBytes(dir / "groups.idx", bytes);
        SetDefault(ManagerRoot() + "\\Access\\component", "groups.idx");
    }
    // The returned dialog belongs to the strip and lasts until the strip turns to another page;
    // after that the pointer must be fetched again.
    DAdidoAccess* ShowAccess() {
        DAdidoTab* strip = MakeMainStrip();
        strip->OnPage(ID_PAGE_ACCESS);
        page = static_cast<DAdidoAccess*>(strip->GetAccessPage()->GetPageDialog());
        return page;
    }
    BOOL SaveEnabled() { return page->GetDlgItem(IDC_SAVE_ACCESS)->IsWindowEnabled(); }
    // The command goes straight to the page and is handled before SendMessage returns. It does not
    // depend on the button being enabled, so tests check that separately.
    void PressSave() {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_ACCESS, BN_CLICKED),
                          (LPARAM)page->GetDlgItem(IDC_SAVE_ACCESS)->m_hWnd);
    }
    // Gives the rectangle in the page's client coordinates, so it does not depend on where the
    // page itself lies.
    CRect Place(UINT id) {
        CRect r;
        page->GetDlgItem(id)->GetWindowRect(&r);
        page->ScreenToClient(&r);
        return r;
    }
    DAdidoAccess* page = nullptr;
};

TEST_F(AccessPageTest, AccessFileOfTheGroupOnShowIsShownAndSaved) {
    // "alpha" comes last in the index and "default" is present too, so showing "alpha" proves that
    // the choice follows the sorted order, not the record order or the default name.
    UseIndex(
        IndexOf({{"office", "office.zla"}, {"default", "default.zla"}, {"alpha", "alpha.zla"}}));
    WriteBytes(dir / "alpha.zla", "[r]\r\nC:\\\r\n[end]\r\n");
    WriteBytes(dir / "default.zla", "[w]\r\nD:\\\r\n[end]\r\n");
    ASSERT_TRUE(ShowAccess());
    CComboBox* groups = static_cast<CComboBox*>(page->GetDlgItem(IDC_ACCESS_GROUP));
    ASSERT_EQ(groups->GetCount(), 3);
    EXPECT_EQ(groups->GetCurSel(), 0);
    EXPECT_EQ(page->m_strGroup, "alpha") << "the alphabetically first group";
    CAccessTree* access = page->GetAccessTree();
    ASSERT_TRUE(access);
    HPCNODE r = access->GetClassNode("[r]");
    ASSERT_TRUE(r);
    ASSERT_TRUE(access->GetFirstChild(r));
    EXPECT_EQ(access->GetNodeText(access->GetFirstChild(r)), "C:\\");
    EXPECT_EQ(access->GetFirstChild(access->GetClassNode("[w]")), nullptr);
    // Filling the tree from the file does not count as a change.
    EXPECT_FALSE(SaveEnabled());

    // A drop enables Save; Save writes the shown group's file and leaves the default group's.
    page->SendMessage(WM_DROPFILES, 0, 0);
    // The message carries no drop handle and adds no node. It just marks the page as changed, so
    // the saved text is the old one with the header in front.
    EXPECT_TRUE(SaveEnabled());
    PressSave();
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(ReadBytes(dir / "alpha.zla"), std::string(kHeader) + "[r]\r\nC:\\\r\n[end]\r\n");
    EXPECT_EQ(ReadBytes(dir / "default.zla"), "[w]\r\nD:\\\r\n[end]\r\n");

    // A deletion enables Save; a save that fails is told and leaves Save on.
    access->DeleteNode(access->GetFirstChild(r));
    EXPECT_TRUE(SaveEnabled());
    // Share mode 0 keeps others from opening the file while this handle is open, which makes the
    // next save fail.
    HANDLE held =
        CreateFileA(dir / "alpha.zla", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    app.boxes.clear();
    PressSave();
    // Closed ahead of the assertions, so that a failing one cannot leave the file locked.
    CloseHandle(held);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0],
              "Unable to save the access file " + std::string((LPCSTR)(dir / "alpha.zla")) + ".");
    EXPECT_TRUE(SaveEnabled());
    PressSave();
    EXPECT_FALSE(SaveEnabled());
    // The last path under "[r]" is gone, and a class without paths gets no section, so just the
    // header and the end mark remain.
    EXPECT_EQ(ReadBytes(dir / "alpha.zla"), std::string(kHeader) + "[end]\r\n");
}

TEST_F(AccessPageTest, AccessFileMissingOnAFreshSetUpIsMadeBySave) {
    // Without UseIndex the page sets up an index of its own, holding the group "default".
    ASSERT_TRUE(ShowAccess());
    EXPECT_EQ(page->m_strGroup, "default");
    CString index = TreeValue("Access\\component");
    EXPECT_TRUE(FileExists(dir / index)) << "the new index is in the record's directory";
    // Showing a group whose file is missing neither makes the file nor raises a message; Save
    // makes it.
    ASSERT_FALSE(FileExists(dir / "default.zla"));
    EXPECT_TRUE(app.boxes.empty());
    page->SendMessage(WM_DROPFILES, 0, 0);
    PressSave();
    EXPECT_EQ(ReadBytes(dir / "default.zla"), std::string(kHeader) + "[end]\r\n");
    EXPECT_FALSE(SaveEnabled());
}

TEST_F(AccessPageTest, AccessPageLaysItsControlsOverThePlace) {
    ASSERT_TRUE(ShowAccess());
    CRect refresh = Place(IDC_REFRESH_RESOURCES);
    // Odd sizes make the rounding count: half is 250 and quarter is 120. Save then runs from 377
    // to 495, the same right edge as the access tree below it.
    const int W = 501, H = 333;
    ASSERT_TRUE(page->PlaceInRect(CRect(7, 9, 7 + W, 9 + H)));
    CRect whole;
    page->GetWindowRect(&whole);
    page->GetParent()->ScreenToClient(&whole);
    EXPECT_EQ(whole, CRect(7, 9, 7 + W, 9 + H));
    // The line height is measured because dialog units scale with the font.
    const int h = Place(IDC_SAVE_ACCESS).Height(), half = W / 2, quarter = (half - 10) / 2;
    ASSERT_GT(h, 0);
    const struct {
        UINT id;
        CRect rect;
    } expected[] = {
        {IDC_RESOURCES_LABEL, CRect(5, 5, 5 + half - 10, 5 + h)},
        {IDC_RESOURCE_TREE, CRect(5, h + 10, 5 + half - 10, H - 5)},
        {IDC_GROUP_LABEL, CRect(half + 5, 5, half + 5 + quarter - 2, 5 + h)},
        {IDC_SAVE_ACCESS,
         CRect(half + 5 + quarter + 2, 5, half + 5 + quarter + 2 + quarter - 2, 5 + h)},
        {IDC_ACCESS_LABEL, CRect(half + 10, 2 * h + 10, half + 10 + half - 20, 3 * h + 10)},
        {IDC_ACCESS_TREE, CRect(half + 5, 3 * h + 15, half + 5 + half - 10, H - 5)},
    };
    for (const auto& e : expected) EXPECT_EQ(Place(e.id), e.rect) << e.id;
    // The combo box's closed height is its own; its left, top and width follow the place.
    CRect combo = Place(IDC_ACCESS_GROUP);
    EXPECT_EQ(combo.left, half + 5);
    EXPECT_EQ(combo.top, h + 10);
    EXPECT_EQ(combo.Width(), half - 10);
    EXPECT_EQ(Place(IDC_REFRESH_RESOURCES), refresh) << "Refresh keeps its place";
}

TEST_F(AccessPageTest, AccessIndexIsWrittenWhenThePageDialogGoes) {
    SetProperty("AgentMgr", "virtual", "1");
    ASSERT_TRUE(ShowAccess());
    CString index = dir / TreeValue("Access\\component");
    ASSERT_TRUE(FileExists(index));
    // Removed while the page is up, so finding it again later proves that leaving the page wrote
    // it.
    DeleteFileA(index);
    // The list belongs to the page data, not the dialog, so this reference stays good across the
    // page changes below.
    CResourceList& drives = mainTab->GetAccessPage()->GetDrives();
    EXPECT_FALSE(drives.IsEmpty()) << "the drives are read once, into the page data";
    mainTab->OnPage(ID_PAGE_LOG);
    EXPECT_EQ(mainTab->GetAccessPage()->GetPageDialog(), nullptr);
    EXPECT_TRUE(FileExists(index));
    // Made again over the same drives.
    int count = drives.GetCount();
    mainTab->OnPage(ID_PAGE_ACCESS);
    // An equal count shows that the second dialog did not add the drives again.
    EXPECT_EQ(drives.GetCount(), count);
    page = static_cast<DAdidoAccess*>(mainTab->GetAccessPage()->GetPageDialog());
    ASSERT_TRUE(page && page->GetResourceTree());
    // The list outlived the first tree, so its node handles must have been renewed to name nodes
    // of the new one.
    EXPECT_EQ(page->GetResourceTree()->GetNodeText(
                  drives.GetObjectAt(drives.GetHeadPosition())->m_hResourceNode),
              drives.GetObjectAt(drives.GetHeadPosition())->m_strName);
}

}  // namespace
