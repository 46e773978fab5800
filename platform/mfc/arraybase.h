// The growable array behind CWordArray and CDWordArray.
#pragma once
#include <vector>

#include "platform/mfc/cobject.h"

// Wraps a std::vector behind int indexes. Element access goes through at(), so an index out of
// range, including a negative one, throws std::out_of_range.
template <typename T>
class ArrayBase {
  public:
    int GetSize() const { return (int)m_v.size(); }
    int GetUpperBound() const { return (int)m_v.size() - 1; }
    void SetSize(int nNewSize, int /*nGrowBy*/ = -1) { m_v.resize(nNewSize > 0 ? nNewSize : 0); }
    void RemoveAll() { m_v.clear(); }
    void FreeExtra() { m_v.shrink_to_fit(); }
    T GetAt(int nIndex) const { return m_v.at(nIndex); }
    void SetAt(int nIndex, T v) { m_v.at(nIndex) = v; }
    T& ElementAt(int nIndex) { return m_v.at(nIndex); }
    T operator[](int nIndex) const { return m_v.at(nIndex); }
    T& operator[](int nIndex) { return m_v.at(nIndex); }
    T* GetData() { return m_v.data(); }
    // Elements skipped over become zero: index 5 in an array of 2 makes the size 6 and clears 2 to
    // 4.
    void SetAtGrow(int nIndex, T v) {
        if (nIndex >= GetSize()) m_v.resize(nIndex + 1);
        m_v.at(nIndex) = v;
    }
    int Add(T v) {
        m_v.push_back(v);
        return GetUpperBound();
    }
    void InsertAt(int nIndex, T v, int nCount = 1) {
        if (nIndex > GetSize()) m_v.resize(nIndex);
        m_v.insert(m_v.begin() + nIndex, nCount, v);
    }
    // The range must lie within the array, as erase does not check it.
    void RemoveAt(int nIndex, int nCount = 1) {
        m_v.erase(m_v.begin() + nIndex, m_v.begin() + nIndex + nCount);
    }

  private:
    std::vector<T> m_v;
};
