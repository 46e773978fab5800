// Drives and directories as the Access page's resource tree holds them, their sorted lists and
// the probe of the manager's own rights on a directory.
#include "agents/manager/resourceobject.h"

#include "agents/common/agentstrings.h"
#include "agents/manager/accessres.h"
#include "platform/mfc/msgbox.h"

IMPLEMENT_SERIAL(CResourceObject, CObject, 1)
IMPLEMENT_SERIAL(CResourceList, CObList, 1)

CResourceObject::~CResourceObject() {
    if (m_pChildren) {
        m_pChildren->DeleteAll();
        delete m_pChildren;
    }
}

void CResourceObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_nPicture << m_wRights << m_strPath;
        ar << static_cast<CObject*>(m_pChildren);
        return;
    }
    ar >> m_strName >> m_nPicture >> m_wRights >> m_strPath;
    CResourceList* children = nullptr;
    ar >> children;
    if (m_pChildren) {
        m_pChildren->DeleteAll();
        delete m_pChildren;
    }
    m_pChildren = children;
}

void CResourceList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (WORD)GetCount();
        for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
        return;
    }
    WORD count = 0;
    ar >> count;
    for (WORD i = 0; i < count; ++i) {
        CResourceObject* object = nullptr;
        ar >> object;
        if (object) AddTail(object);
    }
}

namespace {

// TRUE when a file could be made in the directory. The file is delete-on-close and opened by
// nobody else, so it is gone when its handle closes, even if the process dies first.
BOOL ResourceObject_CanCreateFile(const CString& strDirectory) {
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 8);
    for (int attempt = 0; attempt < 64; ++attempt) {
        CString name;
        name.Format("%sZLM%04X.TMP", (LPCSTR)strDirectory, (seed + attempt * 7919u) & 0xFFFF);
        HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return TRUE;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

}  // namespace

WORD CResourceObject::GetRights() {
    m_wRights = kRightsNone;
    CString dir(m_strPath);
    if (dir.GetLength() < 3 || dir[1] != ':') return m_wRights;
    if (dir[dir.GetLength() - 1] != '\\') dir += '\\';
    // An empty removable drive answers "not ready" without asking the user to insert a disk.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD attributes = GetFileAttributesA(dir);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (ResourceObject_CanCreateFile(dir)) m_wRights |= kRightsWrite;
        m_wRights |= kRightsRead;
    }
    SetErrorMode(oldMode);
    return m_wRights;
}

void CResourceList::AddSorted(CResourceObject* pObject) {
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (lstrcmpA(pObject->m_strName, GetNextObject(pos)->m_strName) < 0) {
            InsertBefore(at, pObject);
            return;
        }
    }
    AddTail(pObject);
}

void CResourceList::DeleteAll() {
    while (!IsEmpty()) delete static_cast<CResourceObject*>(RemoveHead());
}

CString DriveResourceName(LPCSTR lpszLabel, char chLetter) {
    CString format = LoadAgentString(IDS_DRIVE_NAME, "%1 (%2:)");
    char letter[2] = {chLetter, 0};
    LPCSTR args[2] = {lpszLabel ? lpszLabel : "", letter};
    CString name;
    AfxFormatStrings(name, format, args, 2);
    return name;
}
