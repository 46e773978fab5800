// In-memory dialog templates for tests: DialogTemplate t("Title", 200, 100);
// t.Add("EDIT", 101, WS_BORDER, 10, 10, 60, 12); dlg.CreateIndirect(t.Get()).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

class DialogTemplate {
  public:
    DialogTemplate(const char* title, short cx, short cy,
                   DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU) {
        DLGTEMPLATE t = {};
        t.style = style;
        t.cx = cx;
        t.cy = cy;
        Put(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(title);
    }
    void Add(const char* cls, WORD id, DWORD style, short x, short y, short cx, short cy,
             const char* text = "") {
        Align(4);
        DLGITEMTEMPLATE it = {};
        it.style = style | WS_CHILD | WS_VISIBLE;
        it.x = x;
        it.y = y;
        it.cx = cx;
        it.cy = cy;
        it.id = id;
        Put(&it, sizeof it);
        Text(cls);
        Text(text);
        Word(0);  // no creation data
        reinterpret_cast<DLGTEMPLATE*>(m_data.data())->cdit++;
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_data.data()); }

  private:
    void Put(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    void Word(WORD w) { Put(&w, 2); }
    void Align(size_t n) {
        while (m_data.size() % n) m_data.push_back(0);
    }
    void Text(const char* s) {
        std::wstring w(s, s + strlen(s));
        Put(w.c_str(), (w.size() + 1) * 2);
    }
    std::vector<BYTE> m_data;
};
