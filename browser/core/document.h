// A Document: one loaded page as a window shows it.
#pragma once
#include <cstdint>
#include <type_traits>

#include "browser/core/pool.h"
#include "browser/html/element.h"
#include "browser/html/table.h"

struct ByteBuffer;
struct ImageEntry;
struct LayoutState;
struct LineRecord;
struct StyleSheet;
struct WindowContext;
struct Request;
typedef uint32_t Atom;

struct FloatNode {
    int32_t element;
    FloatNode* next;
};

enum DocumentFlag : uint32_t {
    DOCF_BGCOLOR = 0x1,
    DOCF_ALINK = 0x2,
    DOCF_LINK = 0x4,
    DOCF_VLINK = 0x8,
    DOCF_TEXT = 0x10,
    DOCF_FROM_CACHE = 0x20,
    DOCF_SOURCE = 0x40,
};

struct Document {
    char* url;
    char* title;
    TextPool pool;
    int32_t h_limit, v_limit;  // largest scroll positions
    int32_t v_scale;           // the vertical position is divided by it for the scroll bar
    int32_t width, height;     // laid-out content
    int32_t element_count;
    int32_t element_capacity;
    int32_t last_element;
    Element* elements;
    DynArray table_stack;
    TableRecordArray tables;
    int16_t waiting_for_table;
    LineRecord* lines;
    int32_t first_visible;
    int32_t line_count, line_capacity;
    int32_t last_valid_line;
    LayoutState* layout;
    int32_t sel_start_element, sel_start_offset, sel_end_element, sel_end_offset;
    int16_t selection_set;
    int32_t use_count;
    ByteBuffer* source;
    int16_t images_pending;
    int32_t layout_left, layout_top, layout_right, layout_bottom;
    int32_t element_under_mouse;
    int32_t next_control_id;
    int32_t* control_map;  // forms: element per control identifier; null before the first control
    int32_t saved_h_pos, saved_v_pos;
    StyleSheet* style;
    int16_t complete;
    uint32_t vlink_color, alink_color, link_color, text_color;
    uint32_t flags;
    uint32_t background_color;
    ImageEntry* background;
    Atom charset;
    uint8_t base_font_size;
    int32_t resolution;  // vertical pixels per logical inch of the display
    FloatNode* floats;
    uint32_t font_generation;  // the font cache its Elements' font indexes belong to; 0 none yet
};

// The element at an index of the document's pool, or null for an index outside it (-1 ends a
// chain) and for a document without elements.
inline Element* Doc_ElementAt(const Document* doc, int32_t index) {
    return doc && doc->elements && index >= 0 && index < doc->element_count ? &doc->elements[index]
                                                                            : nullptr;
}

// Calls f(index, element) for each element of the chain from `first` on, following the next
// indices until the chain ends or f returns false (an f that returns nothing walks it all). A
// broken chain that runs in a circle ends after as many steps as the pool has elements.
template <typename F>
void Doc_ForEachElement(const Document* doc, F f, int32_t first = 0) {
    int32_t steps = doc ? doc->element_count : 0;
    for (Element* e = Doc_ElementAt(doc, first); e && steps-- > 0;
         first = e->next, e = Doc_ElementAt(doc, first)) {
        if constexpr (std::is_void_v<decltype(f(first, *e))>) {
            f(first, *e);
        } else if (!f(first, *e)) {
            return;
        }
    }
}

Document* Doc_Create(WindowContext* window, Request* request, ByteBuffer* source);
void Doc_Show(Document* doc, WindowContext* window);
void Doc_Hide(Document* doc, WindowContext* window);
void Doc_Destroy(WindowContext* window, Document* doc);
void Doc_CacheKey(char* buffer, size_t size, const char* url, int is_post, const char* post_data);
void Doc_CacheAdd(WindowContext* window, const char* url, int is_post, const char* post_data,
                  Document* doc);
Document* Doc_Clone(const Document* doc);
void Doc_FreeClone(Document* doc);
Atom Doc_DefaultCharset();
int Doc_HasPendingImages(const Document* doc);
int Doc_IsLinkVisited(const Document* doc, const Element* element);
