// What the colour combo box and the colour list box share: the colours they are filled with,
// how an item is drawn, and finding and adding an item by its colour.
#pragma once
#include <windows.h>

// The basic colours and the system's window, scroll-bar and highlight colours, added to the box
// with its FindOrAddColor, so each colour stands once.
template <class ColorBox>
void AddOfferedColors(ColorBox& box) {
    static const COLORREF basic[] = {RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(255, 0, 0),
                                     RGB(0, 128, 0),   RGB(0, 255, 0),     RGB(0, 0, 128),
                                     RGB(0, 0, 255),   RGB(0, 128, 128),   RGB(0, 255, 255),
                                     RGB(128, 0, 128), RGB(255, 0, 255),   RGB(128, 128, 0),
                                     RGB(255, 255, 0), RGB(255, 255, 255), RGB(128, 128, 128)};
    for (COLORREF c : basic) box.FindOrAddColor(c);
    for (int sys : {COLOR_WINDOW, COLOR_SCROLLBAR, COLOR_HIGHLIGHT})
        box.FindOrAddColor(::GetSysColor(sys));
}

// The box's first item whose data is the colour, or `none`.
template <class ColorBox>
int FindColorItem(const ColorBox& box, COLORREF color, int none) {
    int n = box.GetCount();
    for (int i = 0; i < n; ++i)
        if ((COLORREF)box.GetItemData(i) == color) return i;
    return none;
}

// The item holding the colour, added when there is none; without strings the added "text" is the
// item's data.
template <class ColorBox>
int FindOrAddColorItem(ColorBox& box, COLORREF color, int none) {
    int found = FindColorItem(box, color, none);
    if (found != none) return found;
    return box.AddString(reinterpret_cast<LPCSTR>((DWORD_PTR)color));
}

// An item filled with its colour; the selected one framed in the inverse colour.
void DrawColorItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
