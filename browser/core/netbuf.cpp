// Network input buffers and the line reader over a chain of them.
#include "browser/core/netbuf.h"

#include <cstring>

#include "browser/core/mem.h"

NetBuffer* NetBuf_New(int32_t socket) {
    NetBuffer* b = static_cast<NetBuffer*>(Mem_Alloc(sizeof(NetBuffer)));
    if (!b) return nullptr;
    b->read = b->end = b->data;
    b->socket = socket;
    return b;
}

void NetBuf_Free(NetBuffer* buffer) {
    if (buffer) Mem_Free(buffer);
}

void NetBuf_FreeChain(NetBuffer* buffer) {
    while (buffer) {
        NetBuffer* next = buffer->next;
        Mem_Free(buffer);
        buffer = next;
    }
}

void NetBuf_CopyFrom(NetBuffer* destination, const NetBuffer* source) {
    if (!destination || !source || destination == source) return;
    memcpy(destination->data, source->data, NETBUF_SIZE);
    destination->data[NETBUF_SIZE] = 0;
    destination->read = destination->data + (source->read - source->data);
    destination->end = destination->data + (source->end - source->data);
    destination->socket = source->socket;
    destination->next = source->next;
}

NetBuffer* NetBuf_Reset(NetBuffer* buffer) {
    if (buffer) buffer->read = buffer->end = buffer->data;
    return buffer;
}

int32_t NetBuf_PullNext(NetBuffer* buffer) {
    if (!buffer || !buffer->next) return -1;
    NetBuffer* next = buffer->next;
    NetBuf_CopyFrom(buffer, next);
    Mem_Free(next);
    return (int32_t)(buffer->end - buffer->data);
}

void Str_AppendRange(char** text, const char* from, const char* to) {
    if (!text || !from || !to || to <= from) return;
    uint32_t count = (uint32_t)(to - from);
    uint32_t had = *text ? (uint32_t)strlen(*text) : 0;
    char* grown = static_cast<char*>(Mem_Resize(*text, had + count + 1));
    if (!grown) {
        Mem_Free(*text);  // the caller only learns of the failure through the null
        *text = nullptr;
        return;
    }
    memcpy(grown + had, from, count);
    grown[had + count] = 0;
    *text = grown;
}

// Appends and tells whether memory held out.
static bool Append(char** text, const char* from, const char* to) {
    Str_AppendRange(text, from, to);
    return *text || to <= from;
}

static bool Valid(const NetBuffer* b) {
    return b->read >= b->data && b->read <= b->end && b->end <= b->data + NETBUF_SIZE;
}

char* NetBuf_ReadLineEx(NetBuffer* buffer, int join) {
    if (!buffer || !Valid(buffer)) return nullptr;
    char* text = nullptr;
    bool cr = false;         // the byte before was a CR (possibly at the end of the last block)
    bool completed = false;  // a line has ended; with join the next byte tells whether it goes on
    char* start = buffer->read;
    char* p = start;
    for (;;) {
        for (; p < buffer->end; ++p) {
            char c = *p;
            if (completed) {
                if (c != ' ' && c != '\t') {
                    buffer->read = p;
                    return text;
                }
                completed = false;  // a continuation: it keeps its leading blank
                start = p;
                continue;
            }
            if (c == 0) {
                // Consumed, so that a caller that tries again does not meet it for ever.
                Mem_Free(text);
                buffer->read = p + 1;
                return nullptr;
            }
            if (c == '\r') {
                cr = true;
            } else if (c == '\n') {
                char* stop = p;
                if (p > start && p[-1] == '\r') {
                    stop = p - 1;
                } else if (p == start && cr && text) {
                    size_t n = strlen(text);  // the CR ended the previous block
                    if (n && text[n - 1] == '\r') text[n - 1] = 0;
                }
                buffer->read = p + 1;
                if (!Append(&text, start, stop)) return nullptr;
                if (!join || !text) return text;
                completed = true;
                cr = false;
                start = p + 1;
            } else {
                cr = false;
            }
        }
        if (!completed && !Append(&text, start, buffer->end)) {
            buffer->read = buffer->end;
            return nullptr;
        }
        buffer->read = buffer->end;
        if (NetBuf_PullNext(buffer) < 1 || !Valid(buffer)) return text;
        start = p = buffer->read;
    }
}

char* NetBuf_ReadHeaderLine(NetBuffer* buffer) { return NetBuf_ReadLineEx(buffer, 1); }
