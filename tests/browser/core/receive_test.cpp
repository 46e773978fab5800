// Tests of receiving: the data pump, the header block, line ends and the progress of a load.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/net/sock.h"
#include "support/doubles.h"

namespace {

// Any non-null value does here. The tasks in these tests hand the pointer on and never dereference
// it.
WindowContext* const W = reinterpret_cast<WindowContext*>(0x1000);

// The socket receive, scripted: each call takes the next chunk; none left means the peer closed.
const char* const kError = "<error>";
// Both markers are compared by content in ScriptedRecv, so ordinary test data must not equal
// either text.
const char* const kBlock = "<block>";  // the thread waits until it is killed
std::deque<std::string> g_chunks;
// Takes precedence over g_chunks: while it is set, the queue is neither read nor shortened.
bool g_endless;  // every receive brings a full block of header text without an end
int g_recvs;

// A thread task with the same contract as the real receive: state 0 does the work, THREAD_ABORT
// arrives on a kill, and the result goes through result_out before THREAD_DONE. The data pointer
// holds a RecvRequest that the calling task has filled in.
int ScriptedRecv(WindowContext*, int32_t state, void** data) {
    RecvRequest* r = static_cast<RecvRequest*>(*data);
    if (state == THREAD_ABORT) {
        *r->result_out = -1;
        return THREAD_DONE;
    }
    if (state != 0) return THREAD_DONE;
    ++g_recvs;
    // Checked on every scripted receive: the caller must offer room for a whole block, even while
    // small reads are being gathered into fuller ones.
    EXPECT_EQ(r->length, NETBUF_SIZE);
    if (g_endless) {
        memset(r->buffer, 'h', r->length);
        *r->result_out = r->length;
        return THREAD_DONE;
    }
    if (g_chunks.empty()) {
        *r->result_out = 0;
        return THREAD_DONE;
    }
    std::string chunk = g_chunks.front();
    g_chunks.pop_front();
    if (chunk == kBlock) {
        // Blocking and then returning 1 leaves the task alive in state 1. Nothing here wakes it,
        // so the only way on is Thread_Kill, which enters again with THREAD_ABORT and yields -1.
        Thread_Block(Thread_Current());
        return 1;
    }
    if (chunk == kError) {
        *r->result_out = -1;
        return THREAD_DONE;
    }
    // A chunk longer than the request is cut, and its tail is lost instead of being kept for the
    // next call. Tests that need all their bytes keep chunks within NETBUF_SIZE.
    size_t n = std::min(chunk.size(), (size_t)r->length);
    memcpy(r->buffer, chunk.data(), n);
    *r->result_out = (int32_t)n;
    return THREAD_DONE;
}

// A stream that records what reaches it.
struct Recorded {
    std::string data;
    std::vector<int> blocks;          // size of every put_block
    std::vector<std::string> events;  // "free", "abort -10000", "setup"
    int stop_after = -1;              // put_block returns 0 once this many bytes have come
    int setup_status = 1;
};
// Global because the recording stream is freed by the code under test before the expectations are
// read. A test that loops over cases must assign a fresh Recorded for each.
Recorded g_rec;

struct RecStream {
    Stream base;
};

// Both RecFree and RecAbort release the stream, so a run must end in exactly one of them. The
// events list shows which one, and a second call would show up there too.
void RecFree(Stream* s) {
    g_rec.events.push_back("free");
    Mem_Free(s);
}
void RecAbort(Stream* s, int16_t reason) {
    g_rec.events.push_back("abort " + std::to_string(reason));
    Mem_Free(s);
}
int16_t RecPutCharacter(Stream*, char c) {
    g_rec.data += c;
    return 1;
}
int16_t RecPutBlock(Stream*, const char* data, int32_t count) {
    g_rec.data.append(data, count);
    g_rec.blocks.push_back(count);
    // The whole block is recorded before the stop is reported. With stop_after 2, the block "abc"
    // leaves 3 bytes in data and returns 0, since 3 < 2 is false.
    return g_rec.stop_after < 0 || (int)g_rec.data.size() < g_rec.stop_after;
}
int16_t RecPutString(Stream* s, const char* text) { return RecPutBlock(s, text, strlen(text)); }
// Finishes in a single tick with the status the test has chosen. On a kill it writes nothing,
// because the status is set in state 0 only.
int RecSetup(WindowContext*, int32_t state, void** data) {
    if (state == 0) {
        g_rec.events.push_back("setup");
        *static_cast<SetupParams*>(*data)->status = g_rec.setup_status;
    }
    return THREAD_DONE;
}

// The null fourth member means this class has no set-up task. kRecSetupClass below differs by
// having one, and by its empty formats.
const StreamClass kRecClass = {"Rec",    "Receiving %s",  "Receiving (%s): %s", nullptr,    RecFree,
                               RecAbort, RecPutCharacter, RecPutString,         RecPutBlock};
const StreamClass kRecSetupClass = {
    "RecSetup", "", "", RecSetup, RecFree, RecAbort, RecPutCharacter, RecPutString, RecPutBlock};

// Allocated with Mem_Alloc, so a stream that nobody frees or aborts is caught by the live count in
// TearDown.
Stream* NewRec(const StreamClass* c = &kRecClass) {
    Stream* s = static_cast<Stream*>(Mem_Alloc(sizeof(RecStream)));
    s->isa = c;
    return s;
}

class ReceiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread_Init();
        doubles::Reset();
        g_chunks.clear();
        g_endless = false;
        g_recvs = 0;
        g_rec = Recorded();
        // Differs from the statuses the tests expect, so a task that never writes its status
        // cannot pass by accident.
        status_ = 12345;
        NetBuf_SetRecvTask(ScriptedRecv);
        // The atom table lives on; made before the count, it is no leak.
        for (const char* name :
             {"8bit", "binary", "text/plain", "application/octet-stream", "x/y", "*/*"})
            Atom_Get(name);
        // The baseline for the leak check. Anything allocated with Mem_Alloc after this point must
        // be gone again by TearDown.
        live_ = Mem_LiveCount();
    }
    // Threads are killed first, while the receive task is still installed and status_ still
    // exists, because their abort paths use both. Only then is the live count compared, as a
    // waiting thread still owns blocks.
    void TearDown() override {
        while (Thread_First()) Thread_Kill(Thread_First());
        NetBuf_SetRecvTask(nullptr);
        Mem_FailAfter(0);
        EXPECT_EQ(Mem_LiveCount(), live_) << "blocks leaked";
    }
    // Runs ticks until no thread runs; false when it had to stop.
    bool Drain(int most = 10000) {
        // The bound turns an endless loop in a task into a failed expectation instead of a hung
        // test run. A true result does not prove that the threads have finished: one blocked on
        // kBlock gives true as well, so tests that care look at Thread_First.
        for (int n = 0; n < most; ++n)
            if (!Thread_RunOnce()) return true;  // ended, or every thread waits
        return false;
    }
    // The block passes to the thread. No test frees it, not even after killing a thread that never
    // ran, and the live count would show one left behind.
    Thread* Start(ThreadProc proc, void* block) {
        Thread* t = Thread_Create(proc, block, W);
        EXPECT_TRUE(t);
        return t;
    }
    // Tasks keep the address of this field, so they must end before the fixture does. TearDown
    // sees to that.
    int32_t status_;
    int32_t live_ = 0;
};

// NetBuf_RecvTask

TEST_F(ReceiveTest, ReceiveRefillsTheBlockFromItsStart) {
    NetBuffer* b = NetBuf_New(3);
    b->read = b->end = b->data + 100;  // whatever was there before
    struct Case {
        std::string chunk;
        int32_t status;
        size_t end;
    } cases[] = {{"hello", 5, 5},
                 {std::string(NETBUF_SIZE, 'z'), NETBUF_SIZE, NETBUF_SIZE},
                 {"", 0, 0},
                 {kError, -1, 0}};
    for (const Case& c : cases) {
        // The empty case queues nothing, so ScriptedRecv finds no chunk and reports a closed peer
        // with 0.
        if (!c.chunk.empty()) g_chunks.push_back(c.chunk);
        ReceiveParams* p = static_cast<ReceiveParams*>(Mem_Alloc(sizeof(ReceiveParams)));
        *p = {b, &status_};
        Start(NetBuf_RecvTask, p);
        Drain();
        EXPECT_EQ(status_, c.status);
        EXPECT_EQ(b->read, b->data);
        EXPECT_EQ(b->end, b->data + c.end);
        // For the full block this reads the byte at data + NETBUF_SIZE, so a block needs room for
        // a terminator beyond its NETBUF_SIZE data bytes.
        EXPECT_EQ(*b->end, 0) << "the data reads as a terminated string";
    }
    EXPECT_EQ(g_recvs, 4);
    NetBuf_Free(b);
}

TEST_F(ReceiveTest, ReceiveWithoutBufferOrWhileKilled) {
    // Without a buffer the task must fail by itself. The g_recvs check further down also covers
    // this run, as the counter is still 0 there.
    ReceiveParams* p = static_cast<ReceiveParams*>(Mem_Alloc(sizeof(ReceiveParams)));
    *p = {nullptr, &status_};
    Start(NetBuf_RecvTask, p);
    Drain();
    EXPECT_EQ(status_, -1);

    NetBuffer* b = NetBuf_New(3);
    p = static_cast<ReceiveParams*>(Mem_Alloc(sizeof(ReceiveParams)));
    *p = {b, &status_};
    status_ = 77;
    g_chunks.push_back("data");
    // Killing before the first tick differs from killing during a wait. Here no socket task has
    // been started that could report -1, so the 77 stays.
    Thread_Kill(Start(NetBuf_RecvTask, p));  // never run: no receive, status untouched
    EXPECT_EQ(g_recvs, 0);
    EXPECT_EQ(status_, 77);

    p = static_cast<ReceiveParams*>(Mem_Alloc(sizeof(ReceiveParams)));
    *p = {b, &status_};
    g_chunks.assign({kBlock});
    Thread* t = Start(NetBuf_RecvTask, p);
    Drain();
    Thread_Kill(t);  // killed while waiting: the socket task's abort gives -1
    EXPECT_EQ(status_, -1);
    NetBuf_Free(b);
}

// NetBuf_RecvHeaderTask

struct HeaderRun {
    // The caller frees the whole chain with NetBuf_FreeChain. The task keeps the first block even
    // on failure and drops only those it added.
    NetBuffer* first;
    int blocks;
};

class HeaderTest : public ReceiveTest {
  protected:
    // Leaves the result in status_ and adds to g_recvs without clearing it, so callers that loop
    // reset the counter. If a chunk is kBlock, it returns with the thread still waiting.
    HeaderRun Run(const std::vector<std::string>& chunks) {
        g_chunks.assign(chunks.begin(), chunks.end());
        NetBuffer* first = NetBuf_New(5);
        HeaderState* h = static_cast<HeaderState*>(Mem_Alloc(sizeof(HeaderState)));
        *h = {first, first, &status_, 0, 0};
        Start(NetBuf_RecvHeaderTask, h);
        EXPECT_TRUE(Drain());
        int n = 0;
        // Counts the first block too, so 1 means that nothing was chained on.
        for (NetBuffer* b = first; b; b = b->next) ++n;
        return {first, n};
    }
};

TEST_F(HeaderTest, ReceivesUntilTheHeaderEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        int blocks;  // in the chain afterwards
        int recvs;
        // The size of the last receive, not of the header. In OneBlock it is 17 + 6 + 2 header
        // bytes plus 4 of body, 29; in CrLfSplitFromCrLf it is only the 6 bytes of the second
        // read. A closed peer gives 0 and an error -1.
        int32_t status;
    } cases[] = {
        {"OneBlock", {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody"}, 1, 1, 29},
        {"CrLfSplitFromCrLf", {"HTTP/1.0 200 OK\r\n", "\r\nbody"}, 2, 2, 6},
        {"SplitInsideCrLf", {"HTTP/1.0 200 OK\r\n\r", "\n"}, 2, 2, 1},
        {"LfSplitFromLf", {"HTTP/1.0 200 OK\n", "\n"}, 2, 2, 1},
        // Reads that end no header are folded into the block before them.
        {"ThreeReads", {"HTTP/1.0 200 OK\r\n", "A: b\r\n", "\r\n"}, 2, 3, 2},
        {"BinaryFirstBlock", {"\x89PNG\r\n\x1a\n...", "never read"}, 1, 1, 11},
        {"PeerClosesMidHeader", {"HTTP/1.0 200 OK\r\n", "A: b\r\n"}, 1, 3, 0},
        {"ErrorMidHeader", {"HTTP/1.0 200 OK\r\n", kError}, 1, 2, -1},
        {"PeerClosesAtOnce", {}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        HeaderRun r = Run(c.chunks);
        // The read that completes the header stays in a block of its own. ThreeReads therefore
        // ends with two blocks: the first two reads folded together, then the final "\r\n". A last
        // read that brought nothing leaves no block behind.
        EXPECT_EQ(r.blocks, c.blocks) << c.name;
        EXPECT_EQ(g_recvs, c.recvs) << c.name;
        EXPECT_EQ(status_, c.status) << c.name;
        NetBuf_FreeChain(r.first);
        g_recvs = 0;
    }
}

TEST_F(HeaderTest, HeaderWithoutEndFailsWithinItsBound) {
    // Each receive fills a block with 'h', so here the byte bound is reached after exactly
    // NETBUF_HEADER_BLOCKS receives.
    g_endless = true;
    HeaderRun r = Run({});
    EXPECT_EQ(status_, -1);
    EXPECT_EQ(g_recvs, NETBUF_HEADER_BLOCKS);
    EXPECT_EQ(r.blocks, 1);
    // On failure the first block is emptied as well, so the caller cannot take a partial header
    // for a complete one.
    EXPECT_EQ(r.first->end, r.first->data);
    NetBuf_FreeChain(r.first);
}

// A header that comes a few bytes per read is kept whole, in full blocks; the bound counts its
// bytes, not its reads.
TEST_F(HeaderTest, SmallReadsFillWholeBlocksUpToTheByteBound) {
    struct Case {
        const char* name;
        std::string header;
        // Bytes per read. Zero marks the case whose header is put together line by line in the
        // loop below.
        size_t piece;
    } cases[] = {
        {"OneBytePerRead", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n", 1},
        {"SeventeenLinesInSeventeenReads", "", 0},
        {"ManyBlocksOfSmallReads", "HTTP/1.0 200 OK\r\n" + std::string(9000, 'x') + "\r\n\r\n", 7},
    };
    for (Case& c : cases) {
        std::vector<std::string> chunks;
        if (c.piece == 0) {
            c.header = "HTTP/1.0 200 OK\r\n";
            chunks.push_back(c.header);
            // Fifteen field lines, which with the status line and the closing blank line make 17
            // reads.
            for (int i = 1; i < 16; ++i) chunks.push_back("X-Line" + std::to_string(i) + ": v\r\n");
            chunks.push_back("\r\n");
            for (size_t i = 1; i < chunks.size(); ++i) c.header += chunks[i];
        } else {
            // ManyBlocksOfSmallReads is 17 + 9000 + 4 = 9021 bytes, so pieces of 7 make 1289
            // reads, all of which must finish within the tick limit of Drain.
            for (size_t i = 0; i < c.header.size(); i += c.piece)
                chunks.push_back(c.header.substr(i, c.piece));
        }
        HeaderRun r = Run(chunks);
        std::string got;
        // Joining the blocks in chain order must give back the exact bytes. Folding reads together
        // may neither lose nor reorder anything.
        for (NetBuffer* b = r.first; b; b = b->next) got.append(b->data, b->end - b->data);
        EXPECT_EQ(got, c.header) << c.name;
        EXPECT_GT(status_, 0) << c.name;
        // The division gives the full blocks. One more is allowed for a partly filled block and
        // one for the read that completed the header.
        EXPECT_LE(r.blocks, (int)(c.header.size() / NETBUF_SIZE) + 2) << c.name;
        NetBuf_FreeChain(r.first);
        g_recvs = 0;
    }

    // Small reads without an end fail once 64 KB of header bytes have come.
    std::vector<std::string> endless(NETBUF_HEADER_BLOCKS * NETBUF_SIZE / 100 + 10,
                                     std::string(100, 'h'));
    HeaderRun r = Run(endless);
    EXPECT_EQ(status_, -1);
    // With 65536 bytes allowed, 655 reads of 100 bytes come to 65500 and still fit. Read 656
    // brings 65600 and fails, hence the quotient plus 1.
    EXPECT_EQ(g_recvs, NETBUF_HEADER_BLOCKS * NETBUF_SIZE / 100 + 1);
    EXPECT_EQ(r.blocks, 1);
    NetBuf_FreeChain(r.first);
}

TEST_F(HeaderTest, KillDropsTheChain) {
    HeaderRun r = Run({"HTTP/1.0 200 OK\r\n", "A: b\r\n", kBlock});
    // The task is still there although Run has returned, because Drain also stops when every
    // thread waits.
    ASSERT_TRUE(Thread_First());
    Thread_Kill(Thread_First());
    // The kill reaches the waiting socket task too, whose abort writes the -1. The header task
    // then frees what it had chained on and empties the first block, which stays with the caller.
    EXPECT_EQ(status_, -1);
    EXPECT_EQ(r.first->next, nullptr);
    EXPECT_EQ(r.first->end, r.first->data);
    NetBuf_FreeChain(r.first);
}

TEST_F(HeaderTest, NoMemoryForTheNextBlock) {
    g_chunks.assign({"HTTP/1.0 200 OK\r\n", "\r\n"});
    NetBuffer* first = NetBuf_New(5);
    HeaderState* h = static_cast<HeaderState*>(Mem_Alloc(sizeof(HeaderState)));
    *h = {first, first, &status_, 0, 0};
    Start(NetBuf_RecvHeaderTask, h);
    Thread_RunOnce();  // pushes the receive
    Thread_RunOnce();  // the receive
    Thread_RunOnce();  // the socket task
    // Armed only now, when the first read is complete, so the allocation that fails is one made
    // for going on with the header. Arming it earlier would hit the thread's own start-up instead.
    Mem_FailAfter(1, true);
    Drain();
    Mem_FailAfter(0);
    EXPECT_EQ(status_, -1);
    ASSERT_FALSE(doubles::errors.empty());
    EXPECT_EQ(doubles::errors.back().message, 20055);
    // Only the chain is freed here. The HeaderState belongs to the task, which must release it on
    // this path too.
    NetBuf_FreeChain(first);
}

TEST_F(HeaderTest, FindHeaderEndCarriesMatchesOver) {
    struct Case {
        std::vector<std::string> blocks;
        // In {"A: b\r", "\n\r\n"} the CR of the first block is remembered and the second block
        // completes the end, giving 1. In {"A\r\nB\r\n\r", "x\n"} the x breaks the match, so the
        // LF after it ends nothing. A space between two line ends breaks it in the same way.
        int found_in;  // index of the block that completes the end, -1 for none
    } cases[] = {
        {{"A: b\r\n\r\n"}, 0},       {{"A: b\r\n", "\r\n"}, 1},     {{"A: b\r\n\r", "\n"}, 1},
        {{"A: b\r", "\n\r\n"}, 1},   {{"A: b\n", "\n"}, 1},         {{"A: b\r\n \r\n"}, -1},
        {{"A: b\r\n", "B\r\n"}, -1}, {{"A\r\nB\r\n\r", "x\n"}, -1},
    };
    for (const Case& c : cases) {
        // One zeroed state serves all blocks of a case. Clearing it for each block would lose the
        // partial match.
        HeaderState h = {};
        int found = -1;
        for (size_t i = 0; i < c.blocks.size() && found < 0; ++i) {
            NetBuffer* b = NetBuf_New(1);
            memcpy(b->data, c.blocks[i].data(), c.blocks[i].size());
            b->end = b->data + c.blocks[i].size();
            h.current = b;
            if (NetBuf_FindHeaderEnd(&h)) found = (int)i;
            // The block is gone before the next call, so the progress of the match has to live in
            // the HeaderState and not in pointers into old data.
            NetBuf_Free(b);
        }
        EXPECT_EQ(found, c.found_in) << c.blocks[0];
    }
}

TEST_F(HeaderTest, LooksBinaryReadsTheFirstTwentyReceivedBytes) {
    NetBuffer* b = NetBuf_New(1);
    strcpy(b->data, "plain text of some length, then \xff");
    b->end = b->data + strlen(b->data);
    // The \xff stands at index 32, past the twenty bytes that are looked at, so the text does not
    // count as binary.
    EXPECT_EQ(NetBuf_LooksBinary(b), 0);
    // Index 19 is the twentieth byte, the last one examined.
    b->data[19] = '\xe9';
    EXPECT_EQ(NetBuf_LooksBinary(b), 1);
    // The \xe9 is still in memory but now lies at end, outside the received data. The scan must
    // stop at the earlier of end and twenty bytes.
    b->end = b->data + 19;  // not beyond what was received
    EXPECT_EQ(NetBuf_LooksBinary(b), 0);
    NetBuf_Free(b);
}

// Status lines

TEST_F(ReceiveTest, StatusLine) {
    struct Case {
        std::vector<std::string> blocks;
        const char* line;  // null: no status line
        const char* rest;  // what the first block still holds unread
    } cases[] = {
        {{"HTTP/1.0 200 OK\r\nA: b\r\n"}, "HTTP/1.0 200 OK", "A: b\r\n"},
        {{"http/1.1 404 Not Found\n"}, "http/1.1 404 Not Found", ""},
        {{"HTTP/1.0 2", "00 OK\r\nA: b\r\n"}, "HTTP/1.0 200 OK", "A: b\r\n"},
        {{"HTTP/1.0\r\nA: b\r\n"}, nullptr, "HTTP/1.0\r\nA: b\r\n"},
        {{"HTTP/1.0 OK\r\n"}, nullptr, "HTTP/1.0 OK\r\n"},
        {{"<html>HTTP/1.0 200"}, nullptr, "<html>HTTP/1.0 200"},
        {{"HTTP/"}, nullptr, "HTTP/"},
        {{std::string("HTTP/1.0 200 O\0K\r\nbody", 22)}, nullptr, nullptr},
    };
    // The cases without a line are a version with no status number, a number replaced by text, a
    // text that does not start with the protocol name, a cut-off start, and a line with a NUL
    // inside. The last one gives its length, 22, because a plain literal would end at the NUL.
    for (const Case& c : cases) {
        NetBuffer* first = nullptr;
        NetBuffer** link = &first;
        for (const std::string& text : c.blocks) {
            *link = NetBuf_New(1);
            memcpy((*link)->data, text.data(), text.size());
            (*link)->end = (*link)->data + text.size();
            // Points at the next field of the block just added, so blocks are appended without
            // treating the first one specially.
            link = &(*link)->next;
        }
        char* read = first->read;
        char* line = NetBuf_ReadStatusLine(first);
        if (c.line) {
            ASSERT_TRUE(line) << c.line;
            EXPECT_STREQ(line, c.line);
            // For the line split over two blocks, "A: b\r\n" arrived in the second one but is
            // expected in the first. The reader therefore has to move the following bytes forward,
            // not just copy the line out.
            EXPECT_EQ(std::string(first->read, first->end), c.rest);
        } else {
            EXPECT_EQ(line, nullptr) << c.blocks[0];
            // A failed match must leave read where it was, so that the same bytes can still be
            // handled as body data.
            EXPECT_EQ(first->read, read) << "nothing consumed: " << c.blocks[0];
        }
        // The line is an allocation of its own that the caller releases. For the cases without a
        // status line this passes null.
        Mem_Free(line);
        NetBuf_FreeChain(first);
    }
}

// Progress text

class ProgressTest : public ReceiveTest {
  protected:
    std::string Show(int32_t length, const StreamClass* c) {
        Destination dest = {};
        // The two addresses differ by the fragment. The expected texts contain working_url, so
        // using url instead would show up as "#top".
        dest.url = const_cast<char*>("http://h/x#top");
        dest.working_url = const_cast<char*>("http://h/x");
        Request request = {};
        request.dest = &dest;
        request.content_length = length;
        Stream s = {c};
        // Makes entry 0 the call of this run, as the recorded calls otherwise add up over the
        // cases.
        doubles::progress.clear();
        Stream_ShowProgress(W, &s, &request);
        // Keeps "no progress call at all" apart from "a call with an empty text", which the test
        // of empty formats expects.
        if (doubles::progress.empty()) return "<none>";
        EXPECT_EQ(doubles::progress[0].op, "text");
        EXPECT_EQ(doubles::progress[0].level, -1);
        return doubles::progress[0].text;
    }
};

TEST_F(ProgressTest, SizeTexts) {
    const StreamClass c = {"T",     "%s",    "%s|%s", nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr};
    // Sizes are cut down, not rounded. 9999 / 1024 is 9.76 and shows as 9 KB; 1022975 is one byte
    // short of 999 * 1024 and shows as 998 KB, while 1022976 switches to megabytes as 0.9; 2097151
    // is just under 2 MB and shows as 1.9. Zero and negative lengths select the format without a
    // size.
    struct Case {
        int32_t length;
        const char* text;
    } cases[] = {
        {1, "1 bytes|http://h/x"},
        {999, "999 bytes|http://h/x"},
        {1000, "1,000 bytes|http://h/x"},
        {1500, "1,500 bytes|http://h/x"},
        {9998, "9,998 bytes|http://h/x"},
        {9999, "9 KB|http://h/x"},
        {10000, "9 KB|http://h/x"},
        {1022975, "998 KB|http://h/x"},
        {1022976, "0.9 MB|http://h/x"},
        {2000000, "1.9 MB|http://h/x"},
        {2097151, "1.9 MB|http://h/x"},
        {2097152, "2.0 MB|http://h/x"},
        {0, "http://h/x"},
        {-5, "http://h/x"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Show(k.length, &c), k.text) << k.length;
        if (k.length > 0) {
            ASSERT_EQ(doubles::progress.size(), 2u);
            EXPECT_EQ(doubles::progress[1].op, "range");
            EXPECT_EQ(doubles::progress[1].text, "0..100");
            // The gauge runs from 0 to 100, and the total length travels along in the level field
            // of the same call.
            EXPECT_EQ(doubles::progress[1].level, k.length);
        } else {
            EXPECT_EQ(doubles::progress.size(), 1u) << "no gauge without a length";
        }
    }
}

TEST_F(ProgressTest, EmptyOrMissingFormatsShowAnEmptyText) {
    const StreamClass empty = {"E", "", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    const StreamClass none = {"N",     nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Show(0, &empty), "");
    EXPECT_EQ(Show(500, &empty), "");
    // Null formats must behave like empty ones, so they may not be handed to the formatter as they
    // are.
    EXPECT_EQ(Show(500, &none), "");
    EXPECT_EQ(Show(0, &kRecClass), "Receiving http://h/x");
}

// The line-end filter

TEST(NetToTextConvert, LineEndsBecomeOneCr) {
    struct Case {
        std::vector<std::string> blocks;
        std::string out;
        // 1 when the block ended in a CR, so that an LF at the start of the next block is dropped
        // as the second half of a CR LF.
        int16_t flag;  // afterwards
    } cases[] = {
        {{"a\r\nb"}, "a\rb", 0},         {{"a\r", "\nb"}, "a\rb", 0},
        {{"a\r", "\r\nb"}, "a\r\rb", 0}, {{"a\r\n\nb"}, "a\r\rb", 0},
        {{"a\rb"}, "a\rb", 0},           {{"a\nb\n"}, "a\rb\r", 0},
        {{"\n\n"}, "\r\r", 0},           {{"x\r"}, "x\r", 1},
        {{"\r", "\n", "\n"}, "\r\r", 0}, {{""}, "", 0},
    };
    for (const Case& c : cases) {
        int16_t flag = 0;
        std::string out;
        // Copied on purpose, because the conversion writes into the block it is given.
        for (std::string block : c.blocks) {
            // For "a\r" then "\nb", the first call returns 2 and sets the flag. The second drops
            // the LF, returns 1 for "b" and clears the flag. The result is never longer than the
            // input, which is why it can be built in place.
            int16_t n = NetToText_Convert(&block[0], (int16_t)block.size(), &flag);
            out += block.substr(0, n);
        }
        EXPECT_EQ(out, c.out) << c.blocks[0];
        EXPECT_EQ(flag, c.flag) << c.blocks[0];
    }
}

TEST_F(ReceiveTest, FilterPassesConvertedDataOn) {
    // On success the filter owns the next stream: freeing or aborting the filter ends both.
    Stream* f = NetToText_New(NewRec());
    ASSERT_TRUE(f);
    EXPECT_STREQ(f->isa->name, "NetToText");
    EXPECT_STREQ(f->isa->status_format, kRecClass.status_format);
    EXPECT_STREQ(f->isa->status_format_length, kRecClass.status_format_length);
    ASSERT_TRUE(f->isa->setup);

    char block[] = "one\r";
    EXPECT_EQ(f->isa->put_block(f, block, 4), 1);
    EXPECT_EQ(f->isa->put_string(f, "\ntwo\n\n"), 1);  // a constant text is not written to
    // The flag is shared by all three ways of writing. The CR is passed on, the LF after it is
    // dropped, the second LF becomes a CR, then "3" and a last CR follow: "\r\r3\r".
    for (char c : std::string("\r\n\n3\n")) f->isa->put_character(f, c);
    EXPECT_EQ(g_rec.data, "one\rtwo\r\r\r\r3\r");
    std::string big(10000, 'b');
    big[5000] = '\n';
    f->isa->put_block(f, big.data(), (int32_t)big.size());
    // 13 bytes came from the calls above. The lone LF at 5000 is replaced by a CR, so the length
    // stays 10000 however the filter splits the block up.
    EXPECT_EQ(g_rec.data.size(), 13u + 10000u);
    f->isa->free(f);
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"free"});

    f = NetToText_New(NewRec());
    f->isa->abort(f, STREAM_USER_STOP);
    EXPECT_EQ(g_rec.events.back(), "abort -10000");

    Stream* next = NewRec();
    // Makes the second allocation inside NetToText_New fail, so the first one has to be given
    // back. TearDown switches the failure off again.
    Mem_FailAfter(2);
    EXPECT_EQ(NetToText_New(next), nullptr);  // the next stream stays the caller's
    next->isa->free(next);
}

// The data pump

class PumpTest : public ReceiveTest {
  protected:
    void SetUp() override {
        ReceiveTest::SetUp();
        dest_.url = dest_.working_url = const_cast<char*>("ftp://h/f");
        request_ = {};
        request_.dest = &dest_;
        // With "8bit" and no REQ_BINARY flag the pump puts the line-end filter in front of the
        // sink. Tests that want raw bytes change one of the two.
        request_.content_encoding = Atom_Get("8bit");
        request_.output_format = Atom_Get("*/*");  // the chain is the sink as it stands
    }
    // Pumps the chunks into a recording stream (or the given head stream).
    void Pump(const std::vector<std::string>& chunks, Stream* head = nullptr, bool run = true) {
        g_chunks.assign(chunks.begin(), chunks.end());
        // The pump takes over the sink and ends it with free or abort, so every call needs a new
        // one.
        request_.sink = head ? head : NewRec();
        PumpParams* p = static_cast<PumpParams*>(Mem_Alloc(sizeof(PumpParams)));
        p->content_type = Atom_Get("text/plain");
        // ScriptedRecv ignores the socket number. It matters only for the tests with real sockets.
        p->socket = 9;
        p->request = &request_;
        p->status = &status_;
        Start(Stream_PumpTask, p);
        // With run false the thread has been created but has not ticked yet, which lets a test arm
        // a memory failure that only the pump itself will meet.
        if (run) {
            EXPECT_TRUE(Drain());
        }
    }
    Destination dest_ = {};
    Request request_ = {};
};

TEST_F(PumpTest, TextGoesThroughTheLineEndFilter) {
    Pump({"a\r\nb\r", "\nc\n"});
    EXPECT_EQ(g_rec.data, "a\rb\rc\r");
    // The filter's set-up ran first, so an empty block comes before the data.
    EXPECT_EQ(g_rec.blocks, (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"free"});
    EXPECT_EQ(status_, 0);
    ASSERT_FALSE(doubles::progress.empty());
    EXPECT_EQ(doubles::progress[0].text, "Receiving ftp://h/f");
}

TEST_F(PumpTest, BinaryOrUnencodedDataIsNotFiltered) {
    request_.flags = REQ_BINARY;
    Pump({"a\r\nb\n"});
    EXPECT_EQ(g_rec.data, "a\r\nb\n");
    // One block and no empty one before it: without the filter no set-up task runs.
    EXPECT_EQ(g_rec.blocks, std::vector<int>{5});

    g_rec = Recorded();
    request_.flags = 0;
    request_.content_encoding = Atom_Get("binary");
    Pump({"a\r\nb\n"});
    EXPECT_EQ(g_rec.data, "a\r\nb\n");
}

TEST_F(PumpTest, KnownLengthStopsReceivingWhenReached) {
    request_.content_length = 10;
    request_.flags = REQ_BINARY;
    Pump({"12345", "67890", "never asked for"});
    // The third receive must not happen. On a connection that stays open it would wait for data
    // that never comes.
    EXPECT_EQ(g_recvs, 2);
    EXPECT_EQ(g_rec.data, "1234567890");
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"free"});
    std::vector<int> updates;
    for (const ProgressCall& c : doubles::progress)
        if (c.op == "update") updates.push_back(c.level);
    // The level is the running total of received bytes, not the size of each block.
    EXPECT_EQ(updates, (std::vector<int>{5, 10}));
}

// A closed peer and a stream that wants no more both end in free, and only a receive error aborts.
// When the stream stops the pump, the status keeps the size of the last receive, here 3 for "abc".
TEST_F(PumpTest, EndsOfThePump) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        int stop_after;
        std::vector<std::string> events;
        int32_t status;
        int recvs;
    } cases[] = {
        {"PeerCloses", {"abc"}, -1, {"free"}, 0, 2},
        {"ReceiveError", {"abc", kError}, -1, {"abort 0"}, -1, 2},
        {"StreamStops", {"abc", "def"}, 2, {"free"}, 3, 1},
    };
    request_.flags = REQ_BINARY;
    for (const Case& c : cases) {
        g_rec = Recorded();
        // Has to follow the fresh Recorded, which sets stop_after back to -1.
        g_rec.stop_after = c.stop_after;
        g_recvs = 0;
        Pump(c.chunks);
        EXPECT_EQ(g_rec.events, c.events) << c.name;
        EXPECT_EQ(status_, c.status) << c.name;
        EXPECT_EQ(g_recvs, c.recvs) << c.name;
    }
}

TEST_F(PumpTest, NoConversion) {
    request_.output_format = Atom_Get("www/present");  // and the Request lists no conversion
    PumpParams* p = static_cast<PumpParams*>(Mem_Alloc(sizeof(PumpParams)));
    *p = {Atom_Get("x/y"), 9, &request_, &status_, nullptr, 0, nullptr, 0};
    Start(Stream_PumpTask, p);
    Drain();
    EXPECT_EQ(status_, LOAD_NO_CONVERSION);
    // The stream is built before the first receive, so a load that cannot be shown never touches
    // the socket.
    EXPECT_EQ(g_recvs, 0);
}

// A positive set-up status lets the data flow. Zero ends the stream normally without receiving
// anything, and a negative one aborts it with reason 0.
TEST_F(PumpTest, SetUpTaskDecides) {
    struct Case {
        int setup_status;
        std::vector<std::string> events;
        std::string data;
    } cases[] = {
        {1, {"setup", "free"}, "data"},
        {0, {"setup", "free"}, ""},
        {-1, {"setup", "abort 0"}, ""},
    };
    for (const Case& c : cases) {
        g_rec = Recorded();
        g_rec.setup_status = c.setup_status;
        g_recvs = 0;
        Pump({"data"}, NewRec(&kRecSetupClass));  // through the filter: its set-up runs this one
        EXPECT_EQ(g_rec.events, c.events) << c.setup_status;
        EXPECT_EQ(g_rec.data, c.data) << c.setup_status;
        // Two receives in the good case: one for "data" and one that finds the peer closed.
        EXPECT_EQ(g_recvs, c.setup_status > 0 ? 2 : 0);
    }
}

TEST_F(PumpTest, KillIsAUserStop) {
    Pump({"abc", kBlock}, nullptr, false);
    Drain();
    EXPECT_EQ(g_rec.data, "abc");
    ASSERT_TRUE(Thread_First());
    Thread_Kill(Thread_First());
    // The reason passed on is STREAM_USER_STOP, which tells a kill apart from the "abort 0" of a
    // failed load.
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"abort -10000"});
}

TEST_F(PumpTest, NoMemoryEndsTheLoadAsFailed) {
    request_.flags = REQ_BINARY;  // no filter: the pump's buffer, then the receive's block
    // Whichever of the first three allocations fails, the outcome is the same: status -1, the sink
    // aborted once, and the message reported.
    for (int nth = 1; nth <= 3; ++nth) {
        g_rec = Recorded();
        status_ = 29999;
        doubles::errors.clear();
        Pump({"abc"}, nullptr, false);
        // Armed after Pump has allocated the sink and the parameter block, so the count starts
        // with the allocations made by the running tasks.
        Mem_FailAfter(nth);
        Drain();
        // Switched off before the next round, whose own allocations must succeed.
        Mem_FailAfter(0);
        EXPECT_EQ(status_, -1) << nth;
        EXPECT_EQ(g_rec.events, std::vector<std::string>{"abort 0"}) << nth;
        ASSERT_FALSE(doubles::errors.empty()) << nth;
        EXPECT_EQ(doubles::errors.back().message, 20055);
    }
}

// Random chunk sequences through the header reception and the header lines: every run ends,
// a header with "\n\n" in it is always found, and nothing leaks.
TEST_F(HeaderTest, RandomHeadersNeverHang) {
    // The fixed seed makes every run produce the same chunks, so a failing round number can be
    // reproduced.
    std::mt19937 rng(7771);
    // LF is listed twice to make header ends likely. NUL tests that lengths are used instead of
    // terminators, and \x90 has the high bit that marks a block as binary.
    const char alphabet[] = {'\r', '\n', '\n', ' ', 0, 'a', 'H', ':', 'T', '\x90'};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> chunks;
        std::string all;
        int count = 1 + rng() % 5;
        for (int i = 0; i < count; ++i) {
            // Nine chunks in ten have 1 to 40 bytes, and the tenth may reach NETBUF_SIZE. No chunk
            // is empty or larger than one receive, so nothing is cut.
            size_t size = 1 + (rng() % 10 == 0 ? rng() % NETBUF_SIZE : rng() % 40);
            std::string text(size, 'a');
            for (char& ch : text) ch = alphabet[rng() % sizeof alphabet];
            // The status line has 16 characters. A shorter first chunk is replaced and grows to
            // 16, a longer one keeps its random tail.
            if (i == 0) text.replace(0, std::min<size_t>(size, 16), "HTTP/1.0 200 OK\n");
            chunks.push_back(text);
            all += text;
        }
        g_recvs = 0;
        HeaderRun r = Run(chunks);
        // Stricter than the check in Run: the thread must have ended, not merely be waiting.
        ASSERT_EQ(Thread_First(), nullptr) << "round " << round;
        // Repeats the rule of NetBuf_LooksBinary for the first chunk. Such a block ends the
        // reception at once, so a later header end need not be found.
        bool binary = false;
        for (size_t i = 0; i < 20 && i < chunks[0].size(); ++i)
            binary |= (chunks[0][i] & 0x80) != 0;
        // Only "\n\n" is asserted. Other sequences may end a header too, but this one must always
        // do so.
        if (!binary && all.find("\n\n") != std::string::npos) {
            EXPECT_GT(status_, 0) << round;
        }
        if (char* status = NetBuf_ReadStatusLine(r.first)) Mem_Free(status);
        // Random data gives no line count to compare with, so the loop has a limit and cannot hang
        // on a reader that keeps returning lines.
        for (int lines = 0; lines < 3 * NETBUF_SIZE; ++lines) {
            char* line = NetBuf_ReadHeaderLine(r.first);
            if (!line) break;
            Mem_Free(line);
        }
        NetBuf_FreeChain(r.first);
    }
}

// Real sockets: a listening socket on 127.0.0.1, a client connected to it, and a receive task
// that reads the client side with a bounded wait.
struct WinSock {
    HMODULE dll = nullptr;
    int(WSAAPI* startup)(WORD, LPWSADATA);
    SOCKET(WSAAPI* socket_)(int, int, int);
    int(WSAAPI* bind_)(SOCKET, const sockaddr*, int);
    int(WSAAPI* listen_)(SOCKET, int);
    int(WSAAPI* getsockname_)(SOCKET, sockaddr*, int*);
    int(WSAAPI* connect_)(SOCKET, const sockaddr*, int);
    SOCKET(WSAAPI* accept_)(SOCKET, sockaddr*, int*);
    int(WSAAPI* send_)(SOCKET, const char*, int, int);
    int(WSAAPI* recv_)(SOCKET, char*, int, int);
    int(WSAAPI* setsockopt_)(SOCKET, int, int, const char*, int);
    int(WSAAPI* closesocket_)(SOCKET);
    bool Load() {
        dll = LoadLibraryA("ws2_32.dll");
        if (!dll) return false;
#define BIND_WS(field, name) \
    field =                  \
        reinterpret_cast<decltype(field)>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)))
        BIND_WS(startup, "WSAStartup");
        BIND_WS(socket_, "socket");
        BIND_WS(bind_, "bind");
        BIND_WS(listen_, "listen");
        BIND_WS(getsockname_, "getsockname");
        BIND_WS(connect_, "connect");
        BIND_WS(accept_, "accept");
        BIND_WS(send_, "send");
        BIND_WS(recv_, "recv");
        BIND_WS(setsockopt_, "setsockopt");
        BIND_WS(closesocket_, "closesocket");
#undef BIND_WS
        WSADATA data;
        return startup && closesocket_ && startup(MAKEWORD(1, 1), &data) == 0;
    }
};
WinSock g_ws;

// Receives in one blocking call inside a single tick. That works because the tests send their data
// beforehand and the client socket has a receive timeout. Every state but 0 counts as a kill and
// reports -1.
int LoopbackRecv(WindowContext*, int32_t state, void** data) {
    RecvRequest* r = static_cast<RecvRequest*>(*data);
    if (state != 0) {
        *r->result_out = -1;
        return THREAD_DONE;
    }
    ++g_recvs;
    int n = g_ws.recv_((SOCKET)r->socket, r->buffer, r->length, 0);
    *r->result_out = n < 0 ? -1 : n;
    return THREAD_DONE;
}

class LoopbackTest : public PumpTest {
  protected:
    void SetUp() override {
        PumpTest::SetUp();
        // The library is loaded once and shared through g_ws. On a skip the sockets stay
        // INVALID_SOCKET, so TearDown has nothing to close.
        if (!g_ws.dll && !g_ws.Load()) GTEST_SKIP() << "WinSock does not load";
        // Must come after PumpTest::SetUp, which installs ScriptedRecv.
        NetBuf_SetRecvTask(LoopbackRecv);
        SOCKET listener = g_ws.socket_(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        // Written byte by byte, so the address is in network order without a conversion call. The
        // port stays 0, which lets the system choose a free one; getsockname below reads it back
        // for the connect.
        unsigned char* ip = reinterpret_cast<unsigned char*>(&a.sin_addr);
        ip[0] = 127;
        ip[3] = 1;
        int len = sizeof a;
        ASSERT_EQ(g_ws.bind_(listener, (sockaddr*)&a, sizeof a), 0);
        ASSERT_EQ(g_ws.listen_(listener, 1), 0);
        ASSERT_EQ(g_ws.getsockname_(listener, (sockaddr*)&a, &len), 0);
        client_ = g_ws.socket_(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Works on a single thread because the listening queue completes the connection before
        // accept is called.
        ASSERT_EQ(g_ws.connect_(client_, (sockaddr*)&a, sizeof a), 0);
        server_ = g_ws.accept_(listener, nullptr, nullptr);
        g_ws.closesocket_(listener);
        ASSERT_NE(server_, INVALID_SOCKET);
        DWORD wait = 3000;  // a receive the pump should not have made fails instead of hanging
        g_ws.setsockopt_(client_, SOL_SOCKET, SO_RCVTIMEO, (const char*)&wait, sizeof wait);
        // The number is cast to int16_t for NetBuf_New and PumpParams, so from 0x8000 on it would
        // turn negative.
        ASSERT_LT(client_, 0x8000u) << "socket numbers are 16-bit here";
    }
    void TearDown() override {
        // A test that closes the server side itself sets server_ to INVALID_SOCKET, so the same
        // number is not closed twice.
        if (server_ != INVALID_SOCKET) g_ws.closesocket_(server_);
        if (client_ != INVALID_SOCKET) g_ws.closesocket_(client_);
        PumpTest::TearDown();
    }
    void Send(const std::string& data) {
        // Nothing reads until this call has returned, as both ends share the thread. The data must
        // therefore fit into the buffers of the sockets.
        ASSERT_EQ(g_ws.send_(server_, data.data(), (int)data.size(), 0), (int)data.size());
    }
    void PumpSocket() {
        request_.sink = NewRec();
        PumpParams* p = static_cast<PumpParams*>(Mem_Alloc(sizeof(PumpParams)));
        *p = {Atom_Get("application/octet-stream"),
              (int16_t)client_,
              &request_,
              &status_,
              nullptr,
              0,
              nullptr,
              0};
        Start(Stream_PumpTask, p);
        EXPECT_TRUE(Drain());
    }
    SOCKET server_ = INVALID_SOCKET, client_ = INVALID_SOCKET;
};

TEST_F(LoopbackTest, HeaderBlockOverSeveralBlocks) {
    std::string header = "HTTP/1.0 200 OK\r\n";
    int fields = 0;
    // Grows past two full blocks, so the header needs a third, and field lines may fall across the
    // block boundaries.
    while (header.size() < 2 * NETBUF_SIZE + 100)
        header += "X-Field-" + std::to_string(fields++) + ": " + std::string(50, 'v') + "\r\n";
    Send(header + "\r\nbody");
    NetBuffer* first = NetBuf_New((int16_t)client_);
    HeaderState* h = static_cast<HeaderState*>(Mem_Alloc(sizeof(HeaderState)));
    *h = {first, first, &status_, 0, 0};
    Start(NetBuf_RecvHeaderTask, h);
    EXPECT_TRUE(Drain());
    EXPECT_GT(status_, 0);
    EXPECT_TRUE(first->next) << "the header needs more than one block";

    char* status = NetBuf_ReadStatusLine(first);
    ASSERT_TRUE(status);
    EXPECT_STREQ(status, "HTTP/1.0 200 OK");
    Mem_Free(status);
    int read = 0;
    // Must follow the status line, which stands first in the chain. The loop ends at the blank
    // line, so "body" behind it is not returned and the count equals the number of fields sent.
    while (char* line = NetBuf_ReadHeaderLine(first)) {
        EXPECT_EQ(std::string(line),
                  "X-Field-" + std::to_string(read++) + ": " + std::string(50, 'v'));
        Mem_Free(line);
    }
    EXPECT_EQ(read, fields);
    NetBuf_FreeChain(first);
}

TEST_F(LoopbackTest, KnownLengthOnAConnectionThatStaysOpen) {
    request_.content_length = 6000;
    Send(std::string(6000, 'd'));
    PumpSocket();
    EXPECT_EQ(g_rec.data.size(), 6000u);
    // One receive too many would run into the timeout and report -1, and the stream would then be
    // aborted instead of freed.
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"free"}) << "no receive after the length";
    EXPECT_GT(status_, 0);
}

TEST_F(LoopbackTest, PeerCloseEndsTheData) {
    Send("line one\r\nline two\n");
    // Closing after the send still delivers the bytes already sent. The client reads them first
    // and then gets 0.
    g_ws.closesocket_(server_);
    server_ = INVALID_SOCKET;
    PumpSocket();
    // PumpSocket leaves the encoding at "8bit", so the filter is at work on real data too, and
    // both the CR LF and the lone LF arrive as one CR.
    EXPECT_EQ(g_rec.data, "line one\rline two\r");
    EXPECT_EQ(g_rec.events, std::vector<std::string>{"free"});
    EXPECT_EQ(status_, 0);
}

}  // namespace
