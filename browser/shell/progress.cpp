// A window's progress stack: the top entry gives the busy level, the status text and the gauge.
#include "browser/shell/progress.h"

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/frame.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"

int32_t Progress_Scale(const StatusEntry* e, int32_t value) {
    if (!e) return 0;
    // Byte counts of large downloads times the range overflow 32 bits.
    int64_t divisor = e->divisor ? e->divisor : 1;
    int64_t p = e->low + (int64_t)value * ((int64_t)e->high - e->low) / divisor;
    if (p > INT32_MAX) p = INT32_MAX;
    if (p < INT32_MIN) p = INT32_MIN;
    return (int32_t)p;
}

// The top entry when it is the caller's own; null when the stack is empty or the last push
// over it failed (the calls then belong to the push that never happened).
static StatusEntry* OwnTop(WindowContext* w) {
    StatusEntry* top = w ? w->progress : nullptr;
    return top && top->failed_pushes == 0 ? top : nullptr;
}

static void SetRange(WindowContext* w, StatusEntry* e, int32_t low, int32_t high, int32_t divisor) {
    if (low < 0) low = 0;
    if (low > 99) low = 99;
    if (e->next) low = Progress_Scale(e->next, low);
    if (high > 100 || high < low) high = 100;
    e->low = low;
    e->high = high;
    e->divisor = divisor ? divisor : 1;
    e->current = 0;
    BHBar_DrawGauge(w, low);
}

// The button bar greys its buttons by the busy level, as the menus do when they open; it is told
// whenever the level changes, not only when the document does.
static void RefreshButtonsOnLevelChange(WindowContext* w, int before) {
    if (w && (w->progress ? w->progress->level : 0) != before) ButtonBar_UpdateStates(w);
}

static void ProgressPush(WindowContext* w, int level, const char* text) {
    if (!w) return;
    StatusEntry* top = w->progress;
    const int before = top ? top->level : 0;
    if (!text) text = top && top->text ? top->text : "";
    StatusEntry* e = static_cast<StatusEntry*>(Mem_Alloc(sizeof(StatusEntry)));
    char* copy = e ? static_cast<char*>(Mem_AllocRaw((uint32_t)strlen(text) + 1)) : nullptr;
    if (!copy) {
        // Nothing is pushed, but the owner's pop is still to come: it must not take this one.
        Mem_Free(e);
        if (top) ++top->failed_pushes;
        return;
    }
    strcpy(copy, text);
    if (level == -1)
        level = top ? top->level : 1;
    else if (top && top->level > level)
        level = top->level;
    e->level = (int16_t)level;
    e->text = copy;
    e->next = top;
    w->progress = e;
    SetRange(w, e, 0, 100, 1);
    Frame_RefreshCursor(w);
    Progress_Refresh(w);
    RefreshButtonsOnLevelChange(w, before);
}

static void ProgressPop(WindowContext* w) {
    StatusEntry* top = w ? w->progress : nullptr;
    if (!top) return;
    if (top->failed_pushes > 0) {
        --top->failed_pushes;
        return;
    }
    const int before = top->level;
    w->progress = top->next;
    Mem_Free(top->text);
    Mem_Free(top);
    Frame_RefreshCursor(w);
    Progress_Refresh(w);
    RefreshButtonsOnLevelChange(w, before);
}

static void ProgressSetRange(WindowContext* w, int32_t low, int32_t high, int32_t divisor) {
    if (StatusEntry* top = OwnTop(w)) SetRange(w, top, low, high, divisor);
}

static int32_t ProgressUpdate(WindowContext* w, int32_t value) {
    StatusEntry* top = OwnTop(w);
    if (!top) return 0;
    int32_t p = Progress_Scale(top, value);
    if (p <= Progress_Scale(top, top->current)) return top->current;
    BHBar_DrawGauge(w, p);
    top->current = value;
    return value;
}

static void ProgressSetText(WindowContext* w, int level, const char* text) {
    StatusEntry* top = OwnTop(w);
    if (!top) return;
    if (!text) text = "";
    uint32_t size = (uint32_t)strlen(text) + 1;
    if (!top->text || Mem_Size(top->text) < size) {
        // Out of memory the old text stays.
        if (char* grown = static_cast<char*>(Mem_Resize(top->text, size))) top->text = grown;
    }
    if (top->text && Mem_Size(top->text) >= size) memcpy(top->text, text, size);
    const int before = top->level;
    if (level != -1) top->level = (int16_t)level;
    BHBar_DrawText(w);
    if (top->level < 3)
        Frame_RefreshCursor(w);
    else
        Status_SetText(w, "");
    RefreshButtonsOnLevelChange(w, before);
}

static void ProgressSetLevel(WindowContext* w, int level, int count) {
    if (!w || !w->progress) return;
    const int before = w->progress->level;
    // Failed pushes count as entries, so `count` reaches the same entries as if they had been
    // pushed.
    int32_t left = count;
    for (StatusEntry* e = w->progress; e && left > 0; e = e->next) {
        left -= e->failed_pushes;
        if (left <= 0) break;
        e->level = (int16_t)level;
        --left;
    }
    if (w->progress->level < 3)
        BHBar_DrawText(w);
    else
        Status_SetText(w, "");
    Frame_RefreshCursor(w);
    RefreshButtonsOnLevelChange(w, before);
}

static int ProgressGetLevel(WindowContext* w) { return w && w->progress ? w->progress->level : 0; }

void Progress_Refresh(WindowContext* w) {
    if (!w) return;
    StatusEntry* top = w->progress;
    if (top) {
        BHBar_DrawGauge(w, Progress_Scale(top, top->current));
        if (top->level < 3)
            BHBar_DrawText(w);
        else
            Status_SetText(w, "");
    } else {
        BHBar_DrawGauge(w, -1);
        BHBar_DrawText(w);
    }
    Button_SetEnabled(w->stop_button, top ? 1 : 0);
    TBar_AnimateGlobe(w, top ? 1 : 0);
}

void Progress_AddServices(ShellServices* services) {
    services->Progress_Push = ProgressPush;
    services->Progress_Pop = ProgressPop;
    services->Progress_SetText = ProgressSetText;
    services->Progress_SetRange = ProgressSetRange;
    services->Progress_Update = ProgressUpdate;
    services->Progress_GetLevel = ProgressGetLevel;
    services->Progress_SetLevel = ProgressSetLevel;
}
