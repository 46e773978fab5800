// Navigation: loading a URL into a window, downloads, View Source, Reload and named anchors.
#pragma once
#include <cstdint>

struct ByteBuffer;
struct Destination;
struct Document;
struct Request;
struct Thread;
struct WindowContext;

// Navigation copies URLs into buffers of this many characters (and a terminator).
enum { NAV_URL_MAX = 1024 };

// Data block of the page-load task; the Destination, post data and referrer are the task's.
struct NavLoadParams {
    Destination* dest;
    int16_t record;  // typed URLs, links, forms; not Back, Forward or Reload
    int16_t is_post;
    int16_t reload;
    int16_t reload_images;
    char* post_data;
    char* referrer;
    Request* request;    // the window's own, set when the task starts
    Document* previous;  // the window's current Document when the load started
    int32_t status;
    int16_t moves;  // moves followed so far by the chain this load belongs to
};

struct DownloadParams {
    char* url;
    char* referrer;
    char* target;  // file to write, or null to ask the user
    Request* request;
    Destination* dest;
    int32_t status;
};

struct ViewSourceParams {
    char* url;
    Request* request;
    Destination* dest;
    int32_t status;
    ByteBuffer* source;  // the Document's
};

// Data block of Nav_LoadImagesTask (optional: without one the preference decides).
struct NavImagesParams {
    int16_t mode;
};

// Loads a URL into the window; the post data (a Mem block or null) is taken over. 0, or -1 when
// there is no URL.
int Nav_LoadURL(WindowContext* window, const char* url, int record, int is_post, int reload,
                int reload_images, char* post_data, const char* referrer);
// Shows the window's cached Document of the Destination or starts the page-load task; the
// Destination and post data are taken over.
// `moves`: how many moves led here (a page load's chain of moves is cut after LOAD_MAX_MOVES).
void Nav_LoadRequest(WindowContext* window, Destination* dest, int record, int is_post, int reload,
                     int reload_images, char* post_data, const char* referrer, int moves = 0);
int Nav_LoadTask(WindowContext* window, int32_t state, void** data);
// Both work in place on a buffer of NAV_URL_MAX + 1 bytes.
void URL_GuessScheme(char* url);
void URL_Canonicalize(char* url);
// The current Document again, scrolled to the Destination's fragment (or where it was left).
void Nav_ShowFragment(WindowContext* window, Destination* dest);
// Makes the cached Document at the cache index current.
void Nav_ShowCached(WindowContext* window, Destination* dest, int32_t index, int reload_images,
                    int record, int is_post, const char* post_data);
// The first element of the chain that carries the anchor name (any case); -1 when none, 0 for a
// Document without elements.
int32_t Doc_FindNamedAnchor(Document* doc, const char* name);
int Nav_LoadImagesTask(WindowContext* window, int32_t state, void** data);
void Nav_DownloadURL(WindowContext* window, const char* url, const char* referrer);
Thread* Nav_StartDownload(WindowContext* window, const char* url, const char* referrer,
                          const char* target);
int Nav_DownloadTask(WindowContext* window, int32_t state, void** data);
void Nav_ViewSource(WindowContext* window);
int Nav_ViewSourceTask(WindowContext* window, int32_t state, void** data);
void Nav_Reload(WindowContext* window);
void Nav_SetHomePage(WindowContext* window);
