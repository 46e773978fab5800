// In-memory dialog templates for tests, in the system font: DialogTemplate t("Title", 200, 100);
// t.Add("EDIT", 101, WS_BORDER, 10, 10, 60, 12); dlg.CreateIndirect(t.Get()).
#pragma once
#include <windows.h>

#include "platform/mfc/dlgtemplate.h"

class DialogTemplate : public DialogTemplateBuilder {
  public:
    DialogTemplate(const char* title, short cx, short cy,
                   DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU)
        : DialogTemplateBuilder(title, cx, cy, style, nullptr) {}
};
