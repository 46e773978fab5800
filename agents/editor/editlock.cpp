// The edit lock's atom: the path it names, taking and releasing it, and asking the other editors.
#include "agents/editor/editlock.h"

const char kQuillFrameClass[] = "QuillMainFrame";

UINT QuillLockQueryMessage() {
    static UINT number = ::RegisterWindowMessageA("QUILL_LOCK_HELD");
    return number;
}

CString QuillLockName(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return CString();
    char full[MAX_PATH * 2];
    DWORD n = ::GetFullPathNameA(lpszPath, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return CString(lpszPath);
    char longName[MAX_PATH * 2];
    n = ::GetLongPathNameA(full, longName, sizeof longName);
    if (n > 0 && n < sizeof longName) return CString(longName);
    // A file that is not there yet (Save As): the folder's long name and the file's own name.
    CString path(full);
    int slash = path.ReverseFind('\\');
    if (slash <= 0) return path;
    CString folder = path.Left(slash);
    if (folder.GetLength() == 2 && folder[1] == ':') folder += '\\';
    n = ::GetLongPathNameA(folder, longName, sizeof longName);
    if (n == 0 || n >= sizeof longName) return path;
    CString result(longName);
    if (result.Right(1) != "\\") result += '\\';
    return result + path.Mid(slash + 1);
}

BOOL QuillLockNameFits(const CString& name) {
    return !name.IsEmpty() && name.GetLength() <= kQuillLockNameMax;
}

BOOL QuillLockHeldByOtherEditor(ATOM atom, HWND hSelf) {
    if (!atom) return FALSE;
    for (HWND h = ::FindWindowExA(nullptr, nullptr, kQuillFrameClass, nullptr); h;
         h = ::FindWindowExA(nullptr, h, kQuillFrameClass, nullptr)) {
        if (h == hSelf) continue;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutA(h, QuillLockQueryMessage(), (WPARAM)atom, 0,
                                   SMTO_ABORTIFHUNG | SMTO_BLOCK, kQuillLockQueryTimeoutMs,
                                   &answer))
            return TRUE;  // it could not say: its script stays its own
        if (answer) return TRUE;
    }
    return FALSE;
}

BOOL CQuillLock::Names(const CString& name) const {
    // Atoms ignore case, and so does the lock.
    return m_atom != 0 && m_strName.CompareNoCase(name) == 0;
}

BOOL CQuillLock::IsTakenElsewhere(const CString& name, HWND hSelf) {
    if (!QuillLockNameFits(name)) return FALSE;
    ATOM atom = ::GlobalFindAtomA(name);
    return atom != 0 && QuillLockHeldByOtherEditor(atom, hSelf);
}

BOOL CQuillLock::Take(const CString& name) {
    if (Names(name)) return TRUE;
    if (!QuillLockNameFits(name)) return FALSE;
    Release();
    // An existing atom here is an orphan (the caller asked IsTakenElsewhere first): taking it
    // over without another reference lets the next Release delete it.
    ATOM atom = ::GlobalFindAtomA(name);
    if (!atom) atom = ::GlobalAddAtomA(name);
    if (!atom) return FALSE;
    m_atom = atom;
    m_strName = name;
    return TRUE;
}

void CQuillLock::Release() {
    if (m_atom) ::GlobalDeleteAtom(m_atom);
    m_atom = 0;
    m_strName.Empty();
}
