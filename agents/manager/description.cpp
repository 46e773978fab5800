// Reading and writing records of the description file.
#include "agents/manager/description.h"

#include <cstring>

#include "agents/common/regcomponent.h"
#include "platform/mfc/cfile.h"

// Keeps agent descriptions in a flat file of fixed-size records, found by scanning from the start.
// LoadAgentDescription and StoreAgentDescription choose the place with the same DescriptionKeyFits
// test, so what one stores the other finds again. The file is opened anew for each call, and no
// state is kept between calls.
const char kDescriptionFile[] = "dscrptn.zlm";

namespace {
// The key field as text, never beyond its 16 bytes.
CString KeyOf(const char* record) {
    // strnlen stops at the field's end, so a key field without a terminator does not run on into
    // the description.
    return CString(record, (int)strnlen(record, kDescriptionKeySize));
}
}  // namespace

BOOL DescriptionKeyFits(LPCSTR lpszKey) {
    size_t n = lpszKey ? std::strlen(lpszKey) : 0;
    return n > 0 && n < kDescriptionKeySize;
}

CString ReadDescription(LPCSTR lpszFile, LPCSTR lpszKey) {
    if (!DescriptionKeyFits(lpszKey)) return CString();
    CFile file;
    if (!file.Open(lpszFile, CFile::modeRead | CFile::shareDenyNone)) return CString();
    CString description;
    try {
        char record[kDescriptionRecordSize];
        // A short read ends the search, so a cut last record is never matched.
        while (file.Read(record, sizeof record) == sizeof record) {
            if (KeyOf(record) == lpszKey) {
                const char* text = record + kDescriptionKeySize;
                description = CString(text, (int)strnlen(text, kDescriptionTextSize));
                break;
            }
        }
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
    }
    return description;
}

BOOL WriteDescription(LPCSTR lpszFile, LPCSTR lpszKey, LPCSTR lpszDescription) {
    if (!DescriptionKeyFits(lpszKey)) return FALSE;
    // modeCreate empties an existing file, so it is tried only after the plain open has failed.
    CFile file;
    if (!file.Open(lpszFile, CFile::modeReadWrite | CFile::shareDenyWrite) &&
        !file.Open(lpszFile, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite))
        return FALSE;
    try {
        char record[kDescriptionRecordSize];
        for (;;) {
            // The position is taken before the read, which moves past the record. For a match in
            // the third record it is 2 * 271 = 542, and the write goes back there. At the end of
            // the file the read gets 0 bytes and the write appends.
            DWORD at = file.GetPosition();
            UINT got = file.Read(record, sizeof record);
            // A cut last record is written over, so the records stay 271 bytes apart.
            if (got < sizeof record || KeyOf(record) == lpszKey) {
                file.Seek((LONG)at, CFile::begin);
                break;
            }
        }
        // Zeroing the whole record first terminates the key, pads both fields and removes the rest
        // of a longer old description. A null description therefore reads back as empty.
        std::memset(record, 0, sizeof record);
        std::memcpy(record, lpszKey, std::strlen(lpszKey));
        if (lpszDescription)
            std::memcpy(record + kDescriptionKeySize, lpszDescription,
                        strnlen(lpszDescription, kDescriptionTextSize));
        file.Write(record, sizeof record);
        file.Close();
        return TRUE;
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
}

CString LoadAgentDescription(LPCSTR lpszFile, LPCSTR lpszKey, const CRegComponent& agent) {
    if (DescriptionKeyFits(lpszKey)) return ReadDescription(lpszFile, lpszKey);
    CString description;
    agent.GetStringProperty("description", description);
    return description;
}

BOOL StoreAgentDescription(LPCSTR lpszFile, LPCSTR lpszKey, LPCSTR lpszDescription,
                           CRegComponent& agent) {
    if (DescriptionKeyFits(lpszKey)) return WriteDescription(lpszFile, lpszKey, lpszDescription);
    // This changes only the record in memory; TRUE does not mean that it has been saved.
    agent.SetStringProperty("description", lpszDescription);
    return TRUE;
}
