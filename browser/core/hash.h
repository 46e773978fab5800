// The browser's associative container: string keys, each with an optional string value and a
// 32-bit data word, kept in insertion order and found by key through 1023 hash chains.
#pragma once
#include <cstdint>

struct HashEntry {
    int32_t key;    // pool offset of the key
    int32_t value;  // pool offset of the value, or -1 for none
    int32_t data;   // the owner's word
    int32_t next;   // next entry of the same chain, or -1
};

struct HashBucket {
    int32_t first;  // meaningless while length is 0
    int32_t length;
};

// Every key and value lives, zero-terminated, in one pool that only grows; pointers handed out
// into it stay valid until the table is freed or a later addition makes the pool move.
struct HashTable {
    char* pool;
    uint32_t pool_used;
    uint32_t pool_size;
    HashEntry* entries;
    int32_t count;
    int32_t capacity;
    HashBucket* buckets;
};

enum {
    HASH_BUCKETS = 1023,
    HASH_POOL_INITIAL = 8192,
    HASH_ENTRIES_INITIAL = 1024,
};

// Table life.
int Hash_Init(HashTable* table);          // 0, or -1 (the header is then zero)
HashTable* Hash_New();                    // null when out of memory
int Hash_FreeContents(HashTable* table);  // 0, or -1 for null
void Hash_Delete(HashTable* table);       // for a table from Hash_New; null is ignored

// Lookup and change. Out parameters may be null; returned strings point into the pool.
int32_t Hash_Code(const char* key);  // 0..1022
int32_t Hash_Find(HashTable* table, const char* key, const char** value, int32_t* data);
int32_t Hash_FindData(HashTable* table, const char** key, const char** value, int32_t data);
int32_t Hash_Insert(HashTable* table, const char* key, const char* value, int32_t data);
int Hash_Add(HashTable* table, const char* key, const char* value, int32_t data);
int32_t Hash_FindOrAdd(HashTable* table, const char* key, const char* value, int32_t data);
int32_t Hash_Count(HashTable* table);  // 0 for null
int Hash_GetByIndex(HashTable* table, int32_t index, const char** key, const char** value,
                    int32_t* data);
int Hash_SetData(HashTable* table, int32_t index, int32_t data);
int Hash_SetValue(HashTable* table, int32_t index, const char* value);
int Hash_ReplaceAt(HashTable* table, int32_t index, const char* key, const char* value,
                   int32_t data);
int Hash_DeleteIndex(HashTable* table, int32_t index);
// Larger data words (unsigned) first; indexes are the sorted positions afterwards.
int Hash_SortByData(HashTable* table);

// The pool and the entry array underneath.
int32_t Hash_PoolAdd(HashTable* table, const char* string);  // offset of the copy, or -1
int32_t Hash_AppendEntry(HashTable* table, int32_t key, int32_t value, int32_t data);
