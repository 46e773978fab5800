// Ordered tree of caller keys, kept roughly balanced with single rotations. Built by insertion,
// walked in order and freed whole; equal keys keep their order of insertion.
#pragma once
#include <cstdint>

// (new key, node key) -> negative when the new key sorts before the node's key.
typedef int16_t (*TreeComparator)(const void* new_key, const void* node_key);

struct BalancedTreeNode {
    void* key;                 // the caller's; a block of its own for Tree_FreeWithKeys
    BalancedTreeNode* parent;  // null at the root
    BalancedTreeNode* left;
    int16_t left_height;  // 0 without a left child, else 1 + the larger of its two heights
    BalancedTreeNode* right;
    int16_t right_height;
};

struct BalancedTree {
    TreeComparator comparator;
    BalancedTreeNode* root;  // null for an empty tree
};

// An empty tree; null when memory fails.
BalancedTree* Tree_New(TreeComparator comparator);
// Inserts a node for the key; without memory for the node the tree stays unchanged.
void Tree_Insert(BalancedTree* tree, void* key);
// In-order successor of a node; null gives the first node, and null follows the last one.
BalancedTreeNode* Tree_Next(const BalancedTree* tree, const BalancedTreeNode* node);
// Free a subtree, or every node and the header; the keys stay.
void Tree_FreeNodes(BalancedTreeNode* node);
void Tree_Free(BalancedTree* tree);
// The same, also freeing each node's key block.
void Tree_FreeNodesAndKeys(BalancedTreeNode* node);
void Tree_FreeWithKeys(BalancedTree* tree);
