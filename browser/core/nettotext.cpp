// The line-end filter in front of text streams: CR, LF and CR LF each become one CR.
#include <cstring>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/receive.h"

int16_t NetToText_Convert(char* bytes, int16_t length, int16_t* last_was_cr) {
    if (!bytes || length <= 0) return 0;
    int16_t flag = last_was_cr ? *last_was_cr : 0;
    int16_t out = 0;
    for (int16_t i = 0; i < length; ++i) {
        char c = bytes[i];
        if (c == '\n') {
            if (!flag) bytes[out++] = '\r';  // after a CR, even one at the end of the last block
        } else {
            bytes[out++] = c;
        }
        flag = c == '\r';
    }
    if (last_was_cr) *last_was_cr = flag;
    return out;
}

int NetToText_Wanted(const Stream* next) {
    return next && next->isa && !(next->isa->name && strcmp(next->isa->name, "FileWriter") == 0);
}

static NetToText* Self(Stream* s) { return reinterpret_cast<NetToText*>(s); }

static void NetToText_Release(NetToText* f) {
    Mem_Free(const_cast<StreamClass*>(f->stream.isa));
    Mem_Free(f);
}

static void NetToText_Free(Stream* s) {
    NetToText* f = Self(s);
    if (f->next) f->next->isa->free(f->next);
    NetToText_Release(f);
}

static void NetToText_Abort(Stream* s, int16_t reason) {
    NetToText* f = Self(s);
    if (f->next) f->next->isa->abort(f->next, reason);
    NetToText_Release(f);
}

static int16_t NetToText_PutCharacter(Stream* s, char c) {
    NetToText* f = Self(s);
    int16_t was_cr = f->last_was_cr;
    f->last_was_cr = c == '\r';
    if (c == '\n') {
        if (was_cr) return 1;
        c = '\r';
    }
    return f->next ? f->next->isa->put_character(f->next, c) : 0;
}

// Converts through a copy: the sender's bytes may be a constant text (put_string). A block from
// the receive steps fits one piece, so the next stream sees the blocks as they arrived.
static int16_t NetToText_PutBlock(Stream* s, const char* data, int32_t count) {
    NetToText* f = Self(s);
    if (!f->next) return 0;
    char piece[4096];
    if (count <= 0 || !data) return f->next->isa->put_block(f->next, "", 0);
    while (count > 0) {
        int16_t n = (int16_t)(count < (int32_t)sizeof piece ? count : (int32_t)sizeof piece);
        memcpy(piece, data, n);
        data += n;
        count -= n;
        int16_t kept = NetToText_Convert(piece, n, &f->last_was_cr);
        if (!f->next->isa->put_block(f->next, piece, kept)) return 0;
    }
    return 1;
}

static int16_t NetToText_PutString(Stream* s, const char* text) {
    return NetToText_PutBlock(s, text, text ? (int32_t)strlen(text) : 0);
}

static int NetToText_SetUp(WindowContext* window, int32_t state, void** data) {
    SetupParams* p = static_cast<SetupParams*>(*data);
    if (state != 0 || !p) return THREAD_DONE;  // called again when the next stream's task ended
    NetToText* f = Self(p->stream);
    Stream* next = f ? f->next : nullptr;
    if (!next || !next->isa->setup) {
        if (p->status) *p->status = 1;
        return THREAD_DONE;
    }
    if (Stream_PushSetup(window, next, p->request, p->status)) return 1;
    // Without this the load would go on with whatever the status word held.
    if (p->status) *p->status = -1;
    return THREAD_ABORT;
}

Stream* NetToText_New(Stream* next) {
    if (!next || !next->isa) return nullptr;
    NetToText* f = static_cast<NetToText*>(Mem_Alloc(sizeof(NetToText)));
    StreamClass* c = static_cast<StreamClass*>(Mem_Alloc(sizeof(StreamClass)));
    if (!f || !c) {
        Mem_Free(f);
        Mem_Free(c);
        return nullptr;
    }
    c->name = "NetToText";
    c->status_format = next->isa->status_format;
    c->status_format_length = next->isa->status_format_length;
    c->setup = NetToText_SetUp;
    c->free = NetToText_Free;
    c->abort = NetToText_Abort;
    c->put_character = NetToText_PutCharacter;
    c->put_string = NetToText_PutString;
    c->put_block = NetToText_PutBlock;
    f->stream.isa = c;
    f->next = next;
    return &f->stream;
}
