// The conversions every Request starts with.
#include "browser/core/conv.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/hotlist.h"
#include "browser/core/request.h"
#include "browser/html/map.h"
#include "browser/image/image.h"
#include "browser/net/filewriter.h"

// Gives a request its starting set of conversions by walking a fixed table of source type, target
// type, converter and quality, and registering each row on the request's own list.
void Conv_RegisterDefaults(Request* request) {
    // Without a request or a list to fill, nothing is registered and the caller gets no sign of
    // it.
    if (!request || !request->conversions) return;
    struct Default {
        const char* from;
        const char* to;
        Converter converter;
        float quality;
    };
    // Each goes to the head of the list, so the last one here is met first.
    static const Default kDefaults[] = {
        {"image/gif", "www/inline_image", GIF_NewStream, 1.0f},
        {"image/jpeg", "www/inline_image", JPEG_NewStream, 1.0f},
        {"image/x-xbitmap", "www/inline_image", XBM_NewStream, 0.8f},
        {"text/html", "www/present", FileType_Dispatch, 1.0f},
        {"text/plain", "www/present", FileType_Dispatch, 1.0f},
        {"image/gif", "www/present", FileType_Dispatch, 1.0f},
        {"image/jpeg", "www/present", FileType_Dispatch, 1.0f},
        {"text/html", "www/hotlist", HTMLToHotList_New, 1.0f},
        {"text/html", "www/global_history", HTMLToGlobalHistory_New, 1.0f},
        {"text/html", "www/map", HTMLToMap_New, 1.0f},
        {"*/*", "www/present", FileType_Dispatch, 0.3f},
        {"*/*", "www/unknown", FileWriter_NewAsk, 0.3f},
    };
    // Table order matters: the wildcard rows are registered last and so stand ahead of the exact
    // ones. The strings are literals, so their pointers stay valid after this returns.
    for (const Default& d : kDefaults)
        Conv_Register(request->conversions, d.from, d.to, d.converter, d.quality);
}
