// Balanced tree of caller keys.
#include "browser/core/tree.h"

#include "browser/core/mem.h"

// Rotations per insertion are bounded: listings are sorted a node at a time and must stay cheap.
static const int kMaxRotations = 7;

static int16_t Tree_Height(const BalancedTreeNode* node) {
    if (!node) return 0;
    int16_t h = node->left_height > node->right_height ? node->left_height : node->right_height;
    return (int16_t)(h + 1);
}

static bool Tree_IsLeaf(const BalancedTreeNode* node) {
    return node && !node->left && !node->right;
}

// Carries a changed subtree height upward from `child` until an ancestor's height stays the same.
static void Tree_UpdateHeights(BalancedTreeNode* child, BalancedTreeNode* parent) {
    while (parent) {
        int16_t* side = parent->left == child ? &parent->left_height : &parent->right_height;
        int16_t old = *side;
        *side = Tree_Height(child);
        if (*side == old) break;
        child = parent;
        parent = parent->parent;
    }
}

// Puts `to` where `from` hung under `parent` (or leaves it parentless at the top).
static void Tree_Replace(BalancedTreeNode* parent, BalancedTreeNode* from, BalancedTreeNode* to) {
    to->parent = parent;
    if (!parent) return;
    if (parent->left == from)
        parent->left = to;
    else
        parent->right = to;
}

static void Tree_RotateRight(BalancedTreeNode* r) {
    BalancedTreeNode* l = r->left;
    BalancedTreeNode* parent = r->parent;
    r->left_height = l->right_height;
    l->right_height = Tree_Height(r);
    // Ancestors see the subtree now rooted at l; r still hangs under parent for the side test.
    if (parent) {
        int16_t* side = parent->left == r ? &parent->left_height : &parent->right_height;
        int16_t old = *side;
        *side = Tree_Height(l);
        if (*side != old) Tree_UpdateHeights(parent, parent->parent);
    }
    Tree_Replace(parent, r, l);
    r->left = l->right;
    if (r->left) r->left->parent = r;
    l->right = r;
    r->parent = l;
}

static void Tree_RotateLeft(BalancedTreeNode* r) {
    BalancedTreeNode* l = r->right;
    BalancedTreeNode* parent = r->parent;
    r->right_height = l->left_height;
    l->left_height = Tree_Height(r);
    if (parent) {
        int16_t* side = parent->left == r ? &parent->left_height : &parent->right_height;
        int16_t old = *side;
        *side = Tree_Height(l);
        if (*side != old) Tree_UpdateHeights(parent, parent->parent);
    }
    Tree_Replace(parent, r, l);
    r->right = l->left;
    if (r->right) r->right->parent = r;
    l->left = r;
    r->parent = l;
}

BalancedTree* Tree_New(TreeComparator comparator) {
    BalancedTree* tree = static_cast<BalancedTree*>(Mem_Alloc(sizeof(BalancedTree)));
    if (tree) tree->comparator = comparator;
    return tree;
}

void Tree_Insert(BalancedTree* tree, void* key) {
    if (!tree || !tree->comparator) return;
    BalancedTreeNode* leaf = static_cast<BalancedTreeNode*>(Mem_Alloc(sizeof(BalancedTreeNode)));
    if (!leaf) return;
    leaf->key = key;
    if (!tree->root) {
        tree->root = leaf;
        return;
    }

    // Equal keys go right, so they are walked in the order of insertion.
    BalancedTreeNode* at = tree->root;
    for (;;) {
        BalancedTreeNode** child = tree->comparator(key, at->key) < 0 ? &at->left : &at->right;
        if (!*child) {
            *child = leaf;
            break;
        }
        at = *child;
    }
    leaf->parent = at;
    Tree_UpdateHeights(leaf, at);

    BalancedTreeNode* r = at;
    int rotations = 0;
    while (rotations < kMaxRotations) {
        int diff = r->left_height - r->right_height;
        if (diff > -2 && diff < 2) {
            if (!r->parent) break;
            r = r->parent;
            continue;
        }
        ++rotations;
        // A heavy child that leans the other way by a single leaf would only swing back and
        // forth under single rotations: rotate once and leave it.
        if (!r->left && r->right && !r->right->right && Tree_IsLeaf(r->right->left))
            rotations = kMaxRotations;
        else if (!r->right && r->left && !r->left->left && Tree_IsLeaf(r->left->right))
            rotations = kMaxRotations;
        if (r->left_height > r->right_height)
            Tree_RotateRight(r);
        else
            Tree_RotateLeft(r);
    }

    while (r->parent) r = r->parent;
    tree->root = r;
}

static BalancedTreeNode* Tree_Leftmost(BalancedTreeNode* node) {
    while (node && node->left) node = node->left;
    return node;
}

BalancedTreeNode* Tree_Next(const BalancedTree* tree, const BalancedTreeNode* node) {
    if (!node) return tree ? Tree_Leftmost(tree->root) : nullptr;
    if (node->right) return Tree_Leftmost(node->right);
    while (node->parent && node->parent->right == node) node = node->parent;
    return node->parent;
}

// Post-order release without recursion: a tree of equal keys can grow deep.
static void Tree_FreeSubtree(BalancedTreeNode* top, bool keys) {
    if (!top) return;
    BalancedTreeNode* node = top;
    for (;;) {
        if (node->left) {
            node = node->left;
        } else if (node->right) {
            node = node->right;
        } else {
            BalancedTreeNode* parent = node->parent;
            bool last = node == top;
            if (keys) Mem_Free(node->key);
            Mem_Free(node);
            if (last) return;
            if (parent->left == node)
                parent->left = nullptr;
            else
                parent->right = nullptr;
            node = parent;
        }
    }
}

void Tree_FreeNodes(BalancedTreeNode* node) { Tree_FreeSubtree(node, false); }

void Tree_FreeNodesAndKeys(BalancedTreeNode* node) { Tree_FreeSubtree(node, true); }

void Tree_Free(BalancedTree* tree) {
    if (!tree) return;
    Tree_FreeSubtree(tree->root, false);
    Mem_Free(tree);
}

void Tree_FreeWithKeys(BalancedTree* tree) {
    if (!tree) return;
    Tree_FreeSubtree(tree->root, true);
    Mem_Free(tree);
}
