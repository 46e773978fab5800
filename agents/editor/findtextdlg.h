// The modal Find Text and Replace Text dialogs: the texts looked for and put in, each with a
// most-recently-used history in its combo box, the direction and the match-case choice, and the
// way the user left the dialog.
#pragma once
#include "platform/mfc/ccombobox.h"
#include "platform/mfc/cdialog.h"
#include "platform/mfc/cstringlist.h"

class CFindTextDlg : public CDialog {
  public:
    explicit CFindTextDlg(CWnd* pParent = nullptr);

    BOOL m_bMatchCase = FALSE;
    CString m_strFind;
    CStringList m_findHistory;  // most recent first
    BOOL m_bDirectionDown = TRUE;
    BOOL m_bFindNext = FALSE;   // left with "&Find Next"
    BOOL m_bCancelled = FALSE;  // left with Cancel or the close box

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnFindNext();
    void OnDirectionDown();
    void OnDirectionUp();
    void OnFindKillFocus();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SaveHistories();

    CComboBox m_comboFind;

    DECLARE_MESSAGE_MAP()
};

class CReplaceTextDlg : public CDialog {
  public:
    explicit CReplaceTextDlg(CWnd* pParent = nullptr);

    BOOL m_bMatchCase = FALSE;
    BOOL m_bReplaceAll = FALSE;  // left with "&Replace All"
    BOOL m_bDirectionDown = TRUE;
    BOOL m_bFindNext = FALSE;  // left with "&Find Next"
    BOOL m_bCancelled = FALSE;
    CString m_strFind;
    CStringList m_findHistory;
    CString m_strReplace;
    CStringList m_replaceHistory;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnFindNext();
    void OnReplaceAll();
    void OnDirectionDown();
    void OnDirectionUp();
    void OnFindKillFocus();
    void OnReplaceKillFocus();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SaveHistories();
    void UpkeepFocused();

    CComboBox m_comboFind;
    CComboBox m_comboReplace;

    DECLARE_MESSAGE_MAP()
};

// The history combo boxes, shared with the tests: the box filled from the history with the
// entry that begins with the text selected (the first entry for an empty text); the upkeep when
// it loses the focus; and the saving of its entries and edit text.
void QuillFillHistoryCombo(CComboBox& combo, const CStringList& history, const CString& text);
void QuillComboHistoryUpkeep(CComboBox& combo);
void QuillSaveComboHistory(const CComboBox& combo, CStringList& history, CString& text);
// Before a button ends the dialog: the upkeep of a box the focus is still in, which no focus
// loss has done yet (Enter typed in the box).
void QuillUpkeepIfFocused(CComboBox& combo);
