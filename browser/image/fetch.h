// The cooperative tasks that fetch a window's images: one after the other over a kept HTTP
// connection, otherwise in parallel threads up to [Main] Max_Connections.
#pragma once
#include "browser/core/thread.h"
#include "browser/image/image.h"

enum ImageFetchKind : int16_t { FETCH_INLINE = 0, FETCH_SINGLE = 1, FETCH_BACKGROUND = 2 };

// The data block of one fetch.
struct ImageFetch {
    ImageEntry* entry;
    Request* request;  // for "www/inline_image"; owned by the fetch
    WindowContext* window;
    uint16_t key;
    int16_t kind;
    int32_t element;
    int32_t status;
    int16_t pushed;            // its progress entry is on the window's stack
    const ImageEntry* loaded;  // once fetched: the entry whose elements' maps are loaded next
};

// The data block of a parallel fetch thread.
struct ParallelFetch {
    ImageFetch fetch;
    WindowContext* window;
    Thread* starter;
    uint16_t key;
    int16_t counted;  // it is in the window's count of running fetches
};

int ImageLoadDocumentImagesTask(WindowContext* window, int32_t state, void** data);
int ImageFetchOneTask(WindowContext* window, int32_t state, void** data);
int Image_FetchTask(WindowContext* window, int32_t state, void** data);
int Image_WaitFetchSlotTask(WindowContext* window, int32_t state, void** data);
int Image_ParallelFetchTask(WindowContext* window, int32_t state, void** data);
