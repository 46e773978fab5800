// A custom control with numbered properties, as the VBX controls of Windows 3.1 were: each
// control window class registers the functions that read and write its properties (its
// model); a CVBControl over such a window offers them typed, by index or by name. A property
// the control does not have is ignored: setting does nothing, reading gives 0 or "".
// Controls that read or write files take a file channel: a number the program opened a CFile
// under (OpenChannel), which the model turns into the file.
#pragma once
#include "platform/mfc/cwnd.h"

class CDataExchange;
class CFile;

struct CVBControlModel {
    LPCSTR lpszClassName;  // the window class of the controls, compared without case
    int (*pfnGetPropIndex)(LPCSTR lpszName);  // -1 for a name the control does not have
    long (*pfnGetNum)(HWND hWnd, int nIndex, int nElement);
    void (*pfnSetNum)(HWND hWnd, int nIndex, int nElement, long lValue);
    float (*pfnGetFloat)(HWND hWnd, int nIndex, int nElement);
    void (*pfnSetFloat)(HWND hWnd, int nIndex, int nElement, float fValue);
    CString (*pfnGetStr)(HWND hWnd, int nIndex, int nElement);
    void (*pfnSetStr)(HWND hWnd, int nIndex, int nElement, LPCSTR lpszValue);
};

// The model stays the caller's (a static record); registering a class again replaces it.
BOOL AfxRegisterVBControlModel(const CVBControlModel* pModel);

class CVBControl : public CWnd {
    DECLARE_DYNAMIC(CVBControl)
  public:
    // Takes over the dialog's control with the id: its window becomes this object's, and its
    // class's model serves the properties. FALSE when there is no such control.
    BOOL SubclassControl(UINT nID, CWnd* pParent);
    const CVBControlModel* GetModel() const { return m_pModel; }

    int GetPropIndex(LPCSTR lpszPropName) const;
    long GetNumProperty(int nPropIndex, int index = 0) const;
    long GetNumProperty(LPCSTR lpszPropName, int index = 0) const;
    BOOL SetNumProperty(int nPropIndex, long lValue, int index = 0);
    BOOL SetNumProperty(LPCSTR lpszPropName, long lValue, int index = 0);
    float GetFloatProperty(int nPropIndex, int index = 0) const;
    BOOL SetFloatProperty(int nPropIndex, float fValue, int index = 0);
    BOOL SetFloatProperty(LPCSTR lpszPropName, float fValue, int index = 0);
    CString GetStrProperty(int nPropIndex, int index = 0) const;
    CString GetStrProperty(LPCSTR lpszPropName, int index = 0) const;
    BOOL SetStrProperty(int nPropIndex, LPCSTR lpszValue, int index = 0);
    BOOL SetStrProperty(LPCSTR lpszPropName, LPCSTR lpszValue, int index = 0);

    // File channels: the file stays the caller's; closing the channel forgets it.
    static void OpenChannel(CFile* pFile, WORD wChannel);
    static BOOL CloseChannel(WORD wChannel);
    static CFile* GetChannel(WORD wChannel);  // NULL for a channel that is not open

  protected:
    const CVBControlModel* m_pModel = nullptr;
};

// Data exchange with a numbered property of the dialog's control nIDC: the value is read from
// the property when saving, else written to it.
void DDX_VBFloat(CDataExchange* pDX, int nIDC, int nPropIndex, float& value);
void DDX_VBInt(CDataExchange* pDX, int nIDC, int nPropIndex, short& value);
