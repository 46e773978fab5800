// The node model of the PCTREE control: a tree of nodes with numbers that are never given twice,
// their open state, greying and user values, and the selection in the order it was made. No
// window calls: the control (pctree.cpp) draws and drives it, and the model is tested alone.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PctNodes {
  public:
    using Id = uint32_t;  // 0 is no node; numbers are unique across the process's models

    struct Spec {
        std::string text;
        int picture[2] = {-1, -1};  // picture definitions of slots 0 and 1
        int micro = -1;             // the expand button's definition
        uint32_t user = 0;
    };
    struct Node {
        Id id = 0;
        std::string text;
        int picture[2] = {-1, -1};
        int micro = -1;
        uint32_t user = 0;
        bool opened = false;
        bool grayed = false;
        bool selected = false;
        bool dying = false;  // being deleted: it can be read but no longer changed
        bool heard = false;  // its delete callback has been called
        Node* parent = nullptr;
        Node* first = nullptr;
        Node* last = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
    };
    struct Shown {
        Id id;
        int level;
    };

    PctNodes() = default;
    PctNodes(const PctNodes&) = delete;
    PctNodes& operator=(const PctNodes&) = delete;
    ~PctNodes();

    // Called for each node before it goes, parent before children; the node can still be read.
    std::function<void(Id)> on_delete;

    const Node* Get(Id id) const;  // nullptr when there is no such node
    int Count() const { return (int)nodes_.size(); }

    // Makes the nodes after the parent's children (parent 0: at the top level) and opens the
    // parent. Nothing is made under a node that is unknown or being deleted.
    bool Add(Id parent, const std::vector<Spec>& specs, std::vector<Id>* made);
    // Deletes a node (its children) and everything below. Callbacks may delete or add other
    // nodes, or these again (which is ignored).
    bool Delete(Id id);
    bool DeleteChildren(Id id);
    void Clear();

    Id Root() const { return top_first_ ? top_first_->id : 0; }
    Id FirstChild(Id id) const;
    Id NextSibling(Id id) const;
    Id Parent(Id id) const;
    int Level(Id id) const;  // 0 at the top, -1 for no node

    // Opening shows the children; closing deselects the nodes it hides and takes the caret
    // from among them to the node.
    bool Show(Id id, bool open);
    bool IsShown(Id id) const;  // no closed node above it
    // The shown lines in order with their levels, and a node's place among them (-1: hidden).
    const std::vector<Shown>& ShownRows() const;
    int ShownPlace(Id id) const;

    bool Gray(Id id, bool grayed);
    bool SetUser(Id id, uint32_t value);

    // The selection in the order it was made; hidden nodes are never selected.
    const std::vector<Id>& Selection() const { return selection_; }
    Id NextSelected(Id id) const;  // 0 after the last, or for a node that is not selected
    bool Select(Id id, bool on);
    void SelectNone();
    Id Caret() const { return caret_; }
    void SetCaret(Id id);
    // A click on a node: alone; Ctrl toggles it; Shift takes the shown nodes from the anchor to
    // it in shown order (Ctrl+Shift adds them to the selection).
    void Click(Id id, bool ctrl, bool shift);

  private:
    Node* Find(Id id) const;
    Node* Live(Id id) const;  // a node that is not being deleted
    template <typename F>
    void Walk(Node* top, F f) const;  // top and all below it, parent before children
    void Unlink(Node* node);
    void Free(Node* top);
    void Changed() { shown_dirty_ = true; }

    std::unordered_map<Id, std::unique_ptr<Node>> nodes_;
    Node* top_first_ = nullptr;
    Node* top_last_ = nullptr;
    static std::atomic<Id> next_id_;
    std::vector<Id> selection_;
    Id caret_ = 0;
    Id anchor_ = 0;
    mutable bool shown_dirty_ = true;
    mutable std::vector<Shown> shown_;
    mutable std::unordered_map<Id, int> place_;
};
