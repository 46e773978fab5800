// Base of the class library: run-time class information and dynamic creation.
#pragma once
#include <windows.h>

// Gives each class made with the macros a static record of its name, size, factory and base
// record, and CObject the virtual that leads from an object to its record. The macros build on
// each other: the dynamic ones allow type tests, the dyncreate ones add a factory, and the serial
// ones add lookup by name and typed loading from an archive.
class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    // Null ends the walk in IsDerivedFrom, as it does in CObject's own record.
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // A class registered with IMPLEMENT_SERIAL, by name; NULL when there is none.
    static const CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Registers a class for CArchive::ReadObject (made by IMPLEMENT_SERIAL).
struct AfxClassInit {
    explicit AfxClassInit(const CRuntimeClass* pNewClass);
};

class CObject {
  public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;

  protected:
    CObject() = default;
};

// RUNTIME_CLASS(CObList) becomes &CObList::classCObList. Type tests compare these addresses, not
// the names.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access at public for whatever follows it in the class body.
#define DECLARE_DYNAMIC(class_name)               \
  public:                                         \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_name, pfnNew)                                    \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), pfnNew, \
                                                         RUNTIME_CLASS(base_name)};               \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_name, nullptr)

// The class needs a default constructor, since the factory passes no arguments.
#define IMPLEMENT_DYNCREATE(class_name, base_name)                 \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_name, class_name::CreateObject)

// A class whose objects an archive stores and loads through pointers.
#define DECLARE_SERIAL(class_name)                                                \
    DECLARE_DYNCREATE(class_name)                                                 \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb) {                 \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); \
        return ar;                                                                \
    }

// The static object registers the class while its source file is initialized; FromName cannot find
// the class before that.
#define IMPLEMENT_SERIAL(class_name, base_name, wSchema) \
    IMPLEMENT_DYNCREATE(class_name, base_name)           \
    static const AfxClassInit g_classInit##class_name(RUNTIME_CLASS(class_name));
