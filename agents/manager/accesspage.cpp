// The Access tab page: its dialog's trees, group, Save, Refresh and layout, and its page data.
#include "agents/manager/accesspage.h"

#include "agents/common/agentstrings.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/accessindex.h"
#include "agents/manager/accesstree.h"
#include "agents/manager/managerfiles.h"
#include "agents/manager/resource.h"
#include "agents/manager/resourcetree.h"
#include "platform/mfc/cdataexchange.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/ddx.h"
#include "platform/mfc/msgbox.h"

// Runs the Access tab: a dialog with a resource tree, an access tree and a group box, and a page
// data object that creates and destroys that dialog. Show makes the dialog, links it back to the
// page data, builds the trees and then loads the shown group's file into the access tree. Drops
// and node deletions enable the Save button, and a successful save disables it. The drive list and
// the index belong to the page data and are only lent to the dialog.
IMPLEMENT_DYNAMIC(DAdidoAccess, CTabDlgs)
IMPLEMENT_DYNAMIC(CVAgentAccess, CVTabDlgs)

BEGIN_MESSAGE_MAP(DAdidoAccess, CTabDlgs)
ON_BN_CLICKED(IDC_SAVE_ACCESS, OnSave)
ON_BN_CLICKED(IDC_REFRESH_RESOURCES, OnRefresh)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_MESSAGE(TREEN_NODEDELETED, OnTreeNodeDeleted)
ON_WM_DESTROY()
END_MESSAGE_MAP()

DAdidoAccess::DAdidoAccess(CWnd* pParentWnd) : CTabDlgs(IDD_ACCESS_PAGE, pParentWnd) {}

BOOL DAdidoAccess::OnInitDialog() {
    m_strPrefix = "acc";
    m_cbGroups.SubclassDlgItem(IDC_ACCESS_GROUP, this);
    return CTabDlgs::OnInitDialog();
}

void DAdidoAccess::DoDataExchange(CDataExchange* pDX) {
    CTabDlgs::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_ACCESS_GROUP, m_strGroup);
}

void DAdidoAccess::CreateTrees(CResourceList* pDrives) {
    m_pDrives = pDrives;
    m_pResourceTree = new CResourceTree(this, IDC_RESOURCE_TREE, pDrives);
    if (!m_pResourceTree->m_hWnd) {
        delete m_pResourceTree;  // no control to own it
        m_pResourceTree = nullptr;
    }
    m_pAccessTree = new CAccessTree(this, IDC_ACCESS_TREE, pDrives);
    // A null pointer afterwards means that the page has no such tree, which Init and OnSave test
    // for.
    if (!m_pAccessTree->m_hWnd) {
        delete m_pAccessTree;
        m_pAccessTree = nullptr;
    }
}

void DAdidoAccess::Init(CAccessIndex* pIndex) {
    m_pIndex = pIndex;
    if (!m_pIndex) return;
    CStringList groups;
    m_pIndex->GetGroupNames(groups);
    for (POSITION pos = groups.GetHeadPosition(); pos;) m_cbGroups.AddString(groups.GetNext(pos));
    m_nShownGroup = 0;
    m_cbGroups.SetCurSel(m_nShownGroup);
    // Read back from the box, because a sorting box may show another group first than the one
    // added first.
    if (m_cbGroups.GetCount() > 0) m_cbGroups.GetLBText(m_nShownGroup, m_strGroup);
    CString file = GetShownAccessFile();
    if (m_pAccessTree && !file.IsEmpty()) m_pAccessTree->LoadAccessFile(file);
    // Comes after the load, so the page starts with nothing to save.
    EnableSave(FALSE);
}

CString DAdidoAccess::GetShownAccessFile() const {
    if (!m_pIndex) return CString();
    CString file = m_pIndex->Lookup(m_strGroup);
    // An unknown group stays an empty name and is not resolved to a path, since the callers take
    // empty to mean that there is no file.
    return file.IsEmpty() ? file : ResolveManagerFile(file);
}

void DAdidoAccess::EnableSave(BOOL bEnable) {
    if (CWnd* save = GetDlgItem(IDC_SAVE_ACCESS)) save->EnableWindow(bEnable);
}

void DAdidoAccess::OnSave() {
    if (!m_pAccessTree) return;
    // The group on show keeps what the page shows; a missing file is made.
    CString file = GetShownAccessFile();
    // After a failure the button stays enabled, so the user can try again.
    if (!file.IsEmpty() && m_pAccessTree->SaveAccessFile(file)) {
        EnableSave(FALSE);
        return;
    }
    CString text;
    CString format = LoadAgentString(IDS_ACCESS_SAVE_FAILED, "Unable to save the access file %1.");
    // The message names the group when there is no file to name.
    LPCSTR name = file.IsEmpty() ? (LPCSTR)m_strGroup : (LPCSTR)file;
    AfxFormatStrings(text, format, &name, 1);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void DAdidoAccess::OnRefresh() {
    if (!m_pResourceTree) return;
    CWaitCapture wait;
    m_pResourceTree->Refresh();
}

LRESULT DAdidoAccess::OnDropFiles(WPARAM, LPARAM) {
    EnableSave(TRUE);
    return 0;
}

LRESULT DAdidoAccess::OnTreeNodeDeleted(WPARAM, LPARAM) {
    EnableSave(TRUE);
    if (m_pResourceTree && m_pResourceTree->m_hWnd) {
        m_pResourceTree->Invalidate();
        m_pResourceTree->UpdateWindow();
    }
    return 0;
}

void DAdidoAccess::OnDestroy() {
    // The trees go with their windows; their nodes' deletions come here no more.
    m_pResourceTree = nullptr;
    m_pAccessTree = nullptr;
    // The index is written whenever the dialog goes, whether or not Save was pressed.
    if (m_pIndex) m_pIndex->Save();
    if (m_pPageData) m_pPageData->OnDialogDestroyed(this);
    m_pPageData = nullptr;
    CTabDlgs::OnDestroy();
}

BOOL DAdidoAccess::PlaceInRect(const CRect& rect) {
    if (!CTabDlgs::PlaceInRect(rect)) return FALSE;
    const int W = rect.Width(), H = rect.Height(), half = W / 2;
    CRect save(0, 0, 0, 0);
    if (CWnd* button = GetDlgItem(IDC_SAVE_ACCESS)) button->GetWindowRect(&save);
    // The Save button's height serves as the row height for the whole page; without the button it
    // is 0.
    const int h = save.Height();
    // At a width of 400, half is 200 and quarter 95: the group label spans 205 to 298 and the Save
    // button 302 to 395, level with the right edge of the tree below.
    const int quarter = (half - 10) / 2;
    // Both trees end 5 above the bottom: with H 300 and h 25 they start at 35 and 90 and end at
    // 295. The group box gets nearly the full height because a combo box's height includes its
    // drop-down list.
    struct Place {
        UINT id;
        int left, top, width, height;
    } places[] = {
        {IDC_RESOURCES_LABEL, 5, 5, half - 10, h},
        {IDC_RESOURCE_TREE, 5, h + 10, half - 10, H - h - 15},
        {IDC_GROUP_LABEL, half + 5, 5, quarter - 2, h},
        {IDC_SAVE_ACCESS, half + 5 + quarter + 2, 5, quarter - 2, h},
        {IDC_ACCESS_GROUP, half + 5, h + 10, half - 10, H - 10},
        {IDC_ACCESS_LABEL, half + 10, 2 * h + 10, half - 20, h},
        {IDC_ACCESS_TREE, half + 5, 3 * h + 15, half - 10, H - 3 * h - 20},
    };
    for (const Place& p : places)
        if (CWnd* control = GetDlgItem(p.id)) control->MoveWindow(p.left, p.top, p.width, p.height);
    return TRUE;
}

// The index is opened, or made on disk, together with the page data, before a dialog is shown.
CVAgentAccess::CVAgentAccess(CWnd* pTabStrip) : CVTabDlgs(pTabStrip), m_pIndex(new CAccessIndex) {
    m_nActivePicture = IDB_ACCESS_ACTIVE;
    m_nInactivePicture = IDB_ACCESS_INACTIVE;
}

CVAgentAccess::~CVAgentAccess() {
    // The trees' nodes point at the drives: the dialog goes first.
    DestroyPageDialog();
    m_drives.DeleteAll();
    delete m_pIndex;
}

BOOL CVAgentAccess::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    // The template's trees are PCTREE controls.
    PcTree_Register(AfxGetInstanceHandle());
    DAdidoAccess* dialog = new DAdidoAccess(m_pTabStrip);
    if (!MakePageDialog(dialog)) return FALSE;
    dialog->m_pPageData = this;
    // The trees have to exist before Init, which skips loading when there is no access tree.
    dialog->CreateTrees(&m_drives);
    dialog->Init(m_pIndex);
    return TRUE;
}

BOOL CVAgentAccess::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    // Destroying the dialog drops access tree changes that were not saved; the next Show reads the
    // file again.
    return DestroyPageDialog();
}
