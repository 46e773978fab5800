// The watch list: the windows that show hotlist items, told of every change.
#include "bookmark/hotwatch.h"

#include "bookmark/resource.h"

namespace {
struct HotWatch {
    HotItem* item;  // null once removed during a notification
    HWND* watcher;
    unsigned mask;
    HotWatch* next;
    int uses;
};
}  // namespace

static HotWatch* s_head;
static int s_notifying;  // depth of HotWatch_Notify calls under way
static HotWatchSender s_sender;

void HotWatch_SetSender(HotWatchSender sender) { s_sender = sender; }

// While a notification walks the list, records are only marked dead, so the walk's next
// pointers stay valid; the outermost notification frees them at its end.
static void HotWatch_Drop(HotWatch* w) {
    w->item = nullptr;
    if (s_notifying) return;
    for (HotWatch** p = &s_head; *p; p = &(*p)->next)
        if (*p == w) {
            *p = w->next;
            delete w;
            return;
        }
}

static void HotWatch_Sweep() {
    for (HotWatch** p = &s_head; *p;) {
        if ((*p)->item) {
            p = &(*p)->next;
        } else {
            HotWatch* dead = *p;
            *p = dead->next;
            delete dead;
        }
    }
}

void HotWatch_Add(HWND* watcher, HotItem* item, unsigned mask) {
    for (HotWatch* w = s_head; w; w = w->next)
        if (w->item == item && w->watcher == watcher) {
            ++w->uses;
            w->mask |= mask;
            return;
        }
    s_head = new HotWatch{item, watcher, mask, s_head, 1};
}

void HotWatch_Remove(HWND window, const HotItem* item) {
    for (HotWatch* w = s_head; w; w = w->next)
        if (w->item == item && *w->watcher == window) {
            if (--w->uses <= 0) HotWatch_Drop(w);
            return;
        }
}

void HotWatch_RemoveWindow(HWND window) {
    for (HotWatch* w = s_head; w;) {
        HotWatch* next = w->next;
        if (w->item && *w->watcher == window) HotWatch_Drop(w);
        w = next;
    }
}

void HotWatch_Forget(const HotItem* item) {
    for (HotWatch* w = s_head; w;) {
        HotWatch* next = w->next;
        if (w->item == item) HotWatch_Drop(w);
        w = next;
    }
}

void HotWatch_Notify(HotItem* item, int event, HotItem* other) {
    HotItem* subject = event == HOT_CHILD_ADDED ? other : item;
    ++s_notifying;
    for (HotWatch* w = s_head; w; w = w->next) {
        if (w->item != item || !(w->mask & (unsigned)event) || !*w->watcher) continue;
        if (s_sender)
            s_sender(*w->watcher, MAKEWPARAM(HOTCMD_WATCH, event),
                     reinterpret_cast<LPARAM>(subject));
    }
    if (--s_notifying == 0) HotWatch_Sweep();
}

void HotWatch_Clear() {
    for (HotWatch* w = s_head; w; w = w->next) w->item = nullptr;
    if (!s_notifying) HotWatch_Sweep();
}

int HotWatch_Count() {
    int n = 0;
    for (HotWatch* w = s_head; w; w = w->next) n += w->item != nullptr;
    return n;
}
