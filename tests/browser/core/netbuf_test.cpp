// Tests of the network input buffers and the line reader.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "support/doubles.h"

namespace {

// A chain with one block per text (texts may hold zero bytes; each at most one block).
NetBuffer* Chain(const std::vector<std::string>& blocks) {
    NetBuffer* first = nullptr;
    // link holds the address of the pointer to fill next, at first the local variable and later
    // the next field of the last block, so the first block needs no special case.
    NetBuffer** link = &first;
    for (const std::string& text : blocks) {
        NetBuffer* b = NetBuf_New(7);
        // When a block cannot be had, the chain built so far is returned. It is null if the first
        // one failed, which is why callers assert on the result.
        if (!b) break;
        memcpy(b->data, text.data(), text.size());
        // Only end is moved, since a new block already has read at the start of data; the whole
        // text therefore counts as unread.
        b->end = b->data + text.size();
        *link = b;
        link = &b->next;
    }
    return first;
}

// The unread bytes of the chain.
size_t Remaining(const NetBuffer* b) {
    size_t n = 0;
    for (; b; b = b->next) n += b->end - b->read;
    return n;
}

const char* const kNull = "<null>";

// Copies the line and frees it, so callers never own a block. Null becomes kNull, which keeps it
// distinct from an empty string.
std::string Take(NetBuffer* b, int join) {
    char* line = NetBuf_ReadLineEx(b, join);
    if (!line) return kNull;
    std::string s = line;
    Mem_Free(line);
    return s;
}

class NetBufTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doubles::Reset();
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    int32_t live_ = 0;
};

TEST_F(NetBufTest, NewBlockIsEmptyAndZeroed) {
    NetBuffer* b = NetBuf_New(42);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->read, b->data);
    EXPECT_EQ(b->end, b->data);
    EXPECT_EQ(b->socket, 42);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->data[0], 0);
    // The array has NETBUF_SIZE + 1 elements, so even a full block has one byte behind its text.
    EXPECT_EQ(b->data[NETBUF_SIZE], 0);
    NetBuf_Free(b);
    NetBuf_Free(nullptr);
    NetBuf_FreeChain(nullptr);

    Mem_FailAfter(1);
    EXPECT_EQ(NetBuf_New(1), nullptr);
}

TEST_F(NetBufTest, PullNextTakesOverTheNextBlock) {
    EXPECT_EQ(NetBuf_PullNext(nullptr), -1);
    NetBuffer* b = Chain({"first", "0123456789", "third"});
    EXPECT_EQ(NetBuf_PullNext(NetBuf_Reset(b->next->next)), -1);  // the last has no next

    b->next->read = b->next->data + 3;  // positions are kept as distances from the start
    b->next->socket = 9;
    NetBuffer* third = b->next->next;
    // The result is the length of the taken block's data, 10, and not the 7 bytes still unread
    // after the read position was moved by 3.
    EXPECT_EQ(NetBuf_PullNext(b), 10);
    EXPECT_EQ(std::string(b->read, b->end), "3456789");
    EXPECT_EQ(b->end, b->data + 10);
    EXPECT_EQ(b->socket, 9);
    // The chain now skips the second block. FreeChain reaches two blocks here, so the count in
    // TearDown holds only if PullNext released the third one it took over.
    EXPECT_EQ(b->next, third);
    NetBuf_FreeChain(b);
}

TEST_F(NetBufTest, AppendRange) {
    char* text = nullptr;
    const char* src = "abcdef";
    Str_AppendRange(&text, src, src);  // empty range: nothing, not even a block
    Str_AppendRange(&text, nullptr, src);
    EXPECT_EQ(text, nullptr);
    Str_AppendRange(&text, src, src + 3);
    Str_AppendRange(&text, src + 3, src + 6);
    Str_AppendRange(&text, src + 6, src + 2);  // reversed: nothing
    ASSERT_TRUE(text);
    EXPECT_STREQ(text, "abcdef");

    // This test never frees text itself: the failed append releases the six characters and clears
    // the pointer. Without that, TearDown would report a leak.
    Mem_FailAfter(1);
    Str_AppendRange(&text, src, src + 6);  // the old text goes with the failure
    EXPECT_EQ(text, nullptr);
}

struct LineCase {
    const char* name;
    std::vector<std::string> blocks;
    int join;
    // The list may stop before the input does; the test makes one call per entry and leaves the
    // rest of the chain unread.
    std::vector<std::string> lines;  // results of successive calls; kNull for null
};

// The length is explicit because building a string from a plain literal would stop at its first
// zero byte.
std::string S(const char* text, size_t n) { return std::string(text, n); }

// Exactly fills a block with no line end in it. It must stay above kLineCases, whose initializer
// copies it.
const std::string kFull(NETBUF_SIZE, 'x');

// Null has several meanings here: an empty line, a line cut by a zero byte, or no more input. In
// "ab\0cd\nef\n" the first call drops "ab" and gives null, and the next starts behind the zero
// byte with "cd". With join set, the line end goes but the blank or tab stays, so "A: b\r\n c"
// reads as "A: b c".
const LineCase kLineCases[] = {
    {"CrLfThenBareLf", {"abc\r\ndef\n"}, 0, {"abc", "def", kNull}},
    {"CrInsideLineIsKept", {"a\rb\r\n"}, 0, {"a\rb"}},
    {"EmptyLineIsNull", {"\r\nx\n"}, 0, {kNull, "x"}},
    {"UnterminatedLastLine", {"abc"}, 0, {"abc", kNull}},
    {"NoJoinLeavesContinuation", {"A\n B\n"}, 0, {"A", " B"}},
    {"Continuation", {"A: b\r\n c\r\n\td\r\nE: f\r\n\r\nbody"}, 1, {"A: b c\td", "E: f", kNull}},
    {"ZeroByteGivesNullAndMovesOn", {S("ab\0cd\nef\n", 9)}, 0, {kNull, "cd", "ef"}},
    {"ZeroAfterCompleteHeader", {S("A: 1\r\n\0B", 8)}, 1, {"A: 1", kNull, "B"}},
    {"LineSplitAcrossBlocks", {"abc", "def\r\nghi\n"}, 0, {"abcdef", "ghi"}},
    {"CrLfSplitAcrossBlocks", {"abc\r", "\nxyz\n"}, 0, {"abc", "xyz"}},
    {"LineEndsAtBlockEnd", {"A: 1\r\n", "B: 2\r\n\r\n"}, 1, {"A: 1", "B: 2", kNull}},
    {"ContinuationInNextBlock", {"A: 1\r\n", " more\r\n\r\n"}, 1, {"A: 1 more", kNull}},
    {"EmptyBlockInChain", {"ab", "", "cd\n"}, 0, {"ab", "cd"}},
    {"FullBlock", {kFull}, 0, {kFull, kNull}},
    {"FullBlockThenMore", {kFull, "yz\n"}, 0, {kFull + "yz", kNull}},
    {"FullBlockEndingInLf",
     {std::string(NETBUF_SIZE - 1, 'x') + "\n", "next\n"},
     0,
     {std::string(NETBUF_SIZE - 1, 'x'), "next"}},
};

class LineReader : public NetBufTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineReader, Lines) {
    const LineCase& c = GetParam();
    NetBuffer* b = Chain(c.blocks);
    ASSERT_TRUE(b);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Take(b, c.join), c.lines[i]) << i;
    NetBuf_FreeChain(b);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineReader, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return i.param.name; });

TEST_F(NetBufTest, HeaderBlockLeavesTheBodyUnread) {
    NetBuffer* b = Chain({"Content-Type: text/html\r\n\r\n<html>"});
    char* line = NetBuf_ReadHeaderLine(b);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line, "Content-Type: text/html");
    Mem_Free(line);
    EXPECT_EQ(NetBuf_ReadHeaderLine(b), nullptr);  // the empty line ends the block
    EXPECT_EQ(std::string(b->read, b->end), "<html>");
    NetBuf_FreeChain(b);
}

TEST_F(NetBufTest, ReaderOutOfMemoryGivesNull) {
    NetBuffer* b = Chain({"abc", "def\n"});
    // Set after the chain is built, so that only the reader's own allocations count: "abc" gets
    // the first and "def" needs the second. TearDown then shows that the partial line was
    // released.
    Mem_FailAfter(2);  // the second piece of the line cannot be added
    EXPECT_EQ(NetBuf_ReadLineEx(b, 0), nullptr);
    NetBuf_FreeChain(b);
}

// Random chains through the readers: no crash, every call moves on or reports exhaustion, and
// no line holds a line end.
TEST_F(NetBufTest, RandomInputNeverHangs) {
    // The fixed seed gives the same chains on each run, so the round number in a message is enough
    // to find a failing input again.
    std::mt19937 rng(20240611);
    const char alphabet[] = {'\r', '\n', ' ', '\t', 0,   'a',    'H',
                             'T',  'P',  '/', '1',  ':', '\x80', '\xff'};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> blocks;
        int count = 1 + rng() % 3;
        for (int i = 0; i < count; ++i) {
            // About one block in eight has NETBUF_SIZE, or one or two bytes less; the others have
            // 0 to 63 bytes, so empty blocks occur too.
            size_t size = rng() % 8 == 0 ? NETBUF_SIZE - rng() % 3 : rng() % 64;
            std::string text(size, 'a');
            for (char& ch : text) ch = alphabet[rng() % sizeof alphabet];
            // The prefix has 9 characters. A longer text keeps its size, while a shorter one is
            // replaced whole and grows to 9.
            if (i == 0 && rng() % 3 == 0) text.replace(0, std::min<size_t>(size, 9), "HTTP/1.0 ");
            blocks.push_back(text);
        }
        NetBuffer* b = Chain(blocks);
        ASSERT_TRUE(b);
        int join = round % 2;
        if (char* status = NetBuf_ReadStatusLine(b)) {
            EXPECT_EQ(Str_CaseCmpN(status, "HTTP/", 5), 0);
            Mem_Free(status);
        }
        size_t before = Remaining(b);
        for (int calls = 0;; ++calls) {
            // There are at most three blocks and each call must consume at least a byte, so this
            // limit is beyond what a working reader needs.
            ASSERT_LT(calls, 3 * NETBUF_SIZE + 10) << "round " << round;
            char* line = NetBuf_ReadLineEx(b, join);
            if (line) {
                EXPECT_EQ(strchr(line, '\n'), nullptr);
                Mem_Free(line);
            }
            size_t after = Remaining(b);
            // This check must come before the progress check: the final call finds nothing unread
            // before or after it, and would otherwise count as a standstill.
            if (after == 0 && !line) break;
            ASSERT_LT(after, before) << "no progress in round " << round;
            before = after;
        }
        NetBuf_FreeChain(b);
    }
}

}  // namespace
