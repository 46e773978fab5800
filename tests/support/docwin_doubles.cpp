// Recorders in place of the document window's form-control procedures, for the engine's tests.
#include <map>

#include "browser/services.h"
#include "support/docwin_doubles.h"
#include "support/tables.h"
#include "support/view_doubles.h"

namespace viewdoubles {
int positioned;
int doc_changed;
std::vector<std::string> url_bar;
std::vector<WindowContext*> closed;
std::vector<std::string> viewer_shows;
std::vector<int> image_loads;
void Reset() {
    positioned = 0;
    doc_changed = 0;
    url_bar.clear();
    closed.clear();
    viewer_shows.clear();
    image_loads.clear();
}
}  // namespace viewdoubles

namespace docwindoubles {
std::vector<std::pair<std::string, HWND>> subclassed;
static std::map<HWND, WNDPROC> s_procedures;
static std::map<HWND, std::vector<SIZE>> s_sizes;

static LRESULT CALLBACK Record(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Fetched first because the WM_NCDESTROY branch erases the entry, while the call at the end
    // still needs the procedure.
    WNDPROC original = s_procedures[h];
    if (msg == WM_WINDOWPOSCHANGING) {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        // With SWP_NOSIZE the cx and cy fields carry no size, so plain moves are left out. The
        // size is noted before the control's own procedure can adjust it.
        if (!(pos->flags & SWP_NOSIZE)) s_sizes[h].push_back(SIZE{pos->cx, pos->cy});
    }
    if (msg == WM_NCDESTROY) {
        // This is the last message a window gets. Windows can reuse the handle afterwards, and a
        // leftover entry would give a new control the old one's sizes.
        SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)original);
        s_procedures.erase(h);
        s_sizes.erase(h);
    }
    return CallWindowProcA(original, h, msg, wp, lp);
}

static void Subclass(const char* kind, HWND control) {
    subclassed.push_back({kind, control});
    // The previous procedure is kept for Record to forward to. Subclass a live control once only:
    // a second call would save Record as its own original, and it would call itself without end.
    s_procedures[control] = (WNDPROC)SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)Record);
}

// Gives a copy, empty when the control was never asked for a size or has been destroyed.
std::vector<SIZE> RequestedSizes(HWND control) {
    auto it = s_sizes.find(control);
    return it == s_sizes.end() ? std::vector<SIZE>{} : it->second;
}

// Clears only the log. The procedures must stay, since controls that are still alive run through
// Record.
void Reset() { subclassed.clear(); }
}  // namespace docwindoubles

static void SubclassText(HWND control) { docwindoubles::Subclass("text", control); }
static void SubclassButton(HWND control) { docwindoubles::Subclass("button", control); }
static void SubclassList(HWND control) { docwindoubles::Subclass("list", control); }
static void SubclassCombo(HWND control) { docwindoubles::Subclass("combo", control); }

// The placing is counted; in the shell's tests the shell's own placing runs as well.
static void (*s_place)(WindowContext*);
static void CountPositioned(WindowContext* window) {
    ++viewdoubles::positioned;
    // With no placing set through PlaceAlso, the call is only counted.
    if (s_place) s_place(window);
}
void docwindoubles::PlaceAlso(void (*place)(WindowContext*)) { s_place = place; }

static const bool s_recorded = [] {
    ShellServices& s = tables::Shell();
    s.GDOC_SubclassTextField = SubclassText;
    s.GDOC_SubclassButton = SubclassButton;
    s.GDOC_SubclassList = SubclassList;
    s.GDOC_SubclassCombo = SubclassCombo;
    s.GDOC_PositionFormControls = CountPositioned;
    tables::Apply();
    return true;
}();
