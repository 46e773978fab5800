// The access tree: the access classes of the registry with the directories they grant, the drop
// rule, drops from the resource tree, Delete, and the access file read and written.
#include "agents/manager/accesstree.h"

#include <memory>
#include <vector>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/accessfile.h"
#include "agents/manager/accessres.h"
#include "agents/manager/resourcetree.h"
#include "platform/mfc/msgbox.h"

// Shows one node for each access class in the registry, with the directories granted to a class as
// that node's children. Children come from an access file or from a drop, and their user data
// tells which: a dropped node holds a pointer to its CResourceObject, and the object points back
// to the node and to this window. These links must be cut together, because deleting a dropped
// node also ungreys the object's node in the resource tree. m_classMap ties class keys to nodes
// for loading, saving and drops, so BuildClasses has to run before them.
IMPLEMENT_DYNAMIC(CAccessTree, CTarvikTree)

BEGIN_MESSAGE_MAP(CAccessTree, CTarvikTree)
ON_WM_KEYDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAccessTree::CAccessTree(CWnd* pPage, UINT nID, CResourceList*, LPCSTR lpszRoot) : m_pPage(pPage) {
    // Without the control there is no root and m_classMap stays empty.
    if (!AttachControl(pPage, nID)) return;
    CreateRoot("agent access");
    BuildClasses(lpszRoot);
}

// After a normal WM_DESTROY this is the second call, so RevokeTarget has to accept a target that
// is already revoked.
CAccessTree::~CAccessTree() { RevokeTarget(); }

BOOL CAccessTree::InitTree() {
    if (!CTarvikTree::InitTree()) return FALSE;
    // The tree's own reference: the count never reaches 0 while the tree lives.
    AddRef();
    RegisterTarget(m_hWnd, &m_formatEtc, 1);
    static const UINT ids[6] = {IDB_CLASS_READ_OPEN,      IDB_CLASS_READ_CLOSED,
                                IDB_CLASS_WRITE_OPEN,     IDB_CLASS_WRITE_CLOSED,
                                IDB_CLASS_READWRITE_OPEN, IDB_CLASS_READWRITE_CLOSED};
    for (int i = 0; i < 6; ++i) m_bmClass[i].LoadBitmap(ids[i]);
    // Each asked for as 1: the control gives the lowest free numbers, one after the other.
    for (int i = 0; i < 3; ++i) {
        int number = KeptNumber(BitmapDefSetOpenClose(1, m_bmClass[2 * i], m_bmClass[2 * i + 1]));
        if (i == 0) m_nClassPicture = number;
    }
    return TRUE;
}

// Walks the same unchanged map twice: the first pass fills defs, AddChildren puts the new handles
// into them, and the second pass pairs handle i with key i. Changing the properties in between
// would tie keys to the wrong nodes. The node shows the value, while the key, such as "[r]", is
// kept in m_classMap alone.
void CAccessTree::BuildClasses(LPCSTR lpszRoot) {
    std::unique_ptr<CRegComponent> access(
        lpszRoot ? new CRegComponent("Access", lpszRoot, FALSE)
                 : new CRegComponent("Access", (UINT)IDS_AGENT_ROOT, FALSE));
    // The classes are the record's properties, whether or not its other values are complete.
    access->Load();
    const CMapStringToString& properties = access->GetProperties();
    int count = properties.GetCount();
    if (count == 0) {
        AfxMessageBox(LoadAgentString(IDS_NO_ACCESS_CLASSES,
                                      "Unable to open Access section headers in the registry.\n"
                                      "Please reinstall Wispen Manager"),
                      MB_ICONSTOP);
        return;
    }
    LPPCNODEDEF defs = NodeDefAlloc(count);
    if (!defs) return;
    int i = 0;
    CString key, value;
    for (POSITION pos = properties.GetStartPosition(); pos; ++i) {
        properties.GetNextAssoc(pos, key, value);
        NodeDefSetText(defs, i, value);
        NodeDefSetBitmap(defs, i, 0, m_nClassPicture + i);
        NodeDefSetMicro(defs, i, kMicroExpand);
    }
    if (AddChildren(GetRootNode(), defs, count) == 0) {
        i = 0;
        for (POSITION pos = properties.GetStartPosition(); pos; ++i) {
            properties.GetNextAssoc(pos, key, value);
            m_classMap.SetAt(key, defs[i].hNode);
        }
    }
    NodeDefFree(defs);
}

// The comparison is exact, so "[R]" or "[r] " with a trailing blank counts as an unknown key.
WORD CAccessTree::ClassRights(LPCSTR lpszKey) {
    if (lstrcmpA(lpszKey, "[r]") == 0) return kRightsRead;
    if (lstrcmpA(lpszKey, "[w]") == 0) return kRightsWrite;
    if (lstrcmpA(lpszKey, "[rw]") == 0) return kRightsReadWrite;
    return kRightsNone;
}

// The map runs from key to node, so the reverse lookup has to walk it. DropSelection takes the
// empty result as a refusal.
CString CAccessTree::GetClassKey(HPCNODE hClass) const {
    CString key;
    void* node;
    for (POSITION pos = m_classMap.GetStartPosition(); pos;) {
        m_classMap.GetNextAssoc(pos, key, node);
        if (node == hClass && hClass) return key;
    }
    return CString();
}

HPCNODE CAccessTree::GetClassNode(LPCSTR lpszKey) const {
    void* node = nullptr;
    return m_classMap.Lookup(lpszKey, node) ? (HPCNODE)node : nullptr;
}

void CAccessTree::AddResource(LPCSTR lpszLine) {
    // A class in the file with no node here leaves the current class NULL, and its lines are
    // passed over.
    if (!m_hCurrentClass) return;
    LPPCNODEDEF defs = NodeDefAlloc(1);
    if (!defs) return;
    NodeDefSetText(defs, 0, lpszLine);
    // The directory part after the drive: a drive root has at most its backslash.
    LPCSTR directory = lpszLine[0] && lpszLine[1] == ':' ? lpszLine + 2 : lpszLine;
    // "C:\" leaves "\", length 1, and gets the drive picture; "C:\Docs" leaves "\Docs", length 5,
    // and gets the folder.
    BOOL root = lstrlenA(directory) < 2;
    NodeDefSetBitmap(defs, 0, 0, GetPicture(root ? kPicFixed : kPicFolder));
    defs[0].dwUserData = kAccessNodeFromFile;
    AddChildren(m_hCurrentClass, defs, 1);
    NodeDefFree(defs);
}

// The old children go before the file is read, so a failed load leaves the classes empty and not
// with their former contents.
BOOL CAccessTree::LoadAccessFile(LPCSTR lpszFile) {
    CAccessFile file;
    CString key;
    void* node;
    for (POSITION pos = m_classMap.GetStartPosition(); pos;) {
        m_classMap.GetNextAssoc(pos, key, node);
        DeleteChildren((HPCNODE)node);
        file.AddClass(key);
    }
    m_hCurrentClass = nullptr;
    BOOL ok = file.Load(lpszFile);
    for (int i = 0; ok && i < file.GetClassCount(); ++i) {
        m_hCurrentClass = GetClassNode(file.GetClassKey(i));
        const CStringList& resources = file.GetResources(i);
        for (POSITION pos = resources.GetHeadPosition(); pos;) AddResource(resources.GetNext(pos));
    }
    m_hCurrentClass = nullptr;
    return ok;
}

BOOL CAccessTree::SaveAccessFile(LPCSTR lpszFile) {
    m_hCurrentClass = nullptr;
    CAccessFile file;
    CString key;
    void* node;
    int i = 0;
    for (POSITION pos = m_classMap.GetStartPosition(); pos; ++i) {
        m_classMap.GetNextAssoc(pos, key, node);
        // Index i below relies on AddClass numbering the classes in the order they are added, so
        // each one has to be added before its resources are fetched.
        file.AddClass(key);
        for (HPCNODE child = GetFirstChild((HPCNODE)node); child; child = GetNextSibling(child))
            file.GetResources(i).AddTail(GetNodeText(child));
    }
    return file.Save(lpszFile);
}

// Has to run while the object still exists. The node, if its window is still a live access tree,
// is marked as read from the file, so OnNodeDeleted will not follow a pointer to a deleted object
// later. The object's own links are cleared even when the window is gone, and then its
// subdirectories are handled the same way.
void CAccessTree::ForgetResource(CResourceObject* pObject) {
    if (pObject->m_hAccessNode) {
        CWnd* pWnd = CWnd::FromHandlePermanent(pObject->m_hAccessTree);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CAccessTree)))
            static_cast<CAccessTree*>(pWnd)->SetNodeUserData(pObject->m_hAccessNode,
                                                             kAccessNodeFromFile);
    }
    pObject->m_hAccessNode = nullptr;
    pObject->m_hAccessTree = nullptr;
    if (pObject->m_pChildren) ForgetResources(pObject->m_pChildren);
}

void CAccessTree::ForgetResources(CResourceList* pList) {
    for (POSITION pos = pList->GetHeadPosition(); pos;) ForgetResource(pList->GetNextObject(pos));
}

// Goes through the control's notification state, so NotifGetNode and NotifGetIndex are valid just
// after a successful ConvertPointToNotif. With no node the index is -1, the same value that stands
// for no highlight.
HPCNODE CAccessTree::NodeAtScreenPoint(POINTL pt, int* pnIndex) {
    POINT client = {pt.x, pt.y};
    ScreenToClient(&client);
    HPCNODE node = ConvertPointToNotif(client.x, client.y) ? NotifGetNode() : nullptr;
    if (pnIndex) *pnIndex = node ? NotifGetIndex() : -1;
    return node;
}

void CAccessTree::ClearDropHighlight() {
    if (m_nDropHighlight != -1) SetItemDropTrackingRect(-1);
    m_nDropHighlight = -1;
}

// Leaves the node under the pointer in m_hOverNode, which Drop checks later. Empty space and the
// root refuse the drop; any other node offers a copy, even if DropSelection then finds nothing to
// take.
HRESULT CAccessTree::DragOver(DWORD, POINTL pt, DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    m_hOverNode = nullptr;
    int index = -1;
    HPCNODE node = m_bAccepted ? NodeAtScreenPoint(pt, &index) : nullptr;
    m_hOverNode = node;
    if (!node) {
        *pdwEffect = DROPEFFECT_NONE;
        ClearDropHighlight();
    } else if (node == GetRootNode()) {
        *pdwEffect = DROPEFFECT_NONE;
        ClearDropHighlight();
    } else {
        *pdwEffect = DROPEFFECT_COPY;
        // Redraws the highlight when the pointer reaches another item, not on every mouse move.
        if (index != m_nDropHighlight) {
            SetItemDropTrackingRect(index);
            m_nDropHighlight = index;
        }
    }
    return S_OK;
}

HRESULT CAccessTree::DragLeave() {
    ClearDropHighlight();
    m_hOverNode = nullptr;
    m_bAccepted = FALSE;
    return S_OK;
}

HRESULT CAccessTree::Drop(IDataObject* pData, DWORD, POINTL pt, DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    *pdwEffect = DROPEFFECT_NONE;
    ClearDropHighlight();
    // The flag is taken and cleared at once, so none of the early returns below leaves this drag
    // accepted for the next one.
    BOOL accepted = m_bAccepted;
    m_bAccepted = FALSE;
    if (!accepted || !pData || !m_hOverNode || m_hOverNode == GetRootNode()) return S_OK;
    FORMATETC format = m_formatEtc;
    STGMEDIUM medium = {};
    if (FAILED(pData->GetData(&format, &medium))) return S_OK;
    HWND source = nullptr;
    // A block too small for a window handle is not read, and source stays NULL.
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal &&
        GlobalSize(medium.hGlobal) >= sizeof(TREEDRAGDATA)) {
        if (TREEDRAGDATA* data = static_cast<TREEDRAGDATA*>(GlobalLock(medium.hGlobal))) {
            source = *data;
            GlobalUnlock(medium.hGlobal);
        }
    }
    // The handle has been copied out, so the medium can be released before DropSelection runs.
    ReleaseStgMedium(&medium);
    POINT client = {pt.x, pt.y};
    ScreenToClient(&client);
    if (DropSelection(source, client)) *pdwEffect = DROPEFFECT_COPY;
    return S_OK;
}

BOOL CAccessTree::DropSelection(HWND hSourceTree, POINT ptClient) {
    // Only a resource tree of this program: any other window's handle is no tree to read.
    CResourceTree* source = CResourceTree::FromTreeWindow(hSourceTree);
    if (!source) return FALSE;
    int selected = source->GetSelectionCount();
    if (selected <= 0) return FALSE;
    if (!ConvertPointToNotif(ptClient.x, ptClient.y)) return FALSE;
    HPCNODE hit = NotifGetNode();
    HPCNODE root = GetRootNode();
    HPCNODE parent = GetParentNode(hit);
    // A drop on a directory counts for the class that holds it: over "C:\Docs" under "[r]" the
    // parent is the "[r]" node, which becomes the target. Over the class itself the parent is the
    // root, so the hit node is kept. The root has no parent and is refused below.
    HPCNODE target = parent && parent != root ? parent : hit;
    CString key = GetClassKey(target);
    if (!target || target == root || key.IsEmpty()) return FALSE;
    WORD classRights = ClassRights(key);

    LPPCNODEDEF defs = NodeDefAlloc(selected);
    if (!defs) return FALSE;
    // Entry i here and defs[i] describe the same resource, which lets the handles be matched up
    // after AddChildren. Skipped nodes use no slot, and the loop stops at the number of slots
    // allocated.
    std::vector<std::pair<HPCNODE, CResourceObject*>> taken;
    for (HPCNODE node = source->GetFirstSelectedNode(); node && (int)taken.size() < selected;
         node = source->GetNextSelectedNode(node)) {
        CResourceObject* object = source->GetNodeObject(node);
        // The root has no resource; a granted one stays where it is, greyed or (a drive after
        // Refresh) not.
        if (!object || source->IsNodeGrayed(node) || object->m_hAccessNode) continue;
        // A directory with read rights alone may go into "[r]" but not into "[rw]".
        if (!MayGoInto(object->GetMeasuredRights(), classRights)) continue;
        int i = (int)taken.size();
        NodeDefSetText(defs, i, object->GetPath());
        NodeDefSetBitmap(defs, i, 0, object->m_nPicture);
        defs[i].dwUserData = (DWORD)(DWORD_PTR)object;
        taken.emplace_back(node, object);
    }
    BOOL added = !taken.empty() && AddChildren(target, defs, (int)taken.size()) == 0;
    // Greying and linking wait until the nodes exist; after a failed AddChildren the resources
    // stay free to be dragged again.
    if (added) {
        for (size_t i = 0; i < taken.size(); ++i) {
            source->GrayNode(taken[i].first, TRUE);
            taken[i].second->m_hAccessNode = defs[i].hNode;
            taken[i].second->m_hAccessTree = m_hWnd;
        }
        m_hResourceTree = source->m_hWnd;
        source->UpdateWindow();
    }
    NodeDefFree(defs);
    // The message is a bare signal to the page that the classes changed. Its wParam is 0, so the
    // handler must not treat it as a drop handle.
    if (added && m_pPage) m_pPage->SendMessage(WM_DROPFILES, 0, 0);
    return TRUE;
}

LRESULT CAccessTree::OnNodeDeleted(HPCNODE hNode) {
    DWORD data = GetNodeUserData(hNode);
    // Values 0 and 1 are markers; anything else is taken as an object pointer. The object's links
    // are cleared so that it can be granted again, and its node is ungreyed if the resource tree
    // window is still there.
    if (data != kAccessNodeClass && data != kAccessNodeFromFile) {
        CResourceObject* object = reinterpret_cast<CResourceObject*>((DWORD_PTR)data);
        object->m_hAccessNode = nullptr;
        object->m_hAccessTree = nullptr;
        if (CResourceTree* resources = CResourceTree::FromTreeWindow(m_hResourceTree))
            if (object->m_hResourceNode) resources->GrayNode(object->m_hResourceNode, FALSE);
    }
    // The page may already be going down while its tree loses nodes, hence the window test.
    if (m_pPage && ::IsWindow(m_pPage->m_hWnd)) m_pPage->SendMessage(TREEN_NODEDELETED, 0, 0);
    return 0;
}

void CAccessTree::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_DELETE) {
        // The selection changes as nodes go: take it first.
        std::vector<HPCNODE> selection;
        for (HPCNODE node = GetFirstSelectedNode(); node; node = GetNextSelectedNode(node))
            selection.push_back(node);
        for (HPCNODE node : selection) {
            // Deleting a node takes its children along, so a handle collected earlier may no
            // longer be valid.
            if (!IsNode(node)) continue;
            if (GetNodeUserData(node) == kAccessNodeClass) {
                MessageBeep(0);
                // The first refusal just beeps, the second and later ones also show the message. A
                // successful delete starts the count again.
                if (++m_nRefusedDeletes >= 2) {
                    AfxMessageBox(LoadAgentString(IDS_ACCESS_NOT_REMOVABLE,
                                                  "The root node and the access classes may not "
                                                  "be removed."),
                                  MB_ICONINFORMATION);
                    SetFocus();
                }
            } else {
                DeleteNode(node);
                m_nRefusedDeletes = 0;
            }
        }
    }
    Default();
}

void CAccessTree::OnDestroy() {
    // Revoked while the window still exists; the object goes only after WM_NCDESTROY.
    RevokeTarget();
    Default();
}
