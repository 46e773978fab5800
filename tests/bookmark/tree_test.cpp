// Tests of the hotlist's item tree: linking, moving, copying and deleting items.
#include <gtest/gtest.h>

#include "bookmark/resource.h"
#include "tree_fixture.h"

namespace {

// Builds a folder of n children named a, b, c..., runs the step, compares the ring.
struct LinkCase {
    const char* name;
    int children;
    const char* unlink;  // titles to take out, in order
    const char* expect;
};

// Each row is a fresh tree. For "unlink a middle one", a,b,c,d loses b and must read a,c,d;
// appending b again must then give a,c,d,b, at the end and not in its old place.
TEST(HotTree, AppendAndUnlinkKeepTheRingAndTheFolderEnds) {
    const LinkCase cases[] = {
        {"append to an empty folder", 1, "", "a"},   {"append three", 3, "", "a,b,c"},
        {"unlink the only child", 1, "a", ""},       {"unlink the first", 4, "a", "b,c,d"},
        {"unlink the last", 4, "d", "a,b,c"},        {"unlink a middle one", 4, "b", "a,c,d"},
        {"unlink all from the front", 3, "abc", ""}, {"unlink all from the back", 3, "cba", ""},
    };
    for (const LinkCase& c : cases) {
        HotItem* root = NewRoot();
        // Indexed by letter, so 'b' - 'a' finds items[1]. A row may have at most eight children.
        HotItem* items[8] = {};
        for (int i = 0; i < c.children; ++i) {
            char t[2] = {(char)('a' + i), 0};
            items[i] = Url(root, t);
        }
        for (const char* u = c.unlink; *u; ++u) HotTree_Unlink(items[*u - 'a'], root);
        EXPECT_EQ(Titles(root), c.expect) << c.name;
        EXPECT_EQ(HotItem_IsEmpty(root), std::string(c.expect).empty()) << c.name;
        // An unlinked item can be appended again at the end.
        if (*c.unlink) {
            HotTree_Append(items[c.unlink[0] - 'a'], root);
            std::string again = c.expect;
            // The comma is left out when nothing remained, so the "abc" row expects just "a" after
            // its first letter is appended again.
            again += std::string(again.empty() ? "" : ",") + c.unlink[0];
            EXPECT_EQ(Titles(root), again) << c.name;
        }
        HotTree_Delete(root, nullptr);
    }
}

TEST(HotTree, DeletingANestedFolderReportsEveryItemInnermostFirst) {
    WatchRecorder rec;
    // A made-up handle is enough, because the recorder's sender takes the notifications in place
    // of a real window.
    HWND window = reinterpret_cast<HWND>(0x100);
    HotItem* root = NewRoot();
    HotItem* top = Folder(root, "top");
    HotItem* u1 = Url(top, "u1");
    HotItem* mid = Folder(top, "mid");
    HotItem* u2 = Url(mid, "u2");
    HotItem* deep = Folder(mid, "deep");
    HotItem* u3 = Url(deep, "u3");
    HotItem* after = Url(top, "after");
    HotItem* stays = Url(root, "stays");
    for (HotItem* i : {top, u1, mid, u2, deep, u3, after, stays})
        HotWatch_Add(&window, i, HOT_REMOVED);
    // Anything recorded while the tree was set up is dropped, so the list holds only what the
    // deletion sends.
    WatchRecorder::Events().clear();

    HotTree_Delete(top, root);

    std::vector<HotItem*> order;
    for (const WatchEvent& e : WatchRecorder::Events()) {
        EXPECT_EQ(e.event, HOT_REMOVED);
        order.push_back(e.subject);
    }
    // Children go in list order and a folder follows its contents: u1, then mid's u2, then deep's
    // u3 before deep itself, then mid, after, and finally top.
    EXPECT_EQ(order, (std::vector<HotItem*>{u1, u2, u3, deep, mid, after, top}));
    EXPECT_EQ(Titles(root), "stays");
    // Eight items were watched and seven are deleted, so only the record of stays is left.
    EXPECT_EQ(HotWatch_Count(), 1) << "the deleted items' records go with them";
    HotTree_Delete(root, nullptr);
}

TEST(HotTree, FindParentIsBelowAndTitleExists) {
    HotItem* root = NewRoot();
    HotItem* news = Folder(root, "News");
    HotItem* empty = Folder(root, "empty");
    HotItem* sub = Folder(news, "sub");
    HotItem* leaf = Url(sub, "leaf");
    HotItem* top = Url(root, "top");
    // A root of its own, linked nowhere under the first, so looking for it there must search
    // everything and still find no parent.
    HotItem* stranger = NewRoot("stranger");

    EXPECT_EQ(HotTree_FindParent(root, root), nullptr);
    EXPECT_EQ(HotTree_FindParent(root, news), root);
    EXPECT_EQ(HotTree_FindParent(root, top), root);
    EXPECT_EQ(HotTree_FindParent(root, leaf), sub);
    EXPECT_EQ(HotTree_FindParent(root, stranger), nullptr);

    // The leaf sits two levels down, through sub, so being below covers more than direct children.
    EXPECT_EQ(HotTree_IsBelow(leaf, news), 1);
    EXPECT_EQ(HotTree_IsBelow(sub, news), 1);
    // A folder does not count as being below itself.
    EXPECT_EQ(HotTree_IsBelow(news, news), 0);
    EXPECT_EQ(HotTree_IsBelow(news, sub), 0);
    EXPECT_EQ(HotTree_IsBelow(leaf, empty), 0);
    EXPECT_EQ(HotTree_IsBelow(leaf, top), 0) << "a URL holds nothing";

    EXPECT_EQ(HotTree_TitleExists(root, "News"), 1);
    EXPECT_EQ(HotTree_TitleExists(root, "news"), 0) << "case-sensitive";
    EXPECT_EQ(HotTree_TitleExists(root, "leaf"), 0) << "sub-folders are not searched";
    EXPECT_EQ(HotTree_TitleExists(empty, "News"), 0);

    HotTree_Delete(stranger, nullptr);
    HotTree_Delete(root, nullptr);
}

TEST(HotTree, CopyBranchCopiesInOrderAndStopsAtTheFirstFailedAllocation) {
    HotItem* root = NewRoot();
    HotItem* src = Folder(root, "src", "about src");
    Url(src, "one", "http://one/");
    HotItem* inner = Folder(src, "inner");
    Url(inner, "two");
    Url(src, "three");

    // The copy is linked under this detached folder, so deleting staging at the end also deletes
    // the copy, apart from root.
    HotItem* staging = HotItem_New(HOT_FOLDER, nullptr, nullptr);
    int ok = 0;
    HotItem* copy = HotTree_CopyBranch(src, staging, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_NE(copy, src);
    EXPECT_STREQ(copy->text, "about src");
    // The strings must be separate too, as each tree is deleted on its own.
    EXPECT_NE(copy->text, src->text);
    EXPECT_EQ(Titles(copy), "one,inner,three");
    EXPECT_EQ(Titles(HotTree_Next(copy, HotTree_First(copy))), "two");
    EXPECT_STREQ(HotTree_First(copy)->text, "http://one/");

    // Each allocation in turn fails: the copy reports it and stays a tree that deletes cleanly.
    for (int n = 0; n < 15; ++n) {
        // Made before the failure is armed, so that its own allocation is not counted. The limit
        // of 15 fits five copied items with three allocations each: the item, its text and its
        // title.
        HotItem* stage = HotItem_New(HOT_FOLDER, nullptr, nullptr);
        HotMem_FailAfter(n);
        // Starts at 1 so that the 0 expected below can only come from the copy.
        ok = 1;
        HotTree_CopyBranch(src, stage, &ok);
        // Failing is switched off before the checks and the deletion, so that later allocations
        // work again.
        HotMem_FailAfter(-1);
        EXPECT_EQ(ok, 0) << "allocation " << n;
        HotTree_Delete(stage, nullptr);
    }
    HotTree_Delete(staging, nullptr);
    HotTree_Delete(root, nullptr);
}

TEST(HotTree, MoveAndSetTextsNotifyTheirWatchers) {
    WatchRecorder rec;
    HWND window = reinterpret_cast<HWND>(0x200);
    HotItem* root = NewRoot();
    HotItem* a = Folder(root, "a");
    HotItem* b = Folder(root, "b");
    HotItem* u = Url(a, "u");
    HotWatch_Add(&window, a, 7);
    HotWatch_Add(&window, b, 7);
    HotWatch_Add(&window, u, 3);
    WatchRecorder::Events().clear();

    // The move sends two events: removed to the watcher of u, and child added to the watcher of b.
    // The old folder a is watched with the same mask as b but gets none, which the total of three
    // confirms.
    HotTree_Move(u, a, b);
    // The new URL comes before the new title. This sends the third event, and the title shows up
    // in b's list below.
    HotTree_SetTexts(u, HotStr_Dup("http://new/"), HotStr_Dup("renamed"));

    const auto& ev = WatchRecorder::Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].event, HOT_REMOVED);
    EXPECT_EQ(ev[0].subject, u);
    EXPECT_EQ(ev[1].event, HOT_CHILD_ADDED);
    EXPECT_EQ(ev[1].subject, u) << "child added names the child";
    EXPECT_EQ(ev[2].event, HOT_CHANGED);
    EXPECT_EQ(Titles(a), "");
    EXPECT_EQ(Titles(b), "renamed");
    HotTree_Delete(root, nullptr);
}

}  // namespace
