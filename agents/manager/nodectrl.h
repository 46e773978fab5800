// CNodeCtrl: the window object over one PCTREE control of a dialog. It turns the control's
// notifications into virtual operations and offers the control's calls as methods that pass the
// control's window first.
#pragma once
#include "platform/mfc/cwnd.h"
#include "platform/pctree/pctree.h"

// The object is made first and gets its window in AttachControl. From then on the control calls
// NotificationCallback, which finds the object again through the registered value and calls the
// matching virtual method. A derived tree overrides the notifications it needs; the others answer
// 0.
class CNodeCtrl : public CWnd {
    DECLARE_DYNAMIC(CNodeCtrl)
  public:
    // There is no control window yet at this point. The methods below pass m_hWnd as it is, so
    // AttachControl has to succeed before they are used.
    CNodeCtrl() = default;
    // Takes the callback back when the window is still there, since the registered value is this
    // object's address.
    ~CNodeCtrl() override;

    // Subclasses the dialog's control with this id and initialises it (InitTree); FALSE, with
    // nothing done, when the control is missing or cannot be subclassed.
    BOOL AttachControl(CWnd* pParentDlg, UINT nID);
    // Registers the notification callback with this object as its value. FALSE ends the
    // initialisation of derived trees.
    virtual BOOL InitTree();

    // The notifications; each answers the callback's result.
    virtual LRESULT OnNodeClick() { return 0; }
    virtual LRESULT OnOpenRequest() { return 0; }
    virtual LRESULT OnDragStart() { return 0; }
    // Called for PCN_SELCHANGE, when the selection has changed.
    virtual LRESULT OnFourthNotification() { return 0; }

    // The control's calls.
    int SetNotificationCallback(PCNOTIFYPROC pfn, LPARAM lData) {
        // The control hands lData back with each notification, and NotificationCallback casts it
        // to a CNodeCtrl, so only such a pointer may go with that function. InitTree takes a
        // negative result as failure.
        return PCC_SETNOTIFICATIONCALLBACK(m_hWnd, pfn, lData);
    }
    // Unlike the notification callback, this one is registered without a value, so no object
    // pointer goes along with it.
    int SetDeleteNodeCallback(PCDELETENODEPROC pfn) {
        return PCC_SETDELETENODECALLBACK(m_hWnd, pfn);
    }
    int SetBitmapSpace(int nSlot, int cx, int cy, BOOL bCenter) {
        return PCC_SETBITMAPSPACE(m_hWnd, nSlot, cx, cy, bCenter);
    }
    int HilightTextOnly() { return PCC_HILIGHTTEXTONLY(m_hWnd); }
    int SetXSpaceBeforeText(int n) { return PCC_SETXSPACEBEFORETEXT(m_hWnd, n); }
    int SetXSpaceAfterText(int n) { return PCC_SETXSPACEAFTERTEXT(m_hWnd, n); }
    int GetItemNodeHeight() { return PCC_GETITEMNODEHEIGHT(m_hWnd); }
    int SetDragDist(int dx, int dy) { return PCC_SETDRAGDIST(m_hWnd, dx, dy); }
    int SetDragStartTimeout(UINT nMilliseconds) {
        return PCC_SETDRAGSTARTTIMEOUT(m_hWnd, nMilliseconds);
    }
    int BitmapDefSetBitmap(int nDef, HBITMAP hBitmap) {
        return PCC_BITMAPDEFSETBITMAP(m_hWnd, nDef, hBitmap);
    }
    int BitmapDefSetOpenClose(int nDef, HBITMAP hOpen, HBITMAP hClosed) {
        return PCC_BITMAPDEFSETOPENCLOSE(m_hWnd, nDef, hOpen, hClosed);
    }
    // Each state is followed by its grayed form, so the closed bitmap is the third one here, not
    // the second as in BitmapDefSetOpenClose.
    int MicroDefSetOpenClose(int nDef, HBITMAP hOpen, HBITMAP hOpenGrayed, HBITMAP hClosed,
                             HBITMAP hClosedGrayed) {
        return PCC_MICRODEFSETOPENCLOSE(m_hWnd, nDef, hOpen, hOpenGrayed, hClosed, hClosedGrayed);
    }
    // Makes an array of nCount definitions. The NodeDefSet methods fill its entries by index,
    // AddChildren turns them into nodes, and NodeDefFree is the counterpart that releases the
    // array.
    LPPCNODEDEF NodeDefAlloc(int nCount) { return PCC_NODEDEFALLOC(m_hWnd, nCount); }
    int NodeDefFree(LPPCNODEDEF pDefs) { return PCC_NODEDEFFREE(m_hWnd, pDefs); }
    int NodeDefSetText(LPPCNODEDEF pDefs, int nIndex, LPCSTR lpszText) {
        // The length is counted here, so the text has to end in a zero byte.
        return PCC_NODEDEFSETTEXT(m_hWnd, pDefs, nIndex, lpszText, lstrlenA(lpszText));
    }
    // nIndex picks the definition in the array, nSlot the bitmap's place in the node, and nDef the
    // bitmap definition set up through the BitmapDef methods.
    int NodeDefSetBitmap(LPPCNODEDEF pDefs, int nIndex, int nSlot, int nDef) {
        return PCC_NODEDEFSETBITMAP(m_hWnd, pDefs, nIndex, nSlot, nDef);
    }
    int NodeDefSetMicro(LPPCNODEDEF pDefs, int nIndex, int nMicro) {
        return PCC_NODEDEFSETMICRO(m_hWnd, pDefs, nIndex, nMicro);
    }
    // 0 on success.
    int AddChildren(HPCNODE hParent, LPPCNODEDEF pDefs, int nCount) {
        return PCT_ADDCHILDREN(m_hWnd, hParent, pDefs, nCount);
    }
    // A walk over the tree starts here, goes down with GetFirstChild and sideways with
    // GetNextSibling.
    HPCNODE GetRootNode() { return PCT_GETROOTNODE(m_hWnd); }
    HPCNODE GetFirstChild(HPCNODE hNode) { return PCT_GETFIRSTCHILD(m_hWnd, hNode); }
    HPCNODE GetNextSibling(HPCNODE hNode) { return PCT_GETNEXTSIBLING(m_hWnd, hNode); }
    HPCNODE GetParentNode(HPCNODE hNode) { return PCT_GETPARENT(m_hWnd, hNode); }
    int DeleteChildren(HPCNODE hNode) { return PCT_DELETECHILDREN(m_hWnd, hNode); }
    int DeleteNode(HPCNODE hNode) { return PCC_DELETENODE(m_hWnd, hNode); }
    int ShowChildren(HPCNODE hNode, BOOL bShow) { return PCT_SHOWCHILDREN(m_hWnd, hNode, bShow); }
    int GetSelectionCount() { return PCC_GETSELECTIONCOUNT(m_hWnd); }
    // Starts a walk over the selected nodes; each node found is passed to GetNextSelectedNode to
    // get the following one.
    HPCNODE GetFirstSelectedNode() { return PCC_GETFIRSTSELECTEDNODE(m_hWnd); }
    HPCNODE GetNextSelectedNode(HPCNODE hNode) { return PCC_GETNEXTSELECTEDNODE(m_hWnd, hNode); }
    int GrayNode(HPCNODE hNode, BOOL bGray) { return PCC_GRAYNODE(m_hWnd, hNode, bGray); }
    BOOL IsNodeGrayed(HPCNODE hNode) { return PCC_ISNODEGRAYED(m_hWnd, hNode); }
    // FALSE for a node that is gone (or of another control).
    BOOL IsNode(HPCNODE hNode) { return PCC_GETNODETEXT(m_hWnd, hNode) != nullptr; }
    // A node without a text pointer gives an empty string, the same as a node whose text is empty.
    // IsNode tells the two apart.
    CString GetNodeText(HPCNODE hNode) {
        LPCSTR text = PCC_GETNODETEXT(m_hWnd, hNode);
        return CString(text ? text : "");
    }
    // The value is a DWORD of 32 bits, so a pointer fits only in a 32-bit build; an index or a key
    // fits in both.
    int SetNodeUserData(HPCNODE hNode, DWORD dwData) {
        return PCC_SETNODEUSERDATA(m_hWnd, hNode, dwData);
    }
    DWORD GetNodeUserData(HPCNODE hNode) { return PCC_GETNODEUSERDATA(m_hWnd, hNode); }
    int GetNodeBitmap(HPCNODE hNode, int nSlot) { return PCC_GETNODEBITMAP(m_hWnd, hNode, nSlot); }
    int GetNodeMicro(HPCNODE hNode) { return PCC_GETNODEMICRO(m_hWnd, hNode); }
    BOOL ConvertPointToNotif(int x, int y) { return PCC_CONVERTPOINTTONOTIF(m_hWnd, x, y); }
    // The Notif queries name no node or event. They pass only the window, so the answer rests on
    // what the control holds at the moment of the call.
    HPCNODE NotifGetNode() { return PCC_NOTIFGETNODE(m_hWnd); }
    int NotifGetIndex() { return PCC_NOTIFGETINDEX(m_hWnd); }
    BOOL NotifIsNodeOpened() { return PCC_NOTIFISNODEOPENED(m_hWnd); }
    BOOL NotifIsMicroBitmapHit() { return PCC_NOTIFISMICROBITMAPHIT(m_hWnd); }
    int SetItemDropTrackingRect(int nIndex) {
        // The last argument is fixed at 0; callers choose only the item.
        return PCC_SETITEMDROPTRACKINGRECT(m_hWnd, nIndex, 0);
    }

  protected:
    // Static, because the control calls a plain function. It answers 0 without reaching the object
    // when the value is null or the window is not the object's own.
    static LRESULT CALLBACK NotificationCallback(HWND hTree, UINT nCode, LPARAM lData);

    // Set by InitTree once the registration has succeeded, and read by the destructor. A direct
    // call of SetNotificationCallback does not change it.
    BOOL m_bCallbackRegistered = FALSE;
};
