// A reference to one property (and, for array properties, one element) of a grid or other
// control that exposes numbered properties. It reads and writes through the control's typed
// property interface; the grid wrapper makes one for each property it reads or writes. The
// forms: 32-bit numbers (long), 16-bit numbers (short, sign-extended when written), flags
// (bool, always element 0, written as VB writes them: -1 on, 0 off), texts (CString) and 4-byte
// floats (float). Assigning one reference to another of its form copies the value.
#pragma once
#include "platform/mfc/cstring.h"

class CVBXPropertyHost {
  public:
    virtual ~CVBXPropertyHost() = default;
    virtual long GetNumProperty(int nIndex, int nElement) const = 0;
    virtual void SetNumProperty(int nIndex, int nElement, long lValue) = 0;
    virtual CString GetStrProperty(int nIndex, int nElement) const = 0;
    virtual void SetStrProperty(int nIndex, int nElement, const CString& value) = 0;
    // Float properties; a control without them takes the number rounded.
    virtual float GetFloatProperty(int nIndex, int nElement) const {
        return (float)GetNumProperty(nIndex, nElement);
    }
    virtual void SetFloatProperty(int nIndex, int nElement, float fValue) {
        SetNumProperty(nIndex, nElement, (long)(fValue < 0 ? fValue - 0.5f : fValue + 0.5f));
    }
};

// What every form shares: the control, the property and the element.
class CVBXPropertyRef {
  public:
    CVBXPropertyRef(CVBXPropertyHost* pControl, int nIndex, int nElement)
        : m_pControl(pControl), m_nIndex(nIndex), m_nElement(nElement) {}
    CVBXPropertyHost* m_pControl;
    int m_nIndex;
    int m_nElement;
};

template <typename T>
class CVBXProperty;

template <>
class CVBXProperty<long> : public CVBXPropertyRef {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : CVBXPropertyRef(pControl, nIndex, nElement) {}
    CVBXProperty(const CVBXProperty&) = default;
    operator long() const { return m_pControl->GetNumProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(long value) {
        m_pControl->SetNumProperty(m_nIndex, m_nElement, value);
        return *this;
    }
    CVBXProperty& operator=(const CVBXProperty& other) { return *this = (long)other; }
};

template <>
class CVBXProperty<short> : public CVBXPropertyRef {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : CVBXPropertyRef(pControl, nIndex, nElement) {}
    CVBXProperty(const CVBXProperty&) = default;
    operator short() const { return (short)m_pControl->GetNumProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(short value) {
        m_pControl->SetNumProperty(m_nIndex, m_nElement, (long)value);
        return *this;
    }
    CVBXProperty& operator=(const CVBXProperty& other) { return *this = (short)other; }
};

template <>
class CVBXProperty<bool> : public CVBXPropertyRef {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex) : CVBXPropertyRef(pControl, nIndex, 0) {}
    CVBXProperty(const CVBXProperty&) = default;
    operator bool() const { return m_pControl->GetNumProperty(m_nIndex, 0) != 0; }
    CVBXProperty& operator=(bool value) {
        m_pControl->SetNumProperty(m_nIndex, 0, value ? -1L : 0L);
        return *this;
    }
    CVBXProperty& operator=(const CVBXProperty& other) { return *this = (bool)other; }
};

template <>
class CVBXProperty<float> : public CVBXPropertyRef {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : CVBXPropertyRef(pControl, nIndex, nElement) {}
    CVBXProperty(const CVBXProperty&) = default;
    operator float() const { return m_pControl->GetFloatProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(float value) {
        m_pControl->SetFloatProperty(m_nIndex, m_nElement, value);
        return *this;
    }
    CVBXProperty& operator=(const CVBXProperty& other) { return *this = (float)other; }
};

template <>
class CVBXProperty<CString> : public CVBXPropertyRef {
  public:
    CVBXProperty(CVBXPropertyHost* pControl, int nIndex, int nElement = 0)
        : CVBXPropertyRef(pControl, nIndex, nElement) {}
    CVBXProperty(const CVBXProperty&) = default;
    operator CString() const { return m_pControl->GetStrProperty(m_nIndex, m_nElement); }
    CVBXProperty& operator=(const CString& value) {
        m_pControl->SetStrProperty(m_nIndex, m_nElement, value);
        return *this;
    }
    CVBXProperty& operator=(const CVBXProperty& other) { return *this = (CString)other; }
};
