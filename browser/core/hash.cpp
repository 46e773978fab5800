// Hash table: one string pool, one entry array in insertion order, 1023 chains over it.
#include "browser/core/hash.h"

#include <algorithm>
#include <cstring>

#include "browser/core/mem.h"

// Offsets are 32-bit signed, so neither block may reach 2 GB.
static const uint32_t kMaxPoolSize = 0x40000000u;
static const int32_t kMaxCapacity = 0x04000000;

static bool Hash_Ready(const HashTable* t) { return t && t->pool && t->entries && t->buckets; }

// A string to be copied into the pool. A caller may hand in a string that lives in this very
// pool (a key or value it got from the table); such a string is held by its offset, so that it
// is still found after the pool has moved to a larger block.
struct PoolText {
    const char* outside;  // null when the string lives in the pool
    int32_t offset;
    uint32_t length;
};

static PoolText Hash_Text(const HashTable* t, const char* s) {
    PoolText x;
    uintptr_t p = (uintptr_t)s, base = (uintptr_t)t->pool;
    if (p >= base && p < base + t->pool_size) {
        // Every byte of the pool past a string's terminator up to pool_used is another
        // terminated string and the rest is zero, so this never reads past the block.
        x.outside = nullptr;
        x.offset = (int32_t)(p - base);
    } else {
        x.outside = s;
        x.offset = -1;
    }
    x.length = (uint32_t)strlen(s);
    return x;
}

// Makes room for `need` more bytes, doubling the pool as often as it takes. On failure the
// pool stays as it was.
static int Hash_PoolReserve(HashTable* t, uint32_t need) {
    if (need > kMaxPoolSize * 2 - t->pool_used) return -1;
    uint32_t want = t->pool_used + need;
    uint32_t size = t->pool_size;
    while (want > size) {
        if (size > kMaxPoolSize) return -1;
        size *= 2;
    }
    if (size == t->pool_size) return 0;
    char* bigger = static_cast<char*>(Mem_Alloc(size));
    if (!bigger) return -1;
    memcpy(bigger, t->pool, t->pool_used);
    Mem_Free(t->pool);
    t->pool = bigger;
    t->pool_size = size;
    return 0;
}

// Copies a string into room already reserved.
static int32_t Hash_PoolCopy(HashTable* t, const PoolText& x) {
    const char* from = x.outside ? x.outside : t->pool + x.offset;
    int32_t at = (int32_t)t->pool_used;
    memmove(t->pool + at, from, x.length);
    t->pool[at + x.length] = 0;
    t->pool_used += x.length + 1;
    return at;
}

static int Hash_EntriesReserve(HashTable* t) {
    if (t->count < t->capacity) return 0;
    if (t->capacity > kMaxCapacity) return -1;
    int32_t capacity = t->capacity * 2;
    HashEntry* bigger = static_cast<HashEntry*>(Mem_Alloc((uint32_t)capacity * sizeof(HashEntry)));
    if (!bigger) return -1;
    memcpy(bigger, t->entries, (size_t)t->count * sizeof(HashEntry));
    Mem_Free(t->entries);
    t->entries = bigger;
    t->capacity = capacity;
    return 0;
}

// Puts entry i at the end of a chain.
static void Hash_Link(HashTable* t, int32_t i, int32_t bucket) {
    HashBucket* b = &t->buckets[bucket];
    if (b->length == 0) {
        b->first = i;
        b->length = 1;
        return;
    }
    int32_t last = b->first;
    for (int32_t step = 1; step < b->length; ++step) last = t->entries[last].next;
    t->entries[last].next = i;
    ++b->length;
}

// Takes entry i out of its chain; its own next is left for the caller.
static void Hash_Unlink(HashTable* t, int32_t i) {
    HashEntry* e = t->entries;
    --t->buckets[Hash_Code(t->pool + e[i].key)].length;
    int32_t n = e[i].next;
    for (int32_t j = 0; j < t->count; ++j)
        if (e[j].next == i) e[j].next = n;
    for (int32_t b = 0; b < HASH_BUCKETS; ++b)
        if (t->buckets[b].first == i) t->buckets[b].first = n;
}

// Adds an entry whose key is known to be absent. Everything that can fail is taken before
// anything changes, so a failure leaves the table as it was.
static int32_t Hash_AddNew(HashTable* t, const char* key, const char* value, int32_t data) {
    PoolText k = Hash_Text(t, key);
    PoolText v = {};
    uint32_t need = k.length + 1;
    if (value) {
        v = Hash_Text(t, value);
        if (v.length >= kMaxPoolSize * 2 - need) return -1;
        need += v.length + 1;
    }
    if (Hash_PoolReserve(t, need) < 0 || Hash_EntriesReserve(t) < 0) return -1;
    int32_t ko = Hash_PoolCopy(t, k);
    int32_t vo = value ? Hash_PoolCopy(t, v) : -1;
    int32_t i = Hash_AppendEntry(t, ko, vo, data);
    Hash_Link(t, i, Hash_Code(t->pool + ko));
    return i;
}

int Hash_Init(HashTable* t) {
    if (!t) return -1;
    memset(t, 0, sizeof *t);
    t->pool = static_cast<char*>(Mem_Alloc(HASH_POOL_INITIAL));
    t->entries = static_cast<HashEntry*>(Mem_Alloc(HASH_ENTRIES_INITIAL * sizeof(HashEntry)));
    t->buckets = static_cast<HashBucket*>(Mem_Alloc(HASH_BUCKETS * sizeof(HashBucket)));
    if (!Hash_Ready(t)) {
        Mem_Free(t->pool);
        Mem_Free(t->entries);
        Mem_Free(t->buckets);
        memset(t, 0, sizeof *t);
        return -1;
    }
    t->pool_size = HASH_POOL_INITIAL;
    t->capacity = HASH_ENTRIES_INITIAL;
    return 0;
}

HashTable* Hash_New() {
    HashTable* t = static_cast<HashTable*>(Mem_Alloc(sizeof(HashTable)));
    if (!t) return nullptr;
    if (Hash_Init(t) < 0) {
        Mem_Free(t);
        return nullptr;
    }
    return t;
}

int Hash_FreeContents(HashTable* t) {
    if (!t) return -1;
    Mem_Free(t->pool);
    Mem_Free(t->entries);
    Mem_Free(t->buckets);
    memset(t, 0, sizeof *t);
    return 0;
}

void Hash_Delete(HashTable* t) {
    if (!t) return;
    Hash_FreeContents(t);
    Mem_Free(t);
}

int32_t Hash_Code(const char* key) {
    if (!key) return 0;
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
        h = (h * 3 + *p) % HASH_BUCKETS;
    return (int32_t)h;
}

int32_t Hash_Find(HashTable* t, const char* key, const char** value, int32_t* data) {
    if (!Hash_Ready(t) || !key) return -1;
    const HashBucket& b = t->buckets[Hash_Code(key)];
    int32_t i = b.first;
    for (int32_t walked = 0; walked < b.length && i >= 0; ++walked) {
        const HashEntry& e = t->entries[i];
        if (strcmp(t->pool + e.key, key) == 0) {
            if (value) *value = e.value >= 0 ? t->pool + e.value : nullptr;
            if (data) *data = e.data;
            return i;
        }
        i = e.next;
    }
    return -1;
}

int32_t Hash_FindData(HashTable* t, const char** key, const char** value, int32_t data) {
    if (!Hash_Ready(t)) return -1;
    for (int32_t i = 0; i < t->count; ++i) {
        const HashEntry& e = t->entries[i];
        if (e.data != data) continue;
        if (key) *key = t->pool + e.key;
        if (value) *value = e.value >= 0 ? t->pool + e.value : nullptr;
        return i;
    }
    return -1;
}

int32_t Hash_Insert(HashTable* t, const char* key, const char* value, int32_t data) {
    if (!Hash_Ready(t) || !key) return -1;
    if (Hash_Find(t, key, nullptr, nullptr) >= 0) return -1;
    return Hash_AddNew(t, key, value, data);
}

int Hash_Add(HashTable* t, const char* key, const char* value, int32_t data) {
    return Hash_Insert(t, key, value, data) >= 0 ? 0 : -1;
}

int32_t Hash_FindOrAdd(HashTable* t, const char* key, const char* value, int32_t data) {
    if (!Hash_Ready(t) || !key) return -1;
    int32_t i = Hash_Find(t, key, nullptr, nullptr);
    return i >= 0 ? i : Hash_AddNew(t, key, value, data);
}

int32_t Hash_Count(HashTable* t) { return t ? t->count : 0; }

int Hash_GetByIndex(HashTable* t, int32_t index, const char** key, const char** value,
                    int32_t* data) {
    if (!Hash_Ready(t) || index < 0 || index >= t->count) return -1;
    const HashEntry& e = t->entries[index];
    if (key) *key = t->pool + e.key;
    if (value) *value = e.value >= 0 ? t->pool + e.value : nullptr;
    if (data) *data = e.data;
    return 0;
}

int Hash_SetData(HashTable* t, int32_t index, int32_t data) {
    if (!Hash_Ready(t) || index < 0 || index >= t->count) return -1;
    t->entries[index].data = data;
    return 0;
}

int Hash_SetValue(HashTable* t, int32_t index, const char* value) {
    if (!Hash_Ready(t) || index < 0 || index >= t->count) return -1;
    int32_t offset = -1;
    if (value) {
        offset = Hash_PoolAdd(t, value);
        if (offset < 0) return -1;  // the old value stays
    }
    t->entries[index].value = offset;
    return 0;
}

int Hash_ReplaceAt(HashTable* t, int32_t index, const char* key, const char* value, int32_t data) {
    if (!Hash_Ready(t) || index < 0 || index >= t->count || !key || !*key) return -1;
    int32_t holder = Hash_Find(t, key, nullptr, nullptr);
    if (holder >= 0 && holder != index) return -1;
    // The strings are copied before the entry leaves its chain: a pool that cannot grow then
    // leaves the table untouched.
    PoolText k = Hash_Text(t, key);
    PoolText v = {};
    uint32_t need = k.length + 1;
    if (value) {
        v = Hash_Text(t, value);
        if (v.length >= kMaxPoolSize * 2 - need) return -1;
        need += v.length + 1;
    }
    if (Hash_PoolReserve(t, need) < 0) return -1;
    int32_t ko = Hash_PoolCopy(t, k);
    int32_t vo = value ? Hash_PoolCopy(t, v) : -1;
    Hash_Unlink(t, index);
    Hash_Link(t, index, Hash_Code(t->pool + ko));
    HashEntry& e = t->entries[index];
    e.key = ko;
    e.value = vo;
    e.data = data;
    e.next = -1;
    return 0;
}

int Hash_DeleteIndex(HashTable* t, int32_t index) {
    if (!Hash_Ready(t) || index < 0 || index >= t->count) return -1;
    Hash_Unlink(t, index);
    HashEntry* e = t->entries;
    for (int32_t j = 0; j < t->count; ++j)
        if (e[j].next > index) --e[j].next;
    for (int32_t b = 0; b < HASH_BUCKETS; ++b)
        if (t->buckets[b].first > index) --t->buckets[b].first;
    memmove(e + index, e + index + 1, (size_t)(t->count - index - 1) * sizeof(HashEntry));
    --t->count;
    memset(e + t->count, 0, sizeof(HashEntry));
    return 0;
}

int Hash_SortByData(HashTable* t) {
    if (!Hash_Ready(t)) return -1;
    HashEntry* e = t->entries;
    std::sort(e, e + t->count, [](const HashEntry& a, const HashEntry& b) {
        return (uint32_t)a.data > (uint32_t)b.data;
    });
    // A fresh table leaves behind the strings of deleted entries and replaced values.
    HashTable fresh;
    if (Hash_Init(&fresh) == 0) {
        int32_t i = 0;
        for (; i < t->count; ++i) {
            const char* value = e[i].value >= 0 ? t->pool + e[i].value : nullptr;
            if (Hash_AddNew(&fresh, t->pool + e[i].key, value, e[i].data) < 0) break;
        }
        if (i == t->count) {
            Hash_FreeContents(t);
            *t = fresh;
            return 0;
        }
        Hash_FreeContents(&fresh);
    }
    // No memory for a fresh table: the sorted entries keep the old pool and the chains are
    // rebuilt where they are.
    for (int32_t b = 0; b < HASH_BUCKETS; ++b) t->buckets[b] = HashBucket{0, 0};
    for (int32_t i = 0; i < t->count; ++i) {
        e[i].next = -1;
        Hash_Link(t, i, Hash_Code(t->pool + e[i].key));
    }
    return 0;
}

int32_t Hash_PoolAdd(HashTable* t, const char* string) {
    if (!Hash_Ready(t) || !string) return -1;
    PoolText x = Hash_Text(t, string);
    if (x.length >= kMaxPoolSize * 2 || Hash_PoolReserve(t, x.length + 1) < 0) return -1;
    return Hash_PoolCopy(t, x);
}

int32_t Hash_AppendEntry(HashTable* t, int32_t key, int32_t value, int32_t data) {
    if (!Hash_Ready(t) || Hash_EntriesReserve(t) < 0) return -1;
    int32_t i = t->count;
    t->entries[i] = HashEntry{key, value, data, -1};
    ++t->count;
    return i;
}
