// The Choose Color dialog: elements and their colours, edited in the dialog and given to the
// view on OK.
#include "agents/editor/choosecolordlg.h"

#include "agents/editor/dialogres.h"
#include "agents/editor/quillview.h"
#include "platform/mfc/ddx.h"

// Lets the user pick a colour for each text element and hands the choices to the view only on OK.
// OnInitDialog copies the view's colours into members and into the element list's item data;
// OnElementChange reads the item data to select the matching colour, and OnColorChange writes a
// pick to both places. OnOK passes the members on, so leaving by Cancel keeps the view as it was.
BEGIN_MESSAGE_MAP(CChooseColorDlg, CDialog)
ON_LBN_SELCHANGE(IDC_ELEMENT_LIST, OnElementChange)
ON_LBN_SELCHANGE(IDC_COLOR_LIST, OnColorChange)
END_MESSAGE_MAP()

CChooseColorDlg::CChooseColorDlg(CQuillView* pView)
    : CDialog(IDD_CHOOSE_COLOR, pView), m_pView(pView) {}

void CChooseColorDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_LBString(pDX, IDC_ELEMENT_LIST, m_strElement);
}

// Each name that OnInitDialog adds to the list needs a case here, since the result is dereferenced
// there.
COLORREF* CChooseColorDlg::ColourOf(const CString& strElement) {
    if (strElement == "Primitives") return &m_crPrimitives;
    if (strElement == "Twiddles") return &m_crTwiddles;
    if (strElement == "Comments") return &m_crComments;
    if (strElement == "Suffixes") return &m_crSuffixes;
    if (strElement == "Text") return &m_crText;
    return nullptr;
}

BOOL CChooseColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_colorList.AttachAndFill(IDC_COLOR_LIST, this);
    m_crPrimitives = m_pView->GetPrimitivesColor();
    m_crComments = m_pView->GetCommentsColor();
    m_crSuffixes = m_pView->GetSuffixesColor();
    m_crText = m_pView->GetTextColor();
    m_crTwiddles = m_pView->GetTwiddlesColor();

    m_elementList.SubclassDlgItem(IDC_ELEMENT_LIST, this);
    for (const char* name : {"Primitives", "Twiddles", "Comments", "Suffixes", "Text"}) {
        // AddString returns where the row landed, which in a sorted list box need not be the end,
        // so the colour goes to the right row.
        int at = m_elementList.AddString(name);
        m_elementList.SetItemData(at, *ColourOf(name));
    }
    m_elementList.SetCurSel(0);
    GotoDlgCtrl(&m_elementList);
    m_elementList.GetText(0, m_strElement);
    // SetCurSel sends no LBN_SELCHANGE, so the colour list is brought in line by a direct call.
    ShowElementColour();
    UpdateData(FALSE);
    return FALSE;  // the focus was set
}

void CChooseColorDlg::ShowElementColour() {
    int element = m_elementList.GetCurSel();
    if (element == LB_ERR) return;
    // No entry is selected for a colour that is not in the list.
    m_colorList.SetCurSel(m_colorList.FindColor((COLORREF)m_elementList.GetItemData(element)));
}

void CChooseColorDlg::OnElementChange() { ShowElementColour(); }

void CChooseColorDlg::OnColorChange() {
    int element = m_elementList.GetCurSel(), colour = m_colorList.GetCurSel();
    if (element == LB_ERR || colour == LB_ERR) return;
    COLORREF picked = (COLORREF)m_colorList.GetItemData(colour);
    CString name;
    m_elementList.GetText(element, name);
    if (COLORREF* member = ColourOf(name)) *member = picked;
    m_elementList.SetItemData(element, picked);
}

void CChooseColorDlg::OnOK() {
    // A failed exchange keeps the dialog open and the view untouched.
    if (!UpdateData(TRUE)) return;
    m_pView->SetPrimitivesColor(m_crPrimitives);
    m_pView->SetTextColor(m_crText);
    m_pView->SetSuffixesColor(m_crSuffixes);
    m_pView->SetCommentsColor(m_crComments);
    m_pView->SetTwiddlesColor(m_crTwiddles);
    EndDialog(IDOK);
}
