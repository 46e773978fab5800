// The form builders: FORM, INPUT, SELECT with its OPTIONs, TEXTAREA and ISINDEX become elements
// that own real controls, child windows of the document window sized from their own font.
#include "browser/html/forms.h"

#include <cstring>

#include "browser/core/buffer.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/hash.h"
#include "browser/core/measure.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/image/image.h"
#include "browser/services.h"

// Each Begin or Add call makes an element, gives it a FormControl and, where its kind has one, a
// Win32 child window, and stores its strings as offset and length runs in the Document's pool.
// SELECT and TEXTAREA are built in stages through FormatterState: Begin opens the capture of text,
// the option calls or the buffer collect it, and End moves it into the table, pool and window.
// Form_BeginOption therefore needs a Form_BeginSelect before it, and both End calls do nothing
// when nothing was begun. The windows are created hidden and appear through Form_ShowControls.
static bool Form_Given(const char* value) { return value && *value; }

// Compares without regard to case, so "POST" matches "post". An absent attribute matches no word,
// which lets callers put their default last.
static bool Form_Is(const char* value, const char* word) {
    return value && Str_CaseCmp(value, word) == 0;
}

// Appends the text as a run of the Document's pool: offset -1 and length 0 when it is absent
// or empty, or when the pool cannot grow.
static void Form_SetRun(Document* d, const char* text, int32_t* offset, uint16_t* length) {
    *offset = -1;
    *length = 0;
    if (!Form_Given(text)) return;
    // The offset is read before the append, because the append moves the end of the pool: with 100
    // bytes in use, a 5-byte text gets offset 100 and length 5.
    int32_t at = Pool_Length(&d->pool);
    int32_t n = Fmt_PoolAppendField(d, text);
    if (n <= 0) return;
    *offset = at;
    *length = (uint16_t)n;
}

static void Form_SetText(Document* d, int32_t element, const char* text) {
    Element* e = Doc_ElementAt(d, element);
    if (e) Form_SetRun(d, text, &e->text_offset, &e->text_length);
}

static void Form_SetName(Document* d, int32_t element, const char* name) {
    Element* e = Doc_ElementAt(d, element);
    if (e) Form_SetRun(d, name, &e->name_offset, &e->name_length);
}

// Window sizes stay within what the window system takes, whatever the attributes say.
static int Form_Dim(int64_t v) { return v < 0 ? 0 : v > 32767 ? 32767 : (int)v; }

// Takes 64-bit sizes so that products such as columns × character width are computed without
// overflow and clamped only here. The window goes to the parent's corner, and no repaint is asked
// for.
static void Form_Size(HWND window, int64_t width, int64_t height) {
    MoveWindow(window, 0, 0, Form_Dim(width), Form_Dim(height), FALSE);
}

// The average character width and the character height of the control's own font.
struct FormMetrics {
    int32_t w, h;
};

// Gives zeros when there is no device context or the measurement fails. Sizes computed from them
// then shrink to their fixed margins, so callers need no error check.
static FormMetrics Form_Metrics(HWND window) {
    FormMetrics m = {0, 0};
    HDC dc = GetDC(window);
    if (!dc) return m;
    TEXTMETRICA tm;
    if (Measure_TextMetrics(dc, &tm)) m = {tm.tmAveCharWidth, tm.tmHeight};
    ReleaseDC(window, dc);
    return m;
}

// ---- The control map

int32_t Form_ElementForId(const Document* doc, int32_t id) {
    int32_t slot = id - FORM_FIRST_ID;
    if (!doc || !doc->control_map || slot < 0 || slot >= FORM_MAX_CONTROLS) return -1;
    int32_t element = doc->control_map[slot];
    return element >= 0 && element < doc->element_count ? element : -1;
}

// A hidden child of the document window with the Document's next control identifier, entered
// in the control map. None when there is no document window, the map is full or the window
// cannot be made.
static HWND Form_CreateWindow(FormatterState* s, int32_t element, const char* window_class,
                              const char* text, DWORD style) {
    Document* d = s->document;
    HWND parent = s->window ? s->window->doc_window : nullptr;
    int32_t id = d->next_control_id;
    int32_t slot = id - FORM_FIRST_ID;
    if (!parent || slot < 0 || slot >= FORM_MAX_CONTROLS) return nullptr;
    // The map is allocated with the first control, so a page without controls carries none. Its
    // slots start at -1 because 0 is a valid element index.
    if (!d->control_map) {
        d->control_map = static_cast<int32_t*>(Mem_AllocRaw(FORM_MAX_CONTROLS * sizeof(int32_t)));
        if (!d->control_map) return nullptr;
        for (int32_t i = 0; i < FORM_MAX_CONTROLS; ++i) d->control_map[i] = -1;
    }
    HINSTANCE instance = App.instance ? App.instance : GetModuleHandleA(nullptr);
    // For a child window the menu argument carries the control identifier, the number that
    // Form_ElementForId later translates. The size is zero here because the callers can measure
    // only once the window exists.
    HWND window = CreateWindowExA(0, window_class, text ? text : "", style, 0, 0, 0, 0, parent,
                                  (HMENU)(INT_PTR)id, instance, nullptr);
    if (!window) return nullptr;
    // The identifier is used up only after the window was made, so a failed creation leaves no gap
    // and the next control tries the same slot.
    d->next_control_id = id + 1;
    d->control_map[slot] = element;
    return window;
}

// The element's FormControl, owned by the current FORM; null (after the report) without memory.
static FormControl* Form_NewControl(FormatterState* s, int32_t element) {
    FormControl* c = static_cast<FormControl*>(Mem_Alloc(sizeof(FormControl)));
    if (!c) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    // The owner is kept as an element index. The element index is used without a range check
    // below, so callers must first reject a negative result from Fmt_NewElement.
    c->form = s->current_form;
    s->document->elements[element].control = c;
    return c;
}

// ---- FORM

void Form_Begin(FormatterState* s, const char* action, const char* method) {
    if (!s || !s->document) return;
    Document* d = s->document;
    int32_t form = Fmt_NewElement(s, ELE_FORM_BEGIN);
    if (form < 0) return;
    Element* e = &d->elements[form];
    // The ACTION takes the link fields; the FORM itself is no link.
    e->flags &= ~(uint32_t)(ELF_LINK | ELF_VISITED);
    // Without an ACTION the form's target is the address of the document itself.
    Form_SetRun(d, Form_Given(action) ? action : d->url, &e->link_offset, &e->link_length);
    // 2 stands for POST and 1 for everything else, including a missing or unknown method.
    e->form_method = Form_Is(method, "post") ? 2 : 1;
    s->current_form = form;
    s->in_select = 0;
    s->current_select = -1;
    // An option still pending belongs to no SELECT now: its text must not swallow the page's.
    s->option_capture = 0;
}

// Only marks the end in the element list. It does not clear current_form or close an open SELECT.
void Form_End(FormatterState* s) {
    if (s && s->document) Fmt_NewElement(s, ELE_FORM_END);
}

// ---- INPUT

// "%d" or "%d,%d" as scanf reads them: how many numbers were read.
static int Form_ScanNumber(const char** p, int32_t* out) {
    const char* q = *p;
    while (*q == ' ' || (*q >= 9 && *q <= 13)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return 0;
    int64_t n = 0;
    // Accumulation stops once the value exceeds 32 bits, which keeps the 64-bit total from
    // overflowing, but the remaining digits are still consumed so that a following comma is found.
    // "99999999999" stops growing after ten digits and is clamped to 2147483647.
    for (; *q >= '0' && *q <= '9'; ++q)
        if (n <= INT32_MAX) n = n * 10 + (*q - '0');
    if (negative) n = -n;
    *out = n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : (int32_t)n;
    *p = q;
    return 1;
}

// "30,5" gives 30 columns and 5 rows; "30" or "30," sets the columns and leaves the rows alone.
// The comma must follow the first number directly, so "30 ,5" also leaves the rows unchanged.
static void Form_ScanSize(const char* size, int32_t* columns, int32_t* rows) {
    const char* p = size;
    if (!Form_ScanNumber(&p, columns)) return;
    if (*p != ',') return;
    ++p;
    Form_ScanNumber(&p, rows);
}

// A missing or unrecognised TYPE becomes a plain text field.
static int Form_InputKind(const char* type) {
    static const struct {
        const char* word;
        int kind;
    } kinds[] = {
        {"text", ELE_TEXT_INPUT}, {"password", ELE_PASSWORD}, {"checkbox", ELE_CHECKBOX},
        {"radio", ELE_RADIO},     {"submit", ELE_SUBMIT},     {"reset", ELE_RESET},
        {"hidden", ELE_HIDDEN},   {"image", ELE_IMAGE_INPUT},
    };
    for (const auto& k : kinds)
        if (Form_Is(type, k.word)) return k.kind;
    return ELE_TEXT_INPUT;
}

static void Form_AddTextField(FormatterState* s, int32_t i, FormControl* c, bool password,
                              const char* size, const char* value, const char* maxlength) {
    // These defaults hold when SIZE is absent or does not parse to a positive number.
    int32_t columns = 20, rows = 1;
    if (size && Fmt_ParseNumber(size) > 0) {
        int32_t wanted_rows = 1;
        if (strchr(size, ','))
            Form_ScanSize(size, &columns, &wanted_rows);
        else
            columns = Fmt_ParseNumber(size);
        // A password field stays on one line whatever SIZE asks for, so only its column count is
        // taken.
        if (!password) rows = wanted_rows;
    }
    // The initial text is stored on the element before the window is made, so it is kept even if
    // no window can be created.
    Form_SetText(s->document, i, value);
    DWORD style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL;
    if (password) {
        style |= ES_PASSWORD;
    } else if (rows > 1) {
        style |= ES_MULTILINE | ES_WANTRETURN;
        c->multi_line = 1;
    }
    HWND h = Form_CreateWindow(s, i, "EDIT", value, style);
    if (!h) return;
    c->window = h;
    GDOC_SubclassTextField(h);
    FormMetrics m = Form_Metrics(h);
    // Two spare columns and 10 pixels of height are added around the text. With characters 8 wide
    // and 16 high, the default 20 × 1 field is 176 by 26 pixels, and "30,5" gives 256 by 90.
    Form_Size(h, ((int64_t)columns + 2) * m.w, (int64_t)rows * m.h + 10);
    // The limit applies to what the user types and does not cut the initial value. The edit
    // control takes 0 as its own largest limit, not as a ban on input.
    if (Form_Given(maxlength)) SendMessageA(h, EM_LIMITTEXT, (WPARAM)Fmt_ParseNumber(maxlength), 0);
}

// A positive width selects the fixed size, used for check boxes and radio buttons; otherwise the
// label is measured. The label must not be null, since its length is taken here.
static void Form_AddButton(FormatterState* s, int32_t i, FormControl* c, const char* label,
                           DWORD style, int width, int height) {
    HWND h = Form_CreateWindow(s, i, "BUTTON", label, WS_CHILD | style);
    if (!h) return;
    c->window = h;
    GDOC_SubclassButton(h);
    if (width > 0) {
        Form_Size(h, width, height);
        return;
    }
    // A push button is as large as its label and a margin.
    Size32 extent = {0, 0};
    if (HDC dc = GetDC(h)) {
        Util_MeasureText(dc, label, (int32_t)strlen(label), &extent);
        ReleaseDC(h, dc);
    }
    Form_Size(h, (int64_t)extent.width + 10, (int64_t)extent.height + 7);
}

// The unnamed parameters are ignored. If the FormControl cannot be allocated, the element remains
// with its name but without a control.
void Form_AddInput(FormatterState* s, int checked, int, const char*, const char*, const char* name,
                   const char* size, const char* type, const char* value, const char* maxlength,
                   const char* align, const char* src) {
    if (!s || !s->document) return;
    Document* d = s->document;
    int kind = Form_InputKind(type);
    int32_t i = Fmt_NewElement(s, kind);
    if (i < 0) return;
    Form_SetName(d, i, name);
    FormControl* c = Form_NewControl(s, i);
    if (!c) return;
    switch (kind) {
        case ELE_TEXT_INPUT:
        case ELE_PASSWORD:
            Form_AddTextField(s, i, c, kind == ELE_PASSWORD, size, value, maxlength);
            break;
        case ELE_CHECKBOX:
        case ELE_RADIO: {
            bool box = kind == ELE_CHECKBOX;
            // Only an absent VALUE gets the default: a check box then has the text "on" and a
            // radio button has none. An empty VALUE is given, so it is not replaced by "on".
            Form_SetText(d, i, value ? value : box ? "on" : nullptr);
            c->default_checked = checked ? 1 : 0;
            // The system toggles a BS_AUTOCHECKBOX when it is clicked, while a BS_RADIOBUTTON
            // changes only when the program sets its check state.
            Form_AddButton(s, i, c, "", box ? BS_AUTOCHECKBOX : BS_RADIOBUTTON, box ? 13 : 20,
                           box ? 13 : 14);
            if (c->window)
                SendMessageA(c->window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        }
        case ELE_SUBMIT:
        case ELE_RESET: {
            const char* label = value ? value : kind == ELE_SUBMIT ? "Submit" : "Reset";
            // The label of a submit button is also stored as the element's text; that of a reset
            // button goes to the window alone.
            if (kind == ELE_SUBMIT) Form_SetText(d, i, label);
            Form_AddButton(s, i, c, label, BS_PUSHBUTTON, 0, 0);
            break;
        }
        // A hidden input has a FormControl for its owner and its text, but its window field is
        // never set here, so code that walks the controls must test for a window.
        case ELE_HIDDEN:
            Form_SetText(d, i, value);
            break;
        case ELE_IMAGE_INPUT: {
            Element* e = &d->elements[i];
            e->align = Form_Is(align, "top")      ? ALIGN_TOP
                       : Form_Is(align, "middle") ? ALIGN_MIDDLE
                                                  : ALIGN_BOTTOM;
            e->border = 2;
            e->flags |= ELF_LINK | ELF_ISMAP;
            ImageEntry* image = Form_Given(src) ? Image_Get(src, 0, 0, d, i) : nullptr;
            // The element is indexed afresh after Image_Get, which was given the document and this
            // index, rather than reached through the earlier pointer.
            d->elements[i].image = image;
            Form_SetText(d, i, "Submit form");
            break;
        }
        default:
            break;
    }
}

// ---- SELECT and OPTION

static FormControl* Form_CurrentSelect(FormatterState* s, Element** select) {
    Element* e = Doc_ElementAt(s->document, s->current_select);
    *select = e;
    return e ? e->control : nullptr;
}

// The height at which a list shows `rows` whole items inside its border: a list drops the item
// its client area cannot hold whole, so rows × the character height alone shows one fewer.
static int64_t Form_ListHeight(HWND list, int32_t rows) {
    LRESULT item = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    // If the list does not report a usable item height, the character height stands in for it.
    if (item == LB_ERR || item <= 0) item = Form_Metrics(list).h;
    int64_t inside = (int64_t)(rows < 0 ? 0 : rows) * item;
    RECT r = {0, 0, 0, (LONG)(inside > 32767 ? 32767 : inside)};
    // Adds the borders that the list's own styles call for. Four items of 16 pixels need 64
    // inside, and a one-pixel border on each side makes the window 66 high.
    AdjustWindowRectEx(&r, (DWORD)GetWindowLongA(list, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongA(list, GWL_EXSTYLE));
    return (int64_t)r.bottom - r.top;
}

void Form_BeginSelect(FormatterState* s, const char* name, int multiple, const char* size) {
    if (!s || !s->document) return;
    Document* d = s->document;
    int32_t rows = Form_Given(size) ? Fmt_ParseNumber(size) : 1;
    // MULTIPLE wins over SIZE. Without it, a SIZE above 1 gives a list and anything else a
    // drop-down.
    int kind = multiple ? ELE_SELECT_MULTIPLE : rows > 1 ? ELE_SELECT_LIST : ELE_SELECT_DROPDOWN;
    // A multiple list with SIZE absent or 1 shows four rows; any other SIZE is kept.
    if (multiple && rows == 1) rows = 4;
    int32_t i = Fmt_NewElement(s, kind);
    if (i < 0) return;
    Form_SetName(d, i, name);
    FormControl* c = Form_NewControl(s, i);
    if (!c) return;
    if (!(c->options = Hash_New())) Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    DWORD style = WS_CHILD | WS_VSCROLL;
    if (kind == ELE_SELECT_DROPDOWN)
        style |= CBS_DROPDOWNLIST;
    else
        style |= WS_BORDER | (kind == ELE_SELECT_MULTIPLE ? LBS_EXTENDEDSEL : 0);
    HWND h =
        Form_CreateWindow(s, i, kind == ELE_SELECT_DROPDOWN ? "COMBOBOX" : "LISTBOX", "", style);
    if (h) {
        c->window = h;
        if (kind == ELE_SELECT_DROPDOWN) {
            GDOC_SubclassCombo(h);
        } else {
            GDOC_SubclassList(h);
            // The height is settled now from SIZE, but the width stays 0 until Form_EndSelect
            // knows the longest option. A drop-down gets both dimensions there.
            Form_Size(h, 0, Form_ListHeight(h, rows));
        }
    }
    // The option state is reset even when no window was made, so the options are still collected
    // into the table.
    s->in_select = 1;
    s->current_select = i;
    s->select_multiple = kind == ELE_SELECT_MULTIPLE ? 1 : 0;
    s->select_single = kind == ELE_SELECT_LIST ? 1 : 0;
    s->option_capture = 0;
    s->option_selected = 0;
    s->option_count = 0;
    s->option_text_length = 0;
    s->option_text[0] = 0;
    s->option_longest = 0;
}

void Form_BeginOption(FormatterState* s, int selected, const char* value) {
    if (!s || !s->document) return;
    // An option has no end call of its own: the start of the next one, or the end of the SELECT,
    // completes it. The flush must come before the fields below are overwritten.
    Form_FlushOption(s);
    if (!s->in_select) return;
    s->option_capture = 1;
    s->option_selected = selected ? 1 : 0;
    // Remembered separately because an empty VALUE and a missing one both leave option_value
    // empty, yet only the missing one makes the option's text its key.
    s->option_has_value = value ? 1 : 0;
    s->option_value[0] = 0;
    if (value) Str_CopyN(s->option_value, value, FMT_NAME_MAX);
    s->option_value[FMT_NAME_MAX] = 0;
    s->option_text_length = 0;
    s->option_text[0] = 0;
}

static bool Form_IsWhite(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Adds an item whose data names its option-table entry and its own SELECTED mark, so that the
// window and the table stay in step when options share a key. -1 when it cannot be added.
static LRESULT Form_AddItem(HWND window, int kind, const char* text, int32_t data) {
    bool combo = kind == ELE_SELECT_DROPDOWN;
    LRESULT pos = SendMessageA(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)text);
    if (pos < 0) return -1;
    SendMessageA(window, combo ? CB_SETITEMDATA : LB_SETITEMDATA, (WPARAM)pos, (LPARAM)data);
    return pos;
}

// The pending option goes into the SELECT's option table and window.
static void Form_EnterOption(FormatterState* s, Element* select, FormControl* c) {
    int kind = select->kind;
    int len = s->option_text_length;
    // A length outside the buffer counts as no text. Trailing white space is then trimmed, so "Red
    // \n" is entered as "Red"; leading white space is kept.
    if (len < 0 || len > FMT_NAME_MAX) len = 0;
    while (len > 0 && Form_IsWhite(s->option_text[len - 1])) --len;
    s->option_text[len] = 0;
    if (len > s->option_longest) s->option_longest = (int16_t)len;
    if (s->option_count < INT16_MAX) ++s->option_count;
    const char* key = s->option_has_value ? s->option_value : s->option_text;
    bool selected = s->option_selected != 0;
    int32_t entry = -1;
    if (c && c->options) {
        // A repeated key reuses the first option's entry and leaves its data alone. If two options
        // have key "a" at entry 0 and only the second is selected, the table still says
        // unselected, and the mark exists only in the second item's data.
        entry = Hash_Find(c->options, key, nullptr, nullptr);
        if (entry < 0) entry = Hash_Insert(c->options, key, nullptr, selected ? 1 : 0);
    }
    if (c && c->window) {
        int32_t data =
            (entry >= 0 ? entry : FORM_ITEM_NO_ENTRY) | (selected ? FORM_ITEM_SELECTED : 0);
        LRESULT pos = Form_AddItem(c->window, kind, s->option_text, data);
        if (pos >= 0 && selected) {
            if (kind == ELE_SELECT_MULTIPLE)
                SendMessageA(c->window, LB_SETSEL, TRUE, (LPARAM)pos);
            else
                SendMessageA(c->window, kind == ELE_SELECT_LIST ? LB_SETCURSEL : CB_SETCURSEL,
                             (WPARAM)pos, 0);
        }
    }
    // A single-choice SELECT keeps the text of its chosen option on the element; when several are
    // marked, the last one entered replaces the earlier ones. A multiple list stores no such text.
    if (selected && kind != ELE_SELECT_MULTIPLE)
        Form_SetText(s->document, s->current_select, s->option_text);
}

// Safe to repeat: the capture flag is cleared at the end, so a second call returns at once. The
// pending text is discarded if the SELECT's element cannot be found.
void Form_FlushOption(FormatterState* s) {
    if (!s || !s->document || !s->option_capture) return;
    Element* select = nullptr;
    FormControl* c = Form_CurrentSelect(s, &select);
    if (select) Form_EnterOption(s, select, c);
    s->option_capture = 0;
    s->option_text_length = 0;
    s->option_text[0] = 0;
}

int32_t Form_ItemData(HWND window, int kind, int32_t pos) {
    bool combo = kind == ELE_SELECT_DROPDOWN;
    LRESULT data = SendMessageA(window, combo ? CB_GETITEMDATA : LB_GETITEMDATA, (WPARAM)pos, 0);
    // A failed query, such as one for a position out of range, gives the value for an item without
    // a table entry.
    return data == (combo ? CB_ERR : LB_ERR) ? FORM_ITEM_NO_ENTRY : (int32_t)data;
}

int32_t Form_ItemCount(HWND window, int kind) {
    LRESULT n = SendMessageA(window, kind == ELE_SELECT_DROPDOWN ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    return n < 0 ? 0 : (int32_t)n;
}

// Makes the item at the position current (selected, for a multiple list).
void Form_SelectItem(HWND window, int kind, int32_t pos) {
    if (kind == ELE_SELECT_MULTIPLE)
        SendMessageA(window, LB_SETSEL, TRUE, (LPARAM)pos);
    else
        SendMessageA(window, kind == ELE_SELECT_LIST ? LB_SETCURSEL : CB_SETCURSEL, (WPARAM)pos, 0);
}

void Form_EndSelect(FormatterState* s) {
    if (!s || !s->document || !s->in_select) return;
    // The last option is still pending at this point and must be entered before the entries are
    // counted and measured.
    Form_FlushOption(s);
    Element* select = nullptr;
    FormControl* c = Form_CurrentSelect(s, &select);
    int32_t n = c ? Hash_Count(c->options) : 0;
    if (c && n > 0) {
        int32_t longest = s->option_longest;
        bool any_selected = false;
        for (int32_t i = 0; i < n; ++i) {
            const char* key = nullptr;
            int32_t data = 0;
            Hash_GetByIndex(c->options, i, &key, nullptr, &data);
            int32_t k = key ? (int32_t)strlen(key) : 0;
            // Keys count towards the width as well as the visible texts: with texts of at most 4
            // characters and a key of 12, the window is made 12 + 5 characters wide.
            if (k > longest) longest = k;
            if (data) any_selected = true;
        }
        // An option that shares a key keeps its own mark on its item.
        if (c->window)
            for (int32_t i = 0, items = Form_ItemCount(c->window, select->kind); i < items; ++i)
                if (Form_ItemData(c->window, select->kind, i) & FORM_ITEM_SELECTED)
                    any_selected = true;
        // When no option was marked, the first becomes the default in the table, in its item data
        // and in the window, for multiple lists too. Neither window has a sorting style, so
        // position 0 is the first option entered.
        if (!any_selected) {
            Hash_SetData(c->options, 0, 1);
            if (c->window && Form_ItemCount(c->window, select->kind) > 0) {
                int32_t data = Form_ItemData(c->window, select->kind, 0) | FORM_ITEM_SELECTED;
                SendMessageA(c->window,
                             select->kind == ELE_SELECT_DROPDOWN ? CB_SETITEMDATA : LB_SETITEMDATA,
                             0, (LPARAM)data);
                Form_SelectItem(c->window, select->kind, 0);
            }
        }
        // At least ten characters are allowed for, so a SELECT of short options is 15 average
        // characters wide, or 120 pixels at 8 each.
        if (longest < 10) longest = 10;
        if (c->window) {
            FormMetrics m = Form_Metrics(c->window);
            int64_t height;
            if (select->kind == ELE_SELECT_DROPDOWN) {
                // A combo box's window height includes its dropped list. At 16 pixels a line, 5
                // options give 7 × 16 = 112 and 40 options are held to 18 × 16 = 288.
                int32_t shown = s->option_count < 16 ? s->option_count : 16;
                height = (int64_t)m.h * (shown + 2);
            } else {
                RECT r;
                // A list keeps the height it received in Form_BeginSelect, read back from the
                // window because only the width changes here.
                GetWindowRect(c->window, &r);
                height = r.bottom - r.top;
            }
            Form_Size(c->window, (int64_t)m.w * (longest + 5), height);
        }
    }
    s->in_select = 0;
    s->option_selected = 0;
    s->option_capture = 0;
    s->current_select = -1;
}

// ---- TEXTAREA

void Form_BeginTextArea(FormatterState* s, const char* cols, const char* name, const char* rows) {
    if (!s || !s->document) return;
    Document* d = s->document;
    int32_t columns = Form_Given(cols) ? Fmt_ParseNumber(cols) : 40;
    int32_t lines = Form_Given(rows) ? Fmt_ParseNumber(rows) : 4;
    int32_t i = Fmt_NewElement(s, ELE_TEXTAREA);
    if (i < 0) return;
    Form_SetName(d, i, name);
    FormControl* c = Form_NewControl(s, i);
    if (!c) return;
    c->multi_line = 1;
    HWND h = Form_CreateWindow(s, i, "EDIT", "",
                               WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                   ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN);
    if (h) {
        c->window = h;
        GDOC_SubclassTextField(h);
        FormMetrics m = Form_Metrics(h);
        Form_Size(h, (int64_t)columns * m.w, (int64_t)lines * m.h + 26);
    }
    // Text left from a TEXTAREA that was never ended is released before the buffer is initialised
    // again, or it would leak. Capture starts only if the new buffer is ready.
    if (s->textarea_text.data) ByteBuf_FreeData(&s->textarea_text);
    if (ByteBuf_Init(&s->textarea_text) == 0) s->textarea_capture = 1;
}

void Form_EndTextArea(FormatterState* s) {
    if (!s || !s->textarea_capture) return;
    s->textarea_capture = 0;
    Document* d = s->document;
    // The TEXTAREA is found as the current element, so its text is stored only if no other element
    // has taken that place since it began. The kind check keeps the text from going to the wrong
    // element.
    Element* e = Doc_ElementAt(d, s->current_element);
    ByteBuffer* b = &s->textarea_text;
    if (e && e->kind == ELE_TEXTAREA && b->data) {
        // The element records its length in 16 bits, so text beyond 65535 bytes is cut off.
        int32_t length = b->length > 0xFFFF ? 0xFFFF : b->length;
        int32_t at = Pool_Length(&d->pool);
        int32_t n = length > 0 ? Fmt_PoolAppend(d, b->data, length) : 0;
        e = &d->elements[s->current_element];
        e->text_offset = n > 0 ? at : -1;
        e->text_length = (uint16_t)(n > 0 ? n : 0);
        if (e->control && e->control->window) {
            if (char* text = static_cast<char*>(Mem_AllocRaw((uint32_t)n + 1))) {
                memcpy(text, b->data, (size_t)n);
                text[n] = 0;
                SetWindowTextA(e->control->window, text);
                Mem_Free(text);
            }
        }
    }
    // The buffer is released on every path that reaches here, including when no TEXTAREA was found
    // to take the text.
    ByteBuf_FreeData(b);
}

// ---- Showing

void Form_ShowControls(Document* doc, int show) {
    // The value of show goes straight to ShowWindow, so it must be one of its commands: 0 hides.
    // Hidden and image inputs have a control but no window and are passed over.
    Doc_ForEachElement(doc, [show](int32_t, const Element& e) {
        if (e.control && e.control->window) ShowWindow(e.control->window, show);
    });
}
