// The doubly linked list behind CStringList and CObList. A POSITION is a node's address, so it
// stays valid while other elements are added or removed.
#pragma once
#include "platform/mfc/cobject.h"

// Elements live in heap nodes linked both ways, and the list holds its two ends and a count that
// only Link and Unlink change. The adding methods create a node with its neighbours already filled
// in and pass it to Link; the removing ones end in Unlink, which deletes the node. A position is a
// node pointer cast to an opaque type and is not checked, so it must not be used once its element
// is removed. A walk starts at GetHeadPosition or GetTailPosition and ends when the position
// becomes null.
struct PositionTag;
typedef PositionTag* POSITION;

template <typename T>
class ListBase {
  public:
    ListBase() = default;
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;
    ~ListBase() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty: the end pointer is followed without a test, here and in GetTail,
    // RemoveHead and RemoveTail.
    T& GetHead() { return m_pHead->data; }
    const T& GetHead() const { return m_pHead->data; }
    T& GetTail() { return m_pTail->data; }
    const T& GetTail() const { return m_pTail->data; }

    T RemoveHead() {
        // Copied out first, because Unlink deletes the node that holds it.
        T v = m_pHead->data;
        Unlink(m_pHead);
        return v;
    }
    T RemoveTail() {
        T v = m_pTail->data;
        Unlink(m_pTail);
        return v;
    }

    POSITION AddHead(const T& v) { return InsertBefore(GetHeadPosition(), v); }
    POSITION AddTail(const T& v) { return InsertAfter(GetTailPosition(), v); }
    void RemoveAll() {
        while (m_pHead) Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // Returns the element at rPos and moves rPos on, to null after the last one. The caller may
    // then remove the element just returned through a saved copy of its position, since rPos has
    // already left it.
    T& GetNext(POSITION& rPos) {
        Node* n = Nd(rPos);
        rPos = Pos(n->pNext);
        return n->data;
    }
    const T& GetNext(POSITION& rPos) const {
        Node* n = Nd(rPos);
        rPos = Pos(n->pNext);
        return n->data;
    }
    T& GetPrev(POSITION& rPos) {
        Node* n = Nd(rPos);
        rPos = Pos(n->pPrev);
        return n->data;
    }
    const T& GetPrev(POSITION& rPos) const {
        Node* n = Nd(rPos);
        rPos = Pos(n->pPrev);
        return n->data;
    }
    T& GetAt(POSITION pos) { return Nd(pos)->data; }
    const T& GetAt(POSITION pos) const { return Nd(pos)->data; }
    void SetAt(POSITION pos, const T& v) { Nd(pos)->data = v; }
    void RemoveAt(POSITION pos) { Unlink(Nd(pos)); }

    // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, const T& v) {
        Node* next = pos ? Nd(pos) : m_pHead;
        Node* n = new Node{v, next ? next->pPrev : m_pTail, next};
        Link(n);
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const T& v) {
        Node* prev = pos ? Nd(pos) : m_pTail;
        // prev is null only when the list is empty, so there is no next node either.
        Node* n = new Node{v, prev, prev ? prev->pNext : nullptr};
        Link(n);
        return Pos(n);
    }

    // Null for a negative index or one past the end: with three elements, index 3 walks off the
    // last node.
    POSITION FindIndex(int nIndex) const {
        if (nIndex < 0) return nullptr;
        Node* n = m_pHead;
        while (n && nIndex--) n = n->pNext;
        return Pos(n);
    }

  protected:
    struct Node {
        T data;
        Node* pPrev;
        Node* pNext;
    };
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* Nd(POSITION p) { return reinterpret_cast<Node*>(p); }

    // The search begins after startAfter, so passing the last match finds the next one; null
    // searches from the head.
    template <typename Eq>
    POSITION FindIf(POSITION startAfter, Eq eq) const {
        for (Node* n = startAfter ? Nd(startAfter)->pNext : m_pHead; n; n = n->pNext)
            if (eq(n->data)) return Pos(n);
        return nullptr;
    }

  private:
    // The node's own pPrev and pNext must be set already; a missing neighbour means that the head
    // or tail pointer is updated instead.
    void Link(Node* n) {
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n;
        (n->pNext ? n->pNext->pPrev : m_pTail) = n;
        ++m_nCount;
    }
    void Unlink(Node* n) {
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n->pNext;
        (n->pNext ? n->pNext->pPrev : m_pTail) = n->pPrev;
        --m_nCount;
        delete n;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
