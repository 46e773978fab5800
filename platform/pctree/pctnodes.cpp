// The PCTREE control's node model: adding, deleting, walking, opening, selecting and greying.
#include "platform/pctree/pctnodes.h"

#include <algorithm>

// Keeps the nodes in a map by number, which owns them, while raw parent, child and sibling
// pointers give the tree its shape. Changes look a node up through Live, which refuses one being
// deleted; reads go through Find. Whatever alters the shape or an open state calls Changed, and
// ShownRows rebuilds the list of visible lines at the next request. Deletion marks a subtree,
// announces its nodes, then frees it, because the callbacks may call back into the model.
std::atomic<PctNodes::Id> PctNodes::next_id_{1};

PctNodes::~PctNodes() {
    on_delete = nullptr;  // the owner is going too: no callbacks from here
    nodes_.clear();
}

PctNodes::Node* PctNodes::Find(Id id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second.get();
}

PctNodes::Node* PctNodes::Live(Id id) const {
    Node* n = Find(id);
    return n && !n->dying ? n : nullptr;
}

const PctNodes::Node* PctNodes::Get(Id id) const { return Find(id); }

// The links of a node are read after f returns, so f may change its flags but must not unlink or
// free it. Callers that delete collect numbers first.
template <typename F>
void PctNodes::Walk(Node* top, F f) const {
    // Iterative, so a deep chain of nodes cannot overflow the stack.
    for (Node* n = top; n;) {
        f(n);
        if (n->first) {
            n = n->first;
            continue;
        }
        while (n != top && !n->next) n = n->parent;
        if (n == top) break;
        n = n->next;
    }
}

bool PctNodes::Add(Id parent_id, const std::vector<Spec>& specs, std::vector<Id>* made) {
    Node* parent = nullptr;
    if (parent_id && !(parent = Live(parent_id))) return false;
    // Every node is made before any is linked, so a failed allocation leaves the tree as it was.
    std::vector<std::unique_ptr<Node>> fresh;
    // With room reserved here for the map and the output list, the linking loop further down has
    // nothing left to allocate and cannot stop halfway.
    fresh.reserve(specs.size());
    nodes_.reserve(nodes_.size() + specs.size());
    if (made) made->reserve(made->size() + specs.size());
    for (const Spec& s : specs) {
        auto n = std::make_unique<Node>();
        n->text = s.text;
        n->picture[0] = s.picture[0];
        n->picture[1] = s.picture[1];
        n->micro = s.micro;
        n->user = s.user;
        n->parent = parent;
        fresh.push_back(std::move(n));
    }
    std::vector<Node*> added;
    added.reserve(fresh.size());
    try {
        for (auto& owned : fresh) {
            Node* n = owned.get();
            n->id = next_id_++;
            if (!n->id) n->id = next_id_++;  // 0 stays "no node" when the count wraps
            nodes_.emplace(n->id, std::move(owned));
            added.push_back(n);
        }
    } catch (...) {
        // None of these nodes is linked yet, so erasing them from the map undoes the whole call.
        for (Node* n : added) nodes_.erase(n->id);
        throw;
    }
    Node*& first = parent ? parent->first : top_first_;
    Node*& last = parent ? parent->last : top_last_;
    for (Node* n : added) {
        n->prev = last;
        if (last)
            last->next = n;
        else
            first = n;
        last = n;
        if (made) made->push_back(n->id);
    }
    if (parent && !specs.empty()) parent->opened = true;
    Changed();
    return true;
}

// Takes a node with its subtree out of its sibling list and mends the ends of that list. The
// parent pointer stays, and the node is still owned by the map.
void PctNodes::Unlink(Node* n) {
    Node*& first = n->parent ? n->parent->first : top_first_;
    Node*& last = n->parent ? n->parent->last : top_last_;
    if (n->prev)
        n->prev->next = n->next;
    else
        first = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        last = n->prev;
    n->prev = n->next = nullptr;
}

void PctNodes::Free(Node* top) {
    // The numbers are gathered while the links are whole; once erasing starts, walking the subtree
    // would follow pointers to freed nodes.
    std::vector<Id> gone;
    Walk(top, [&](Node* n) { gone.push_back(n->id); });
    Unlink(top);
    for (Id id : gone) {
        Node* n = Find(id);
        if (n->selected) selection_.erase(std::find(selection_.begin(), selection_.end(), id));
        if (caret_ == id) caret_ = 0;
        if (anchor_ == id) anchor_ = 0;
    }
    for (Id id : gone) nodes_.erase(id);
    Changed();
}

// All nodes are marked dying before the first callback, so an inner Delete of one of them, or an
// Add below one, is refused. Deleting an ancestor from a callback still works: it frees this
// subtree too, and the lookups here then find nothing.
bool PctNodes::Delete(Id id) {
    Node* top = Live(id);
    if (!top) return false;
    std::vector<Id> going;
    Walk(top, [&](Node* n) {
        n->dying = true;
        if (!n->heard) going.push_back(n->id);
    });
    // The callbacks may change the tree: each node is looked up again by its number, and one
    // that an inner deletion has already announced is not announced twice.
    for (Id g : going) {
        Node* n = Find(g);
        if (!n || n->heard) continue;
        n->heard = true;
        if (on_delete) on_delete(g);
    }
    if (Node* still = Find(id)) Free(still);
    return true;
}

bool PctNodes::DeleteChildren(Id id) {
    Node* n = Live(id);
    if (!n) return false;
    std::vector<Id> children;
    // Numbers rather than pointers, since a callback for one child may delete its siblings; Delete
    // simply returns false for those already gone.
    for (Node* c = n->first; c; c = c->next) children.push_back(c->id);
    for (Id c : children) Delete(c);
    return true;
}

void PctNodes::Clear() {
    std::vector<Id> tops;
    for (Node* n = top_first_; n; n = n->next) tops.push_back(n->id);
    for (Id t : tops) Delete(t);
}

PctNodes::Id PctNodes::FirstChild(Id id) const {
    Node* n = Find(id);
    return n && n->first ? n->first->id : 0;
}

PctNodes::Id PctNodes::NextSibling(Id id) const {
    Node* n = Find(id);
    return n && n->next ? n->next->id : 0;
}

PctNodes::Id PctNodes::Parent(Id id) const {
    Node* n = Find(id);
    return n && n->parent ? n->parent->id : 0;
}

int PctNodes::Level(Id id) const {
    Node* n = Find(id);
    if (!n) return -1;
    int level = 0;
    for (Node* p = n->parent; p; p = p->parent) ++level;
    return level;
}

// Closing keeps the open state of the nodes below, so reopening shows them as they were. Caret and
// anchor move up to the closed node, where they remain visible for keys and Shift clicks.
bool PctNodes::Show(Id id, bool open) {
    Node* n = Live(id);
    if (!n) return false;
    if (n->opened == open) return true;
    n->opened = open;
    if (!open) {
        for (Node* c = n->first; c; c = c->next)
            Walk(c, [&](Node* d) {
                if (d->selected) Select(d->id, false);
                if (caret_ == d->id) caret_ = id;
                if (anchor_ == d->id) anchor_ = id;
            });
    }
    Changed();
    return true;
}

bool PctNodes::IsShown(Id id) const {
    Node* n = Find(id);
    if (!n) return false;
    for (Node* p = n->parent; p; p = p->parent)
        if (!p->opened) return false;
    return true;
}

// The reference is to a shared buffer that is refilled after a change, so it must not be held
// across calls that alter the tree.
const std::vector<PctNodes::Shown>& PctNodes::ShownRows() const {
    if (!shown_dirty_) return shown_;
    shown_.clear();
    place_.clear();
    int level = 0;
    for (Node* n = top_first_; n;) {
        place_[n->id] = (int)shown_.size();
        shown_.push_back({n->id, level});
        if (n->first && n->opened) {
            n = n->first;
            ++level;
            continue;
        }
        // After a last sibling, climbs until an ancestor has a next one; past the last top node n
        // becomes null and the walk ends.
        while (n && !n->next) {
            n = n->parent;
            --level;
        }
        if (n) n = n->next;
    }
    shown_dirty_ = false;
    return shown_;
}

int PctNodes::ShownPlace(Id id) const {
    ShownRows();
    auto it = place_.find(id);
    return it == place_.end() ? -1 : it->second;
}

bool PctNodes::Gray(Id id, bool grayed) {
    Node* n = Live(id);
    if (!n) return false;
    n->grayed = grayed;
    return true;
}

bool PctNodes::SetUser(Id id, uint32_t value) {
    Node* n = Live(id);
    if (!n) return false;
    n->user = value;
    return true;
}

PctNodes::Id PctNodes::NextSelected(Id id) const {
    auto it = std::find(selection_.begin(), selection_.end(), id);
    if (it == selection_.end() || ++it == selection_.end()) return 0;
    return *it;
}

bool PctNodes::Select(Id id, bool on) {
    Node* n = Live(id);
    if (!n || (on && !IsShown(id))) return false;  // only what the user sees is selected
    if (n->selected == on) return true;
    if (on)
        selection_.push_back(id);
    else
        selection_.erase(std::find(selection_.begin(), selection_.end(), id));
    n->selected = on;
    return true;
}

void PctNodes::SelectNone() {
    // Find cannot fail here, as Free takes a node out of the selection before erasing it.
    for (Id id : selection_) Find(id)->selected = false;
    selection_.clear();
}

void PctNodes::SetCaret(Id id) { caret_ = Live(id) ? id : 0; }

// A Shift range leaves the anchor in place, so a second Shift click measures from the same node:
// anchor at place 2, then clicks at 5 and 0, select 2 to 5 and then 0 to 2. Without a visible
// anchor, Shift acts as a click without it.
void PctNodes::Click(Id id, bool ctrl, bool shift) {
    Node* n = Live(id);
    if (!n || !IsShown(id)) return;
    caret_ = id;
    int from = shift && Live(anchor_) ? ShownPlace(anchor_) : -1;
    int to = ShownPlace(id);
    if (shift && from >= 0 && to >= 0) {
        if (!ctrl) SelectNone();
        const std::vector<Shown>& shown = ShownRows();
        for (int p = std::min(from, to); p <= std::max(from, to); ++p) Select(shown[p].id, true);
        return;
    }
    anchor_ = id;
    if (ctrl) {
        Select(id, !n->selected);
        return;
    }
    SelectNone();
    Select(id, true);
}
