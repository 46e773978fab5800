// In-memory dialog templates: a DLGTEMPLATE with a font and its items, words aligned.
#include "platform/mfc/dlgtemplate.h"

#include <cstring>

// Builds a dialog template as one run of bytes in m_data: header, menu, class, title and optional
// font, then one record for each Add. The order of writing is the format itself, and Add also
// raises the item count in the header. Take the pointer from Get() after the last Add, since
// growth can move the bytes.
DialogTemplateBuilder::DialogTemplateBuilder(LPCSTR lpszTitle, short cx, short cy, DWORD dwStyle,
                                             LPCSTR lpszFont, WORD nPointSize) {
    DLGTEMPLATE t = {};
    // DS_SETFONT announces the point size and font name written after the title.
    t.style = lpszFont ? dwStyle | DS_SETFONT : dwStyle;
    t.cx = cx;
    t.cy = cy;
    Put(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(lpszTitle);
    if (lpszFont) {
        Word(nPointSize);
        Text(lpszFont);
    }
}

void DialogTemplateBuilder::Add(LPCSTR lpszClass, WORD nID, DWORD dwStyle, short x, short y,
                                short cx, short cy, LPCSTR lpszText) {
    // Items must start on a 4-byte boundary: after 62 bytes, two zeros are added.
    Align(4);
    DLGITEMTEMPLATE it = {};
    it.style = dwStyle | WS_CHILD | WS_VISIBLE;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.id = nID;
    Put(&it, sizeof it);
    Text(lpszClass);
    Text(lpszText);
    Word(0);  // no creation data
    reinterpret_cast<DLGTEMPLATE*>(m_data.data())->cdit++;
}

const DLGTEMPLATE* DialogTemplateBuilder::Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(m_data.data());
}

void DialogTemplateBuilder::Put(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    m_data.insert(m_data.end(), b, b + n);
}

void DialogTemplateBuilder::Text(LPCSTR s) {
    // Templates hold UTF-16; the library's texts are ASCII.
    for (const char* c = s ? s : ""; *c; ++c) Word((BYTE)*c);
    Word(0);
}

void DialogTemplateBuilder::Align(size_t n) {
    while (m_data.size() % n) m_data.push_back(0);
}
