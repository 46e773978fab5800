// Tests of the list.
#include <gtest/gtest.h>

#include "browser/core/list.h"
#include "browser/core/mem.h"

namespace {

// Fixture that checks each test for leaked blocks. The three ints only lend their addresses as
// objects to put in a list; their values are never read.
class ListTest : public ::testing::Test {
  protected:
    void SetUp() override { live_ = Mem_LiveCount(); }
    void TearDown() override {
        // Failure injection is global, so it is turned off here for whatever test runs next.
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    int32_t live_ = 0;
    int p_ = 0, q_ = 0, r_ = 0;
};

TEST_F(ListTest, NewestFirstAndRemovalAtBothEnds) {
    List* list = List_New();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(List_Count(list), 0);
    List_Add(list, &p_);
    List_Add(list, &q_);
    List_Add(list, &r_);
    EXPECT_EQ(List_Count(list), 3);
    EXPECT_EQ(List_ObjectAt(list, 0), &r_);
    EXPECT_EQ(List_ObjectAt(list, 1), &q_);
    EXPECT_EQ(List_ObjectAt(list, 2), &p_);
    EXPECT_EQ(List_ObjectAt(list, 3), nullptr);
    EXPECT_EQ(List_ObjectAt(list, -1), nullptr);
    EXPECT_EQ(List_IndexOf(list, &p_), 2);

    // The order is r, q, p, so the oldest is taken from the tail and the newest from the head,
    // leaving q as both.
    EXPECT_EQ(List_RemoveOldest(list), &p_);
    EXPECT_EQ(List_RemoveNewest(list), &r_);
    EXPECT_EQ(List_Count(list), 1);
    EXPECT_EQ(List_ObjectAt(list, 0), &q_);
    // The last node goes by either end, and then both ends are empty.
    EXPECT_EQ(List_RemoveOldest(list), &q_);
    // Removing from an empty list gives null and leaves the count at 0, not below it.
    EXPECT_EQ(List_RemoveOldest(list), nullptr);
    EXPECT_EQ(List_RemoveNewest(list), nullptr);
    EXPECT_EQ(List_Count(list), 0);
    List_Free(list);
}

TEST_F(ListTest, DuplicatesAreFoundAndRemovedNewestFirst) {
    List* list = List_New();
    ASSERT_NE(list, nullptr);
    List_Add(list, &p_);  // oldest copy
    List_Add(list, &q_);
    List_Add(list, &p_);  // newest copy
    List_Add(list, nullptr);
    // From the newest the order is null, p, q, p, so the search meets the newer p at 1 before the
    // older one at 3.
    EXPECT_EQ(List_IndexOf(list, &p_), 1);
    EXPECT_EQ(List_IndexOf(list, nullptr), 0);  // a null object is an object like any other
    EXPECT_EQ(List_IndexOf(list, &r_), -1);

    EXPECT_EQ(List_Remove(list, &r_), 0);
    // One call removes one copy, the newest. That leaves null, q, p, which puts the older p at 2.
    EXPECT_EQ(List_Remove(list, &p_), 1);
    EXPECT_EQ(List_Count(list), 3);
    EXPECT_EQ(List_ObjectAt(list, 1), &q_);
    EXPECT_EQ(List_IndexOf(list, &p_), 2);  // the older copy is still there
    EXPECT_EQ(List_Remove(list, &p_), 1);
    EXPECT_EQ(List_Remove(list, &p_), 0);
    EXPECT_EQ(List_Remove(list, nullptr), 1);
    EXPECT_EQ(List_Count(list), 1);
    EXPECT_EQ(List_ObjectAt(list, 0), &q_);
    List_Free(list);  // frees the remaining node; the objects were never the list's
}

TEST_F(ListTest, NullListIsHarmless) {
    // A null list answers like an empty one: count 0, index -1 and null objects.
    List_Add(nullptr, &p_);
    EXPECT_EQ(List_Remove(nullptr, &p_), 0);
    EXPECT_EQ(List_RemoveNewest(nullptr), nullptr);
    EXPECT_EQ(List_RemoveOldest(nullptr), nullptr);
    EXPECT_EQ(List_Count(nullptr), 0);
    EXPECT_EQ(List_IndexOf(nullptr, &p_), -1);
    EXPECT_EQ(List_ObjectAt(nullptr, 0), nullptr);
    List_Free(nullptr);
}

TEST_F(ListTest, AddWithoutMemoryLinksNothing) {
    // The injected failure hits only the next allocation, so the second List_New succeeds without
    // a reset.
    Mem_FailAfter(1);
    EXPECT_EQ(List_New(), nullptr);
    List* list = List_New();
    ASSERT_NE(list, nullptr);
    List_Add(list, &p_);
    Mem_FailAfter(1);
    // This add fails and q is lost, but the links stay whole: the next add puts r directly in
    // front of p.
    List_Add(list, &q_);
    List_Add(list, &r_);
    EXPECT_EQ(List_Count(list), 2);
    EXPECT_EQ(List_ObjectAt(list, 0), &r_);
    EXPECT_EQ(List_ObjectAt(list, 1), &p_);
    EXPECT_EQ(List_IndexOf(list, &q_), -1);
    List_Free(list);
}

}  // namespace
