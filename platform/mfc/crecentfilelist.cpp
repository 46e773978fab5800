// The recent-file list, its menu entries and its ini section.
#include "platform/mfc/crecentfilelist.h"

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/cwinapp.h"

// Keeps up to m_nSize paths, newest at index 0, and carries them between the profile, memory and a
// menu. ReadList fills the list from numbered entries, Add and Remove change it in memory, and
// WriteList stores it, so changes last only once WriteList has run. UpdateMenu rebuilds the menu
// from the list and gives entry i the command id m_nStart + i. A size below 1 is taken as 1.
CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nSize(nSize > 0 ? nSize : 1),
      m_nMaxDisplayLength(nMaxDispLen) {}

CString CRecentFileList::operator[](int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_arrNames.size() ? m_arrNames[nIndex] : CString();
}

void CRecentFileList::Add(LPCSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName) return;
    char full[MAX_PATH];
    // Full paths let the search below recognise a file that was named relative to the current
    // directory. If the call returns 0, the text is kept as given.
    if (!::GetFullPathNameA(lpszPathName, MAX_PATH, full, nullptr))
        lstrcpynA(full, lpszPathName, MAX_PATH);
    CString path(full);
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        if (m_arrNames[i].CompareNoCase(path) == 0) {
            m_arrNames.erase(m_arrNames.begin() + (long)i);
            break;
        }
    }
    m_arrNames.insert(m_arrNames.begin(), path);
    if ((int)m_arrNames.size() > m_nSize) m_arrNames.resize((size_t)m_nSize);
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < (int)m_arrNames.size())
        m_arrNames.erase(m_arrNames.begin() + nIndex);
}

CString CRecentFileList::GetDisplayName(int nIndex) const {
    CString path = (*this)[nIndex];
    if (path.GetLength() > m_nMaxDisplayLength) {
        // The drive or share and the file's name stay; the directories between give way.
        int name = path.ReverseFind('\\');
        // With a drive letter the search starts at 0, otherwise at 2, past the leading backslashes
        // of a network path. "C:\work\letters\may\bill.txt" has root 2 and becomes
        // "C:\...\bill.txt".
        int root = path.Find('\\', path.GetLength() >= 2 && path[1] == ':' ? 0 : 2);
        if (name > root && root >= 0) {
            CString shortened = path.Left(root + 1) + "..." + path.Mid(name);
            // The dots can be longer than what they replace: "C:\a\" would grow to "C:\...\", so
            // such a path stays whole.
            if (shortened.GetLength() < path.GetLength()) path = shortened;
        }
    }
    path.Replace("&", "&&");
    return path;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) {
        pCmdUI->Enable(!m_arrNames.empty());
        return;
    }
    // Read once, before the loop below deletes the item that carries this text.
    if (m_strOriginal.IsEmpty()) menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    // Out with the entries of the last time, in with the list's.
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(m_nStart + (UINT)i, MF_BYCOMMAND);
    if (m_arrNames.empty()) {
        menu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, m_nStart,
                         m_strOriginal);
    } else {
        for (int i = 0; i < (int)m_arrNames.size(); ++i) {
            CString text;
            text.Format("&%d ", i + 1);
            text += GetDisplayName(i);
            menu->InsertMenu(pCmdUI->m_nIndex + (UINT)i, MF_BYPOSITION | MF_STRING,
                             m_nStart + (UINT)i, text);
        }
        // Three entries inserted at position 5 leave the index at 7.
        pCmdUI->m_nIndex += (UINT)m_arrNames.size() - 1;  // at the last entry
    }
    pCmdUI->m_nIndexMax = (UINT)menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    m_arrNames.clear();
    // Empty entries are skipped and the gap closes: if only 1 and 3 are stored, they get the
    // indexes 0 and 1.
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        CString path = app->GetProfileString(m_strSectionName, entry);
        if (!path.IsEmpty()) m_arrNames.push_back(path);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // The section is written whole, so that entries of a longer list do not stay behind.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < (int)m_arrNames.size(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}
