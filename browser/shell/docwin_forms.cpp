// Form controls in the document window: child windows kept over their Elements.
#include "browser/core/document.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/docwin.h"

static bool GDOC_IsControlKind(int kind) {
    return (kind >= ELE_TEXT_INPUT && kind <= ELE_TEXTAREA) || kind == ELE_SELECT_MULTIPLE;
}

static void GDOCPositionFormControls(WindowContext* window) {
    if (!window || !window->current) return;
    Document* doc = window->current;
    // A Document without form controls has no map; its chain is not walked at every pass.
    if (!doc->elements || !doc->control_map) return;
    // A chain that runs in a circle still ends.
    int32_t steps = doc->element_count;
    for (int32_t i = 0; i >= 0 && i < doc->element_count && steps-- > 0;
         i = doc->elements[i].next) {
        const Element& e = doc->elements[i];
        if (!GDOC_IsControlKind(e.kind) || !e.control || !e.control->window) continue;
        HWND control = e.control->window;
        RECT r;
        if (!GetWindowRect(control, &r)) continue;
        MoveWindow(control, (int)((int64_t)e.left - window->h_pos),
                   (int)((int64_t)e.top - window->v_pos), r.right - r.left, r.bottom - r.top,
                   TRUE);
    }
}

void GDOCForms_AddServices(ShellServices* services) {
    services->GDOC_PositionFormControls = GDOCPositionFormControls;
}
