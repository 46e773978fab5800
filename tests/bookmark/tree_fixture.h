// Small trees for the hotlist tests, and a recorder of watch notifications.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "bookmark/hottree.h"
#include "bookmark/hotwatch.h"

// The root gets a title but a null text. Tests dispose of it with HotTree_Delete and a null
// parent.
inline HotItem* NewRoot(const char* title = "Hotlist") {
    return HotItem_New(HOT_ROOT, nullptr, HotStr_Dup(title));
}
// The tree functions take the text before the title, the reverse of the order in this helper and
// in Folder.
inline HotItem* Url(HotItem* folder, const char* title, const char* url = "http://x/") {
    return HotTree_NewUrl(folder, HotStr_Dup(url), HotStr_Dup(title));
}
inline HotItem* Folder(HotItem* parent, const char* name, const char* description = "") {
    return HotTree_NewFolder(parent, HotStr_Dup(description), HotStr_Dup(name));
}

// The children's titles in list order, checked both ways round the circular list.
inline std::string Titles(const HotItem* folder) {
    // Forward appends along next and backward prepends along previous, so an intact ring gives
    // equal strings: for a,b,c backward grows as "c", "b,c", "a,b,c".
    std::string forward, backward;
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c))
        forward += std::string(forward.empty() ? "" : ",") + c->title;
    if (!HotItem_IsEmpty(folder)) {
        const HotItem* c = folder->last;
        // The walk starts and stops at the same item, so the test has to come after the step; an
        // only child is visited once.
        do {
            backward = std::string(c->title) + (backward.empty() ? "" : ",") + backward;
            c = c->previous;
        } while (c != folder->last);
        if (folder->first->previous != folder->last || folder->last->next != folder->first)
            return "broken ring";
    }
    // On a mismatch both orders go into the result, so the failed comparison shows which direction
    // is wrong.
    return forward == backward ? forward : "forward " + forward + " backward " + backward;
}

struct WatchEvent {
    HWND watcher;
    int event;
    HotItem* subject;
};

// Records what HotWatch_Notify sends; one recorder at a time.
struct WatchRecorder {
    static std::vector<WatchEvent>& Events() {
        static std::vector<WatchEvent> events;
        return events;
    }
    // Returned by reference so that a test can assign a function, which then runs after each event
    // is recorded.
    static void (*&Hook())(const WatchEvent&) {
        static void (*hook)(const WatchEvent&) = nullptr;
        return hook;
    }
    // The event is in the high word of wParam and the item in lParam. The item may be deleted soon
    // after, so a stored subject is good for comparing addresses only.
    static void Send(HWND watcher, WPARAM wParam, LPARAM lParam) {
        WatchEvent e{watcher, (int)HIWORD(wParam), reinterpret_cast<HotItem*>(lParam)};
        Events().push_back(e);
        if (Hook()) Hook()(e);
    }
    WatchRecorder() {
        Events().clear();
        Hook() = nullptr;
        HotWatch_Clear();
        HotWatch_SetSender(Send);
    }
    ~WatchRecorder() {
        HotWatch_Clear();
        HotWatch_SetSender(nullptr);
        Hook() = nullptr;
    }
};
