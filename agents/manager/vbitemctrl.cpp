// The control wrappers' base, and the property models of the grid and the LED display.
#include "agents/manager/vbitemctrl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/led/led.h"
#include "platform/mfc/cfile.h"
#include "platform/mfc/cwinapp.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

// Lets wrappers read and write the numbered properties of the grid and the LED display as whole
// numbers, fractions or text. Each control has a model, a table of its window class, its index
// function and a getter and setter for each form. RegisterControlClasses registers both classes
// and both models once, and the CVBItemCtrl methods pass property calls on to CVBControl. The
// grid's functions hand values straight through apart from the file number, while the LED's
// convert to and from a double.
IMPLEMENT_DYNAMIC(CVBItemCtrl, CVBControl)

namespace {

// The grid reads and writes every property in every form; a file channel number given to
// "FileNum" becomes the file that the channel names.
long VBItem_SpreadGetNum(HWND hWnd, int nIndex, int nElement) {
    return Spread_GetNumber(hWnd, nIndex, nElement);
}
void VBItem_SpreadSetNum(HWND hWnd, int nIndex, int nElement, long lValue) {
    if (nIndex == SPP_FILENUM) {
        CFile* file = CVBControl::GetChannel((WORD)lValue);
        lValue = file ? (long)(LONG_PTR)file->m_hFile : 0;
    }
    Spread_SetNumber(hWnd, nIndex, nElement, lValue);
}
float VBItem_SpreadGetFloat(HWND hWnd, int nIndex, int nElement) {
    return Spread_GetFloat(hWnd, nIndex, nElement);
}
void VBItem_SpreadSetFloat(HWND hWnd, int nIndex, int nElement, float fValue) {
    Spread_SetFloat(hWnd, nIndex, nElement, fValue);
}
CString VBItem_SpreadGetStr(HWND hWnd, int nIndex, int nElement) {
    return CString(Spread_GetText(hWnd, nIndex, nElement));
}
void VBItem_SpreadSetStr(HWND hWnd, int nIndex, int nElement, LPCSTR lpszValue) {
    Spread_SetText(hWnd, nIndex, nElement, lpszValue);
}

// The entries go by position: class, index function, then getter and setter for number, fraction
// and text.
const CVBControlModel kSpreadModel = {
    SPREAD_CLASS,          Spread_PropertyIndex,  VBItem_SpreadGetNum, VBItem_SpreadSetNum,
    VBItem_SpreadGetFloat, VBItem_SpreadSetFloat, VBItem_SpreadGetStr, VBItem_SpreadSetStr,
};

// The LED display's properties are numbers with a fraction.
float VBItem_LedGetFloat(HWND hWnd, int nIndex, int) {
    double value = 0;
    return Led_GetProperty(hWnd, nIndex, &value) ? (float)value : 0.0f;
}
void VBItem_LedSetFloat(HWND hWnd, int nIndex, int, float fValue) {
    Led_SetProperty(hWnd, nIndex, fValue);
}
long VBItem_LedGetNum(HWND hWnd, int nIndex, int nElement) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
    return std::lround(VBItem_LedGetFloat(hWnd, nIndex, nElement));
}
void VBItem_LedSetNum(HWND hWnd, int nIndex, int, long lValue) {
    Led_SetProperty(hWnd, nIndex, (double)lValue);
}
CString VBItem_LedGetStr(HWND hWnd, int nIndex, int nElement) {
    char text[32];
    // %g keeps six significant digits, so 1234567 reads as 1.23457e+06.
    snprintf(text, sizeof text, "%g", VBItem_LedGetFloat(hWnd, nIndex, nElement));
    return text;
}
void VBItem_LedSetStr(HWND hWnd, int nIndex, int, LPCSTR lpszValue) {
    // strtod stops at the first character that fits no number: "12abc" sets 12, and text without a
    // number sets 0.
    Led_SetProperty(hWnd, nIndex, strtod(lpszValue, nullptr));
}

const CVBControlModel kLedModel = {
    LED_CLASS,          Led_PropertyIndex,  VBItem_LedGetNum, VBItem_LedSetNum,
    VBItem_LedGetFloat, VBItem_LedSetFloat, VBItem_LedGetStr, VBItem_LedSetStr,
};

}  // namespace

void CVBItemCtrl::RegisterControlClasses() {
    static bool registered = false;
    if (registered) return;
    HINSTANCE instance = AfxGetInstanceHandle();
    if (!instance) instance = ::GetModuleHandleA(nullptr);
    Spread_Register(instance);
    Led_Register(instance);
    AfxRegisterVBControlModel(&kSpreadModel);
    AfxRegisterVBControlModel(&kLedModel);
    registered = true;
}

// A dialog template can create these controls only once their classes are registered, so a wrapper
// constructed before the dialog's window makes that possible.
CVBItemCtrl::CVBItemCtrl() { RegisterControlClasses(); }

BOOL CVBItemCtrl::Attach(CWnd* pDialog, UINT nID, BOOL) { return SubclassControl(nID, pDialog); }

long CVBItemCtrl::GetNumProperty(int nIndex, int nElement) const {
    return CVBControl::GetNumProperty(nIndex, nElement);
}

void CVBItemCtrl::SetNumProperty(int nIndex, int nElement, long lValue) {
    // The base takes the value before the element: (5, 2, 70) here becomes (5, 70, 2) there. Both
    // are integers, so a swap would compile unnoticed. Without the CVBControl:: prefix the call
    // would come back to this override.
    CVBControl::SetNumProperty(nIndex, lValue, nElement);
}

CString CVBItemCtrl::GetStrProperty(int nIndex, int nElement) const {
    return CVBControl::GetStrProperty(nIndex, nElement);
}

void CVBItemCtrl::SetStrProperty(int nIndex, int nElement, const CString& value) {
    CVBControl::SetStrProperty(nIndex, value, nElement);
}

float CVBItemCtrl::GetFloatProperty(int nIndex, int nElement) const {
    return CVBControl::GetFloatProperty(nIndex, nElement);
}

void CVBItemCtrl::SetFloatProperty(int nIndex, int nElement, float fValue) {
    CVBControl::SetFloatProperty(nIndex, fValue, nElement);
}
