// The form actions: the controls' state becomes a url-encoded form data set that is loaded
// with GET or POST; ISINDEX queries; reset to the defaults; showing the control windows.
#include <cstdio>
#include <cstring>

#include "browser/core/buffer.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/pool.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"

// A run of the Document's text; empty when there is none.
struct FormRun {
    // The text points into the Document's pool and carries its own length, so read it by length
    // and not as a terminated string. Form_Reset has to copy a run and add the zero before it can
    // hand it to Windows.
    const char* text;
    int32_t length;
};

// The text of the result is never null: a negative offset, a length of 0 or less and a null pool
// pointer all give "" with length 0. Callers can therefore pass it to memcpy or the encoder
// without a test.
static FormRun Form_Run(Document* d, int32_t offset, int32_t length) {
    const char* p = offset >= 0 && length > 0 ? Pool_Pointer(&d->pool, offset) : nullptr;
    return p ? FormRun{p, length} : FormRun{"", 0};
}

static FormRun Form_Name(Document* d, const Element* e) {
    return Form_Run(d, e->name_offset, e->name_length);
}

// What the text run means depends on the kind: the submitted value of a check box, radio button or
// hidden field, the label of a submit button, and the default text that Form_Reset puts back into
// a text field.
static FormRun Form_Text(Document* d, const Element* e) {
    return Form_Run(d, e->text_offset, e->text_length);
}

// The control's own FORM begin element; -1 for a control outside any FORM.
static int32_t Form_Owner(Document* d, int32_t element) {
    // Each action starts here and returns quietly on -1. A result of 0 or more also proves that
    // the Document, the element and its control record exist, which the callers rely on when they
    // dereference them without further tests.
    Element* e = Doc_ElementAt(d, element);
    if (!e || !e->control) return -1;
    int32_t form = e->control->form;
    Element* f = Doc_ElementAt(d, form);
    return form > 0 && f && f->kind == ELE_FORM_BEGIN ? form : -1;
}

static void Form_Add(ByteBuffer* b, const char* text, int32_t length) {
    ByteBuf_AddBytes(b, text, length);
}

static void Form_AddString(ByteBuffer* b, const char* text) {
    Form_Add(b, text, (int32_t)strlen(text));
}

// name=value, after '&' when a pair is in the data already; both sides form-encoded.
struct FormData {
    ByteBuffer* buffer;
    // Kept apart from the buffer's length, because for GET the buffer already holds the address
    // and '?' before the first pair.
    bool any;
};

// Only the name and the value pass through FormEnc_Append; '&' and '=' are added raw because they
// are the separators. Pairs a/1 and b/2 give "a=1&b=2".
static void Form_Pair(FormData* f, FormRun name, const char* value, int32_t length) {
    if (f->any) ByteBuf_AddByte(f->buffer, '&');
    FormEnc_Append(f->buffer, name.text, name.length);
    ByteBuf_AddByte(f->buffer, '=');
    FormEnc_Append(f->buffer, value, length);
    f->any = true;
}

// The control window's text as a block of its own; null when there is none.
static char* Form_WindowText(HWND window, int32_t* length) {
    // The length asked for first only sizes the block, as Windows may report more than the text
    // really has. The length handed back is the count GetWindowTextA copied. The caller frees the
    // block with Mem_Free.
    int n = GetWindowTextLengthA(window);
    if (n < 0) n = 0;
    char* text = static_cast<char*>(Mem_AllocRaw((uint32_t)n + 1));
    if (!text) return nullptr;
    *length = GetWindowTextA(window, text, n + 1);
    if (*length < 0) *length = 0;
    text[*length] = 0;
    return text;
}

// The key of the option-table entry of the item at the position.
static void Form_ItemPair(FormData* f, Document* d, const Element* e, int32_t pos) {
    const FormControl* c = e->control;
    // The mask strips the SELECTED mark: item data 0x40000003 gives entry 3. The entry's key is
    // what gets submitted, and the position is used only to fetch the item data, since options
    // that share a key share an entry.
    int32_t entry = Form_ItemData(c->window, e->kind, pos) & FORM_ITEM_ENTRY;
    const char* key = nullptr;
    if (entry != FORM_ITEM_NO_ENTRY &&
        Hash_GetByIndex(c->options, entry, &key, nullptr, nullptr) == 0 && key)
        Form_Pair(f, Form_Name(d, e), key, (int32_t)strlen(key));
}

static void Form_ControlPairs(FormData* f, WindowContext* window, Document* d, const Element* e) {
    const FormControl* c = e->control;
    if (!c) return;  // made without memory: never submitted
    switch (e->kind) {
        case ELE_TEXT_INPUT:
        case ELE_PASSWORD:
        case ELE_TEXTAREA: {
            int32_t length = 0;
            // A control without a window adds no pair, while an empty field still adds "name="
            // with nothing after it, because Form_WindowText returns an empty block for it and not
            // null.
            char* text = c->window ? Form_WindowText(c->window, &length) : nullptr;
            if (!text) return;
            Form_Pair(f, Form_Name(d, e), text, length);
            Mem_Free(text);
            return;
        }
        case ELE_CHECKBOX:
        case ELE_RADIO:
            // Only a checked control adds a pair. The window supplies just the state; the value
            // comes from the Document's text run.
            if (c->window && SendMessageA(c->window, BM_GETCHECK, 0, 0) != 0) {
                FormRun v = Form_Text(d, e);
                Form_Pair(f, Form_Name(d, e), v.text, v.length);
            }
            return;
        case ELE_SELECT_DROPDOWN:
        case ELE_SELECT_LIST: {
            if (!c->window) return;
            UINT get = e->kind == ELE_SELECT_DROPDOWN ? CB_GETCURSEL : LB_GETCURSEL;
            LRESULT pos = SendMessageA(c->window, get, 0, 0);
            // Both messages answer -1 when no item is current, and the SELECT then adds no pair.
            if (pos >= 0) Form_ItemPair(f, d, e, (int32_t)pos);
            return;
        }
        case ELE_SELECT_MULTIPLE: {
            if (!c->window) return;
            LRESULT n = SendMessageA(c->window, LB_GETSELCOUNT, 0, 0);
            if (n <= 0) return;
            int* positions = static_cast<int*>(Mem_AllocRaw((uint32_t)n * sizeof(int)));
            if (!positions) {
                Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
                return;
            }
            LRESULT got = SendMessageA(c->window, LB_GETSELITEMS, (WPARAM)n, (LPARAM)positions);
            // LB_GETSELITEMS answers -1 on an error, so the loop then does not run; the test
            // against n keeps the index within the block. Each selected item adds a pair of its
            // own under the same name.
            for (LRESULT i = 0; i < got && i < n; ++i) Form_ItemPair(f, d, e, positions[i]);
            Mem_Free(positions);
            return;
        }
        case ELE_HIDDEN: {
            FormRun v = Form_Text(d, e);
            Form_Pair(f, Form_Name(d, e), v.text, v.length);
            return;
        }
        // Submit buttons and image inputs add nothing during the walk over the form. Form_Submit
        // adds a pair only for the one that was activated.
        default:
            return;
    }
}

// name.x=<x>&name.y=<y>: the click inside the image input's border.
static void Form_ImagePairs(FormData* f, Document* d, const Element* e, const POINT* point) {
    FormRun name = Form_Name(d, e);
    // Worked in 64 bits so that extreme coordinates cannot overflow. With the click at x 130, left
    // 100 and border 2, the x sent is 28; a click on the border itself gives a negative number.
    const int64_t xy[2] = {(int64_t)point->x - ((int64_t)e->left + e->border),
                           (int64_t)point->y - ((int64_t)e->top + e->border)};
    for (int axis = 0; axis < 2; ++axis) {
        // The x pair needs '&' only when earlier pairs exist, but the y pair always follows x. An
        // input without a name also drops the dot and sends "x=28&y=5".
        if (axis == 1 || f->any) ByteBuf_AddByte(f->buffer, '&');
        FormEnc_Append(f->buffer, name.text, name.length);
        if (name.length > 0) ByteBuf_AddByte(f->buffer, '.');
        ByteBuf_AddByte(f->buffer, axis == 0 ? 'x' : 'y');
        ByteBuf_AddByte(f->buffer, '=');
        char number[24];
        snprintf(number, sizeof number, "%ld", (long)xy[axis]);
        FormEnc_Append(f->buffer, number, (int32_t)strlen(number));
    }
    f->any = true;
}

// A copy that outlives the Document, which the load may replace.
static char* Form_Copy(const char* text) { return text ? Str_Dup(text) : nullptr; }

// For GET, one buffer collects the address, '?' and the pairs, and is loaded as the URL. For POST
// that buffer holds the pairs alone, and the address goes into a second one.
void Form_Submit(WindowContext* window, int32_t element, const POINT* point) {
    Document* d = window ? window->current : nullptr;
    int32_t form = Form_Owner(d, element);
    if (form < 0) return;
    ByteBuffer* data = ByteBuf_New();
    if (!data) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    const Element* f = &d->elements[form];
    FormRun action = Form_Run(d, f->link_offset, f->link_length);
    const bool post = f->form_method == 2;
    if (!post) {
        // Without an ACTION text the Document's own URL is used. An action "/find" with the pair
        // q=a loads "/find?q=a".
        if (action.length > 0)
            Form_Add(data, action.text, action.length);
        else if (d->url)
            Form_AddString(data, d->url);
        ByteBuf_AddByte(data, '?');
    }
    FormData pairs = {data, false};
    int32_t steps = d->element_count;
    // The step count ends the walk after element_count visits even if the chain runs in a circle.
    // Another FORM's begin element also ends it, so the pairs of a following form stay out.
    for (int32_t i = form; i >= 0 && i < d->element_count && steps-- > 0; i = d->elements[i].next) {
        const Element* e = &d->elements[i];
        if (i != form && e->kind == ELE_FORM_BEGIN) break;
        Form_ControlPairs(&pairs, window, d, e);
    }
    const Element* e = &d->elements[element];
    // The button's pair comes after those of the other controls, and only when it has both a name
    // and a label.
    if (e->kind == ELE_SUBMIT && e->name_length > 0 && e->text_length > 0) {
        FormRun label = Form_Text(d, e);
        Form_Pair(&pairs, Form_Name(d, e), label.text, label.length);
    }
    if (point && e->kind == ELE_IMAGE_INPUT) Form_ImagePairs(&pairs, d, e, point);
    // The data is handed to Nav_LoadURL as a plain pointer without a length, so it needs the
    // terminating zero, as a GET address and as POST data alike.
    ByteBuf_AddByte(data, 0);
    char* referrer = Form_Copy(d->url);
    if (!post) {
        Nav_LoadURL(window, data->data, 1, 0, 1, 0, nullptr, referrer);
        ByteBuf_Free(data);
    } else {
        ByteBuffer* url = ByteBuf_New();
        if (url) {
            // The action still points into the Document's pool, so it is copied here, before the
            // load that may replace the Document.
            Form_Add(url, action.text, action.length);
            ByteBuf_AddByte(url, 0);
            // Navigation takes the post data over; only the buffer's record is left to free.
            Nav_LoadURL(window, url->data, 1, 1, 1, 0, data->data, referrer);
            ByteBuf_Free(url);
            Mem_Free(data);
        } else {
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            ByteBuf_Free(data);
        }
    }
    Mem_Free(referrer);
}

// The words become the whole query, with no name and no '='. An address "/find?old" and the word
// "cat" load "/find?cat", because everything from the first '?' is cut before the new query is
// added.
void Form_SubmitIsIndex(WindowContext* window, int32_t element) {
    Document* d = window ? window->current : nullptr;
    int32_t form = Form_Owner(d, element);
    if (form < 0) return;
    const Element* e = &d->elements[element];
    if (!e->control->window) return;
    char address[1024];
    const Element* f = &d->elements[form];
    FormRun action = Form_Run(d, f->link_offset, f->link_length);
    if (action.length > 0) {
        // An action longer than 1023 characters is cut there, which leaves the last byte of the
        // array for the zero that strchr needs.
        int32_t n = action.length < (int32_t)sizeof address - 1 ? action.length
                                                                : (int32_t)sizeof address - 1;
        memcpy(address, action.text, (size_t)n);
        address[n] = 0;
    } else {
        Str_CopyN(address, d->url ? d->url : "", (int32_t)sizeof address - 1);
        address[sizeof address - 1] = 0;
    }
    if (char* q = strchr(address, '?')) *q = 0;
    int32_t length = 0;
    char* words = Form_WindowText(e->control->window, &length);
    ByteBuffer* url = ByteBuf_New();
    if (!words || !url) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        Mem_Free(words);
        ByteBuf_Free(url);
        return;
    }
    Form_AddString(url, address);
    ByteBuf_AddByte(url, '?');
    FormEnc_Append(url, words, length);
    ByteBuf_AddByte(url, 0);
    Mem_Free(words);
    const Request* page = window->present_request;
    char* referrer = Form_Copy(page ? page->referrer : nullptr);
    Nav_LoadURL(window, url->data, 1, 0, 1, 0, nullptr, referrer);
    Mem_Free(referrer);
    ByteBuf_Free(url);
}

// The first item marked SELECTED becomes current again; without one the current item stays.
static void Form_ResetSelect(const Element* e) {
    const FormControl* c = e->control;
    int32_t items = Form_ItemCount(c->window, e->kind);
    for (int32_t i = 0; i < items; ++i) {
        bool marked = (Form_ItemData(c->window, e->kind, i) & FORM_ITEM_SELECTED) != 0;
        if (e->kind == ELE_SELECT_MULTIPLE) {
            // Each item is set one way or the other, so selections the user added go away, and a
            // list without any marked option ends up with nothing selected.
            SendMessageA(c->window, LB_SETSEL, marked ? TRUE : FALSE, (LPARAM)i);
        } else if (marked) {
            Form_SelectItem(c->window, e->kind, i);
            return;
        }
    }
}

void Form_Reset(WindowContext* window, int32_t element) {
    Document* d = window ? window->current : nullptr;
    int32_t form = Form_Owner(d, element);
    if (form < 0) return;
    int32_t steps = d->element_count;
    for (int32_t i = form; i >= 0 && i < d->element_count && steps-- > 0; i = d->elements[i].next) {
        const Element* e = &d->elements[i];
        if (e->kind == ELE_FORM_END) break;
        const FormControl* c = e->control;
        // Hidden fields and controls that got no window are passed over; their submitted values
        // come from the Document, which the user's input does not change here.
        if (!c || !c->window) continue;
        switch (e->kind) {
            case ELE_TEXT_INPUT:
            case ELE_PASSWORD:
            case ELE_TEXTAREA: {
                FormRun v = Form_Text(d, e);
                // SetWindowTextA wants a terminated string and the run has none of its own. An
                // empty default makes a block of one byte and clears the field.
                char* text = static_cast<char*>(Mem_AllocRaw((uint32_t)v.length + 1));
                if (!text) break;
                memcpy(text, v.text, (size_t)v.length);
                text[v.length] = 0;
                SetWindowTextA(c->window, text);
                Mem_Free(text);
                break;
            }
            case ELE_CHECKBOX:
            case ELE_RADIO:
                // Every radio button of the form is set to its own default in turn, because
                // BM_SETCHECK does not clear the others of its group.
                SendMessageA(c->window, BM_SETCHECK,
                             c->default_checked ? BST_CHECKED : BST_UNCHECKED, 0);
                break;
            case ELE_SELECT_DROPDOWN:
            case ELE_SELECT_LIST:
            case ELE_SELECT_MULTIPLE:
                Form_ResetSelect(e);
                break;
            default:
                break;
        }
    }
}
