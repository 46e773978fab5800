// The access index: a binary file (magic "ZLAC") that maps access-group names to the names of
// their access files. Its place is kept in the registry record Access.
#pragma once
#include <vector>

#include "platform/mfc/cmapstringtostring.h"
#include "platform/mfc/cstringlist.h"

// The access file of the group every set-up has.
extern const char kDefaultAccessGroup[];  // "default"
extern const char kDefaultAccessFile[];   // "default.zla"

class CRegComponent;

// Layout, little-endian, no padding:
//   0  "ZLAC"   4  version "0100"   8  directory offset (12)
//   12 first record offset (20)     16 record count
// A record at R: next record offset (0 in the last), value offset (R + 9 + n), name length n,
// the name, value length m, the access file name. Names are at most 127 characters.
class CAccessIndex : public CObject {
  public:
    enum { kHeaderSize = 12, kDirectorySize = 8, kRecordHeadSize = 9, kMaxName = 127 };

    // Reads the index that the Access record names, or makes a new one (see the .cpp). A missing
    // or damaged index is replaced by one with the single group "default".
    CAccessIndex();
    // The same below another registry root (tests); bNotify as for the record's save.
    explicit CAccessIndex(LPCSTR lpszRoot, BOOL bNotify = TRUE);
    CAccessIndex(const CAccessIndex&) = delete;
    CAccessIndex& operator=(const CAccessIndex&) = delete;

    // Writes the header and every group, through "<index>.new"; FALSE when that failed (the old
    // index is then left as it was).
    BOOL Save();
    // The access file name of the group; empty when there is no such group.
    CString Lookup(LPCSTR lpszGroup) const;
    // Appends every group name, in the map's order.
    void GetGroupNames(CStringList& names) const;

    const CString& GetIndexPath() const { return m_strIndexPath; }
    int GetGroupCount() const { return m_groups.GetCount(); }
    // TRUE when the file was missing or damaged and the default index was written in its place.
    BOOL WasRebuilt() const { return m_bRebuilt; }

  private:
    void Open(LPCSTR lpszRoot, BOOL bNotify);
    void CreateIndex(CRegComponent& access);
    void Rebuild();
    BOOL ReadHeader();
    BOOL ReadGroups();
    BOOL ReadRecord(UINT nRecord);
    BOOL ReadNextRecord();
    BOOL ReadRecordAt(DWORD dwOffset);
    DWORD GetRecordCount() const;

    CString m_strIndexPath;
    BYTE m_header[kHeaderSize] = {};
    BYTE m_directory[kDirectorySize] = {};
    UINT m_nCurrentRecord = 0;  // 1-based; 0 = none
    // The record read last.
    DWORD m_dwRecordOffset = 0;
    DWORD m_dwNext = 0;
    DWORD m_dwValueOffset = 0;
    CString m_strName;
    CString m_strValue;
    DWORD m_dwWritePos = 0;
    CMapStringToString m_groups;
    BOOL m_bRebuilt = FALSE;
    std::vector<BYTE> m_bytes;            // the file, while it is read
    std::vector<DWORD> m_visitedOffsets;  // records walked, so a loop is seen
};
