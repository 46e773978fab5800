// Tests of the balanced tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/tree.h"

namespace {

// Keys compare by value only; seq records the order of insertion so stability shows.
struct Key {
    int value;
    int seq;
};

// The result comes from comparisons, not from x - y, because it has to fit int16_t. A difference
// of 70000 - 4464 = 65536 would narrow to 0 and make two different keys look equal, and the random
// keys below go up to 999999.
int16_t CompareKeys(const void* a, const void* b) {
    int x = static_cast<const Key*>(a)->value, y = static_cast<const Key*>(b)->value;
    return (int16_t)(x < y ? -1 : x > y ? 1 : 0);
}

int ValueOf(const BalancedTreeNode* n) { return static_cast<const Key*>(n->key)->value; }

// Returns the key pointers rather than their values, so a comparison of two walks also tells apart
// keys that share a value.
std::vector<const Key*> Walk(const BalancedTree* tree) {
    std::vector<const Key*> out;
    // A null node asks for the first in order; after that the current node is passed back to get
    // its successor, and null ends the loop.
    for (BalancedTreeNode* n = Tree_Next(tree, nullptr); n; n = Tree_Next(tree, n))
        out.push_back(static_cast<const Key*>(n->key));
    return out;
}

// Checks parent links and that every stored height is the real one; returns the subtree height.
int CheckNode(const BalancedTreeNode* n, const BalancedTreeNode* parent,
              std::vector<const Key*>* inorder, std::string* fault) {
    // An empty subtree counts as height 0, so a leaf must store 0/0 and has height 1 itself.
    if (!n) return 0;
    // A fault doesn't stop the check: later ones overwrite it, so the text names the last one
    // found, and an empty text means the links and heights agree.
    if (n->parent != parent) *fault = "parent link of " + std::to_string(ValueOf(n));
    int lh = CheckNode(n->left, n, inorder, fault);
    // Placed between the two recursive calls so that inorder fills from the child links alone,
    // independently of Tree_Next.
    inorder->push_back(static_cast<const Key*>(n->key));
    int rh = CheckNode(n->right, n, inorder, fault);
    if (n->left_height != lh || n->right_height != rh)
        *fault = "heights of " + std::to_string(ValueOf(n)) + ": stored " +
                 std::to_string(n->left_height) + "/" + std::to_string(n->right_height) +
                 ", real " + std::to_string(lh) + "/" + std::to_string(rh);
    // For the tree built from 3, 1, 2, node 2 gives 1, node 3 gives 1 + max(1, 0) = 2 and the root
    // gives 3.
    return 1 + std::max(lh, rh);
}

class TreeTest : public ::testing::Test {
  protected:
    // Leaks are measured against this starting count, so blocks that were live before the test
    // don't matter.
    void SetUp() override { live_ = Mem_LiveCount(); }
    void TearDown() override {
        // Switches off a failure that a test left armed, as EmptyAndNullTrees does with its last
        // call.
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    // The tree points into keys_, so a second Build invalidates the keys of the first tree; free
    // that one before calling again.
    BalancedTree* Build(const std::vector<int>& values) {
        keys_.clear();
        keys_.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) keys_.push_back(Key{values[i], (int)i});
        BalancedTree* tree = Tree_New(CompareKeys);
        // Addresses are taken after the last push_back, when keys_ can no longer move its
        // elements.
        for (Key& k : keys_) Tree_Insert(tree, &k);
        return tree;
    }
    int32_t live_ = 0;
    std::vector<Key> keys_;
};

// Inserting 3 leaves root 1 with heights 0/2, and one left rotation lifts 2 to the root.
TEST_F(TreeTest, AscendingThreeRotateToABalancedRoot) {
    BalancedTree* tree = Build({1, 2, 3});
    ASSERT_NE(tree, nullptr);
    BalancedTreeNode* root = tree->root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ValueOf(root), 2);
    EXPECT_EQ(root->parent, nullptr);
    ASSERT_NE(root->left, nullptr);
    ASSERT_NE(root->right, nullptr);
    EXPECT_EQ(ValueOf(root->left), 1);
    EXPECT_EQ(ValueOf(root->right), 3);
    EXPECT_EQ(root->left_height, 1);
    EXPECT_EQ(root->right_height, 1);

    BalancedTreeNode* n = Tree_Next(tree, nullptr);
    std::vector<int> walked;
    for (; n; n = Tree_Next(tree, n)) walked.push_back(ValueOf(n));
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    Tree_Free(tree);
}

// Before the rotation, 3 is the root, 1 its left child and 2 the right child of 1. Turning right
// once lifts 1 and hands 2 over to 3 as its left child. The heights are then 0/2, so this test
// pins a single rotation where a double one would put 2 on top.
TEST_F(TreeTest, ZigZagMakesOneRightRotation) {
    BalancedTree* tree = Build({3, 1, 2});
    BalancedTreeNode* root = tree->root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ValueOf(root), 1);
    EXPECT_EQ(root->left, nullptr);
    ASSERT_NE(root->right, nullptr);
    EXPECT_EQ(ValueOf(root->right), 3);
    EXPECT_EQ(root->right->right, nullptr);
    ASSERT_NE(root->right->left, nullptr);
    EXPECT_EQ(ValueOf(root->right->left), 2);
    EXPECT_EQ(root->left_height, 0);
    EXPECT_EQ(root->right_height, 2);
    EXPECT_EQ(root->right->left_height, 1);

    std::vector<const Key*> inorder;
    std::string fault;
    CheckNode(root, nullptr, &inorder, &fault);
    EXPECT_EQ(fault, "");
    std::vector<int> walked;
    for (const Key* k : Walk(tree)) walked.push_back(k->value);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    Tree_Free(tree);
}

TEST_F(TreeTest, EmptyAndNullTrees) {
    BalancedTree* tree = Tree_New(CompareKeys);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->root, nullptr);
    EXPECT_EQ(Tree_Next(tree, nullptr), nullptr);
    Tree_Free(tree);
    Key k{1, 0};
    Tree_Insert(nullptr, &k);
    EXPECT_EQ(Tree_Next(nullptr, nullptr), nullptr);
    Tree_Free(nullptr);
    Tree_FreeWithKeys(nullptr);
    Tree_FreeNodes(nullptr);
    Tree_FreeNodesAndKeys(nullptr);
    // Makes the next allocation fail, so Tree_New has to report it with null.
    Mem_FailAfter(1);
    EXPECT_EQ(Tree_New(CompareKeys), nullptr);
}

// Whatever the input, the walk must be a stable sort of it and the stored links and heights exact.
TEST_F(TreeTest, WalkIsAStableSortOfRandomAndPatternedInput) {
    // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    std::vector<std::pair<std::string, std::vector<int>>> inputs;
    for (int round = 0; round < 60; ++round) {
        // Sizes run from 0 to 599, so an empty tree may be among them.
        int size = (int)(rng() % 600);
        int range = round % 3 == 0   ? 4
                    : round % 3 == 1 ? 50
                                     : 1000000;  // many, some or few equal keys
        std::vector<int> v(size);
        for (int& x : v) x = (int)(rng() % range);
        inputs.push_back({"random #" + std::to_string(round), v});
    }
    std::vector<int> up(1000), down(1000), same(300, 7), zigzag(1000);
    for (int i = 0; i < 1000; ++i) {
        up[i] = i;
        down[i] = 1000 - i;
        // Gives 0, 999, 2, 997, 4 and so on: even positions climb while odd ones fall, so
        // insertions alternate between the two ends and close in on the middle.
        zigzag[i] = i % 2 ? 1000 - i : i;
    }
    inputs.push_back({"ascending", up});
    inputs.push_back({"descending", down});
    inputs.push_back({"all equal", same});
    inputs.push_back({"zigzag", zigzag});

    for (const auto& [name, values] : inputs) {
        SCOPED_TRACE(name + ", " + std::to_string(values.size()) + " keys");
        BalancedTree* tree = Build(values);
        ASSERT_NE(tree, nullptr);
        std::vector<const Key*> expected;
        for (const Key& k : keys_) expected.push_back(&k);
        // Equal values keep their order in keys_, which is insertion order. As pointers are
        // compared below, two swapped equal keys would fail the test.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Key* a, const Key* b) { return a->value < b->value; });
        EXPECT_EQ(Walk(tree), expected);

        std::vector<const Key*> inorder;
        std::string fault;
        int height = CheckNode(tree->root, nullptr, &inorder, &fault);
        EXPECT_EQ(fault, "");
        EXPECT_EQ(inorder, expected);
        // Sorted listings are the common case: they must not degrade into a chain.
        if (name == "ascending" || name == "descending") {
            // For 1000 keys log2 is about 9.97, cut to 9, so the limit is 2 * 9 + 2 = 20 levels; a
            // chain would have 1000.
            EXPECT_LE(height, 2 * (int)std::log2(values.size()) + 2);
        }
        Tree_Free(tree);
    }
}

TEST_F(TreeTest, InsertWithoutMemoryLeavesTreeUnchanged) {
    BalancedTree* tree = Build({5, 3, 8, 1, 4});
    std::vector<const Key*> before = Walk(tree);
    BalancedTreeNode* root = tree->root;
    int32_t live = Mem_LiveCount();
    Key extra{2, 99};
    // The insertion needs memory for its node, so failing the next allocation stops it before the
    // key can be linked.
    Mem_FailAfter(1);
    Tree_Insert(tree, &extra);
    Mem_FailAfter(0);
    EXPECT_EQ(Mem_LiveCount(), live);
    // The same root pointer, together with the unchanged walk and exact heights, shows that
    // nothing was half linked or rotated.
    EXPECT_EQ(tree->root, root);
    EXPECT_EQ(Walk(tree), before);
    std::vector<const Key*> inorder;
    std::string fault;
    CheckNode(tree->root, nullptr, &inorder, &fault);
    EXPECT_EQ(fault, "");
    Tree_Free(tree);
}

TEST_F(TreeTest, FreeingKeepsOrFreesKeyBlocks) {
    for (int withKeys = 0; withKeys < 2; ++withKeys) {
        SCOPED_TRACE(withKeys ? "with keys" : "nodes only");
        int32_t start = Mem_LiveCount();
        std::vector<Key*> blocks;
        BalancedTree* tree = Tree_New(CompareKeys);
        for (int i = 0; i < 200; ++i) {
            // Keys come from Mem_Alloc here because Tree_FreeWithKeys has to be able to release
            // them. Their values repeat within 0 to 10, so equal keys are freed too.
            Key* k = static_cast<Key*>(Mem_Alloc(sizeof(Key)));
            ASSERT_NE(k, nullptr);
            *k = Key{(i * 37) % 11, i};
            blocks.push_back(k);
            Tree_Insert(tree, k);
        }
        if (withKeys) {
            Tree_FreeWithKeys(tree);
            EXPECT_EQ(Mem_LiveCount(), start);
        } else {
            Tree_Free(tree);
            // What remains is the 200 key blocks; the nodes and the tree itself must be gone.
            EXPECT_EQ(Mem_LiveCount(), start + 200);
            EXPECT_EQ(blocks[199]->seq, 199);  // keys are still the caller's
            // The nodes that led to the keys no longer exist, so blocks is the remaining way to
            // reach and release them before TearDown counts.
            for (Key* k : blocks) Mem_Free(k);
        }
    }
}

}  // namespace
