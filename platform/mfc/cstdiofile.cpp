// Buffered files read and written by lines, in text or binary mode.
#include "platform/mfc/cstdiofile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>

// Puts a C runtime stream over the handle that CFile::Open obtains. Once Open succeeds, the stream
// owns the handle and m_hFile is only a copy, so Close and Abort go through fclose and then reset
// both members. Reading, writing and seeking use m_pStream and need an open file; their failures
// are thrown as CFileException.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
[[noreturn]] void ThrowErrno(const CString& name) {
    // Read first, before building the exception can change it.
    LONG os = (LONG)GetLastError();
    throw CFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::generic, os,
                         name);
}
}  // namespace

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CStdioFile::~CStdioFile() {
    // Abort ignores the result of fclose, whereas Close may throw, which a destructor must not do.
    if (m_pStream) Abort();
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    bool binary = (nOpenFlags & typeBinary) != 0;
    int flags = binary ? _O_BINARY : _O_TEXT;
    const char* mode;
    switch (nOpenFlags & 3) {
        case modeWrite:
            mode = binary ? "wb" : "wt";
            flags |= _O_WRONLY;
            break;
        case modeReadWrite:
            mode = binary ? "r+b" : "r+t";
            flags |= _O_RDWR;
            break;
        default:
            mode = binary ? "rb" : "rt";
            flags |= _O_RDONLY;
            break;
    }
    // Creating without truncation keeps an existing file's contents, so writes are added at its
    // end.
    if ((nOpenFlags & modeCreate) && (nOpenFlags & modeNoTruncate) && (nOpenFlags & 3) != modeRead)
        flags |= _O_APPEND;
    int fd = _open_osfhandle((intptr_t)m_hFile, flags);
    FILE* stream = fd == -1 ? nullptr : _fdopen(fd, mode);
    if (!stream) {
        // A descriptor owns the handle, so _close releases both. If none was made, the handle
        // still belongs to CFile.
        if (fd != -1)
            _close(fd);
        else
            CFile::Abort();
        m_hFile = INVALID_HANDLE_VALUE;
        if (pError) *pError = CFileException(CFileException::tooManyOpenFiles, -1, lpszFileName);
        return FALSE;
    }
    m_pStream = stream;
    return TRUE;
}

void CStdioFile::Close() {
    if (!m_pStream) return;
    int rc = fclose(m_pStream);  // closes the handle too
    m_pStream = nullptr;
    m_hFile = INVALID_HANDLE_VALUE;
    // Thrown only after the members are reset, so the destructor does not close the stream again.
    if (rc != 0) ThrowErrno(m_strFileName);
}

void CStdioFile::Abort() {
    if (m_pStream) fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    size_t n = fread(lpBuf, 1, nCount, m_pStream);
    // A short count at the end of the file is normal and is returned; only a stream error throws.
    if (n < nCount && ferror(m_pStream)) ThrowErrno(m_strFileName);
    return (UINT)n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount) ThrowErrno(m_strFileName);
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
    if (fseek(m_pStream, lOff, nFrom) != 0)
        throw CFileException(CFileException::badSeek, -1, m_strFileName);
    return ftell(m_pStream);
}

DWORD CStdioFile::GetPosition() const { return (DWORD)ftell(m_pStream); }

DWORD CStdioFile::GetLength() const {
    // The base class's length cannot include bytes still waiting in the stream's buffer.
    fflush(m_pStream);
    return CFile::GetLength();
}

void CStdioFile::Flush() {
    if (m_pStream && fflush(m_pStream) != 0) ThrowErrno(m_strFileName);
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (fputs(lpsz, m_pStream) == EOF) ThrowErrno(m_strFileName);
}

// The text "a\n\nb" gives "a", an empty line and "b", each with TRUE, and then FALSE. An empty
// string alone therefore does not mean the end.
BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    int c;
    bool any = false;
    while ((c = fgetc(m_pStream)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += (char)c;
    }
    if (c == EOF && ferror(m_pStream)) ThrowErrno(m_strFileName);
    // In binary mode the carriage return of a line end is not translated away, so it is dropped
    // here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rString = CString(line);
    return any ? TRUE : FALSE;
}
