// The local resources the Access page can grant: a drive or directory (CResourceObject) and an
// ordered list of them (CResourceList).
#pragma once
#include "platform/mfc/carchive.h"
#include "platform/mfc/coblist.h"
#include "platform/mfc/cstring.h"
#include "platform/pctree/pctree.h"

class CResourceList;

// The manager's own rights on a directory.
enum : WORD { kRightsNone = 0, kRightsRead = 1, kRightsWrite = 2, kRightsReadWrite = 3 };

class CResourceObject : public CObject {
    DECLARE_SERIAL(CResourceObject)
  public:
    CResourceObject() = default;
    CResourceObject(const CResourceObject&) = delete;
    CResourceObject& operator=(const CResourceObject&) = delete;
    // Deletes the children list with its objects (see CResourceList::DeleteAll).
    ~CResourceObject() override;

    const CString& GetPath() const { return m_strPath; }
    void SetPath(LPCSTR lpszPath) { m_strPath = lpszPath; }
    // Measures the rights on the directory now, keeps and returns them: read when the directory
    // can be opened, write when a file can be made in it. The probe file is made delete-on-close,
    // so nothing is left even when the probe is cut short, and no current directory changes.
    WORD GetRights();
    // The rights measured last.
    WORD GetMeasuredRights() const { return m_wRights; }
    // Name, picture, rights, path and the children list; tree nodes are not kept.
    void Serialize(CArchive& ar) override;

    // For a drive, "<label> (<letter>:)"; for a directory, its name.
    CString m_strName;
    // The picture definition of its drive type, or of the folder picture.
    short m_nPicture = 0;
    HPCNODE m_hResourceNode = nullptr;
    // The access-tree node made from it by a drop, and that tree's window; none otherwise.
    HPCNODE m_hAccessNode = nullptr;
    HWND m_hAccessTree = nullptr;
    // The subdirectories, read when its node is first opened; none before.
    CResourceList* m_pChildren = nullptr;
    WORD m_wRights = kRightsNone;
    // The full path with a closing backslash: "C:\", "C:\DATA\".
    CString m_strPath;
};

// An ordered list of resource objects. The list does not own them: DeleteAll deletes them with
// their children lists.
class CResourceList : public CObList {
    DECLARE_SERIAL(CResourceList)
  public:
    // A 16-bit count, then the objects.
    void Serialize(CArchive& ar) override;
    // Before the first element whose name is greater (lstrcmp), else at the end.
    void AddSorted(CResourceObject* pObject);
    CResourceObject* GetObjectAt(POSITION pos) const {
        return static_cast<CResourceObject*>(GetAt(pos));
    }
    CResourceObject* GetNextObject(POSITION& rPos) const {
        return static_cast<CResourceObject*>(GetNext(rPos));
    }
    // Deletes every object and, recursively, their children lists; the list is left empty.
    void DeleteAll();
};

// The name a drive shows: string 219, "%1 (%2:)", with its volume label (empty for none) and
// its letter.
CString DriveResourceName(LPCSTR lpszLabel, char chLetter);
