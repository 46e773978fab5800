// Navigation: loading a URL into a window.
#pragma once
#include <cstdint>

struct Document;
struct WindowContext;

// Loads a URL into the window; the post data (a Mem block or null) is taken over. 0, or -1 when
// there is no URL.
int Nav_LoadURL(WindowContext* window, const char* url, int record, int is_post, int reload,
                int reload_images, char* post_data, const char* referrer);
// The first element of the chain that carries the anchor name (any case); -1 when none.
int32_t Doc_FindNamedAnchor(Document* doc, const char* name);
