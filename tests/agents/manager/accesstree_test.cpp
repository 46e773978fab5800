// The Access page's two trees without the page: the drop rule and drops, the class map and its
// pictures, Delete and its refusals, the access file read and written, Refresh, and the
// resource tree's sorted, cached subdirectories.
#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "agents/manager/accessres.h"
#include "agents/manager/accesstree.h"
#include "agents/manager/resourcetree.h"
#include "platform/mfc/carchive.h"
#include "platform/mfc/cfile.h"
#include "platform/mfc/recording_app.h"
#include "testfiles.h"

namespace {

// The test framework owns the registered object and runs it once around all tests. S_OK is
// demanded because S_FALSE would mean that OLE was already initialised on this thread.
class OleEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }
};
::testing::Environment* const g_ole = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

// The page both trees live on: it counts what the access tree tells it.
class CTestPage : public CWnd {
  public:
    // Counts run on for the life of the page, so a test compares against an earlier value or
    // starts from a new page.
    int drops = 0, deletions = 0;
    LRESULT OnDropFiles(WPARAM, LPARAM) {
        ++drops;
        return 0;
    }
    LRESULT OnNodeDeleted(WPARAM, LPARAM) {
        ++deletions;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// WM_DROPFILES is mapped as a plain message, so its parameters arrive untouched and need not hold
// a real drop handle.
BEGIN_MESSAGE_MAP(CTestPage, CWnd)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_MESSAGE(TREEN_NODEDELETED, OnNodeDeleted)
END_MESSAGE_MAP()

void Keys(bool ctrl) {
    // The whole table is read and written back so that other keys keep their state. The high bit,
    // 0x80, means down. Sent messages do not update this table, so a Ctrl click has to set it by
    // hand.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Texts come in sibling order, so comparing the vectors checks the order of the nodes as well as
// their names.
std::vector<std::string> Texts(CNodeCtrl* tree, HPCNODE parent) {
    std::vector<std::string> texts;
    for (HPCNODE n = tree->GetFirstChild(parent); n; n = tree->GetNextSibling(n))
        texts.push_back((LPCSTR)tree->GetNodeText(n));
    return texts;
}

// Compares exactly, case included, and gives the first match or null.
HPCNODE Child(CNodeCtrl* tree, HPCNODE parent, const std::string& text) {
    for (HPCNODE n = tree->GetFirstChild(parent); n; n = tree->GetNextSibling(n))
        if (text == (LPCSTR)tree->GetNodeText(n)) return n;
    return nullptr;
}

// A client point on the node's line, clear of its expand button; (-1, -1) when it is not shown.
POINT PointOf(CNodeCtrl* tree, HPCNODE node) {
    RECT client;
    tree->GetClientRect(&client);
    int step = tree->GetItemNodeHeight() / 2;
    for (int y = step / 2; y < client.bottom; y += step)
        if (tree->ConvertPointToNotif(250, y) && tree->NotifGetNode() == node) return {250, y};
    return {-1, -1};
}

// A plain click selects the node alone and a Ctrl click adds it to the selection. Ctrl is given
// both in the key table and in the message. A failed assertion here leaves just this helper, and
// the test goes on.
void Click(CNodeCtrl* tree, HPCNODE node, bool ctrl = false) {
    POINT p = PointOf(tree, node);
    ASSERT_GE(p.y, 0) << "the node is shown";
    Keys(ctrl);
    tree->SendMessage(WM_LBUTTONDOWN, ctrl ? MK_CONTROL : 0, MAKELPARAM(p.x, p.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Keys(false);
}

// Opens a closed node that has children and closes an open one, so two calls in a row bring it
// back to where it was.
void DoubleClick(CNodeCtrl* tree, HPCNODE node) {
    POINT p = PointOf(tree, node);
    ASSERT_GE(p.y, 0) << "the node is shown";
    tree->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x, p.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Sent straight to the tree, so the hidden window needs no keyboard focus.
void PressDelete(CWnd* tree) { tree->SendMessage(WM_KEYDOWN, VK_DELETE, 0); }

// Two trees on a hidden page over "drives" that are scratch directories.
class AccessTrees : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test in the same process, so registering must also succeed when the
        // class is already there.
        ASSERT_TRUE(PcTree_Register(GetModuleHandleA(nullptr)));
        // Clears what an interrupted run may have left in the registry, before the classes are
        // written.
        DeleteTree(root);
        Class("[r]", "Read");
        Class("[w]", "Write");
        Class("[rw]", "Read and write");
        TestApp().boxes.clear();
        for (const char* name : {"alpha", "beta", "gamma"}) {
            CreateDirectoryA(dir / name, nullptr);
            Drive(name, dir / name + "\\");
        }
    }
    void TearDown() override {
        // The page goes first: its trees hold nodes that refer to the drives and unlink them on
        // the way out, so the drives must still exist then.
        DestroyPage();
        drives.DeleteAll();
        DeleteTree(root);
        // A test that stopped halfway must not leave Ctrl down for the next one.
        Keys(false);
    }
    // The key's name is the class as written in access files, such as "[r]"; its default value is
    // the text shown in the tree.
    void Class(const char* key, const char* text) {
        SetDefault(root + "\\Access\\properties\\" + key, text);
    }
    // The list takes the object over, and DeleteAll releases it. The rights are left unset here,
    // so a test that needs other rights than the disk gives sets m_wRights itself.
    CResourceObject* Drive(const char* name, const CString& path) {
        CResourceObject* object = new CResourceObject;
        object->m_strName = name;
        object->SetPath(path);
        object->m_nPicture = CTarvikTree::kPicFixed;
        drives.AddTail(object);
        return object;
    }
    // Gives null when no drive has the name; callers that use the result at once rely on the name
    // being there.
    CResourceObject* Object(const char* name) {
        for (POSITION pos = drives.GetHeadPosition(); pos;) {
            CResourceObject* object = drives.GetNextObject(pos);
            if (object->m_strName == name) return object;
        }
        return nullptr;
    }
    // The registry classes and the drives must be ready before this call, because the trees read
    // them as they are made. The page stays hidden.
    void Build() {
        page = new CTestPage;
        ASSERT_TRUE(page->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 820, 620, nullptr, nullptr));
        // The two controls lie side by side, each 400 wide, so the column that PointOf probes
        // falls inside both.
        for (UINT id : {IDC_RESOURCE_TREE, IDC_ACCESS_TREE})
            ASSERT_TRUE(CreateWindowA(PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE,
                                      id == IDC_ACCESS_TREE ? 410 : 0, 0, 400, 600, page->m_hWnd,
                                      (HMENU)(UINT_PTR)id, GetModuleHandleA(nullptr), nullptr));
        // The tree objects attach to the controls by id, so the windows above have to exist first.
        resources = new CResourceTree(page, IDC_RESOURCE_TREE, &drives);
        access = new CAccessTree(page, IDC_ACCESS_TREE, &drives, root);
        ASSERT_TRUE(resources->m_hWnd && access->m_hWnd);
    }
    void DestroyPage() {
        // Makes a second call harmless: a test may destroy the page itself and TearDown still
        // calls this.
        if (!page) return;
        page->DestroyWindow();  // the trees delete themselves with their windows
        delete page;
        page = nullptr;
        resources = nullptr;
        access = nullptr;
    }
    // Look the handle up at each use: Refresh and a new page both give the drive another node.
    HPCNODE ResourceNode(const char* name) { return Object(name)->m_hResourceNode; }
    HPCNODE ClassNode(const char* key) { return access->GetClassNode(key); }
    // Stands in for the end of a mouse drag. What is dropped is the current selection of the
    // resource tree, so select there first; the target must be visible to have a point.
    BOOL DropOn(HPCNODE target) {
        return access->DropSelection(resources->m_hWnd, PointOf(access, target));
    }
    std::string Path(const char* name) { return (LPCSTR)(dir / name + "\\"); }

    CString root = TestRoot("AccessTree");
    TempDir dir;
    // Declared apart from the page on purpose: the list and the subdirectories cached in it
    // survive DestroyPage and serve the next Build.
    CResourceList drives;
    CTestPage* page = nullptr;
    CResourceTree* resources = nullptr;
    CAccessTree* access = nullptr;
};

TEST(DropRule, DropRuleTableOfRightsAndClasses) {
    const struct {
        const char* key;
        WORD rights;
    } keys[] = {{"[r]", 1},  {"[w]", 2},  {"[rw]", 3}, {"[RW]", 0},
                {"[wr]", 0}, {"[r] ", 0}, {"", 0},     {"[x]", 0}};
    for (const auto& k : keys) EXPECT_EQ(CAccessTree::ClassRights(k.key), k.rights) << k.key;
    // Rows: the resource's rights 0 to 3; columns: the class's.
    const bool allowed[4][4] = {
        {true, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    // A resource may go in when the class grants no right the resource lacks, that is when cls &
    // ~res is 0. Rights 1 into class 3 leaves 2, so it is refused; rights 3 into class 1 leaves 0.
    // The double negation turns the BOOL into a bool for comparing.
    for (WORD res = 0; res < 4; ++res)
        for (WORD cls = 0; cls < 4; ++cls)
            EXPECT_EQ(!!CAccessTree::MayGoInto(res, cls), allowed[res][cls])
                << "resource " << res << " class " << cls;
}

TEST_F(AccessTrees, DropRuleDropsWhatEachClassMayTakeAndGreysIt) {
    Build();
    HPCNODE rw = ClassNode("[rw]"), r = ClassNode("[r]");
    ASSERT_TRUE(rw && r);
    // Set on the object alone; the directory on disk stays writable, so the rule goes by the
    // stored rights.
    Object("beta")->m_wRights = kRightsRead;  // a read-only directory
    ASSERT_EQ(Object("alpha")->GetMeasuredRights(), kRightsReadWrite);

    // alpha and beta onto the class: beta may not go into "[rw]" and stays as it was.
    Click(resources, ResourceNode("alpha"));
    Click(resources, ResourceNode("beta"), true);
    ASSERT_EQ(resources->GetSelectionCount(), 2);
    EXPECT_TRUE(DropOn(rw));
    EXPECT_EQ(Texts(access, rw), std::vector<std::string>{Path("alpha")});
    EXPECT_TRUE(resources->IsNodeGrayed(ResourceNode("alpha")));
    EXPECT_FALSE(resources->IsNodeGrayed(ResourceNode("beta")));
    EXPECT_EQ(page->drops, 1);
    HPCNODE granted = Child(access, rw, Path("alpha"));
    // A grant is linked both ways: the object holds its access node, and the node's user data
    // holds the object. Both ends must be cleared together when either goes.
    EXPECT_EQ(Object("alpha")->m_hAccessNode, granted);
    EXPECT_EQ(access->GetNodeUserData(granted), (DWORD)(DWORD_PTR)Object("alpha"));
    EXPECT_EQ(access->GetNodeBitmap(granted, 0), access->GetPicture(CTarvikTree::kPicFixed));
    EXPECT_EQ(Object("beta")->m_hAccessNode, nullptr);

    // Onto a resource inside the class: into that class.
    Click(resources, ResourceNode("beta"));
    Click(resources, ResourceNode("gamma"), true);
    // The target is a resource node, so its parent class receives the drop. Beta is refused by
    // "[rw]" again and gamma goes in.
    EXPECT_TRUE(DropOn(granted));
    EXPECT_EQ(Texts(access, rw), (std::vector<std::string>{Path("alpha"), Path("gamma")}));
    EXPECT_EQ(page->drops, 2);

    // A granted (greyed) one is skipped in any class, as is the root.
    Click(resources, ResourceNode("beta"));
    Click(resources, ResourceNode("alpha"), true);
    Click(resources, resources->GetRootNode(), true);
    // Of the three selected just beta moves. Alpha stays where it was, so a resource is granted in
    // one class at a time.
    EXPECT_TRUE(DropOn(r));
    EXPECT_EQ(Texts(access, r), std::vector<std::string>{Path("beta")});
    EXPECT_EQ(Texts(access, rw).size(), 2u);

    // Onto the root: nothing.
    Click(resources, ResourceNode("gamma"));
    int drops = page->drops;
    EXPECT_FALSE(DropOn(access->GetRootNode()));
    EXPECT_EQ(page->drops, drops);

    // Sections follow the order of the classes in the tree and paths the order of the drops. "[w]"
    // holds nothing and is left out.
    ASSERT_TRUE(access->SaveAccessFile(dir / "out.zla"));
    EXPECT_EQ(ReadBytes(dir / "out.zla"),
              "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
              "[r]\r\n" +
                  Path("beta") + "\r\n[rw]\r\n" + Path("alpha") + "\r\n" + Path("gamma") +
                  "\r\n[end]\r\n");
}

TEST_F(AccessTrees, AccessTreeClassMapAndPicturesOfAFourthClass) {
    // Added before Build, since the classes are read when the access tree is made.
    Class("[x]", "Anything");
    Build();
    HPCNODE top = access->GetRootNode();
    EXPECT_EQ((LPCSTR)access->GetNodeText(top), std::string("agent access"));
    EXPECT_EQ((LPCSTR)resources->GetNodeText(resources->GetRootNode()),
              std::string("my resources"));
    // In the record's enumeration order, each class with the picture after the one before.
    EXPECT_EQ(Texts(access, top),
              (std::vector<std::string>{"Read", "Read and write", "Write", "Anything"}));
    const char* keys[] = {"[r]", "[rw]", "[w]", "[x]"};
    int first = access->GetFirstClassPicture();
    // The shared pictures are 0 to 5 and the page 6; the three class pictures follow.
    EXPECT_EQ(first, 7);
    int i = 0;
    // Class pictures are numbered by position, not by key: "[x]" is fourth and gets 7 + 3 = 10.
    for (HPCNODE n = access->GetFirstChild(top); n; n = access->GetNextSibling(n), ++i) {
        EXPECT_EQ(access->GetClassKey(n), keys[i]);
        EXPECT_EQ(access->GetClassNode(keys[i]), n);
        EXPECT_EQ(access->GetNodeBitmap(n, 0), first + i) << keys[i];
        EXPECT_EQ(access->GetNodeMicro(n), 0) << "classes show the expand button";
        // Zero marks a class. A dropped resource has a pointer here and a node read from a file
        // has kAccessNodeFromFile.
        EXPECT_EQ(access->GetNodeUserData(n), 0u);
    }
    EXPECT_EQ(access->GetClassKey(top), "");
    // The remote drive keeps its picture; the page took the next free number. The rights
    // pictures of the resource tree follow on, one per right.
    EXPECT_EQ(resources->GetPicture(CTarvikTree::kPicRemote), 2);
    EXPECT_EQ(resources->GetPicture(CTarvikTree::kPicPage), 6);
    // The same number is the first class picture in the access tree: each tree numbers its own
    // pictures, so a number means nothing in the other one.
    EXPECT_EQ(resources->GetRightsPicture(kRightsNone), 7);
    // In the resource tree picture 0 shows the rights and picture 1 the kind of drive. The access
    // tree shows the kind in picture 0.
    EXPECT_EQ(resources->GetNodeBitmap(ResourceNode("alpha"), 0),
              resources->GetRightsPicture(kRightsReadWrite));
    EXPECT_EQ(resources->GetNodeBitmap(ResourceNode("alpha"), 1), CTarvikTree::kPicFixed);

    // A class of any other key grants nothing, so anything may go in.
    Object("beta")->m_wRights = kRightsNone;
    Click(resources, ResourceNode("beta"));
    EXPECT_TRUE(DropOn(ClassNode("[x]")));
    EXPECT_EQ(Texts(access, ClassNode("[x]")), std::vector<std::string>{Path("beta")});
}

TEST_F(AccessTrees, AccessTreeWithoutClassesSaysSoAndShowsItsRoot) {
    // Takes away the classes that SetUp wrote. The value set next keeps the Access section itself
    // present, so what is missing is just its classes.
    DeleteTree(root);
    SetDefault(root + "\\Access\\name", "directory");
    Build();
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    EXPECT_EQ(TestApp().boxes[0],
              "Unable to open Access section headers in the registry.\nPlease reinstall Wispen "
              "Manager");
    // The tree is still made after the message, with its root in place, so the page can go on
    // working with no classes.
    EXPECT_EQ(access->GetFirstChild(access->GetRootNode()), nullptr);
    EXPECT_EQ(access->GetClassCount(), 0);
}

TEST_F(AccessTrees, AccessTreeDeleteRefusesClassesCountingAndUngreysResources) {
    Build();
    HPCNODE rw = ClassNode("[rw]");
    Click(resources, ResourceNode("alpha"));
    Click(resources, ResourceNode("gamma"), true);
    ASSERT_TRUE(DropOn(rw));

    // A class alone: a beep the first time, the message from the second on.
    Click(access, ClassNode("[r]"));
    // The count grows with each refusal and decides between beep and message: 1 beeps, 2 shows the
    // box.
    PressDelete(access);
    EXPECT_EQ(access->GetRefusedDeletes(), 1);
    EXPECT_TRUE(TestApp().boxes.empty());
    PressDelete(access);
    EXPECT_EQ(access->GetRefusedDeletes(), 2);
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    EXPECT_EQ(TestApp().boxes[0], "The root node and the access classes may not be removed.");
    EXPECT_EQ(access->GetClassCount(), 3);

    // Deleting a resource resets the count, ungreys it and tells the page.
    int deletions = page->deletions;
    Click(access, Child(access, rw, Path("alpha")));
    PressDelete(access);
    // Without this reset the next refusal would count as the third and show the message again.
    EXPECT_EQ(access->GetRefusedDeletes(), 0);
    EXPECT_EQ(Texts(access, rw), std::vector<std::string>{Path("gamma")});
    EXPECT_FALSE(resources->IsNodeGrayed(ResourceNode("alpha")));
    EXPECT_EQ(Object("alpha")->m_hAccessNode, nullptr);
    EXPECT_EQ(page->deletions, deletions + 1);
    Click(access, ClassNode("[r]"));
    PressDelete(access);
    EXPECT_EQ(access->GetRefusedDeletes(), 1);
    EXPECT_EQ(TestApp().boxes.size(), 1u) << "one refusal after a deletion only beeps";

    // A selection of a resource and its class: the resource goes, the class stays.
    Click(access, Child(access, rw, Path("gamma")));
    Click(access, rw, true);
    ASSERT_EQ(access->GetSelectionCount(), 2);
    // The deleted gamma resets the count and the refused class raises it again, so it ends at 1.
    // Without the reset it would be 2, following the refusal above.
    PressDelete(access);
    EXPECT_TRUE(Texts(access, rw).empty());
    EXPECT_FALSE(resources->IsNodeGrayed(ResourceNode("gamma")));
    // The same handle shows that the class node was kept, not removed and made again.
    EXPECT_EQ(access->GetClassNode("[rw]"), rw);
    EXPECT_EQ(access->GetRefusedDeletes(), 1);
}

TEST_F(AccessTrees, AccessTreeNotificationOpensClassesAndDeletionsReachTheTree) {
    Build();
    // "E:ab" starts like a drive but is no root, so it checks that a drive letter and colon alone
    // do not earn the drive picture.
    WriteBytes(dir / "a.zla", "[r]\r\nC:\\\r\nC:\\DATA\\\r\nD:\\\r\nE:ab\r\n[end]\r\n");
    ASSERT_TRUE(access->LoadAccessFile(dir / "a.zla"));
    HPCNODE r = ClassNode("[r]");
    ASSERT_EQ(Texts(access, r), (std::vector<std::string>{"C:\\", "C:\\DATA\\", "D:\\", "E:ab"}));
    // Drive roots show the fixed drive, directories the folder; all came from the file.
    const int fixed = access->GetPicture(CTarvikTree::kPicFixed);
    const int folder = access->GetPicture(CTarvikTree::kPicFolder);
    const int pictures[] = {fixed, folder, fixed, folder};
    int i = 0;
    for (HPCNODE n = access->GetFirstChild(r); n; n = access->GetNextSibling(n), ++i) {
        EXPECT_EQ(access->GetNodeBitmap(n, 0), pictures[i]);
        // A marker in place of a pointer tells the tree that there is no resource object to ungrey
        // when such a node is deleted.
        EXPECT_EQ(access->GetNodeUserData(n), (DWORD)kAccessNodeFromFile);
    }

    // An open request closes an open class and opens it again; so does its plus box.
    HPCNODE first = access->GetFirstChild(r);
    // PointOf serves as the visibility test: a child has a point while its class is open, so the
    // class must be open after loading.
    ASSERT_GE(PointOf(access, first).y, 0);
    DoubleClick(access, r);
    EXPECT_LT(PointOf(access, first).y, 0) << "closed";
    DoubleClick(access, r);
    EXPECT_GE(PointOf(access, first).y, 0) << "open again";
    POINT p = PointOf(access, r);
    // This column lies left of the one PointOf uses, on the box instead of the text, where a
    // single click is enough to close the class.
    access->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(28 + 14, p.y));
    access->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(28 + 14, p.y));
    EXPECT_LT(PointOf(access, first).y, 0) << "closed by its box";

    // Deleting reaches the tree's own window, which tells the page.
    int deletions = page->deletions;
    // Called directly, without the Delete key, so the page is told however the node is removed.
    access->DeleteNode(first);
    EXPECT_EQ(page->deletions, deletions + 1);
    EXPECT_EQ(Texts(access, r).size(), 3u);
    // Loading again replaces what the classes held; a missing file leaves them empty.
    ASSERT_TRUE(access->LoadAccessFile(dir / "a.zla"));
    EXPECT_EQ(Texts(access, r).size(), 4u);
    // The old nodes are cleared even though the file cannot be read, so the paths of the file
    // loaded before do not linger under the new name.
    EXPECT_FALSE(access->LoadAccessFile(dir / "missing.zla"));
    EXPECT_TRUE(Texts(access, r).empty());
    ASSERT_TRUE(access->SaveAccessFile(dir / "empty.zla"));
    EXPECT_EQ(ReadBytes(dir / "empty.zla"),
              "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
              "[end]\r\n");
}

TEST_F(AccessTrees, AccessTreeLoadingUnlinksDroppedResources) {
    Build();
    Click(resources, ResourceNode("alpha"));
    ASSERT_TRUE(DropOn(ClassNode("[w]")));
    ASSERT_TRUE(resources->IsNodeGrayed(ResourceNode("alpha")));
    // There is no "[end]" line here, and loading still succeeds.
    WriteBytes(dir / "a.zla", "[w]\r\nC:\\WORK\\\r\n");
    ASSERT_TRUE(access->LoadAccessFile(dir / "a.zla"));
    // The load removed the node the drop had made. A link left behind would name a deleted node
    // and keep alpha grey and barred from further drops.
    EXPECT_EQ(Object("alpha")->m_hAccessNode, nullptr);
    EXPECT_FALSE(resources->IsNodeGrayed(ResourceNode("alpha")));
    EXPECT_EQ(Texts(access, ClassNode("[w]")), std::vector<std::string>{"C:\\WORK\\"});
}

// A page hidden with unsaved drops and made again: its drives (kept for the run) are granted
// nowhere, so they show ungreyed and can be dropped again.
TEST_F(AccessTrees, AccessTreeGoneUnlinksTheResourcesDroppedOnIt) {
    Build();
    Click(resources, ResourceNode("alpha"));
    ASSERT_TRUE(DropOn(ClassNode("[rw]")));
    ASSERT_NE(Object("alpha")->m_hAccessNode, nullptr);
    // Both trees go while the drives stay, so the access tree has to clear the links in objects
    // that outlive it.
    DestroyPage();
    EXPECT_EQ(Object("alpha")->m_hAccessNode, nullptr);
    EXPECT_EQ(Object("alpha")->m_hAccessTree, nullptr);

    // New nodes are greyed from the links in the drives, so a stale link would show here as a grey
    // alpha.
    Build();
    EXPECT_FALSE(resources->IsNodeGrayed(ResourceNode("alpha")));
    Click(resources, ResourceNode("alpha"));
    EXPECT_TRUE(DropOn(ClassNode("[w]")));
    EXPECT_EQ(Texts(access, ClassNode("[w]")), std::vector<std::string>{Path("alpha")});
    EXPECT_TRUE(Texts(access, ClassNode("[rw]")).empty());
}

TEST_F(AccessTrees, AccessTreeAfterRefreshNoNodeRefersToAFreedResource) {
    // One "drive" with subdirectories.
    drives.DeleteAll();
    // The scratch directory itself becomes the drive, which makes alpha, beta and gamma its
    // subdirectories. This happens before Build, while no node refers to the old drives.
    CResourceObject* drive = Drive("disk", dir.Path());
    Build();
    HPCNODE driveNode = drive->m_hResourceNode;
    // Zero shows an expand button, and the drive has one before it is opened for the first time.
    EXPECT_EQ(resources->GetNodeMicro(driveNode), 0);
    // The first opening reads the subdirectories from disk and stores them as objects in the
    // drive's m_pChildren.
    DoubleClick(resources, driveNode);
    ASSERT_EQ(Texts(resources, driveNode), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    Click(resources, Child(resources, driveNode, "beta"));
    Click(resources, driveNode, true);
    ASSERT_TRUE(DropOn(ClassNode("[rw]")));
    HPCNODE fromBeta = Child(access, ClassNode("[rw]"), Path("beta"));
    HPCNODE fromDrive = Child(access, ClassNode("[rw]"), (LPCSTR)dir.Path());
    ASSERT_TRUE(fromBeta && fromDrive);

    // Frees the subdirectory objects but keeps the drives. The access node made from beta
    // therefore has to give up its pointer and become like one read from a file; the grant itself
    // stays.
    resources->Refresh();
    EXPECT_EQ(drive->m_pChildren, nullptr);
    EXPECT_EQ(access->GetNodeUserData(fromBeta), (DWORD)kAccessNodeFromFile);
    // The drive outlives Refresh: shown ungreyed, still granted, so not dropped twice.
    EXPECT_NE(drive->m_hResourceNode, driveNode);
    EXPECT_FALSE(resources->IsNodeGrayed(drive->m_hResourceNode));
    EXPECT_EQ(drive->m_hAccessNode, fromDrive);
    Click(resources, drive->m_hResourceNode);
    // TRUE tells that the target was in a class, not that anything went in. The drive is skipped
    // because its access link is still set, although it is not grey.
    EXPECT_TRUE(DropOn(ClassNode("[r]")));
    EXPECT_TRUE(Texts(access, ClassNode("[r]")).empty());

    // Deleting both touches nothing freed; the drive is ungreyed.
    Click(access, fromBeta);
    Click(access, fromDrive, true);
    // One selection mixes both kinds: beta's node has just the marker, while the drive's node
    // leads back to a live object that must be unlinked.
    PressDelete(access);
    EXPECT_TRUE(Texts(access, ClassNode("[rw]")).empty());
    EXPECT_EQ(drive->m_hAccessNode, nullptr);
    EXPECT_FALSE(resources->IsNodeGrayed(drive->m_hResourceNode));
}

TEST_F(AccessTrees, ResourceTreeChildrenAreSortedCachedAndReadAgainAfterRefresh) {
    drives.DeleteAll();
    CResourceObject* drive = Drive("disk", dir.Path());
    // Mixed case on purpose: a comparison by byte value would put "Bravo" before "alpha".
    for (const char* name : {"zeta", "Bravo", "alpha2", "Aleph"})
        CreateDirectoryA(dir / name, nullptr);
    // Gives alpha a file but no subdirectory, while gamma gets a real one; the expand buttons are
    // told apart by this.
    WriteBytes(dir / "alpha\\file.txt", "x");
    WriteBytes(dir / "file.txt", "x");
    CreateDirectoryA(dir / "gamma\\inner", nullptr);
    CreateDirectoryA(dir / "hidden", nullptr);
    SetFileAttributesA(dir / "hidden", FILE_ATTRIBUTE_HIDDEN);
    Build();
    HPCNODE node = drive->m_hResourceNode;
    DoubleClick(resources, node);
    // lstrcmp order, whatever order the disk gives; files and hidden directories are left out.
    const std::vector<std::string> sorted = {"Aleph", "alpha", "alpha2", "beta",
                                             "Bravo", "gamma", "zeta"};
    ASSERT_EQ(Texts(resources, node), sorted);
    HPCNODE alpha = Child(resources, node, "alpha");
    EXPECT_EQ(resources->GetNodeMicro(alpha), -1) << "files alone give no expand button";
    EXPECT_EQ(resources->GetNodeMicro(Child(resources, node, "gamma")), 0);
    EXPECT_EQ(resources->GetNodeBitmap(alpha, 1), resources->GetPicture(CTarvikTree::kPicFolder));
    EXPECT_EQ(resources->GetNodeBitmap(alpha, 0), resources->GetRightsPicture(kRightsReadWrite));
    // The node leads to its object and the object back to the node, just as for drives. The path
    // is the parent's path, the name and a closing backslash.
    CResourceObject* object = resources->GetNodeObject(alpha);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetPath(), dir / "alpha\\");
    EXPECT_EQ(object->m_hResourceNode, alpha);
    DoubleClick(resources, alpha);
    EXPECT_EQ(resources->GetFirstChild(alpha), nullptr) << "no subdirectory to open";

    // Closed and opened again: the cached list, without the directory made meanwhile.
    CreateDirectoryA(dir / "delta", nullptr);
    DoubleClick(resources, node);
    DoubleClick(resources, node);
    EXPECT_EQ(Texts(resources, node), sorted);
    // A page made again over the same drives shows the cached list too.
    DestroyPage();
    // The cache hangs on the drive objects, not on the tree, so a new page finds it. The node
    // handle is a new one and is fetched again.
    Build();
    node = drive->m_hResourceNode;
    DoubleClick(resources, node);
    EXPECT_EQ(Texts(resources, node), sorted);
    // Refresh reads the disk on the next opening.
    resources->Refresh();
    node = drive->m_hResourceNode;
    // The drive is closed again after Refresh, with nothing below it until it is opened.
    EXPECT_EQ(resources->GetFirstChild(node), nullptr);
    DoubleClick(resources, node);
    std::vector<std::string> again = sorted;
    // Five names sort before it: Aleph, alpha, alpha2, beta and Bravo.
    again.insert(again.begin() + 5, "delta");
    EXPECT_EQ(Texts(resources, node), again);
}

TEST(ResourceTreeTest, AddSortedKeepsLstrcmpOrder) {
    CResourceList list;
    // Remembers the objects in order of arrival, so that the two named "Beta", made[1] and
    // made[7], can be told apart by address. The list owns them, and these pointers are no good
    // after DeleteAll.
    std::vector<CResourceObject*> made;
    for (const char* name : {"zeta", "Beta", "alpha2", "alpha", "Alpha", "beta", "_x", "Beta"}) {
        CResourceObject* object = new CResourceObject;
        object->m_strName = name;
        made.push_back(object);
        list.AddSorted(object);
    }
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back((LPCSTR)list.GetNextObject(pos)->m_strName);
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "alpha", "Alpha", "alpha2", "beta", "Beta",
                                               "Beta", "zeta"}));
    // Equal names keep the order they came in.
    POSITION pos = list.GetHeadPosition();
    // Steps over _x, alpha, Alpha, alpha2 and beta to reach the first "Beta".
    for (int i = 0; i < 5; ++i) list.GetNext(pos);
    EXPECT_EQ(list.GetNextObject(pos), made[1]);
    EXPECT_EQ(list.GetNextObject(pos), made[7]);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ResourceTreeTest, ResourceListsStoreAndLoadWithTheirChildren) {
    TempDir dir;
    CResourceList drives;
    CResourceObject* drive = new CResourceObject;
    drive->m_strName = "DATA (D:)";
    drive->SetPath("D:\\");
    drive->m_nPicture = 3;
    drive->m_wRights = kRightsRead;
    // The children belong to the drive and go with it, so nothing here deletes them separately.
    drive->m_pChildren = new CResourceList;
    CResourceObject* child = new CResourceObject;
    child->m_strName = "WORK";
    child->SetPath("D:\\WORK\\");
    drive->m_pChildren->AddTail(child);
    drives.AddTail(drive);
    // A second object left as constructed checks that one without a child list is stored and comes
    // back without one.
    drives.AddTail(new CResourceObject);
    {
        CFile file(dir / "list.bin", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        drives.Serialize(ar);
        // Closing the archive flushes its buffer into the file, so it has to happen while the file
        // is still open. The block then closes the file before it is read back.
        ar.Close();
    }
    CResourceList back;
    {
        CFile file(dir / "list.bin", CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    ASSERT_EQ(back.GetCount(), 2);
    CResourceObject* d = back.GetObjectAt(back.GetHeadPosition());
    EXPECT_EQ(d->m_strName, "DATA (D:)");
    EXPECT_EQ(d->GetPath(), "D:\\");
    EXPECT_EQ(d->m_nPicture, 3);
    EXPECT_EQ(d->GetMeasuredRights(), kRightsRead);
    // A node handle has meaning just within a living tree, so a loaded object starts without one.
    EXPECT_EQ(d->m_hResourceNode, nullptr);
    ASSERT_TRUE(d->m_pChildren);
    ASSERT_EQ(d->m_pChildren->GetCount(), 1);
    EXPECT_EQ(d->m_pChildren->GetObjectAt(d->m_pChildren->GetHeadPosition())->GetPath(),
              "D:\\WORK\\");
    EXPECT_EQ(back.GetObjectAt(back.GetTailPosition())->m_pChildren, nullptr);
    back.DeleteAll();
    drives.DeleteAll();
}

TEST(ResourceTreeTest, DriveNamesShowTheWholeLabel) {
    // The drive part is the last five characters, a space and the bracketed letter. With no label
    // the name is that part alone, its leading space included.
    EXPECT_EQ(DriveResourceName("TENLETTERS", 'C'), "TENLETTERS (C:)");
    EXPECT_EQ(DriveResourceName("DISK.01", 'A'), "DISK.01 (A:)");
    EXPECT_EQ(DriveResourceName("", 'D'), " (D:)");
}

TEST_F(AccessTrees, ResourceTreeDriveListHasEveryDriveOfTheSystem) {
    // An empty list makes Build read the drives of the system; a list with entries is used as it
    // stands.
    drives.DeleteAll();
    Build();
    ASSERT_FALSE(drives.IsEmpty());
    // Bit 0 stands for A, bit 1 for B and so on: a mask of 0x0C means C and D. Drive types 0 and 1
    // mean unknown and no root directory, so such letters are not counted.
    DWORD mask = GetLogicalDrives();
    int expected = 0;
    for (int d = 0; d < 26; ++d)
        if ((mask & (1u << d)) && GetDriveTypeA(CString((char)('A' + d)) + ":\\") > 1) ++expected;
    EXPECT_EQ(drives.GetCount(), expected);
    CResourceObject* c = nullptr;
    for (POSITION pos = drives.GetHeadPosition(); pos;) {
        CResourceObject* object = drives.GetNextObject(pos);
        // The path is a letter, a colon and a backslash, and the name must end with the same
        // letter in brackets: "C:\" goes with " (C:)".
        EXPECT_EQ(object->GetPath().GetLength(), 3);
        EXPECT_EQ(object->m_strName.Right(5), " (" + object->GetPath().Left(2) + ")");
        if (object->GetPath() == "C:\\") c = object;
    }
    // The test relies on the machine having a fixed drive C.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_nPicture, resources->GetPicture(CTarvikTree::kPicFixed));
    // Each counted drive also has a node directly under the root.
    EXPECT_EQ(Texts(resources, resources->GetRootNode()).size(), (size_t)expected);
}

}  // namespace
