// A buffered stream of values over a CFile, for loading (>>) or storing (<<) a document.
// Integers are stored little-endian in their own size; texts carry their length in front (one
// byte below 255, else 0xFF and two bytes below 0xFFFF, else 0xFFFF and four bytes); objects
// carry their class name. Read past the end throws CArchiveException, file errors CFileException.
#pragma once
#include <vector>

#include "platform/mfc/carchiveexception.h"
#include "platform/mfc/cfile.h"
#include "platform/mfc/cstring.h"

class CDocument;

class CArchive {
  public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 512, void* lpBuf = nullptr);
    // A storing archive that was neither closed nor aborted flushes here; a failure is lost, so
    // callers that care call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Up to nMax bytes; fewer only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Writes what is buffered (storing) or forgets what was read ahead (loading).
    void Flush();
    // Flush and detach from the file (the file stays open).
    void Close();
    // Detach without writing what is buffered; never throws.
    void Abort();

    CArchive& operator<<(BYTE b) { return Put(&b, sizeof b); }
    CArchive& operator<<(WORD w) { return Put(&w, sizeof w); }
    CArchive& operator<<(short n) { return Put(&n, sizeof n); }
    CArchive& operator<<(LONG l) { return Put(&l, sizeof l); }
    CArchive& operator<<(DWORD dw) { return Put(&dw, sizeof dw); }
    CArchive& operator<<(int n) { return *this << (LONG)n; }
    CArchive& operator<<(UINT n) { return *this << (DWORD)n; }
    CArchive& operator<<(float f) { return Put(&f, sizeof f); }
    CArchive& operator<<(double d) { return Put(&d, sizeof d); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* pOb) {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& b) { return Get(&b, sizeof b); }
    CArchive& operator>>(WORD& w) { return Get(&w, sizeof w); }
    CArchive& operator>>(short& n) { return Get(&n, sizeof n); }
    CArchive& operator>>(LONG& l) { return Get(&l, sizeof l); }
    CArchive& operator>>(DWORD& dw) { return Get(&dw, sizeof dw); }
    CArchive& operator>>(int& n);
    CArchive& operator>>(UINT& n);
    CArchive& operator>>(float& f) { return Get(&f, sizeof f); }
    CArchive& operator>>(double& d) { return Get(&d, sizeof d); }
    CArchive& operator>>(CString& s);

    // The object's class name, then its Serialize. NULL is stored as an empty name.
    void WriteObject(const CObject* pOb);
    // Makes an object of the stored class, which must be pClass or derive from it (else
    // CArchiveException::badClass) and be registered with IMPLEMENT_SERIAL, and loads it.
    CObject* ReadObject(const CRuntimeClass* pClass);

    // The document being loaded or stored, for objects that need it.
    CDocument* m_pDocument = nullptr;

  private:
    CArchive& Put(const void* p, UINT n) {
        Write(p, n);
        return *this;
    }
    // Exactly n bytes or CArchiveException::endOfFile.
    CArchive& Get(void* p, UINT n);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    UINT m_nPos = 0;   // next byte to read, or the number of bytes waiting to be written
    UINT m_nFill = 0;  // loading: bytes in the buffer
    BOOL m_bDetached = FALSE;
};
