// Binary files over Win32 handles: opening by the library's flags, reads, writes and seeks.
#include "platform/mfc/cfile.h"

// Opens, moves through and closes a file by its Win32 handle, turning the library's open flags
// into CreateFileA arguments. Open sets the handle and remembers the name, which the later calls
// give to their exceptions. Close reports a failure to close by throwing, while Abort, used by the
// destructor and by a second Open, doesn't. INVALID_HANDLE_VALUE in m_hFile means that no file is
// open.
IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    // Open fills this in on failure. Throwing here leaks nothing, since a failed Open leaves no
    // handle behind.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CFile::~CFile() {
    // Abort and not Close, because an exception leaving a destructor would end the program.
    if (m_hFile != INVALID_HANDLE_VALUE) Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != INVALID_HANDLE_VALUE) Abort();
    m_strFileName = lpszFileName;
    DWORD access = GENERIC_READ;
    // The low two bits hold the access. modeRead is 0 and so has no case of its own: it keeps the
    // GENERIC_READ set above.
    switch (nOpenFlags & 3) {
        case modeWrite:
            access = GENERIC_WRITE;
            break;
        case modeReadWrite:
            access = GENERIC_READ | GENERIC_WRITE;
            break;
    }
    DWORD share;
    // Sharing is one number in bits 4 to 6, not separate flags: shareDenyRead (0x30) has the bits
    // of both shareExclusive and shareDenyWrite, so it must be compared whole. No sharing flag
    // lets others read and write.
    switch (nOpenFlags & 0x70) {
        case shareExclusive:
            share = 0;
            break;
        case shareDenyWrite:
            share = FILE_SHARE_READ;
            break;
        case shareDenyRead:
            share = FILE_SHARE_WRITE;
            break;
        default:
            share = FILE_SHARE_READ | FILE_SHARE_WRITE;
            break;
    }
    DWORD disposition = OPEN_EXISTING;
    // Without modeCreate the file must exist. modeCreate empties an existing file unless
    // modeNoTruncate is given too; modeNoTruncate alone changes nothing.
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE h =
        CreateFileA(lpszFileName, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError) {
            LONG err = (LONG)GetLastError();
            *pError = CFileException(CFileException::OsErrorToException(err), err, lpszFileName);
        }
        return FALSE;
    }
    m_hFile = h;
    return TRUE;
}

void CFile::Close() {
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    BOOL ok = CloseHandle(m_hFile);
    // Marked closed before the throw, so that the destructor won't close the same handle again.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!ok) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Abort() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    DWORD done = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &done, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // Fewer bytes than asked for is no error: at the end of the file the result is 0.
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    DWORD done = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &done, nullptr))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // A write that succeeds but stores only part of the data is reported as a full disk.
    if (done != nCount)
        throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    DWORD pos = SetFilePointer(m_hFile, lOff, nullptr, nFrom);
    // 0xFFFFFFFF can also be a true position, so only the last error tells a failure from it.
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (LONG)pos;
}

DWORD CFile::GetPosition() const { return SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT); }

DWORD CFile::GetLength() const { return GetFileSize(m_hFile, nullptr); }

void CFile::Flush() {
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Remove(LPCSTR lpszFileName) {
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}
