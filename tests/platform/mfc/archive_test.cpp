// CArchive: values, texts and objects stored and loaded, and damaged data refused.
#include <gtest/gtest.h>

#include "docview_fixture.h"
#include "platform/mfc/mfc.h"
#include "support/files.h"

namespace {

// Values, texts and objects make a round trip through a scratch file, and the byte layout between
// is checked as well. Stored runs a writer on a storing archive and returns the file's bytes;
// Loaded writes any given bytes to the same path and runs a reader on them, which lets tests feed
// in damaged data too. Shape is the object that is stored and recreated by its class, and
// Unrelated serves only as the wrong class to ask for.
class Shape : public CObject {
    DECLARE_SERIAL(Shape)
  public:
    void Serialize(CArchive& ar) override {
        // One method serves both directions, so both branches must name the fields in the same
        // order; the archive holds no field names to match them by.
        if (ar.IsStoring())
            ar << name << sides;
        else
            ar >> name >> sides;
    }
    CString name;
    WORD sides = 0;
};
// This pairs with DECLARE_SERIAL and lets the archive create a Shape from its stored class; 1 is
// the schema number.
IMPLEMENT_SERIAL(Shape, CObject, 1)

class Unrelated : public CObject {
    DECLARE_SERIAL(Unrelated)
};
IMPLEMENT_SERIAL(Unrelated, CObject, 1)

// Stores with the given writer, then loads from the bytes written with the given reader.
class ArchiveTest : public ::testing::Test {
  protected:
    template <typename Store>
    std::string Stored(Store store) {
        CFile file;
        EXPECT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        store(ar);
        // The archive buffers its output, so it must be closed before the file, and both before
        // the bytes are read back.
        ar.Close();
        file.Close();
        return ReadFileBytes(path_);
    }
    template <typename Load>
    void Loaded(const std::string& bytes, Load load) {
        WriteFileBytes(path_, bytes);
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
        // Declared after the file, the archive is destroyed first, also when the reader throws.
        CArchive ar(&file, CArchive::load);
        load(ar);
    }
    std::string path_ = ScratchPath("archive.bin");
};

TEST_F(ArchiveTest, ArchiveValuesRoundTripLittleEndianInTheirOwnSizes) {
    std::string bytes = Stored([](CArchive& ar) {
        // The casts choose the operator and with it the stored size; the plain 7 goes out as a
        // four-byte int.
        ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << 7 << 1.5f << 0.25;
    });
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 4 + 8);
    // The low byte comes first: 0x3456 is stored as 56 34, and -2 as FE FF FF FF.
    EXPECT_EQ(bytes.substr(0, 11), std::string("\x12\x56\x34\xFE\xFF\xFF\xFF\xEF\xCD\xAB\x89", 11));
    Loaded(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        int i;
        float f;
        double g;
        // The values carry no type marks, so they must be read in the order and types they were
        // written.
        ar >> b >> w >> l >> d >> i >> f >> g;
        EXPECT_EQ(b, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(d, 0x89ABCDEFu);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(g, 0.25);
    });
}

TEST_F(ArchiveTest, ArchiveTextsCarryTheirLengthInOneThreeOrSevenBytes) {
    // The lengths sit on both sides of each change of prefix: 254 still fits one byte, 255 takes 1
    // + 2, and 0xFFFF takes 1 + 2 + 4.
    struct {
        int length;
        size_t prefix;
    } cases[] = {{0, 1}, {254, 1}, {255, 3}, {0xFFFE, 3}, {0xFFFF, 7}, {70000, 7}};
    for (const auto& c : cases) {
        CString text(std::string((size_t)c.length, 'x'));
        std::string bytes = Stored([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes.size(), c.prefix + (size_t)c.length) << c.length;
        Loaded(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back.GetLength(), c.length);
        });
    }
}

TEST_F(ArchiveTest, ArchiveDamagedDataThrowsInsteadOfReadingOn) {
    // Ends inside a value.
    Loaded(std::string("\x01\x02", 2), [](CArchive& ar) {
        DWORD d = 0;
        try {
            // Four bytes are wanted and only two are there.
            ar >> d;
            ADD_FAILURE() << "read past the end";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    });
    // A text length beyond the file is damage, not a reason to allocate 4 GB.
    Loaded(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                       "abc",
                       10),
           [](CArchive& ar) {
               CString s;
               // The seven FF bytes announce a huge length, but only three bytes of text follow.
               EXPECT_THROW(ar >> s, CArchiveException);
           });
}

TEST_F(ArchiveTest, ArchiveObjectsAreMadeByTheirStoredClass) {
    Shape square;
    square.name = "square";
    square.sides = 4;
    std::string bytes = Stored([&](CArchive& ar) {
        ar << &square;
        // A null pointer is stored as an entry of its own and must come back as null.
        ar << static_cast<const CObject*>(nullptr);
    });
    Loaded(bytes, [](CArchive& ar) {
        Shape* back = nullptr;
        // The archive creates the object, and the reader owns it and must delete it.
        ar >> back;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name, "square");
        EXPECT_EQ(back->sides, 4);
        delete back;
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(Shape)), nullptr);
    });
    // A stored object of another class than the one asked for is refused.
    Loaded(bytes, [](CArchive& ar) {
        try {
            // The same bytes are read again, so only the class asked for can cause the refusal.
            ar.ReadObject(RUNTIME_CLASS(Unrelated));
            ADD_FAILURE() << "a Shape was taken for an Unrelated";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
}

}  // namespace
