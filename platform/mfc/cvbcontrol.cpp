// Custom controls with numbered properties: the models of their window classes, the typed
// property calls, and the file channels.
#include "platform/mfc/cvbcontrol.h"

#include <map>
#include <vector>

#include "platform/mfc/cdataexchange.h"
#include "platform/mfc/cfile.h"

// Serves numbered properties of custom controls through function tables registered per window
// class. SubclassControl finds a window's table by its class name and keeps it in m_pModel, while
// the dialog exchange functions look it up afresh from the window handle. The calls by name turn
// the name into an index and pass it to the calls by index, which check model and index before
// going through the table. Models must be registered before their controls are subclassed.
IMPLEMENT_DYNAMIC(CVBControl, CWnd)

namespace {
// A function-local static is built on first use, so a static initialiser elsewhere can register a
// model before this file's own statics exist.
std::vector<const CVBControlModel*>& Models() {
    static std::vector<const CVBControlModel*> models;
    return models;
}

// The map borrows its files: erasing or replacing an entry neither closes nor deletes the CFile.
std::map<WORD, CFile*>& Channels() {
    static std::map<WORD, CFile*> channels;
    return channels;
}

const CVBControlModel* ModelOf(HWND hWnd) {
    char name[256];
    if (!hWnd || !::GetClassNameA(hWnd, name, sizeof name)) return nullptr;
    for (const CVBControlModel* m : Models())
        if (lstrcmpiA(m->lpszClassName, name) == 0) return m;
    return nullptr;
}
}  // namespace

BOOL AfxRegisterVBControlModel(const CVBControlModel* pModel) {
    if (!pModel || !pModel->lpszClassName) return FALSE;
    for (const CVBControlModel*& m : Models())
        if (lstrcmpiA(m->lpszClassName, pModel->lpszClassName) == 0) {
            // Replacing in place keeps one entry per class. Controls subclassed earlier still hold
            // the old record in m_pModel, so it must outlive them.
            m = pModel;
            return TRUE;
        }
    Models().push_back(pModel);
    return TRUE;
}

BOOL CVBControl::SubclassControl(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // A control whose class has no model still counts as subclassed; m_pModel is then null and its
    // properties are ignored.
    m_pModel = ModelOf(m_hWnd);
    return TRUE;
}

// The index calls reject a negative index, so the calls by name can pass this result on unchecked.
int CVBControl::GetPropIndex(LPCSTR lpszPropName) const {
    return m_pModel && m_pModel->pfnGetPropIndex && lpszPropName
               ? m_pModel->pfnGetPropIndex(lpszPropName)
               : -1;
}

long CVBControl::GetNumProperty(int nPropIndex, int index) const {
    return m_pModel && nPropIndex >= 0 ? m_pModel->pfnGetNum(m_hWnd, nPropIndex, index) : 0;
}

long CVBControl::GetNumProperty(LPCSTR lpszPropName, int index) const {
    return GetNumProperty(GetPropIndex(lpszPropName), index);
}

// TRUE means the call reached the model, not that the control took the value, since the setters
// report nothing.
BOOL CVBControl::SetNumProperty(int nPropIndex, long lValue, int index) {
    if (!m_pModel || nPropIndex < 0) return FALSE;
    m_pModel->pfnSetNum(m_hWnd, nPropIndex, index, lValue);
    return TRUE;
}

BOOL CVBControl::SetNumProperty(LPCSTR lpszPropName, long lValue, int index) {
    return SetNumProperty(GetPropIndex(lpszPropName), lValue, index);
}

float CVBControl::GetFloatProperty(int nPropIndex, int index) const {
    return m_pModel && nPropIndex >= 0 ? m_pModel->pfnGetFloat(m_hWnd, nPropIndex, index) : 0;
}

BOOL CVBControl::SetFloatProperty(int nPropIndex, float fValue, int index) {
    if (!m_pModel || nPropIndex < 0) return FALSE;
    m_pModel->pfnSetFloat(m_hWnd, nPropIndex, index, fValue);
    return TRUE;
}

BOOL CVBControl::SetFloatProperty(LPCSTR lpszPropName, float fValue, int index) {
    return SetFloatProperty(GetPropIndex(lpszPropName), fValue, index);
}

CString CVBControl::GetStrProperty(int nPropIndex, int index) const {
    return m_pModel && nPropIndex >= 0 ? m_pModel->pfnGetStr(m_hWnd, nPropIndex, index) : CString();
}

CString CVBControl::GetStrProperty(LPCSTR lpszPropName, int index) const {
    return GetStrProperty(GetPropIndex(lpszPropName), index);
}

BOOL CVBControl::SetStrProperty(int nPropIndex, LPCSTR lpszValue, int index) {
    if (!m_pModel || nPropIndex < 0) return FALSE;
    // A null string goes on as "", so the model's setter gets no null from here.
    m_pModel->pfnSetStr(m_hWnd, nPropIndex, index, lpszValue ? lpszValue : "");
    return TRUE;
}

BOOL CVBControl::SetStrProperty(LPCSTR lpszPropName, LPCSTR lpszValue, int index) {
    return SetStrProperty(GetPropIndex(lpszPropName), lpszValue, index);
}

void CVBControl::OpenChannel(CFile* pFile, WORD wChannel) {
    if (pFile)
        Channels()[wChannel] = pFile;
    else
        Channels().erase(wChannel);
}

BOOL CVBControl::CloseChannel(WORD wChannel) { return Channels().erase(wChannel) != 0; }

CFile* CVBControl::GetChannel(WORD wChannel) {
    auto it = Channels().find(wChannel);
    return it == Channels().end() ? nullptr : it->second;
}

// Needs only the window, not a CVBControl over it. Without a model, value and control both stay as
// they were.
void DDX_VBFloat(CDataExchange* pDX, int nIDC, int nPropIndex, float& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    const CVBControlModel* model = ModelOf(hWnd);
    if (!model) return;
    if (pDX->m_bSaveAndValidate)
        value = model->pfnGetFloat(hWnd, nPropIndex, 0);
    else
        model->pfnSetFloat(hWnd, nPropIndex, 0, value);
}

void DDX_VBInt(CDataExchange* pDX, int nIDC, int nPropIndex, short& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    const CVBControlModel* model = ModelOf(hWnd);
    if (!model) return;
    if (pDX->m_bSaveAndValidate)
        value = (short)model->pfnGetNum(hWnd, nPropIndex, 0);
    else
        model->pfnSetNum(hWnd, nPropIndex, 0, value);
}
