// The Choose Color dialog: the colour of each of the five kinds of text the syntax colouring
// paints, picked from the colour list and written into the view on OK.
#pragma once
#include "agents/common/colorlistbox.h"
#include "platform/mfc/cdialog.h"

class CQuillView;

class CChooseColorDlg : public CDialog {
  public:
    explicit CChooseColorDlg(CQuillView* pView);

    CString m_strElement;  // the selected element's name
    CColorListBox m_colorList;
    CQuillView* m_pView;
    COLORREF m_crPrimitives = 0;
    COLORREF m_crComments = 0;
    COLORREF m_crSuffixes = 0;
    COLORREF m_crText = 0;
    COLORREF m_crTwiddles = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnElementChange();
    void OnColorChange();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The member that holds the element's colour (NULL for no element of that name).
    COLORREF* ColourOf(const CString& strElement);
    // Selects the colour list's entry of the element selected in the element list.
    void ShowElementColour();

    CListBox m_elementList;

    DECLARE_MESSAGE_MAP()
};
