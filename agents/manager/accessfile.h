// An access file (.zla): for each access class, the directories the class grants. Text with
// CR LF line ends:
//   // access file - created by the Agent Manager - please do not modify by hand!
//   <class key>            a class that holds resources, such as "[rw]"
//   <directory>            one line per resource, in tree order
//   [end]
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/cstringlist.h"

extern const char kAccessFileHeader[];
extern const char kAccessFileEnd[];  // "[end]"

class CAccessFile : public CObject {
  public:
    // Lines are read whole up to this length; a longer line is dropped, never cut into a path.
    enum { kMaxLine = 4096 };

    // The classes, in the order the access tree enumerates them.
    void AddClass(LPCSTR lpszKey);
    int GetClassCount() const { return (int)m_classes.size(); }
    const CString& GetClassKey(int nClass) const { return m_classes[nClass]->key; }
    // -1 when no class has exactly this key.
    int FindClass(LPCSTR lpszKey) const;
    CStringList& GetResources(int nClass) { return m_classes[nClass]->resources; }
    const CStringList& GetResources(int nClass) const { return m_classes[nClass]->resources; }
    void RemoveAllResources();

    // Every class loses its resources, then takes those the file lists under its key. FALSE when
    // the file cannot be opened (the classes stay empty).
    BOOL Load(LPCSTR lpszFile);
    // Writes the classes that hold resources, through "<file>.new"; creates a missing file. FALSE
    // when the file could not be written (the old one is then left as it was).
    BOOL Save(LPCSTR lpszFile) const;
    // The text Save writes.
    CString Format() const;

  private:
    struct Class {
        CString key;
        CStringList resources;
    };
    std::vector<std::unique_ptr<Class>> m_classes;
};
