// A buffered file read and written by lines. In text mode (typeText, the default) line ends are
// CR LF on disk and "\n" in memory.
#pragma once
#include <cstdio>

#include "platform/mfc/cfile.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
  public:
    CStdioFile() = default;
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);  // throws CFileException
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override;
    DWORD GetLength() const override;
    void Flush() override;

    void WriteString(LPCSTR lpsz);
    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& rString);

    FILE* m_pStream = nullptr;
};
