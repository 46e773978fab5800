// A browser window's context: its windows, loads, documents and history.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/core/hash.h"

struct Document;
struct List;
struct NetBuffer;
struct Request;
struct StatusEntry;

enum CachedKind : int16_t { KEPT_NONE = 0, KEPT_FTP = 1, KEPT_NEWS = 2, KEPT_HTTP = 4 };

// The one connection a window keeps open between requests.
struct CachedConnection {
    int16_t kind;
    uint32_t server_address;  // IPv4, network order
    int32_t socket;           // -1 when none; 32-bit, as Win32 sockets are handles
    NetBuffer* received;      // bytes already received on the connection
    uint16_t port;            // network order; HTTP reuses a connection only to the same port
    // What a reuse must match besides the server: FTP the user logged in, news the server's
    // name as configured. Each window has its own, so windows never disturb each other.
    char login[260];
    int16_t busy;  // FTP: a load of the window is using the connection now
};

struct WindowContext {
    int16_t type;  // 1 = browser window
    int32_t h_pos, v_pos;
    int16_t relayout_pending;
    int16_t mouse_selection;
    // The scroll bars lag the layout of an arriving page (Scroll_UpdateBarsThrottled): drawn
    // last at this tick, and pending while a later update waits to be drawn.
    int16_t bars_pending;
    uint32_t bars_drawn_at;
    // The shell's part.
    HWND doc_window;
    HDC hdc;
    HWND frame;
    HWND toolbar;
    HWND status_bar;
    HWND errors_window;
    HWND url_bar;
    void* url_bar_state;
    void* focus_cycle;
    HWND button_bar;
    HWND* buttons;
    int16_t status_bar_height;
    int32_t last_gauge_percent;
    char status_text[256];
    RECT status_text_rect, status_gauge_rect;
    int32_t popup_element;
    // Loads and documents.
    Request* present_request;
    Request* image_request;
    Request* post_request;
    List* history;
    int16_t history_index;
    HashTable doc_cache;  // key: Doc_CacheKey, data: the Document
    Document* current;
    WindowContext* next;  // the global window list, newest first
    StatusEntry* progress;
    HWND stop_button, globe;
    int16_t image_fetches;
    CachedConnection kept;
    char find_text[513];
    int16_t find_match_case;
    int16_t mouse_flag;
};

WindowContext* Win_NewContext(int16_t type);
void Win_FreeDocuments(WindowContext* window);
void Win_CloseCachedConnection(CachedConnection* kept);
// The close of a kind's kept connection (KEPT_FTP or KEPT_NEWS), registered by its client; a
// kind without one is closed as a plain socket.
typedef void (*Win_ConnectionCloser)(CachedConnection* kept);
void Win_SetConnectionCloser(int16_t kind, Win_ConnectionCloser close);
