// Run-time class information: derivation, dynamic creation and the serializable classes.
#include "platform/mfc/cobject.h"

#include <cstring>
#include <vector>

namespace {
// Keeps the registry of serializable classes, and answers type tests and object creation from
// class records linked by base pointers. The list is a function-local static, so it is built on
// first use and is ready for registrations made during static initialization, whatever order the
// source files are initialized in.
std::vector<const CRuntimeClass*>& SerialClasses() {
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}
}  // namespace

AfxClassInit::AfxClassInit(const CRuntimeClass* pNewClass) { SerialClasses().push_back(pNewClass); }

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    for (const CRuntimeClass* p : SerialClasses())
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), nullptr, nullptr};

// Null for a class without a factory, such as one made with IMPLEMENT_DYNAMIC.
CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
