// Dialog templates built in memory, for the library's own small dialogs and bars (the print
// abort dialog, the print preview bar), so programs need no resources of the library's.
#pragma once
#include <windows.h>

#include <vector>

class DialogTemplateBuilder {
  public:
    // Sizes in dialog units; the font is "MS Sans Serif" 8 points unless another is given (none:
    // the system font).
    DialogTemplateBuilder(LPCSTR lpszTitle, short cx, short cy, DWORD dwStyle,
                          LPCSTR lpszFont = "MS Sans Serif", WORD nPointSize = 8);
    // A control of a system class ("BUTTON", "STATIC", "EDIT", ...).
    void Add(LPCSTR lpszClass, WORD nID, DWORD dwStyle, short x, short y, short cx, short cy,
             LPCSTR lpszText = "");
    const DLGTEMPLATE* Get() const;

  private:
    void Put(const void* p, size_t n);
    void Word(WORD w) { Put(&w, sizeof w); }
    void Text(LPCSTR s);
    void Align(size_t n);
    std::vector<BYTE> m_data;
};
