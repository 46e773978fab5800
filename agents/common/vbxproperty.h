// A reference to one property (and, for array properties, one element) of a grid or other
// control that exposes numbered properties. It reads and writes through the control's typed
// property interface; the grid wrapper makes one for each property it reads or writes.
#pragma once
#include "platform/mfc/cstring.h"

class CVBXPropertyHost {
  public:
    virtual ~CVBXPropertyHost() = default;
    virtual long GetNumProperty(int nIndex, int nElement) const = 0;
    virtual void SetNumProperty(int nIndex, int nElement, long lValue) = 0;
    virtual CString GetStrProperty(int nIndex, int nElement) const = 0;
    virtual void SetStrProperty(int nIndex, int nElement, const CString& value) = 0;
};

template <typename T>
class CVBXProperty;

template <>
class CVBXProperty<long> {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : m_pControl(pControl), m_nIndex(nIndex), m_nElement(nElement) {}
    operator long() const { return m_pControl->GetNumProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(long value) {
        m_pControl->SetNumProperty(m_nIndex, m_nElement, value);
        return *this;
    }
    CVBXPropertyHost* m_pControl;
    int m_nIndex;
    int m_nElement;
};

template <>
class CVBXProperty<CString> {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : m_pControl(pControl), m_nIndex(nIndex), m_nElement(nElement) {}
    operator CString() const { return m_pControl->GetStrProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(const CString& value) {
        m_pControl->SetStrProperty(m_nIndex, m_nElement, value);
        return *this;
    }
    CVBXPropertyHost* m_pControl;
    int m_nIndex;
    int m_nElement;
};
