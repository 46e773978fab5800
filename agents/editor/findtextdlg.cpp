// The Find Text and Replace Text dialogs and their history combo boxes.
#include "agents/editor/findtextdlg.h"

#include "agents/editor/dialogres.h"
#include "agents/editor/findreplace.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ddx.h"

namespace {

// Moves search histories between the dialogs' string lists and their combo boxes, and records how
// the user left. Opening fills the boxes; losing the focus puts the edit text on top of its list
// and saves at once. The buttons handled here do the same for a box that still has the focus, then
// end the dialog. The list rules work on a plain copy of the box, which is read out, changed and
// written back.
QuillHistoryBox ReadBox(const CComboBox& combo) {
    QuillHistoryBox box;
    int n = combo.GetCount();
    for (int i = 0; i < n; ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        box.entries.push_back(entry.str());
    }
    CString edit;
    combo.GetWindowText(edit);
    box.edit = edit.str();
    return box;
}

void WriteBox(CComboBox& combo, const QuillHistoryBox& box) {
    combo.ResetContent();
    for (const std::string& entry : box.entries) combo.AddString(entry.c_str());
    // Set last, because ResetContent clears the edit field along with the list.
    combo.SetWindowText(box.edit.c_str());
}

// Needs the dialog's window to exist, so it is called from OnInitDialog.
void Opening(CDialog* pDlg) {
    Ctl3dSubclassDlg(pDlg->m_hWnd, CTL3D_ALL);
    pDlg->CenterWindow();
}

}  // namespace

void QuillFillHistoryCombo(CComboBox& combo, const CStringList& history, const CString& text) {
    combo.ResetContent();
    std::vector<std::string> entries;
    for (POSITION pos = history.GetHeadPosition(); pos;) {
        const CString& entry = history.GetNext(pos);
        combo.AddString(entry);
        entries.push_back(entry.str());
    }
    QuillHistoryBox box = QuillOpenHistory(entries, text.str());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Selecting by index relies on the combo box keeping insertion order. With history {"foo",
        // "bar"} and text "BA", the chosen edit is "bar" and index 1 is selected.
        if (entries[i] == box.edit) {
            combo.SetCurSel((int)i);
            break;
        }
    }
}

void QuillComboHistoryUpkeep(CComboBox& combo) {
    QuillHistoryBox box = ReadBox(combo);
    if (box.edit.empty()) return;
    QuillHistoryUpkeep(box);
    WriteBox(combo, box);
}

void QuillSaveComboHistory(const CComboBox& combo, CStringList& history, CString& text) {
    QuillHistoryBox box = ReadBox(combo);
    std::vector<std::string> entries;
    std::string kept = text.str();
    QuillSaveHistory(box, entries, kept);
    // Leaves before RemoveAll: QuillSaveHistory filled nothing in for an empty box, and going on
    // would wipe the stored history.
    if (box.entries.empty()) return;
    history.RemoveAll();
    for (const std::string& entry : entries) history.AddTail(CString(entry));
    text = kept;
}

void QuillUpkeepIfFocused(CComboBox& combo) {
    HWND focus = ::GetFocus();
    // In a combo box with an edit field the focus sits in that child window, so comparing with the
    // combo's own handle is not enough.
    if (focus && (focus == combo.m_hWnd || ::IsChild(combo.m_hWnd, focus)))
        QuillComboHistoryUpkeep(combo);
}

// ---- Find Text

BEGIN_MESSAGE_MAP(CFindTextDlg, CDialog)
ON_BN_CLICKED(IDC_FIND_NEXT_BUTTON, OnFindNext)
ON_BN_CLICKED(IDC_DIRECTION_DOWN, OnDirectionDown)
ON_BN_CLICKED(IDC_DIRECTION_UP, OnDirectionUp)
ON_CONTROL(CBN_KILLFOCUS, IDC_FIND_TEXT, OnFindKillFocus)
END_MESSAGE_MAP()

CFindTextDlg::CFindTextDlg(CWnd* pParent) : CDialog(IDD_FIND_TEXT, pParent) {}

// The check box alone goes through data exchange; the search text travels with the history in
// SaveHistories.
void CFindTextDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
}

BOOL CFindTextDlg::OnInitDialog() {
    Opening(this);
    // What the radios show is what is searched: a dialog that opens on Down searches down.
    CheckRadioButton(m_hWnd, IDC_DIRECTION_DOWN, IDC_DIRECTION_UP, IDC_DIRECTION_DOWN);
    m_bDirectionDown = TRUE;
    CheckDlgButton(IDC_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    // The combo object needs its window before it can take the focus or be filled.
    m_comboFind.SubclassDlgItem(IDC_FIND_TEXT, this);
    GotoDlgCtrl(&m_comboFind);
    // Cleared on opening, so a dialog object shown again does not report the previous exit.
    m_bFindNext = FALSE;
    QuillFillHistoryCombo(m_comboFind, m_findHistory, m_strFind);
    UpdateData(FALSE);
    return FALSE;  // the focus was set
}

void CFindTextDlg::OnDirectionDown() { m_bDirectionDown = TRUE; }
void CFindTextDlg::OnDirectionUp() { m_bDirectionDown = FALSE; }

void CFindTextDlg::OnFindKillFocus() {
    QuillComboHistoryUpkeep(m_comboFind);
    SaveHistories();
}

void CFindTextDlg::SaveHistories() { QuillSaveComboHistory(m_comboFind, m_findHistory, m_strFind); }

// Find Next and OK both return IDOK, so the caller tells them apart by m_bFindNext. If the data
// exchange fails, the dialog stays open with the flag unchanged.
void CFindTextDlg::OnFindNext() {
    if (!UpdateData(TRUE)) return;
    m_bFindNext = TRUE;
    QuillUpkeepIfFocused(m_comboFind);
    SaveHistories();
    EndDialog(IDOK);
}

void CFindTextDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Must come before the save: a text typed into a box with an empty list is not an entry yet,
    // and saving would then drop it.
    QuillUpkeepIfFocused(m_comboFind);
    SaveHistories();
    EndDialog(IDOK);
}

// Cancel still saves the history and search text, but skips UpdateData, so m_bMatchCase keeps its
// earlier value.
void CFindTextDlg::OnCancel() {
    QuillUpkeepIfFocused(m_comboFind);
    SaveHistories();
    m_bCancelled = TRUE;
    EndDialog(IDCANCEL);
}

// ---- Replace Text

BEGIN_MESSAGE_MAP(CReplaceTextDlg, CDialog)
ON_BN_CLICKED(IDC_FIND_NEXT_BUTTON, OnFindNext)
ON_BN_CLICKED(IDC_REPLACE_ALL_BUTTON, OnReplaceAll)
ON_BN_CLICKED(IDC_DIRECTION_DOWN, OnDirectionDown)
ON_BN_CLICKED(IDC_DIRECTION_UP, OnDirectionUp)
ON_CONTROL(CBN_KILLFOCUS, IDC_FIND_WHAT, OnFindKillFocus)
ON_CONTROL(CBN_KILLFOCUS, IDC_REPLACE_WITH, OnReplaceKillFocus)
END_MESSAGE_MAP()

CReplaceTextDlg::CReplaceTextDlg(CWnd* pParent) : CDialog(IDD_REPLACE_TEXT, pParent) {}

void CReplaceTextDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
}

BOOL CReplaceTextDlg::OnInitDialog() {
    Opening(this);
    CheckRadioButton(m_hWnd, IDC_DIRECTION_DOWN, IDC_DIRECTION_UP, IDC_DIRECTION_DOWN);
    m_bDirectionDown = TRUE;
    // Both boxes are attached before either is filled.
    m_comboFind.SubclassDlgItem(IDC_FIND_WHAT, this);
    m_comboReplace.SubclassDlgItem(IDC_REPLACE_WITH, this);
    GotoDlgCtrl(&m_comboFind);
    QuillFillHistoryCombo(m_comboFind, m_findHistory, m_strFind);
    QuillFillHistoryCombo(m_comboReplace, m_replaceHistory, m_strReplace);
    UpdateData(FALSE);
    m_bFindNext = FALSE;
    // FALSE tells Windows to leave the focus in the find box.
    return FALSE;
}

void CReplaceTextDlg::OnDirectionDown() { m_bDirectionDown = TRUE; }
void CReplaceTextDlg::OnDirectionUp() { m_bDirectionDown = FALSE; }

void CReplaceTextDlg::OnFindKillFocus() {
    QuillComboHistoryUpkeep(m_comboFind);
    SaveHistories();
}

void CReplaceTextDlg::OnReplaceKillFocus() {
    QuillComboHistoryUpkeep(m_comboReplace);
    SaveHistories();
}

// Saves both boxes whichever one lost the focus; a box with no entries leaves its stored history
// and text alone.
void CReplaceTextDlg::SaveHistories() {
    QuillSaveComboHistory(m_comboFind, m_findHistory, m_strFind);
    QuillSaveComboHistory(m_comboReplace, m_replaceHistory, m_strReplace);
}

// The focus is in one window at a time, so at most one call changes a box.
void CReplaceTextDlg::UpkeepFocused() {
    QuillUpkeepIfFocused(m_comboFind);
    QuillUpkeepIfFocused(m_comboReplace);
}

void CReplaceTextDlg::OnFindNext() {
    if (!UpdateData(TRUE)) return;
    UpkeepFocused();
    SaveHistories();
    m_bFindNext = TRUE;
    EndDialog(IDOK);
}

void CReplaceTextDlg::OnReplaceAll() {
    if (!UpdateData(TRUE)) return;
    // Tells the caller which button gave IDOK, as m_bFindNext does for Find Next.
    m_bReplaceAll = TRUE;
    UpkeepFocused();
    SaveHistories();
    EndDialog(IDOK);
}

void CReplaceTextDlg::OnCancel() {
    UpkeepFocused();
    SaveHistories();
    m_bCancelled = TRUE;
    EndDialog(IDCANCEL);
}
