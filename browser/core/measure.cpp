// Text measurement through a replaceable table of functions.
#include "browser/core/measure.h"

#include <cstring>

// GetTextExtentPoint32 rather than DrawText with DT_CALCRECT: DrawText stops measuring after
// 1024 characters on some systems, while the extent call takes a run of any length.
static int32_t Measure_GdiTextExtent(HDC dc, const char* text, int32_t length, Size32* out) {
    SIZE size;
    if (!GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    out->width = size.cx;
    out->height = size.cy;
    return 1;
}

static int32_t Measure_GdiTextMetrics(HDC dc, TEXTMETRICA* out) {
    return GetTextMetricsA(dc, out) ? 1 : 0;
}

const MeasureMethods Measure_GdiMethods = {Measure_GdiTextExtent, Measure_GdiTextMetrics};

static const MeasureMethods* s_methods = &Measure_GdiMethods;

const MeasureMethods* Measure_GetMethods() { return s_methods; }

void Measure_SetMethods(const MeasureMethods* methods) {
    s_methods = methods ? methods : &Measure_GdiMethods;
}

int32_t Measure_TextExtent(HDC dc, const char* text, int32_t length, Size32* out) {
    if (s_methods->text_extent(dc, text, length, out)) return 1;
    out->width = out->height = 0;
    return 0;
}

int32_t Measure_TextMetrics(HDC dc, TEXTMETRICA* out) {
    if (s_methods->text_metrics(dc, out)) return 1;
    memset(out, 0, sizeof *out);
    return 0;
}

int32_t Util_MeasureText(HDC dc, const char* text, int32_t length, Size32* out) {
    if (!out) return 1;
    out->width = out->height = 0;
    if (length <= 0 || !text) return 1;
    Measure_TextExtent(dc, text, length, out);
    return 1;
}
