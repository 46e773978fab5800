// The text-keyed map behind CMapStringToString, CMapStringToOb and CMapStringToPtr. Keys are
// case-sensitive. A POSITION names an entry; iteration is in key order.
#pragma once
#include <map>

#include "platform/mfc/cstring.h"
#include "platform/mfc/listbase.h"

// A std::map keyed by CString does the work, and each LPCSTR key is made into a CString to search
// it. A position is the address of the map's own key and value pair, which stays put until that
// entry is erased; null marks the end.
template <typename V>
class MapBase {
  public:
    int GetCount() const { return (int)m_map.size(); }
    BOOL IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(LPCSTR key, V& rValue) const {
        auto it = m_map.find(CString(key));
        if (it == m_map.end()) return FALSE;
        rValue = it->second;
        return TRUE;
    }
    // A missing key is added with an empty value, so even reading through this can grow the map;
    // Lookup does not.
    V& operator[](LPCSTR key) { return m_map[CString(key)]; }
    void SetAt(LPCSTR key, const V& value) { m_map[CString(key)] = value; }
    BOOL RemoveKey(LPCSTR key) { return m_map.erase(CString(key)) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    POSITION GetStartPosition() const { return ToPos(m_map.begin()); }
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, V& rValue) const {
        auto* entry = reinterpret_cast<const typename Map::value_type*>(rNextPosition);
        rKey = entry->first;
        rValue = entry->second;
        // An address cannot be turned back into an iterator, so the entry is found again by its
        // key. It must therefore still be in the map.
        rNextPosition = ToPos(std::next(m_map.find(entry->first)));
    }

  private:
    typedef std::map<CString, V> Map;
    POSITION ToPos(typename Map::const_iterator it) const {
        return it == m_map.end()
                   ? nullptr
                   : reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(&*it));
    }
    Map m_map;
};
