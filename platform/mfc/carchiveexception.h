// A failed load or store of an archive that is not a file error: the data ended early or does
// not fit what is read.
#pragma once
#include "platform/mfc/cexception.h"
#include "platform/mfc/cstring.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
  public:
    // tooLarge: more than the object can hold (an edit view's text limit).
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, tooLarge };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr)
        : m_cause(cause), m_strFileName(lpszArchiveName) {}

    int m_cause;
    CString m_strFileName;
};
