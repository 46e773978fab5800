// Form controls in the document window: child windows kept over their Elements, and the keys
// and clicks that make them work inside the page.
#include "browser/shell/docwin_forms.h"

#include "browser/core/document.h"
#include "browser/core/pool.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/shell_services.h"

// All controls of one kind share one system class, so one saved procedure serves each kind.
static WNDPROC s_textProc, s_buttonProc, s_listProc, s_comboProc;
// Set by a Shift key-down that a form control saw, cleared by the next Shift key-up.
static int s_shiftDown;

static bool GDOC_IsControlKind(int kind) {
    return (kind >= ELE_TEXT_INPUT && kind <= ELE_TEXTAREA) || kind == ELE_SELECT_MULTIPLE;
}

static void GDOCPositionFormControls(WindowContext* window) {
    if (!window || !window->current) return;
    Document* doc = window->current;
    // A Document without form controls has no map; its chain is not walked at every pass.
    if (!doc->elements || !doc->control_map) return;
    Doc_ForEachElement(doc, [window](int32_t, const Element& e) {
        if (!GDOC_IsControlKind(e.kind) || !e.control || !e.control->window) return;
        HWND control = e.control->window;
        RECT r;
        if (!GetWindowRect(control, &r)) return;
        MoveWindow(control, (int)((int64_t)e.left - window->h_pos),
                   (int)((int64_t)e.top - window->v_pos), r.right - r.left, r.bottom - r.top, TRUE);
    });
}

// ---- Finding a control's page

// The browser window whose document window is the control's parent; none for a stray control.
static WindowContext* FormContext(HWND control) {
    HWND parent = control ? GetParent(control) : nullptr;
    if (!parent) return nullptr;
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->doc_window == parent) return w;
    return nullptr;
}

static bool IsControlElement(const Document* d, int32_t i) {
    const FormControl* c = d->elements[i].control;
    return c && c->window;
}

// The control's Element in its window's current Document: -1 when the id names none, or names
// one whose window is another (a control of a Document no longer shown).
static int32_t FormElement(const WindowContext* w, HWND control) {
    const Document* d = w ? w->current : nullptr;
    int32_t i = Form_ElementForId(d, GetDlgCtrlID(control));
    if (i < 0 || !d->elements || !d->elements[i].control) return -1;
    return d->elements[i].control->window == control ? i : -1;
}

// Back to the page: the frame takes the keys again.
static void FocusPage(WindowContext* w, HWND control) {
    HWND frame = w && w->frame ? w->frame : GetAncestor(control, GA_ROOT);
    if (frame) SetFocus(frame);
}

// ---- Focus cycling

static int32_t NextInChain(const Document* d, int32_t i) { return d->elements[i].next; }

static bool InChain(const Document* d, int32_t i) { return i >= 0 && i < d->element_count; }

// Forward: the first control after E; else the first from its FORM on (moving on into the next
// form, or round to the first control of the page's last form).
static int32_t NextControl(const Document* d, int32_t form, int32_t e) {
    int32_t steps = d->element_count;
    for (int32_t i = NextInChain(d, e); InChain(d, i) && steps-- > 0; i = NextInChain(d, i))
        if (IsControlElement(d, i)) return i;
    steps = d->element_count;
    for (int32_t i = form; InChain(d, i) && steps-- > 0; i = NextInChain(d, i))
        if (IsControlElement(d, i)) return i;
    return -1;
}

// Backward: the last control of E's form before E; from the form's first control, its last.
static int32_t PreviousControl(const Document* d, int32_t form, int32_t e) {
    int32_t last = -1, steps = d->element_count;
    for (int32_t i = form; InChain(d, i) && steps-- > 0; i = NextInChain(d, i)) {
        if (i == e) {
            if (last >= 0) return last;
            break;
        }
        if (IsControlElement(d, i)) last = i;
    }
    last = -1;
    steps = d->element_count;
    for (int32_t i = form; InChain(d, i) && steps-- > 0; i = NextInChain(d, i)) {
        if (d->elements[i].kind == ELE_FORM_END) break;
        if (IsControlElement(d, i)) last = i;
    }
    return last;
}

void GDOC_CycleFormFocus(HWND control) {
    WindowContext* w = FormContext(control);
    int32_t e = FormElement(w, control);
    if (e < 0) return;
    const Document* d = w->current;
    int32_t form = d->elements[e].control->form;
    int32_t target = s_shiftDown ? PreviousControl(d, form, e) : NextControl(d, form, e);
    if (target < 0) return;
    SetFocus(d->elements[target].control->window);
    GDOC_ScrollElementIntoView(w, target);
}

// ---- The subclass procedures

// The keys every form control shares: true when the message is taken.
static bool CommonKey(HWND control, UINT msg, WPARAM key) {
    switch (msg) {
        case WM_KEYDOWN:
            if (key == VK_TAB) {
                GDOC_CycleFormFocus(control);
                return true;
            }
            if (key == VK_SHIFT) {
                s_shiftDown = 1;
                return true;
            }
            if (key == VK_ESCAPE) {
                if (!s_shiftDown) FocusPage(FormContext(control), control);
                return true;
            }
            return false;
        case WM_KEYUP:
        case WM_CHAR:
            if (key == VK_TAB || key == VK_ESCAPE) return true;
            if (key == VK_SHIFT) {
                s_shiftDown = 0;
                return true;
            }
            return false;
        case WM_SETFOCUS:
            // A Shift released while no form control had the focus left the flag set; without this
            // Enter, ESC and TAB would act as if Shift were still down.
            if (GetKeyState(VK_SHIFT) >= 0) s_shiftDown = 0;
            return false;
        default:
            return false;
    }
}

// An accelerator's command arrives at the control that has the focus; the frame carries it out.
static bool ForwardAccelerator(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COMMAND || HIWORD(wParam) != 1) return false;
    HWND frame = GetAncestor(control, GA_ROOT);
    if (frame && frame != control) SendMessageA(frame, WM_COMMAND, wParam, lParam);
    return true;
}

static bool FrameIsActive(HWND control) {
    return GetActiveWindow() == GetAncestor(control, GA_ROOT);
}

// Enter in a one-line field: an index query from an "isindex" field, else the form goes.
static void EnterInField(HWND field) {
    WindowContext* w = FormContext(field);
    int32_t e = FormElement(w, field);
    if (e < 0) return;
    Document* d = w->current;
    const Element& el = d->elements[e];
    if (el.control->multi_line) return;
    FocusPage(w, field);
    // A shorter NAME would be compared with the text that follows it in the pool.
    bool isindex = el.name_offset >= 0 && el.name_length >= 7 && d->pool.methods &&
                   d->pool.methods->compare_run(&d->pool, "isindex", el.name_offset, 7) == 0;
    if (isindex)
        Form_SubmitIsIndex(w, e);
    else
        Form_Submit(w, e, nullptr);
}

static bool FieldIsMultiLine(HWND field) {
    WindowContext* w = FormContext(field);
    int32_t e = FormElement(w, field);
    return e >= 0 && w->current->elements[e].control->multi_line;
}

static LRESULT CALLBACK GDOC_TextFieldProc(HWND field, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CommonKey(field, msg, wParam)) return 0;
    switch (msg) {
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                if (!s_shiftDown) EnterInField(field);
                return 0;
            }
            break;
        case WM_KEYUP:
        case WM_CHAR:
            // A TEXTAREA gets its line break; a one-line field does not beep.
            if (wParam == VK_RETURN && !FieldIsMultiLine(field)) return 0;
            break;
        case WM_COMMAND:
            return Cmd_EditFieldCommand(field, s_textProc, wParam, lParam);
        case WM_SETCURSOR:
            if (!FrameIsActive(field)) return TRUE;
            break;
        default:
            break;
    }
    return CallWindowProcA(s_textProc, field, msg, wParam, lParam);
}

static LRESULT CALLBACK GDOC_ButtonProc(HWND button, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CommonKey(button, msg, wParam) || ForwardAccelerator(button, msg, wParam, lParam)) return 0;
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        // Any button submits its form from the keyboard, a reset button too.
        if (!s_shiftDown) {
            WindowContext* w = FormContext(button);
            int32_t e = FormElement(w, button);
            if (e >= 0) {
                FocusPage(w, button);
                Form_Submit(w, e, nullptr);
            }
        }
        return 0;
    }
    return CallWindowProcA(s_buttonProc, button, msg, wParam, lParam);
}

static LRESULT CALLBACK GDOC_ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CommonKey(list, msg, wParam) || ForwardAccelerator(list, msg, wParam, lParam)) return 0;
    return CallWindowProcA(s_listProc, list, msg, wParam, lParam);
}

static LRESULT CALLBACK GDOC_ComboProc(HWND combo, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CommonKey(combo, msg, wParam) || ForwardAccelerator(combo, msg, wParam, lParam)) return 0;
    return CallWindowProcA(s_comboProc, combo, msg, wParam, lParam);
}

// The replaced procedure is the kind's class procedure; a control subclassed twice must not
// make ours the one it calls on.
static void Subclass(HWND control, WNDPROC ours, WNDPROC* saved) {
    if (!control) return;
    WNDPROC before = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ours)));
    if (before && before != ours) *saved = before;
}

static void GDOCSubclassTextField(HWND control) {
    Subclass(control, GDOC_TextFieldProc, &s_textProc);
}
static void GDOCSubclassButton(HWND control) { Subclass(control, GDOC_ButtonProc, &s_buttonProc); }
static void GDOCSubclassList(HWND control) { Subclass(control, GDOC_ListProc, &s_listProc); }
static void GDOCSubclassCombo(HWND control) { Subclass(control, GDOC_ComboProc, &s_comboProc); }

// ---- Clicks

// Same NAME: the same element, or NAME runs of one length and the same text.
static bool SameName(const Document* d, int32_t a, int32_t b) {
    if (a == b) return true;
    const Element& x = d->elements[a];
    const Element& y = d->elements[b];
    if (x.name_length != y.name_length) return false;
    if (x.name_length == 0) return true;
    TextPool* pool = const_cast<TextPool*>(&d->pool);
    const char* text = x.name_offset >= 0 ? Pool_Pointer(pool, x.name_offset) : nullptr;
    return text && y.name_offset >= 0 && pool->methods &&
           pool->methods->compare_run(pool, text, y.name_offset, y.name_length) == 0;
}

// The clicked radio button is checked and every other of its NAME in the page, in any form, is
// cleared.
static void CheckRadioGroup(const Document* d, int32_t clicked) {
    Doc_ForEachElement(d, [d, clicked](int32_t i, const Element& e) {
        if (e.kind != ELE_RADIO || !e.control || !e.control->window || !SameName(d, clicked, i))
            return;
        SendMessageA(e.control->window, BM_SETCHECK, i == clicked ? BST_CHECKED : BST_UNCHECKED, 0);
    });
}

LRESULT GDOC_OnFormNotify(WindowContext* w, HWND control, int code) {
    if (!w || !w->current || !w->current->elements || !control || code != BN_CLICKED) return 0;
    Document* d = w->current;
    int32_t clicked = -1, steps = d->element_count;
    for (int32_t i = 0; InChain(d, i) && steps-- > 0; i = NextInChain(d, i)) {
        const FormControl* c = d->elements[i].control;
        if (c && c->window == control) {
            clicked = i;
            break;
        }
    }
    if (clicked < 0) return 0;
    switch (d->elements[clicked].kind) {
        case ELE_RADIO:
            CheckRadioGroup(d, clicked);
            break;
        case ELE_SUBMIT:
            FocusPage(w, control);
            Form_Submit(w, clicked, nullptr);
            break;
        case ELE_RESET:
            Form_Reset(w, clicked);
            break;
        default:
            break;  // a checkbox checks itself
    }
    return 0;
}

void GDOCForms_AddServices(ShellServices* services) {
    services->GDOC_PositionFormControls = GDOCPositionFormControls;
    services->GDOC_SubclassTextField = GDOCSubclassTextField;
    services->GDOC_SubclassButton = GDOCSubclassButton;
    services->GDOC_SubclassList = GDOCSubclassList;
    services->GDOC_SubclassCombo = GDOCSubclassCombo;
}
