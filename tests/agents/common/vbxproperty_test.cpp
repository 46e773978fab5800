// The property reference of numbered control properties: its forms and its copies.
#include <gtest/gtest.h>

#include <map>

#include "agents/common/vbxproperty.h"

namespace {

// A control's numbered properties, kept as the control would keep them.
class RecordingHost : public CVBXPropertyHost {
  public:
    // A property never written reads as 0. The lookup uses find because operator[] would insert an
    // entry and cannot be called on a const map.
    long GetNumProperty(int nIndex, int nElement) const override {
        auto it = numbers.find({nIndex, nElement});
        return it == numbers.end() ? 0 : it->second;
    }
    void SetNumProperty(int nIndex, int nElement, long lValue) override {
        numbers[{nIndex, nElement}] = lValue;
    }
    CString GetStrProperty(int nIndex, int nElement) const override {
        auto it = texts.find({nIndex, nElement});
        return it == texts.end() ? CString() : it->second;
    }
    void SetStrProperty(int nIndex, int nElement, const CString& value) override {
        texts[{nIndex, nElement}] = value;
    }
    long Num(int nIndex, int nElement = 0) const { return GetNumProperty(nIndex, nElement); }
    CString Text(int nIndex, int nElement = 0) const { return GetStrProperty(nIndex, nElement); }
    std::map<std::pair<int, int>, long> numbers;
    std::map<std::pair<int, int>, CString> texts;
};

// A host with float properties of its own.
class FloatHost : public RecordingHost {
  public:
    // Floats get a map of their own, so a float written here leaves the numbers map untouched.
    float GetFloatProperty(int nIndex, int nElement) const override {
        auto it = floats.find({nIndex, nElement});
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloatProperty(int nIndex, int nElement, float fValue) override {
        floats[{nIndex, nElement}] = fValue;
    }
    std::map<std::pair<int, int>, float> floats;
};

TEST(VBXPropertyTest, EachFormWritesWhatTheControlExpects) {
    RecordingHost host;
    CVBXProperty<short>(&host, 21) = (short)-3;
    EXPECT_EQ(host.Num(21, 0), -3L) << "16-bit values are sign-extended";
    CVBXProperty<short>(&host, 192, 2) = (short)0x7FFF;
    EXPECT_EQ(host.Num(192, 2), 0x7FFFL);
    host.numbers[{50, 0}] = 0x12345;
    // The number was put straight into the map, wider than 16 bits. Reading it as a short keeps
    // the low half, so 0x12345 comes back as 0x2345.
    EXPECT_EQ((short)CVBXProperty<short>(&host, 50), (short)0x2345);
    CVBXProperty<bool>(&host, 47) = true;
    EXPECT_EQ(host.Num(47, 0), -1L) << "a flag is on as VB writes it";
    EXPECT_TRUE((bool)CVBXProperty<bool>(&host, 47));
    CVBXProperty<bool>(&host, 47) = false;
    // A missing entry also reads as 0, but the flag was -1 just before, so this 0 shows that false
    // was really written.
    EXPECT_EQ(host.Num(47, 0), 0L);
    CVBXProperty<long>(&host, 44) = 100000L;
    EXPECT_EQ((long)CVBXProperty<long>(&host, 44), 100000L);
    CVBXProperty<CString>(&host, 63, 1) = CString("Date");
    EXPECT_EQ(host.Text(63, 1), "Date");
    // Without float properties the number is rounded; with them the float is kept.
    CVBXProperty<float>(&host, 33, 4) = 8.6f;
    EXPECT_EQ(host.Num(33, 4), 9L);
    CVBXProperty<float>(&host, 33, 5) = -8.6f;
    // Rounding goes away from zero on the negative side too: adding 0.5 to -8.6 and truncating
    // would give -8.
    EXPECT_EQ(host.Num(33, 5), -9L);
    FloatHost floats;
    CVBXProperty<float>(&floats, 8) = 9.5f;
    // 9.5 has an exact binary form, so plain equality is enough, and a rounded value could not
    // equal it.
    EXPECT_EQ((float)CVBXProperty<float>(&floats, 8), 9.5f);
}

TEST(VBXPropertyTest, AssigningOneReferenceToAnotherCopiesTheValue) {
    RecordingHost host;
    host.numbers[{22, 0}] = 7;
    host.texts[{63, 0}] = "cell";
    CVBXProperty<long> col(&host, 31), active(&host, 22);
    // Both sides have the same type, so this picks the copy assignment operator. A memberwise copy
    // would turn col into a reference to property 22 and write nothing to 31, which would then
    // still read 0.
    col = active;
    EXPECT_EQ(host.Num(31, 0), 7L);
    EXPECT_EQ(col.m_nIndex, 31) << "the reference itself stays";
    CVBXProperty<CString> to(&host, 30), from(&host, 63);
    to = from;
    EXPECT_EQ(host.Text(30, 0), "cell");
}

}  // namespace
