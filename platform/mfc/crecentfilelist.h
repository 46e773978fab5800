// The recent-file list: the last files opened, newest first, kept in the program's ini file
// and shown as numbered entries of the File menu in place of the first entry's command.
#pragma once
#include <vector>

#include "platform/mfc/cstring.h"

class CCmdUI;

class CRecentFileList {
  public:
    // nStart: the first entry's command id; entries are written as lpszEntryFormat with 1, 2...
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 40);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return (int)m_arrNames.size(); }
    // The entry, or an empty text beyond the last.
    CString operator[](int nIndex) const;
    // The file goes to the top (once: a path already there, whatever its letter case, moves);
    // the oldest beyond the size drops off.
    void Add(LPCSTR lpszPathName);
    void Remove(int nIndex);
    // The entry as the menu shows it: long paths shortened in the middle, "&" doubled.
    CString GetDisplayName(int nIndex) const;
    // Puts the entries into the menu at the position of the update's item (for a button:
    // enabled when there is an entry).
    void UpdateMenu(CCmdUI* pCmdUI);
    void ReadList();
    void WriteList();

  private:
    std::vector<CString> m_arrNames;
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the menu entry's own text, shown while the list is empty
};
