// Tests of the hash table and the atoms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"

namespace {

// A table that lives for one test.
struct Table {
    HashTable t;
    Table() { EXPECT_EQ(Hash_Init(&t), 0); }
    ~Table() { Hash_FreeContents(&t); }
    HashTable* operator&() { return &t; }
    HashTable* operator->() { return &t; }
};

// Keys that all fall into one bucket, so that chains of several entries can be built.
std::vector<std::string> SameBucket(size_t n, const std::string& prefix) {
    std::vector<std::string> keys;
    int32_t bucket = -1;
    for (int i = 0; keys.size() < n; ++i) {
        std::string k = prefix + std::to_string(i);
        if (bucket < 0) bucket = Hash_Code(k.c_str());
        if (Hash_Code(k.c_str()) == bucket) keys.push_back(k);
    }
    return keys;
}

// Every chain holds exactly the entries of its bucket, in index order as they joined, and
// every entry is found again by its key at its index.
void ExpectConsistent(HashTable* t) {
    int32_t total = 0;
    std::vector<int> seen(t->count, 0);
    for (int32_t b = 0; b < HASH_BUCKETS; ++b) {
        int32_t i = t->buckets[b].first;
        for (int32_t n = 0; n < t->buckets[b].length; ++n) {
            ASSERT_GE(i, 0) << "chain of bucket " << b << " ends early";
            ASSERT_LT(i, t->count);
            EXPECT_EQ(Hash_Code(t->pool + t->entries[i].key), b);
            ++seen[i];
            i = t->entries[i].next;
        }
        if (t->buckets[b].length > 0) {
            EXPECT_EQ(i, -1) << "chain of bucket " << b << " runs on";
        }
        total += t->buckets[b].length;
    }
    EXPECT_EQ(total, t->count);
    for (int32_t i = 0; i < t->count; ++i) {
        EXPECT_EQ(seen[i], 1) << "entry " << i;
        EXPECT_EQ(Hash_Find(t, t->pool + t->entries[i].key, nullptr, nullptr), i);
    }
}

std::string KeyAt(HashTable* t, int32_t i) {
    const char* k = nullptr;
    return Hash_GetByIndex(t, i, &k, nullptr, nullptr) == 0 ? k : "<none>";
}

TEST(Hash, InitNewAndFree) {
    int32_t live = Mem_LiveCount();
    HashTable* t = Hash_New();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Hash_Count(t), 0);
    EXPECT_EQ(t->capacity, 1024);
    EXPECT_EQ(t->pool_size, 8192u);
    EXPECT_EQ(t->pool_used, 0u);
    EXPECT_EQ(Hash_Add(t, "a", "b", 1), 0);
    Hash_Delete(t);
    Hash_Delete(nullptr);
    EXPECT_EQ(Mem_LiveCount(), live);

    HashTable e;
    ASSERT_EQ(Hash_Init(&e), 0);
    EXPECT_EQ(Hash_FreeContents(&e), 0);
    EXPECT_EQ(e.pool, nullptr);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(Hash_FreeContents(&e), 0);  // a second free finds nothing to release
    EXPECT_EQ(Hash_FreeContents(nullptr), -1);
    EXPECT_EQ(Mem_LiveCount(), live);
}

TEST(Hash, Code) {
    struct {
        const char* key;
        int32_t code;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"a", 97},
        {"ab", (97 * 3 + 98) % 1023},
        {"zzz", 563},
        // Bytes count as 0..255, never as negative numbers.
        {"\xFF", 255},
        {"\xFF\xFF", 1020},
        {"\xFF\xFF\xFF", 246},
    };
    for (const auto& c : cases) EXPECT_EQ(Hash_Code(c.key), c.code) << (c.key ? c.key : "null");
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high += (char)b;
    int32_t h = Hash_Code(high.c_str());
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 1023);
}

TEST(Hash, KeysAreExactBytes) {
    Table t;
    // Case differs, accents, a long key that makes the pool grow twice.
    std::string longKey(9000, 'x');
    longKey[4500] = 'y';
    const char* keys[] = {
        "text/html", "Text/HTML",    "TEXT/HTML", "Caf\xE9 \xC0 la carte", "caf\xC9 \xE0 la carte",
        "",          longKey.c_str()};
    for (int i = 0; i < (int)(sizeof keys / sizeof *keys); ++i)
        EXPECT_EQ(Hash_Insert(&t, keys[i], nullptr, i * 10), i) << i;
    EXPECT_EQ(t->pool_size, 16384u);
    for (int i = 0; i < (int)(sizeof keys / sizeof *keys); ++i) {
        int32_t data = -1;
        const char* value = "untouched";
        EXPECT_EQ(Hash_Find(&t, keys[i], &value, &data), i) << i;
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(data, i * 10);
    }
    ExpectConsistent(&t);
}

TEST(Hash, EntryArrayDoublesAndKeepsIndexes) {
    Table t;
    for (int i = 0; i < 1025; ++i) {
        std::string k = "key" + std::to_string(i), v = "value" + std::to_string(i);
        ASSERT_EQ(Hash_Insert(&t, k.c_str(), v.c_str(), i), i);
        if (i == 1023) {
            EXPECT_EQ(t->capacity, 1024);
        }
    }
    EXPECT_EQ(t->capacity, 2048);
    EXPECT_EQ(Hash_Count(&t), 1025);
    for (int i = 0; i < 1025; i += 64) {
        const char *k, *v;
        int32_t d;
        ASSERT_EQ(Hash_GetByIndex(&t, i, &k, &v, &d), 0);
        EXPECT_EQ(std::string(k), "key" + std::to_string(i));
        EXPECT_EQ(std::string(v), "value" + std::to_string(i));
        EXPECT_EQ(d, i);
    }
    ExpectConsistent(&t);
}

TEST(Hash, PresentKeys) {
    Table t;
    ASSERT_EQ(Hash_Insert(&t, "one", "first", 1), 0);
    ASSERT_EQ(Hash_Insert(&t, "two", nullptr, 2), 1);
    uint32_t used = t->pool_used;

    EXPECT_EQ(Hash_Insert(&t, "one", "other", 9), -1);
    EXPECT_EQ(Hash_Add(&t, "one", "other", 9), -1);
    EXPECT_EQ(Hash_Count(&t), 2);
    EXPECT_EQ(t->pool_used, used);

    EXPECT_EQ(Hash_FindOrAdd(&t, "one", "other", 9), 0);
    const char* v;
    int32_t d;
    EXPECT_EQ(Hash_Find(&t, "one", &v, &d), 0);
    EXPECT_STREQ(v, "first");
    EXPECT_EQ(d, 1);
    EXPECT_EQ(Hash_FindOrAdd(&t, "three", "3", 3), 2);
    EXPECT_EQ(Hash_Add(&t, "four", nullptr, 4), 0);
    EXPECT_EQ(Hash_Count(&t), 4);
    ExpectConsistent(&t);
}

TEST(Hash, BadArgumentsAreRefused) {
    Table t;
    ASSERT_EQ(Hash_Insert(&t, "k", "v", 7), 0);
    const char* out = "untouched";
    int32_t data = 99;
    EXPECT_EQ(Hash_Find(&t, "absent", &out, &data), -1);
    EXPECT_EQ(Hash_Find(&t, nullptr, &out, &data), -1);
    EXPECT_STREQ(out, "untouched");
    EXPECT_EQ(data, 99);

    EXPECT_EQ(Hash_Insert(&t, nullptr, "v", 0), -1);
    EXPECT_EQ(Hash_FindOrAdd(&t, nullptr, "v", 0), -1);
    EXPECT_EQ(Hash_Count(&t), 1);
    for (int32_t index : {-1, 1, 1000}) {
        EXPECT_EQ(Hash_GetByIndex(&t, index, nullptr, nullptr, nullptr), -1) << index;
        EXPECT_EQ(Hash_SetData(&t, index, 5), -1) << index;
        EXPECT_EQ(Hash_SetValue(&t, index, "x"), -1) << index;
        EXPECT_EQ(Hash_ReplaceAt(&t, index, "new", nullptr, 0), -1) << index;
        EXPECT_EQ(Hash_DeleteIndex(&t, index), -1) << index;
    }
    EXPECT_EQ(Hash_ReplaceAt(&t, 0, "", "v", 0), -1);
    EXPECT_EQ(Hash_ReplaceAt(&t, 0, nullptr, "v", 0), -1);
    EXPECT_EQ(Hash_GetByIndex(&t, 0, nullptr, nullptr, nullptr), 0);  // every out may be null

    // A null table, and a header whose contents were freed, are refused without harm.
    HashTable freed;
    ASSERT_EQ(Hash_Init(&freed), 0);
    Hash_FreeContents(&freed);
    for (HashTable* bad : {(HashTable*)nullptr, &freed}) {
        EXPECT_EQ(Hash_Count(bad), 0);
        EXPECT_EQ(Hash_Find(bad, "k", nullptr, nullptr), -1);
        EXPECT_EQ(Hash_FindData(bad, nullptr, nullptr, 7), -1);
        EXPECT_EQ(Hash_Insert(bad, "k", nullptr, 0), -1);
        EXPECT_EQ(Hash_Add(bad, "k", nullptr, 0), -1);
        EXPECT_EQ(Hash_FindOrAdd(bad, "k", nullptr, 0), -1);
        EXPECT_EQ(Hash_GetByIndex(bad, 0, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(Hash_SetData(bad, 0, 1), -1);
        EXPECT_EQ(Hash_SetValue(bad, 0, "v"), -1);
        EXPECT_EQ(Hash_ReplaceAt(bad, 0, "k", nullptr, 0), -1);
        EXPECT_EQ(Hash_DeleteIndex(bad, 0), -1);
        EXPECT_EQ(Hash_SortByData(bad), -1);
        EXPECT_EQ(Hash_PoolAdd(bad, "k"), -1);
        EXPECT_EQ(Hash_AppendEntry(bad, 0, -1, 0), -1);
    }
    EXPECT_EQ(Hash_PoolAdd(&t, nullptr), -1);
}

TEST(Hash, ValuesAndData) {
    Table t;
    ASSERT_EQ(Hash_Insert(&t, "a", "1", 5), 0);
    ASSERT_EQ(Hash_Insert(&t, "b", nullptr, 0x10005), 1);
    ASSERT_EQ(Hash_Insert(&t, "c", "3", 5), 2);

    // The first entry in index order with all 32 bits equal.
    const char *k = nullptr, *v = nullptr;
    EXPECT_EQ(Hash_FindData(&t, &k, &v, 5), 0);
    EXPECT_STREQ(k, "a");
    EXPECT_STREQ(v, "1");
    EXPECT_EQ(Hash_FindData(&t, &k, &v, 0x10005), 1);
    EXPECT_STREQ(k, "b");
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(Hash_FindData(&t, nullptr, nullptr, 6), -1);

    EXPECT_EQ(Hash_SetData(&t, 0, -7), 0);
    EXPECT_EQ(Hash_SetValue(&t, 1, "two"), 0);
    EXPECT_EQ(Hash_SetValue(&t, 2, nullptr), 0);
    int32_t d;
    EXPECT_EQ(Hash_Find(&t, "a", &v, &d), 0);
    EXPECT_EQ(d, -7);
    EXPECT_EQ(Hash_Find(&t, "b", &v, nullptr), 1);
    EXPECT_STREQ(v, "two");
    EXPECT_EQ(Hash_Find(&t, "c", &v, nullptr), 2);
    EXPECT_EQ(v, nullptr);
}

// A bucket chain of three plus two entries elsewhere: deleting any index keeps every other
// entry found, one index lower when it stood behind the deleted one.
TEST(Hash, DeleteIndex) {
    std::vector<std::string> chain = SameBucket(3, "chain");
    std::vector<std::string> order = {chain[0], "solo1", chain[1], "solo2", chain[2]};
    for (size_t del = 0; del < order.size(); ++del) {
        Table t;
        for (size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(Hash_Insert(&t, order[i].c_str(), ("v" + order[i]).c_str(), (int32_t)i),
                      (int32_t)i);
        ASSERT_EQ(Hash_DeleteIndex(&t, (int32_t)del), 0);
        EXPECT_EQ(Hash_Count(&t), (int32_t)order.size() - 1);
        EXPECT_EQ(Hash_Find(&t, order[del].c_str(), nullptr, nullptr), -1) << del;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i == del) continue;
            const char* v;
            int32_t d;
            int32_t expect = (int32_t)(i < del ? i : i - 1);
            EXPECT_EQ(Hash_Find(&t, order[i].c_str(), &v, &d), expect) << "delete " << del;
            EXPECT_EQ(std::string(v), "v" + order[i]);
            EXPECT_EQ(d, (int32_t)i);
        }
        ExpectConsistent(&t);
        // The table goes on working: the deleted key can come back at the end.
        EXPECT_EQ(Hash_Insert(&t, order[del].c_str(), nullptr, 0), (int32_t)order.size() - 1);
        ExpectConsistent(&t);
    }

    // Deleting index 0 of three.
    Table t;
    Hash_Add(&t, "x", nullptr, 0);
    Hash_Add(&t, "y", nullptr, 1);
    Hash_Add(&t, "z", nullptr, 2);
    ASSERT_EQ(Hash_DeleteIndex(&t, 0), 0);
    EXPECT_EQ(Hash_Find(&t, "y", nullptr, nullptr), 0);
    EXPECT_EQ(Hash_Find(&t, "z", nullptr, nullptr), 1);
    while (Hash_Count(&t) > 0) ASSERT_EQ(Hash_DeleteIndex(&t, Hash_Count(&t) - 1), 0);
    EXPECT_EQ(Hash_DeleteIndex(&t, 0), -1);
    ExpectConsistent(&t);
}

TEST(Hash, ReplaceAt) {
    std::vector<std::string> chain = SameBucket(3, "r");
    struct {
        int32_t index;
        const char* key;  // null: the entry's own key
        const char* value;
        int32_t result;
    } cases[] = {
        {1, nullptr, "new value", 0},    // own key, new value
        {1, "elsewhere", nullptr, 0},    // leaves the middle of a chain for another bucket
        {0, "elsewhere", "v", 0},        // the head of a chain
        {2, "elsewhere", "v", 0},        // the tail of a chain
        {3, "moved", "v", 0},            // an entry outside the chain
        {3, chain[1].c_str(), "v", -1},  // a key another entry holds
    };
    for (const auto& c : cases) {
        Table t;
        std::vector<std::string> order = {chain[0], chain[1], chain[2], "other"};
        for (size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(Hash_Insert(&t, order[i].c_str(), "old", (int32_t)i), (int32_t)i);
        std::string key = c.key ? c.key : order[c.index];
        EXPECT_EQ(Hash_ReplaceAt(&t, c.index, key.c_str(), c.value, 77), c.result) << key;
        if (c.result == 0) {
            if (key != order[c.index]) {
                EXPECT_EQ(Hash_Find(&t, order[c.index].c_str(), nullptr, nullptr), -1);
                order[c.index] = key;
            }
            const char* v;
            int32_t d;
            EXPECT_EQ(Hash_Find(&t, key.c_str(), &v, &d), c.index);
            if (c.value) {
                EXPECT_STREQ(v, c.value);
            } else {
                EXPECT_EQ(v, nullptr);
            }
            EXPECT_EQ(d, 77);
        }
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(KeyAt(&t, (int32_t)i), order[i]);
        ExpectConsistent(&t);
        // A chain that took the entry goes on growing behind it.
        EXPECT_EQ(Hash_Insert(&t, SameBucket(4, "r")[3].c_str(), nullptr, 0), 4);
        ExpectConsistent(&t);
    }
}

TEST(Hash, SortByData) {
    Table t;
    Hash_Add(&t, "small", "s", 5);
    Hash_Add(&t, "large", "l", 70000);
    Hash_Add(&t, "middle", nullptr, 65541);
    Hash_Add(&t, "top", "t", -1);  // 0xFFFFFFFF counts as the largest
    Hash_Add(&t, "zero", "z", 0);
    ASSERT_EQ(Hash_SetValue(&t, 0, "replaced"), 0);  // leaves "s" behind in the pool
    ASSERT_EQ(Hash_DeleteIndex(&t, 4), 0);
    uint32_t before = t->pool_used;

    EXPECT_EQ(Hash_SortByData(&t), 0);
    const char* expect[] = {"top", "large", "middle", "small"};
    int32_t data[] = {-1, 70000, 65541, 5};
    for (int i = 0; i < 4; ++i) {
        const char *k, *v;
        int32_t d;
        ASSERT_EQ(Hash_GetByIndex(&t, i, &k, &v, &d), 0);
        EXPECT_STREQ(k, expect[i]);
        EXPECT_EQ(d, data[i]);
    }
    const char* v;
    EXPECT_EQ(Hash_Find(&t, "small", &v, nullptr), 3);
    EXPECT_STREQ(v, "replaced");
    EXPECT_EQ(Hash_Find(&t, "middle", &v, nullptr), 2);
    EXPECT_EQ(v, nullptr);
    EXPECT_LT(t->pool_used, before);  // the rebuilt pool holds only live strings
    ExpectConsistent(&t);
}

// A key or value handed in from the table's own pool must survive the pool moving to a larger
// block during the call. A pool past half a megabyte is its own mapping in the heap, so reading
// the freed block would fault rather than find stale bytes.
TEST(Hash, OwnPoolStringsSurviveGrowth) {
    enum { Insert, FindOrAdd, SetValue, ReplaceAt, PoolAdd };
    for (int op : {Insert, FindOrAdd, SetValue, ReplaceAt, PoolAdd}) {
        Table t;
        // One big key and a small entry leave the 1 MB pool with 32 bytes free.
        std::string big;
        for (int i = 0; big.size() < 1048576 - 41; ++i) big += std::to_string(i % 10);
        big.resize(1048576 - 41);
        ASSERT_EQ(Hash_Insert(&t, big.c_str(), nullptr, 0), 0) << op;
        ASSERT_EQ(t->pool_size, 1048576u);
        ASSERT_EQ(Hash_Insert(&t, "entry", "v", 1), 1);
        ASSERT_EQ(t->pool_used, 1048576u - 40 + 6 + 2);

        // The last 60 bytes of the big key, a string that does not fit into what is left.
        const char* own = t->pool + big.size() - 60;
        std::string expect(own);
        int32_t index = 1;
        switch (op) {
            case Insert:
                index = Hash_Insert(&t, own, own, 2);
                EXPECT_EQ(index, 2);
                break;
            case FindOrAdd:
                index = Hash_FindOrAdd(&t, own, own, 2);
                EXPECT_EQ(index, 2);
                break;
            case SetValue:
                EXPECT_EQ(Hash_SetValue(&t, 1, own), 0);
                break;
            case ReplaceAt:
                EXPECT_EQ(Hash_ReplaceAt(&t, 1, own, own, 2), 0);
                break;
            case PoolAdd: {
                int32_t at = Hash_PoolAdd(&t, own);
                ASSERT_GE(at, 0);
                EXPECT_EQ(std::string(t->pool + at), expect);
                break;
            }
        }
        EXPECT_EQ(t->pool_size, 2097152u) << op;
        const char *k, *v;
        ASSERT_EQ(Hash_GetByIndex(&t, index, &k, &v, nullptr), 0);
        if (op == Insert || op == FindOrAdd || op == ReplaceAt) {
            EXPECT_EQ(std::string(k), expect) << op;
            EXPECT_EQ(Hash_Find(&t, expect.c_str(), nullptr, nullptr), index) << op;
        }
        if (op != PoolAdd) {
            EXPECT_EQ(std::string(v), expect) << op;
        }
        EXPECT_EQ(KeyAt(&t, 0), big);
        ExpectConsistent(&t);
    }
}

TEST(Hash, InitOutOfMemory) {
    int32_t live = Mem_LiveCount();
    for (uint32_t nth = 1; nth <= 3; ++nth) {
        HashTable t;
        memset(&t, 0x55, sizeof t);
        Mem_FailAfter(nth);
        EXPECT_EQ(Hash_Init(&t), -1) << nth;
        Mem_FailAfter(0);
        EXPECT_EQ(t.pool, nullptr);
        EXPECT_EQ(t.entries, nullptr);
        EXPECT_EQ(t.buckets, nullptr);
        EXPECT_EQ(Hash_Insert(&t, "k", nullptr, 0), -1);
        EXPECT_EQ(Mem_LiveCount(), live) << nth;
    }
    for (uint32_t nth = 1; nth <= 4; ++nth) {
        Mem_FailAfter(nth);
        EXPECT_EQ(Hash_New(), nullptr) << nth;
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live) << nth;
    }
}

// Growth that fails leaves the table exactly as it was.
TEST(Hash, GrowthOutOfMemory) {
    enum { Insert, InsertEntries, FindOrAdd, SetValue, ReplaceAt, PoolAdd, AppendEntry };
    for (int op : {Insert, InsertEntries, FindOrAdd, SetValue, ReplaceAt, PoolAdd, AppendEntry}) {
        Table t;
        int n = op == InsertEntries || op == AppendEntry ? 1024 : 3;
        for (int i = 0; i < n; ++i) ASSERT_EQ(Hash_Add(&t, std::to_string(i).c_str(), "v", i), 0);
        std::string big(9000, 'b');  // too long for the pool that is left
        HashTable before = t.t;
        std::vector<HashEntry> entries(t->entries, t->entries + t->count);
        int live = Mem_LiveCount();

        Mem_FailAfter(1, true);
        switch (op) {
            case Insert:
                EXPECT_EQ(Hash_Insert(&t, big.c_str(), nullptr, 0), -1);
                break;
            case InsertEntries:
                EXPECT_EQ(Hash_Insert(&t, "new", "v", 0), -1);
                break;
            case FindOrAdd:
                EXPECT_EQ(Hash_FindOrAdd(&t, "k", big.c_str(), 0), -1);
                break;
            case SetValue:
                EXPECT_EQ(Hash_SetValue(&t, 1, big.c_str()), -1);
                break;
            case ReplaceAt:
                EXPECT_EQ(Hash_ReplaceAt(&t, 1, "new", big.c_str(), 9), -1);
                break;
            case PoolAdd:
                EXPECT_EQ(Hash_PoolAdd(&t, big.c_str()), -1);
                break;
            case AppendEntry:
                EXPECT_EQ(Hash_AppendEntry(&t, 0, -1, 0), -1);
                break;
        }
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live) << op;
        EXPECT_EQ(memcmp(&before, &t.t, sizeof before), 0) << op;
        EXPECT_EQ(memcmp(entries.data(), t->entries, entries.size() * sizeof(HashEntry)), 0);
        const char* v;
        EXPECT_EQ(Hash_Find(&t, "1", &v, nullptr), 1);
        EXPECT_STREQ(v, "v");
        ExpectConsistent(&t);
        // With memory back the same call goes through.
        if (op == Insert) {
            EXPECT_EQ(Hash_Insert(&t, big.c_str(), nullptr, 0), n);
        }
        if (op == InsertEntries) {
            EXPECT_EQ(Hash_Insert(&t, "new", "v", 0), n);
        }
    }
}

TEST(Hash, SortWithoutMemoryStillSorts) {
    Table t;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Hash_Add(&t, std::to_string(i).c_str(), "v", i), 0);
    Mem_FailAfter(1, true);
    EXPECT_EQ(Hash_SortByData(&t), 0);
    Mem_FailAfter(0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(KeyAt(&t, i), std::to_string(49 - i));
        EXPECT_EQ(Hash_Find(&t, std::to_string(i).c_str(), nullptr, nullptr), 49 - i);
    }
    ExpectConsistent(&t);
    // A fresh table that cannot be made, or runs out part way, is dropped the same way.
    for (uint32_t nth = 1; nth <= 4; ++nth) {
        std::string big(9000, 'q');
        ASSERT_EQ(Hash_SetValue(&t, 0, big.c_str()), 0);  // the fresh pool must grow
        int32_t live = Mem_LiveCount();
        Mem_FailAfter(nth);
        EXPECT_EQ(Hash_SortByData(&t), 0);
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live);
        EXPECT_EQ(KeyAt(&t, 0), "49");
        ExpectConsistent(&t);
    }
}

TEST(Atom, GetAndName) {
    Atom_FreeAll();
    EXPECT_EQ(Atom_Name(1), nullptr);  // before the table exists
    Atom html = Atom_Get("text/html");
    EXPECT_NE(html, 0u);
    EXPECT_EQ(Atom_Get("text/html"), html);
    EXPECT_STREQ(Atom_Name(html), "text/html");
    Atom present = Atom_Get("www/present");
    EXPECT_NE(present, html);
    EXPECT_NE(Atom_Get("Text/HTML"), html);
    EXPECT_EQ(Atom_Get(Atom_Name(present)), present);
    EXPECT_EQ(Atom_Get(nullptr), 0u);
    EXPECT_EQ(Atom_Name(0), nullptr);
    EXPECT_EQ(Atom_Name(99), nullptr);
    EXPECT_EQ(Atom_Name(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(Atom_Name(0x80000001u), nullptr);

    int32_t live = Mem_LiveCount();
    Atom_FreeAll();
    EXPECT_LT(Mem_LiveCount(), live);
    EXPECT_EQ(Atom_Name(html), nullptr);
    Atom_FreeAll();  // twice is harmless
}

TEST(Atom, OutOfMemory) {
    Atom_FreeAll();
    int32_t live = Mem_LiveCount();
    Mem_FailAfter(2);  // the table cannot be made
    EXPECT_EQ(Atom_Get("image/gif"), 0u);
    Mem_FailAfter(0);
    EXPECT_EQ(Mem_LiveCount(), live);
    Atom gif = Atom_Get("image/gif");
    EXPECT_EQ(gif, 1u);
    Mem_FailAfter(1, true);  // the name does not fit into the pool
    EXPECT_EQ(Atom_Get(std::string(9000, 'n').c_str()), 0u);
    EXPECT_EQ(Atom_Get("image/gif"), gif);  // a present name needs no memory
    Mem_FailAfter(0);
    EXPECT_STREQ(Atom_Name(gif), "image/gif");
    EXPECT_EQ(Atom_Name(2), nullptr);
    Atom_FreeAll();
    EXPECT_EQ(Mem_LiveCount(), live);
}

}  // namespace
