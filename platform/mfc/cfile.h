// A binary file over a Win32 file handle. Open reports failure through its result; Read, Write,
// Seek and Flush throw CFileException.
#pragma once
#include "platform/mfc/cfileexception.h"
#include "platform/mfc/cstring.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
  public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);  // throws CFileException
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without throwing; for clean-up after a failure.
    virtual void Abort();

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual LONG Seek(LONG lOff, UINT nFrom);
    DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void Flush();
    CString GetFilePath() const { return m_strFileName; }

    static void Remove(LPCSTR lpszFileName);
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

  protected:
    CString m_strFileName;
};
