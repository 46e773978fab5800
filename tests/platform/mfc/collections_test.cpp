// Strings, lists, arrays, maps and run-time class information.
#include <gtest/gtest.h>

#include <map>

#include "platform/mfc/mfc.h"

namespace {

// Exercises the framework's basic value and container classes with small fixed inputs: run-time
// class chains, strings, linked lists, growing arrays and string-keyed maps. CCircle, CShape and
// CObject form the chain that the run-time class test walks, and CShape objects also serve as the
// items whose addresses the list and map tests store. The containers are local to their tests, so
// no test depends on another having run. Contents walks a map from its start position and copies
// it into a sorted std::map, which both map tests then compare by key.
class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)
class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

TEST(RuntimeClass, KindOfFollowsTheBaseChainAndCreatesObjects) {
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));
    // CreateObject returns a heap object typed as CObject, so the class name comes from its
    // run-time information, and the test has to delete it.
    CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CCircle");
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CStringList)->CreateObject(), nullptr);  // not dynamically creatable
}

TEST(CStringTest, SlicesSearchesAndFormats) {
    CString s("Software\\Tarvik\\Key");
    // "Software" fills indexes 0 to 7, the separators sit at 8 and 15, and "Key" runs from 16 to
    // 18.
    EXPECT_EQ(s.Find('\\'), 8);
    EXPECT_EQ(s.ReverseFind('\\'), 15);
    EXPECT_EQ(s.Find("Key"), 16);
    // A search from 17 starts behind the K and finds nothing; a start beyond the end also gives
    // -1.
    EXPECT_EQ(s.Find("Key", 17), -1);
    EXPECT_EQ(s.Find('x', 100), -1);
    EXPECT_EQ(s.Mid(16), "Key");
    EXPECT_EQ(s.Mid(40), "");
    // A negative start becomes 0 while the count stays 8; taking the 3 off the count would give
    // only "Softw".
    EXPECT_EQ(s.Mid(-3, 8), "Software");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(3), "Key");
    EXPECT_EQ(s.Right(-1), "");
    CString t("  mixed Case  ");
    t.TrimLeft();
    t.TrimRight();
    t.MakeLower();
    EXPECT_EQ(t, "mixed case");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(CString("ABC").Compare("abc"), 0);
    CString f;
    f.Format("%s=%d", std::string(1000, 'x').c_str(), 42);  // longer than any fixed buffer
    // 1000 letters, the equals sign and two digits make 1003.
    EXPECT_EQ(f.GetLength(), 1003);
    EXPECT_EQ(f.Right(3), "=42");
    CString r("a.b.c");
    // The search goes on behind the inserted text, otherwise the new dots would match again
    // without end.
    EXPECT_EQ(r.Replace(".", ".."), 2);
    EXPECT_EQ(r, "a..b..c");
    CString missing("kept");
    // A failed load empties the string, so the old text cannot be mistaken for a loaded one.
    EXPECT_FALSE(missing.LoadString(65000));
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(CStringListTest, PositionsStayValidAcrossInsertsAndRemovals) {
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION d = list.AddTail("d");
    // The list goes from a b d to a b c d e, then loses b. Position d is used after each kind of
    // change and must still name the same node.
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    list.RemoveAt(b);
    std::string joined;
    // GetNext returns the item at p and moves p on; past the tail p becomes null and ends the
    // loop.
    for (POSITION p = list.GetHeadPosition(); p;) joined += list.GetNext(p);
    EXPECT_EQ(joined, "acde");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), "d");
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.Find("d"), d);
    // A search with a start position begins after it, so the only d is not found again.
    EXPECT_EQ(list.Find("d", d), nullptr);
    EXPECT_EQ(list.RemoveTail(), "e");
    EXPECT_EQ(list.RemoveHead(), "a");
    std::string back;
    for (POSITION p = list.GetTailPosition(); p;) back += list.GetPrev(p);
    EXPECT_EQ(back, "dc");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CObListTest, HoldsPointersWithoutOwningThem) {
    CShape a, b;
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&a);
    POSITION first = list.Find(&a);
    EXPECT_EQ(list.GetAt(first), &a);
    // The same address was added twice; searching behind the first entry finds the third.
    EXPECT_NE(list.Find(&a, first), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
}

TEST(ArraysTest, GrowInsertAndRemove) {
    CWordArray words;
    // Growing fills the gap with zeros: 0 0 0 7.
    words.SetAtGrow(3, 7);
    EXPECT_EQ(words.GetSize(), 4);
    EXPECT_EQ(words[0], 0);
    // Two copies of 5 go in at index 1, giving 0 5 5 0 0 7; removing the first three leaves 0 0 7.
    words.InsertAt(1, 5, 2);
    EXPECT_EQ(words.GetSize(), 6);
    EXPECT_EQ(words[2], 5);
    words.RemoveAt(0, 3);
    EXPECT_EQ(words.GetUpperBound(), 2);
    EXPECT_EQ(words[2], 7);
    CDWordArray dwords;
    EXPECT_EQ(dwords.Add(0xFFFFFFFFu), 0);
    EXPECT_EQ(dwords.GetAt(0), 0xFFFFFFFFu);
    EXPECT_THROW(dwords.GetAt(1), std::out_of_range);
}

// V appears only in the result and cannot be deduced, and as it follows Map, callers name both
// types.
template <typename Map, typename V>
std::map<std::string, V> Contents(const Map& map) {
    std::map<std::string, V> out;
    CString key;
    V value;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, key, value);
        // emplace refuses a key it already holds, which exposes a walk that returns to an entry.
        EXPECT_TRUE(out.emplace(key.str(), value).second) << "visited twice: " << key.str();
    }
    return out;
}

TEST(MapsTest, StringToStringLooksUpReplacesRemovesAndVisitsEachEntryOnce) {
    CMapStringToString map;
    map.SetAt("name", "Agent");
    map["path"] = "C:\\ZEL";
    map.SetAt("name", "Engine");
    map.SetAt("Name", "other case");  // keys are case-sensitive
    CString value;
    EXPECT_TRUE(map.Lookup("name", value));
    EXPECT_EQ(value, "Engine");
    EXPECT_FALSE(map.Lookup("missing", value));
    // The second "name" replaced the first, so the entries are name, path and Name.
    EXPECT_EQ(map.GetCount(), 3);
    auto all = Contents<CMapStringToString, CString>(map);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all["path"], "C:\\ZEL");
    EXPECT_TRUE(map.RemoveKey("Name"));
    EXPECT_FALSE(map.RemoveKey("Name"));
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(MapsTest, StringToObAndPtrStorePointers) {
    CShape shape;
    CMapStringToOb obs;
    obs.SetAt("shape", &shape);
    CObject* found = nullptr;
    EXPECT_TRUE(obs.Lookup("shape", found));
    EXPECT_EQ(found, &shape);
    CMapStringToPtr ptrs;
    int x = 0;
    ptrs["x"] = &x;
    // A null value is still an entry and counts in the walk.
    ptrs["y"] = nullptr;
    auto all = Contents<CMapStringToPtr, void*>(ptrs);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all["x"], &x);
}

}  // namespace
