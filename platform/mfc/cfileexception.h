// A file operation's failure: a portable cause, the system error and the file's name.
#pragma once
#include "platform/mfc/cexception.h"
#include "platform/mfc/cstring.h"

// Carries a failed file operation's cause, system error and file name from the throw to the
// handler. ThrowOsError starts from a system error code and never returns; OsErrorToException
// gives the matching cause, which callers can test without knowing Win32 codes.
class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
  public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

    static int OsErrorToException(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
