// Wrapper objects looked up by handle. Permanent entries are objects that own their handle
// (created or attached through the library); FromHandle makes temporary wrappers for other
// handles, which live until the next idle time (AfxDeleteTempMaps). The maps are per thread.
#pragma once
#include <unordered_map>
#include <vector>

template <typename T, typename H, H T::*Member>
class HandleMap {
  public:
    T* FromHandle(H h) {
        if (!h) return nullptr;
        if (T* p = LookupPermanent(h)) return p;
        auto it = m_temp.find(h);
        if (it != m_temp.end()) return it->second;
        T* p = new T;
        p->*Member = h;
        m_temp[h] = p;
        return p;
    }
    T* LookupPermanent(H h) const {
        auto it = m_perm.find(h);
        return it == m_perm.end() ? nullptr : it->second;
    }
    T* LookupTemporary(H h) const {
        auto it = m_temp.find(h);
        return it == m_temp.end() ? nullptr : it->second;
    }
    void SetPermanent(H h, T* p) { m_perm[h] = p; }
    void RemoveHandle(H h) {
        m_perm.erase(h);
        auto it = m_temp.find(h);
        if (it != m_temp.end()) {
            it->second->*Member = nullptr;
            m_temp.erase(it);  // the wrapper itself is deleted at the next idle time
        }
    }
    // Deletes the temporary wrappers without touching their handles.
    void DeleteTemp() {
        std::vector<T*> temps;
        for (auto& e : m_temp) temps.push_back(e.second);
        m_temp.clear();
        for (T* p : temps) {
            p->*Member = nullptr;
            delete p;
        }
    }
    template <typename F>
    void ForEachPermanent(F f) const {
        for (auto& e : m_perm) f(e.first, e.second);
    }

  private:
    std::unordered_map<H, T*> m_perm;
    std::unordered_map<H, T*> m_temp;
};

// Deletes every thread-local temporary wrapper (windows, DCs, GDI objects, menus).
void AfxDeleteTempMaps();
