// Tests of the character and byte buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser/core/buffer.h"
#include "browser/core/mem.h"

namespace {

// Checks that the growable buffers and the form encoder keep their contents, sizes and return
// codes right, above all when memory runs out. Mem_FailAfter(n) makes the nth allocation from then
// on fail, a second argument of true makes the later ones fail too, and 0 ends it. The fixture
// notes the number of live blocks before a test and compares it afterwards, so a block lost on a
// failure path fails the test as well. TearDown switches the failures off first, so none carries
// over into the next test.
class BufferTest : public ::testing::Test {
  protected:
    void SetUp() override { live_ = Mem_LiveCount(); }
    void TearDown() override {
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    int32_t live_ = 0;
};

// Built from the length, because the bytes may include zeros and nothing here relies on a
// terminator.
std::string Contents(const ByteBuffer* b) {
    return std::string(ByteBuf_Data(b), ByteBuf_Length(b));
}

// ---- CharBuffer

TEST_F(BufferTest, CharBufferGrowsByItsStep) {
    CharBuffer* b = CBuf_New(128);
    ASSERT_NE(b, nullptr);
    // Creating the buffer takes no data block; the first character does, one step of 128 at a
    // time.
    EXPECT_EQ(b->allocated, 0);
    EXPECT_EQ(b->data, nullptr);
    EXPECT_EQ(CBuf_AddChar(b, 'a'), 0);
    EXPECT_EQ(b->allocated, 128);
    for (int i = 1; i < 128; ++i) CBuf_AddChar(b, (char)('a' + i % 26));
    EXPECT_EQ(b->allocated, 128);
    EXPECT_EQ(CBuf_AddChar(b, '!'), 0);  // the 129th
    EXPECT_EQ(b->allocated, 256);
    EXPECT_EQ(b->used, 129);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(b->data[i], (char)('a' + i % 26)) << i;
    EXPECT_EQ(b->data[128], '!');

    // Clearing gives the block back but keeps the step, so the next text starts again with 128.
    // ByteBuf_Clear differs: it keeps its block.
    CBuf_Clear(b);
    EXPECT_EQ(b->used, 0);
    EXPECT_EQ(b->allocated, 0);
    EXPECT_EQ(b->data, nullptr);
    EXPECT_EQ(b->step, 128);
    CBuf_AddString(b, "tok");
    EXPECT_EQ(b->allocated, 128);
    CBuf_Free(b);
}

TEST_F(BufferTest, CharBufferTerminatorCountsAndCanBeTakenBack) {
    CharBuffer* b = CBuf_New(4);
    ASSERT_NE(b, nullptr);
    CBuf_AddString(b, "abc");
    EXPECT_EQ(b->used, 3);
    EXPECT_EQ(CBuf_Terminate(b), 0);
    // The terminator counts as a used character, so "abc" fills the block of 4 exactly.
    EXPECT_EQ(b->used, 4);
    EXPECT_STREQ(b->data, "abc");
    // Dropping the terminator by hand lets the next text overwrite it; otherwise "de" would land
    // behind the zero and be invisible to string functions. The result needs 3 + 2 + 1 = 6
    // characters, hence one growth from 4 to 8.
    --b->used;
    CBuf_AddString(b, "de");
    CBuf_Terminate(b);
    EXPECT_STREQ(b->data, "abcde");
    EXPECT_EQ(b->allocated, 8);
    CBuf_AddString(b, nullptr);
    CBuf_AddString(nullptr, "x");
    EXPECT_EQ(CBuf_AddChar(nullptr, 'x'), -1);
    CBuf_Clear(nullptr);
    CBuf_Free(nullptr);
    CBuf_Free(b);
}

TEST_F(BufferTest, CharBufferFailedGrowthNeverWritesPastTheBlock) {
    CharBuffer* b = CBuf_New(128);
    ASSERT_NE(b, nullptr);
    Mem_FailAfter(1);
    EXPECT_EQ(CBuf_AddChar(b, 'x'), -1);  // the first block cannot be had
    EXPECT_EQ(b->allocated, 0);
    EXPECT_EQ(b->used, 0);
    Mem_FailAfter(0);
    // Fills the block of 128 to its last character, so any further one needs a growth.
    std::string text(128, 'q');
    CBuf_AddString(b, text.c_str());
    // Every growth from here fails: the full block must not be taken as having room.
    Mem_FailAfter(1, true);
    // Tried repeatedly because a failed growth that had already raised the allocated count would
    // show only on the next call, which would then write past the block.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(CBuf_AddChar(b, 'z'), -1);
        EXPECT_EQ(b->allocated, 128);
        EXPECT_EQ(b->used, 128);
    }
    CBuf_AddString(b, "more");
    EXPECT_EQ(b->used, 128);
    EXPECT_GE(Mem_Size(b->data), (uint32_t)b->allocated);
    Mem_FailAfter(0);
    EXPECT_EQ(std::string(b->data, b->used), text);
    // The failures left the buffer usable: with memory back, the same call grows it to 256.
    EXPECT_EQ(CBuf_AddChar(b, 'z'), 0);
    EXPECT_EQ(b->allocated, 256);
    CBuf_Free(b);
}

TEST_F(BufferTest, CharBufferWithoutAUsableStepStillMakesRoom) {
    // Adding zero or a negative step would never make room, so the buffer has to find a usable
    // size itself.
    for (int32_t step : {0, -5}) {
        CharBuffer* b = CBuf_New(step);
        ASSERT_NE(b, nullptr);
        CBuf_AddString(b, "abcdef");
        EXPECT_EQ(b->used, 6);
        EXPECT_GE(b->allocated, b->used);
        EXPECT_GE(Mem_Size(b->data), (uint32_t)b->used);
        EXPECT_EQ(std::string(b->data, b->used), "abcdef");
        CBuf_Free(b);
    }
    Mem_FailAfter(1);
    EXPECT_EQ(CBuf_New(128), nullptr);
}

// ---- ByteBuffer

TEST_F(BufferTest, ByteBufferGrowsBy8KAndClearKeepsCapacity) {
    ByteBuffer* b = ByteBuf_New();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->in_use, 1);
    EXPECT_EQ(b->capacity, 8192);
    EXPECT_EQ(ByteBuf_Length(b), 0);
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(ByteBuf_Data(b)[i], 0) << "initial block is zeroed";
    // The cast wraps every 256 bytes, so the pattern uses all byte values, zero included.
    for (int i = 0; i < 8192; ++i) ByteBuf_AddByte(b, (char)i);
    EXPECT_EQ(b->capacity, 8192);
    EXPECT_EQ(ByteBuf_AddByte(b, 'x'), 0);  // the 8193rd
    EXPECT_EQ(b->capacity, 16384);
    EXPECT_EQ(ByteBuf_Length(b), 8193);
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(ByteBuf_Data(b)[i], (char)i) << i;

    EXPECT_EQ(ByteBuf_Clear(b), 0);
    EXPECT_EQ(ByteBuf_Length(b), 0);
    EXPECT_EQ(b->capacity, 16384);
    // The whole capacity is zeroed, not just the 8193 bytes that were in use.
    for (int i = 0; i < 16384; ++i) ASSERT_EQ(ByteBuf_Data(b)[i], 0) << i;
    ByteBuf_Free(b);
}

TEST_F(BufferTest, ByteBufferHoldsMoreThan64K) {
    ByteBuffer b;
    ASSERT_EQ(ByteBuf_Init(&b), 0);
    std::string chunk;
    for (int i = 0; i < 1000; ++i) chunk += (char)(i * 7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ByteBuf_AddBytes(&b, chunk.data(), (int32_t)chunk.size()), 0);
    EXPECT_EQ(ByteBuf_Length(&b), 100000);
    // 100 chunks of 1000 make 100000 bytes. Twelve blocks hold 98304, so a thirteenth is needed.
    EXPECT_EQ(b.capacity, 13 * 8192);
    std::string all = Contents(&b);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(all.compare(i * 1000, 1000, chunk), 0) << i;
    // Frees the data block only; the record is a local variable here and must not go to
    // ByteBuf_Free.
    EXPECT_EQ(ByteBuf_FreeData(&b), 0);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(ByteBuf_Length(&b), 0);
    // A buffer whose block was freed takes a new one on the next byte.
    EXPECT_EQ(ByteBuf_AddBytes(&b, "ok", 2), 0);
    EXPECT_EQ(b.capacity, 8192);
    EXPECT_EQ(Contents(&b), "ok");
    ByteBuf_FreeData(&b);
}

TEST_F(BufferTest, ByteBufferFailedGrowthKeepsDataAndCapacity) {
    ByteBuffer* b = ByteBuf_New();
    ASSERT_NE(b, nullptr);
    // Leaves two bytes free in the first block of 8192.
    std::string head(8190, 'h');
    ASSERT_EQ(ByteBuf_AddBytes(b, head.data(), (int32_t)head.size()), 0);
    char* data = ByteBuf_Data(b);

    Mem_FailAfter(1, true);
    EXPECT_EQ(ByteBuf_Grow(b), -1);
    // The old block must stay in place when growing fails, so pointers to the data taken before
    // remain good.
    EXPECT_EQ(ByteBuf_Data(b), data);
    EXPECT_EQ(b->capacity, 8192);
    // Two bytes still fit; the third needs a growth that fails, and the fourth is not tried.
    EXPECT_EQ(ByteBuf_AddBytes(b, "wxyz", 4), -1);
    EXPECT_EQ(ByteBuf_Length(b), 8192);
    EXPECT_EQ(ByteBuf_AddByte(b, '!'), -1);
    EXPECT_EQ(ByteBuf_Length(b), 8192);
    EXPECT_EQ(b->capacity, 8192);
    Mem_FailAfter(0);
    EXPECT_EQ(Contents(b), head + "wx");
    EXPECT_EQ(ByteBuf_AddBytes(b, "yz", 2), 0);
    EXPECT_EQ(Contents(b), head + "wxyz");
    ByteBuf_Free(b);
}

TEST_F(BufferTest, ByteBufferCreationWithoutMemory) {
    for (uint32_t nth : {1u, 2u}) {  // the record, then its data block
        SCOPED_TRACE(nth);
        Mem_FailAfter(nth);
        // When the second allocation fails the record already exists and must be given back; the
        // fixture's block count would show it otherwise.
        EXPECT_EQ(ByteBuf_New(), nullptr);
    }
    Mem_FailAfter(1);
    ByteBuffer b{};
    EXPECT_EQ(ByteBuf_Init(&b), -1);
    // A failed Init must not leave the record marked as in use.
    EXPECT_EQ(b.in_use, 0);
    EXPECT_EQ(b.data, nullptr);

    EXPECT_EQ(ByteBuf_Data(nullptr), nullptr);
    EXPECT_EQ(ByteBuf_Length(nullptr), 0);
    EXPECT_EQ(ByteBuf_Grow(nullptr), -1);
    EXPECT_EQ(ByteBuf_AddByte(nullptr, 'x'), -1);
    EXPECT_EQ(ByteBuf_AddBytes(nullptr, "x", 1), -1);
    EXPECT_EQ(ByteBuf_FreeData(nullptr), -1);
    ByteBuf_Free(nullptr);
}

// ---- Form encoder

TEST_F(BufferTest, FormEncoderExamples) {
    // Inputs with a zero byte need their length spelled out, since a plain literal would end
    // there.
    struct Case {
        std::string in, out;
    } cases[] = {
        {std::string("a b/c~\xE9", 7), "a+b%2Fc%7E%E9"},
        {"x*y-z.0_@", "x*y-z.0_@"},
        {"AZaz09", "AZaz09"},
        {"k=v&w:1", "k%3Dv%26w%3A1"},
        {std::string("\x00\x1F\x7F\x80\xFF", 5), "%00%1F%7F%80%FF"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        ByteBuffer* b = ByteBuf_New();
        ASSERT_NE(b, nullptr);
        // The prefix shows that the encoder appends and leaves what is already there unencoded,
        // including its "=".
        ASSERT_EQ(ByteBuf_AddBytes(b, "pre=", 4), 0);
        EXPECT_EQ(FormEnc_Append(b, c.in.data(), (int32_t)c.in.size()), 0);
        EXPECT_EQ(Contents(b), "pre=" + c.out);
        ByteBuf_Free(b);
    }
}

TEST_F(BufferTest, FormEncoderSafeSetAndHexDigits) {
    const std::string safe = "*-.@_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ByteBuffer* b = ByteBuf_New();
    ASSERT_NE(b, nullptr);
    for (int c = 0; c < 256; ++c) {
        ByteBuf_Clear(b);
        char byte = (char)c;
        ASSERT_EQ(FormEnc_Append(b, &byte, 1), 0);
        // Works out the result separately from the encoder: byte 47, "/", splits into 2 and 15 and
        // gives "%2F".
        std::string expected;
        if (c == ' ')
            expected = "+";
        else if (c != 0 && safe.find(byte) != std::string::npos)
            expected = std::string(1, byte);
        else
            expected = {'%', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
        EXPECT_EQ(Contents(b), expected) << "byte " << c;
    }
    ByteBuf_Free(b);

    for (int v = 0; v < 16; ++v) EXPECT_EQ(FormEnc_HexDigit(v), "0123456789ABCDEF"[v]) << v;
    // Values outside 0 to 15 give '0' instead of reading beyond the digits.
    for (int v : {-1, 16, 255, 1000}) EXPECT_EQ(FormEnc_HexDigit(v), '0') << v;
}

TEST_F(BufferTest, FormEncoderStopsCleanlyWhenMemoryFails) {
    ByteBuffer* b = ByteBuf_New();
    ASSERT_NE(b, nullptr);
    std::string head(8190, 'h');
    ByteBuf_AddBytes(b, head.data(), (int32_t)head.size());
    Mem_FailAfter(1, true);
    // "a" fits, then only two of the three bytes of "%2F" would: no half escape may remain.
    EXPECT_EQ(FormEnc_Append(b, "a/b", 3), -1);
    // With "a" the length is 8191 of 8192, so the escape does not fit. The buffer has to end after
    // "a", with no stray "%".
    EXPECT_EQ(Contents(b), head + "a");
    Mem_FailAfter(0);
    // Because nothing of the escape was written, the caller can simply go on from the character
    // that failed.
    EXPECT_EQ(FormEnc_Append(b, "/b", 2), 0);
    EXPECT_EQ(Contents(b), head + "a%2Fb");
    EXPECT_EQ(FormEnc_Append(nullptr, "a", 1), -1);
    ByteBuf_Free(b);
}

}  // namespace
