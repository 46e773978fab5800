// A converter whose streams record what a load delivers: the content type, the bytes, the size
// of each block and how the data ended.
#pragma once
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/mem.h"
#include "browser/core/stream.h"

struct Doc {
    std::string type;
    std::string bytes;
    std::string end;  // "free" or "abort <reason>"
    std::vector<int32_t> blocks;
};
inline std::vector<Doc> g_docs;
// put_block answers 0 (stop sending) once this many blocks have arrived; -1: never.
inline int g_refuseAfter = -1;

struct DocStream {
    Stream base;
    size_t index;
};
inline Doc& DocOf(Stream* s) { return g_docs[reinterpret_cast<DocStream*>(s)->index]; }
inline void Doc_Free(Stream* s) {
    DocOf(s).end = "free";
    Mem_Free(s);
}
inline void Doc_Abort(Stream* s, int16_t reason) {
    DocOf(s).end = "abort " + std::to_string(reason);
    Mem_Free(s);
}
inline int16_t Doc_PutCharacter(Stream* s, char c) {
    DocOf(s).bytes += c;
    return 1;
}
inline int16_t Doc_PutString(Stream* s, const char* text) {
    DocOf(s).bytes += text;
    return 1;
}
inline int16_t Doc_PutBlock(Stream* s, const char* data, int32_t count) {
    Doc& d = DocOf(s);
    d.bytes.append(data, count);
    d.blocks.push_back(count);
    return g_refuseAfter >= 0 && (int)d.blocks.size() >= g_refuseAfter ? 0 : 1;
}
inline const StreamClass DocClass = {
    "Doc",     "Reading '%s'",   "Reading %s of '%s'", nullptr,     Doc_Free,
    Doc_Abort, Doc_PutCharacter, Doc_PutString,        Doc_PutBlock};

// Makes a recording stream of the class (DocClass unless another is given).
inline Stream* NewDoc(Atom type, const StreamClass* isa = &DocClass) {
    DocStream* d = static_cast<DocStream*>(Mem_Alloc(sizeof(DocStream)));
    if (!d) return nullptr;
    d->base.isa = isa;
    d->index = g_docs.size();
    const char* name = Atom_Name(type);
    g_docs.push_back({name ? name : "", "", "", {}});
    return &d->base;
}
inline Stream* ToDoc(WindowContext*, Request*, void*, Atom type, Atom, Stream*) {
    return NewDoc(type);
}
