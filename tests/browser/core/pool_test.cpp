// Tests of the text pool and the measuring seam.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "browser/core/measure.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/html/font.h"
#include "browser/html/layout.h"
#include "support/test_font.h"

namespace {

// The bytes from used to size - 1 must all be zero.
bool ZeroTail(const TextPool& pool) {
    for (int32_t i = pool.used; i < pool.size; ++i)
        if (pool.text[i]) return false;
    return true;
}

std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, ' ');
    // The characters run from '!' (33) to 'z' (122), so there is never a zero byte or a blank. As
    // 7 and 90 share no factor, the pattern repeats only after 90 characters, which makes shifted
    // or misplaced copies show up.
    for (size_t i = 0; i < n; ++i) s[i] = (char)('!' + (i * 7 + seed) % 90);
    return s;
}

class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Counted before the pool gets its block, so TearDown expects that block to be gone as
        // well.
        live_ = Mem_LiveCount();
        ASSERT_EQ(Pool_Init(&pool_, nullptr), 0);
    }
    void TearDown() override {
        // Ends any injected failure first, so that it cannot reach the next test; the pool is
        // freed before the count is compared.
        Mem_FailAfter(0);
        Pool_Free(&pool_);
        EXPECT_EQ(Mem_LiveCount(), live_);
    }
    int32_t Append(const std::string& s) {
        return pool_.methods->append(&pool_, s.c_str(), (int32_t)s.size());
    }
    // Built from used and not from the first zero byte, so zero bytes inside the text are kept.
    std::string Text() const { return std::string(pool_.text, pool_.used); }

    TextPool pool_{};
    int32_t live_ = 0;
};

TEST_F(PoolTest, InitGivesAnEmptyZeroedBlock) {
    EXPECT_EQ(pool_.in_use, 1);
    EXPECT_EQ(pool_.size, 8192);
    EXPECT_EQ(pool_.used, 0);
    EXPECT_EQ(pool_.charset[0], 0);
    ASSERT_NE(pool_.methods, nullptr);
    EXPECT_TRUE(ZeroTail(pool_));
    EXPECT_EQ(Pool_Length(&pool_), 0);

    EXPECT_EQ(Pool_Init(nullptr, "iso-8859-1"), -1);

    TextPool named{};
    ASSERT_EQ(Pool_Init(&named, "iso-8859-1"), 0);
    EXPECT_STREQ(named.charset, "iso-8859-1");
    Pool_Free(&named);
    // At most 31 characters of the name are kept.
    ASSERT_EQ(Pool_Init(&named, std::string(40, 'x').c_str()), 0);
    EXPECT_EQ(std::string(named.charset), std::string(31, 'x'));
    Pool_Free(&named);
}

TEST_F(PoolTest, InitWithoutMemoryLeavesThePoolAlone) {
    TextPool other{};
    // Arbitrary marks: if they are still there after the failed call, Init wrote no field before
    // it had its block.
    other.size = 123;
    other.used = 45;
    Mem_FailAfter(1);
    EXPECT_EQ(Pool_Init(&other, "x"), -1);
    EXPECT_EQ(other.text, nullptr);
    EXPECT_EQ(other.size, 123);
    EXPECT_EQ(other.used, 45);
    EXPECT_EQ(other.in_use, 0);
    EXPECT_EQ(other.methods, nullptr);
}

TEST_F(PoolTest, GrowsOnlyWhenTheZeroByteWouldNotFit) {
    // 8191 characters and the zero byte fill the 8192 bytes exactly. One more character would need
    // 8193, so the next append doubles the block to 16384.
    std::string first = Pattern(8191, 1);
    EXPECT_EQ(Append(first), 8191);
    EXPECT_EQ(pool_.size, 8192);
    EXPECT_TRUE(Pool_HasRoom(&pool_, 0));
    EXPECT_FALSE(Pool_HasRoom(&pool_, 1));
    EXPECT_EQ(Append("z"), 1);
    EXPECT_EQ(pool_.size, 16384);
    EXPECT_EQ(Text(), first + "z");
    EXPECT_TRUE(ZeroTail(pool_));
}

TEST_F(PoolTest, OneLargeRunGrowsToItsLengthAndTheZeroByte) {
    std::string run = Pattern(20000, 2);
    EXPECT_EQ(Append(run), 20000);
    // Twice 8192 is too small; the block holds the run and the zero byte behind it.
    EXPECT_EQ(pool_.size, 20001);
    EXPECT_EQ(pool_.text[20000], 0);
    EXPECT_EQ(Append("a"), 1);
    // From here doubling is enough again: 20001 times two.
    EXPECT_EQ(pool_.size, 40002);
    EXPECT_EQ(Text(), run + "a");
    EXPECT_TRUE(ZeroTail(pool_));
}

TEST_F(PoolTest, KeepsContentAndZeroTailThroughManyDoublings) {
    std::string model;
    std::vector<int32_t> sizes{pool_.size};
    for (unsigned i = 0; model.size() < 600000; ++i) {
        // Chunks have 1 to 3001 characters. A length of zero must not occur, since append would
        // read it as the whole text.
        std::string chunk = Pattern(1 + (i * 733) % 3001, i);
        int32_t offset = Pool_Length(&pool_);
        ASSERT_EQ(Append(chunk), (int32_t)chunk.size());
        ASSERT_EQ(offset, (int32_t)model.size());
        model += chunk;
        // Each append checks the one byte behind the text; the whole tail is scanned only when the
        // size has changed.
        ASSERT_EQ(pool_.text[pool_.used], 0) << "after " << model.size();
        if (pool_.size != sizes.back()) {
            sizes.push_back(pool_.size);
            ASSERT_TRUE(ZeroTail(pool_));
        }
    }
    // The loop stops at most 3000 characters beyond 600000, which is above 524288 and so needs the
    // last doubling to 1048576.
    EXPECT_EQ(sizes,
              (std::vector<int32_t>{8192, 16384, 32768, 65536, 131072, 262144, 524288, 1048576}));
    EXPECT_EQ(Text(), model);
    EXPECT_EQ(std::string(Pool_Pointer(&pool_, 500000), 10), model.substr(500000, 10));
}

TEST_F(PoolTest, AppendLengthZeroTakesTheWholeText) {
    std::string longText = Pattern(70000, 3);  // beyond what a 16-bit length could hold
    // A length of zero or less means up to the text's zero byte, and a positive one means that
    // many bytes: "hello" with -3 appends 5 characters, with 3 it appends "hel".
    struct Case {
        std::string text;
        int32_t length;
        int32_t appended;
    } cases[] = {
        {"hello", 0, 5}, {"hello", -3, 5}, {"hello", 3, 3}, {"", 0, 0}, {longText, 0, 70000},
    };
    std::string model;
    for (const Case& c : cases) {
        EXPECT_EQ(pool_.methods->append(&pool_, c.text.c_str(), c.length), c.appended) << c.text;
        model += c.text.substr(0, c.appended);
    }
    EXPECT_EQ(pool_.methods->append(&pool_, nullptr, 4), 0);
    EXPECT_EQ(Text(), model);
    EXPECT_EQ(pool_.methods->str_len(longText.c_str()), 70000);
}

TEST_F(PoolTest, GrowthFallsBackToWholePagesWhenDoublingFails) {
    // The fallback size is used plus s, where s is the smallest multiple of 8192 greater than n.
    // With used at 8000, n = 1000 gives 8000 + 8192 = 16192, while n = 8192 already needs the next
    // multiple, 16384, which leaves room for the zero byte.
    struct Case {
        int32_t n;
        int32_t size;  // after the doubled block could not be had
    } cases[] = {
        {1000, 8000 + 8192},    // doubling would give 16384
        {8192, 8000 + 16384},   // s is greater than n, never equal
        {20000, 8000 + 24576},  // the first try would be used + n + 1
    };
    for (const Case& c : cases) {
        TextPool pool{};
        ASSERT_EQ(Pool_Init(&pool, nullptr), 0);
        std::string start = Pattern(8000, 4), more = Pattern((size_t)c.n, 5);
        pool.methods->append(&pool, start.c_str(), 8000);
        // Set after the first 8000 characters are in, so the failure hits the first attempt to
        // grow. Just one allocation fails, and the smaller second attempt goes through.
        Mem_FailAfter(1);
        EXPECT_EQ(pool.methods->append(&pool, more.c_str(), c.n), c.n);
        EXPECT_EQ(pool.size, c.size) << c.n;
        EXPECT_EQ(std::string(pool.text, pool.used), start + more);
        EXPECT_TRUE(ZeroTail(pool));
        Pool_Free(&pool);
    }
}

TEST_F(PoolTest, AppendWithoutMemoryKeepsEverything) {
    std::string start = Pattern(8100, 6);
    Append(start);
    char* text = pool_.text;
    // With true the failure lasts until Mem_FailAfter(0), so the fallback to whole pages fails
    // too. 8100 + 500 + 1 exceeds 8192, so neither call can do without a new block.
    Mem_FailAfter(1, true);
    EXPECT_EQ(Append(Pattern(500, 7)), 0);
    EXPECT_EQ(Pool_Grow(&pool_, 500), -1);
    EXPECT_EQ(pool_.text, text);
    EXPECT_EQ(pool_.size, 8192);
    EXPECT_EQ(pool_.used, 8100);
    EXPECT_EQ(Text(), start);
    EXPECT_TRUE(ZeroTail(pool_));
    Mem_FailAfter(0);
    // The same append succeeds once memory is back, which shows that the failed one left the pool
    // usable.
    EXPECT_EQ(Append(Pattern(500, 7)), 500);
}

TEST_F(PoolTest, GrowRefusesSizesBeyond32Bits) {
    Append("abc");
    // 3 used bytes, INT32_MAX more and the zero byte do not fit in an int32_t, so both calls must
    // answer without letting that sum wrap round.
    EXPECT_EQ(Pool_Grow(&pool_, INT32_MAX), -1);
    EXPECT_FALSE(Pool_HasRoom(&pool_, INT32_MAX));
    EXPECT_EQ(pool_.size, 8192);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(PoolTest, AppendingTheParentsOwnTextSurvivesTheMove) {
    // Big enough that the old block is returned to the system when the pool moves.
    std::string start = Pattern(600000, 8);
    Append(start);
    int32_t before = pool_.size;
    // The source lies inside the block that this append replaces. The pool must hold 1100001 bytes
    // and has 600001, so it has to move, and the characters must be read before the old block is
    // released.
    EXPECT_EQ(pool_.methods->append(&pool_, Pool_Pointer(&pool_, 100), 500000), 500000);
    EXPECT_GT(pool_.size, before);
    EXPECT_EQ(Text(), start + start.substr(100, 500000));
}

TEST_F(PoolTest, FreeAndFreeAgain) {
    Append("text");
    Pool_Free(&pool_);
    EXPECT_EQ(pool_.text, nullptr);
    EXPECT_EQ(pool_.size, 0);
    EXPECT_EQ(pool_.used, 0);
    EXPECT_EQ(Mem_LiveCount(), live_);
    // A freed pool may be freed again, and TearDown relies on this as it frees pool_ once more.
    Pool_Free(&pool_);
    Pool_Free(nullptr);
}

TEST_F(PoolTest, CopySettingsSharesTheBlock) {
    Append("shared");
    pool_.reserved = 7;
    strcpy(pool_.charset, "x-sjis");
    TextPool copy{};
    // The copy gets the pointer and not the characters, so one block now has two users. Only pool_
    // is freed, in TearDown; copy stays valid just as long as pool_ neither moves nor goes.
    Pool_CopySettings(&pool_, &copy);
    EXPECT_EQ(copy.text, pool_.text);
    EXPECT_EQ(copy.size, pool_.size);
    EXPECT_EQ(copy.used, 6);
    EXPECT_EQ(copy.reserved, 7);
    EXPECT_EQ(copy.methods, pool_.methods);
    EXPECT_STREQ(copy.charset, "x-sjis");
    // The mark for a pool in use is not copied with the rest.
    EXPECT_EQ(copy.in_use, 0);
}

TEST_F(PoolTest, CopyRunStopsAtZeroAndFillsTheLength) {
    Append("head");
    // The positive length takes the zero byte along. The text now has "head" at 0, these five
    // bytes at 4 and "tail" at 9, which the offsets below rely on.
    pool_.methods->append(&pool_, "ab\0cd", 5);  // a zero byte inside the text
    Append("tail");
    struct Case {
        int32_t offset, length;
        std::string expected;  // length bytes
    } cases[] = {
        {0, 4, "head"},
        {9, 10, std::string("tail\0\0\0\0\0\0", 10)},  // the zero tail
        {4, 5, std::string("ab\0\0\0", 5)},            // stops at the zero byte
        {-1, 3, std::string(3, '\0')},
        {8192, 3, std::string(3, '\0')},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        // The marks show how far copy_run writes: exactly length bytes, with no zero byte of its
        // own behind them.
        memset(out, 'X', sizeof out);
        EXPECT_EQ(pool_.methods->copy_run(&pool_, out, c.offset, c.length), 0);
        EXPECT_EQ(std::string(out, c.expected.size()), c.expected) << c.offset;
        EXPECT_EQ(out[c.expected.size()], 'X') << "wrote past the length at " << c.offset;
    }
}

TEST_F(PoolTest, CompareRunIsCaseSensitive) {
    Append("Hello World");
    struct Case {
        const char* text;
        int32_t offset, length;
        int sign;
    } cases[] = {
        {"Hello", 0, 5, 0},  {"hello", 0, 5, 1}, {"World", 6, 5, 0}, {"Worle", 6, 5, 1},
        {"Worlc", 6, 5, -1}, {"Help", 0, 3, 0},  {"He", 0, 5, -1},   {"World!", 6, 6, 1},
        {"", 0, 0, 0},       {"x", 0, 0, 0},     {"Wor", -5, 3, 1},
    };
    for (const Case& c : cases) {
        int r = pool_.methods->compare_run(&pool_, c.text, c.offset, c.length);
        // Only the sign is compared, as the size of the result is not part of what callers may
        // use.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.text << " at " << c.offset;
    }
}

TEST_F(PoolTest, IsSpaceOnlyForBlanks) {
    Append("a b\tc");
    // Only the blank at 1 counts; the tab at 3 does not, and neither does a position outside the
    // text.
    int32_t expected[] = {0, 1, 0, 0, 0};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(pool_.methods->is_space(&pool_, i), expected[i]);
    EXPECT_EQ(pool_.methods->is_space(&pool_, -1), 0);
    EXPECT_EQ(pool_.methods->is_space(&pool_, 5), 0);
    EXPECT_EQ(pool_.methods->is_space(&pool_, 100000), 0);
}

TEST_F(PoolTest, AppendRunToTerminatesTheString) {
    Append("alphabeta");
    char s[32] = "x:";
    // The run goes behind what s already holds, and s itself is returned. The call is not told the
    // size of s, so the caller must leave room for the run and the zero byte.
    EXPECT_EQ(Pool_AppendRunTo(s, &pool_, 5, 3), s);
    EXPECT_STREQ(s, "x:bet");
    Pool_AppendRunTo(s, &pool_, 5, 20);  // the run ends at the text's end
    EXPECT_STREQ(s, "x:betbeta");
    Pool_AppendRunTo(s, &pool_, 9000, 4);
    EXPECT_STREQ(s, "x:betbeta");
}

// Measuring goes through the seam; the test font makes every character 7 by 12.
class PoolMeasureTest : public PoolTest {
  protected:
    void SetUp() override {
        PoolTest::SetUp();
        dc_ = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        memset(&state_, 0, sizeof state_);
        state_.dc = dc_;
        // -1 stands for a leading not yet set; measure_run_font replaces it with the font's own,
        // and any other value is kept.
        state_.leading = -1;
        memset(&font_, 0, sizeof font_);
        font_.logical_font.lfHeight = -16;
        strcpy(font_.logical_font.lfFaceName, "Arial");
        // A real font although the widths come from the test font: the tests check which font the
        // context holds after a call.
        font_.font = CreateFontIndirectA(&font_.logical_font);
        font_.metrics.tmExternalLeading = 3;
    }
    void TearDown() override {
        // The context goes first, because a font cannot be deleted while it is still selected into
        // one.
        DeleteDC(dc_);
        DeleteObject(font_.font);
        PoolTest::TearDown();
    }
    HDC dc_ = nullptr;
    LayoutState state_;
    FontCacheEntry font_;
    // Puts its own measuring functions in place for as long as it lives, so they serve each test
    // of this fixture and are gone after it.
    TestFont test_font_;
};

TEST_F(PoolMeasureTest, MeasureRunFontSelectsTheFontAndTakesItsLeading) {
    Append("some text");
    Size32 size{-1, -1};
    EXPECT_EQ(pool_.methods->measure_run_font(&pool_, &font_, &state_, 5, 4, &size), 0);
    // Four characters of 7 pixels.
    EXPECT_EQ(size.width, 28);
    EXPECT_EQ(size.height, 12);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), font_.font);
    EXPECT_EQ(state_.leading, 3);

    // A leading already set stays; a record without a font keeps the context's font.
    FontCacheEntry other = font_;
    other.font = nullptr;
    other.metrics.tmExternalLeading = 9;
    pool_.methods->measure_run_font(&pool_, &other, &state_, 0, 4, &size);
    EXPECT_EQ(state_.leading, 3);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), font_.font);
    EXPECT_EQ(size.width, 28);

    // An empty run has no height either: it gives 0 by 0 and not 0 by 12.
    pool_.methods->measure_run_font(&pool_, &font_, &state_, 0, 0, &size);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}

TEST_F(PoolMeasureTest, MeasureRunCountsOneCharacterMore) {
    Append("word next");
    // A length of 4 measures five characters here, so the width is 5 * 7 = 35. Unlike
    // measure_run_font, this call leaves the leading unset.
    Size32 size = pool_.methods->measure_run(&pool_, &font_, &state_, 0, 4);  // "word "
    EXPECT_EQ(size.width, 35);
    EXPECT_EQ(size.height, 12);
    EXPECT_EQ(state_.leading, -1);
}

TEST_F(PoolMeasureTest, AWordWiderThan16BitsKeepsItsWidth) {
    Append(std::string(10000, 'm'));  // 70000 pixels
    Size32 size{};
    pool_.methods->measure_run_font(&pool_, &font_, &state_, 0, 10000, &size);
    EXPECT_EQ(size.width, 70000);
    EXPECT_EQ(size.height, 12);
    // The length is one less than the text's, since measure_run adds a character: 9999 gives all
    // 10000. A null font is accepted.
    size = pool_.methods->measure_run(&pool_, nullptr, &state_, 0, 9999);
    EXPECT_EQ(size.width, 70000);
    EXPECT_EQ(size.height, 12);
}

TEST_F(PoolMeasureTest, MeasureTextOfNothingAsksNobody) {
    // Starts at 5 by 5 so that a result left unwritten would show. For a length of zero or less
    // the size must be set to zero without reaching the font's own measuring function.
    Size32 size{5, 5};
    EXPECT_EQ(Util_MeasureText(dc_, "abc", 0, &size), 1);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_EQ(Util_MeasureText(dc_, "abc", -2, &size), 1);
    EXPECT_EQ(test_font_.extent_calls, 0);
    EXPECT_EQ(Util_MeasureText(dc_, "abc", 3, &size), 1);
    EXPECT_EQ(size.width, 21);
    EXPECT_EQ(test_font_.extent_calls, 1);
}

// The window system's own measurement, on a memory context with a real font.
TEST(Measure, MatchesTheWindowSystem) {
    ASSERT_EQ(Measure_GetMethods(), &Measure_GdiMethods);
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    lf.lfHeight = -16;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    // The context's former font is kept so that it can be put back before font is deleted.
    HGDIOBJ old = SelectObject(dc, font);
    std::string wide(6000, 'W');  // wider than 65535 pixels, longer than 1024 characters
    // The tab and the ampersand must count just as GetTextExtentPoint32A counts them, with no
    // expansion or prefix handling.
    for (const std::string& text : {std::string("Hello, world"), std::string("a\tb&c"), wide}) {
        SIZE expected;
        ASSERT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &expected));
        Size32 size{};
        EXPECT_EQ(Util_MeasureText(dc, text.c_str(), (int32_t)text.size(), &size), 1);
        EXPECT_EQ(size.width, expected.cx) << text.substr(0, 12);
        EXPECT_EQ(size.height, expected.cy) << text.substr(0, 12);
    }
    Size32 size{};
    Util_MeasureText(dc, wide.c_str(), (int32_t)wide.size(), &size);
    EXPECT_GT(size.width, 65535);

    TEXTMETRICA tm{}, expected{};
    GetTextMetricsA(dc, &expected);
    EXPECT_EQ(Measure_TextMetrics(dc, &tm), 1);
    EXPECT_EQ(tm.tmHeight, expected.tmHeight);
    EXPECT_EQ(tm.tmExternalLeading, expected.tmExternalLeading);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(Measure, TestFontIsReplacedAndRestored) {
    {
        // The inner scope matters: the test font's destructor at its end puts the window system's
        // functions back, which is checked right behind it. No context is needed meanwhile, and
        // the width is 4 * 3 = 12.
        TestFont font;
        font.char_width = 3;
        Size32 size{};
        Util_MeasureText(nullptr, "abcd", 4, &size);
        EXPECT_EQ(size.width, 12);
        TEXTMETRICA tm;
        Measure_TextMetrics(nullptr, &tm);
        EXPECT_EQ(tm.tmExternalLeading, 2);
    }
    EXPECT_EQ(Measure_GetMethods(), &Measure_GdiMethods);
    // Null selects the window system's functions and does not leave the seam empty.
    Measure_SetMethods(nullptr);
    EXPECT_EQ(Measure_GetMethods(), &Measure_GdiMethods);
}

// Draws into a 32-bit DIB section so that the pixels can be compared.
class Canvas {
  public:
    Canvas(int w, int h, int font_height = -20) : w_(w), h_(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height puts the top row first, so that y * w_ + x addresses a pixel counted
        // from the top. At 32 bits a pixel the rows have no padding.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, (void**)&bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        font_ = CreateFontA(font_height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        SelectObject(dc_, font_);
        Clear();
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    // Sets all four bytes of each pixel, so an untouched pixel reads 0xFFFFFFFF; the ink checks
    // compare with exactly this value.
    void Clear() { memset(bits_, 0xFF, (size_t)w_ * h_ * 4); }
    std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits_, bits_ + w_ * h_); }
    bool BlankFrom(int x) const {
        for (int y = 0; y < h_; ++y)
            for (int i = x; i < w_; ++i)
                if (bits_[y * w_ + i] != 0xFFFFFFFF) return false;
        return true;
    }
    HDC dc() const { return dc_; }
    // The columns that hold ink: [first, last], or {-1, -1} when none.
    std::pair<int, int> InkColumns() const {
        // Columns are visited from left to right and left at their first inked pixel, so first is
        // set once and last ends up as the rightmost inked column.
        int first = -1, last = -1;
        for (int x = 0; x < w_; ++x)
            for (int y = 0; y < h_; ++y)
                if (bits_[y * w_ + x] != 0xFFFFFFFF) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    // The advance of each character of the text as the context measures it.
    void Advances(const char* text, INT* out) const {
        int n = (int)strlen(text);
        SIZE size;
        // Without a pointer for the number of characters that fit, the maximum width of 0 is
        // ignored. The call fills out with one running total per character, so out needs room for
        // the whole text.
        GetTextExtentExPointA(dc_, text, n, 0, nullptr, out, &size);
        // Turns running totals into single advances from the back, so that each step still finds
        // its predecessor's total: 10, 25, 33 becomes 10, 15, 8.
        for (int i = n - 1; i > 0; --i) out[i] -= out[i - 1];
    }

  private:
    int w_, h_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    HFONT font_;
    // Points into the memory of bitmap_ and is valid only as long as that exists.
    uint32_t* bits_ = nullptr;
};

TEST_F(PoolTest, DrawRunDrawsTheRunAtThePoint) {
    // The letters around the run would appear in the picture if draw_run took a wrong offset or
    // length.
    Append("xxHello Poolyy");
    Canvas canvas(200, 40);
    // Without this the text's background would be painted too, and pixels between the glyphs would
    // no longer be sure to read as blank.
    SetBkMode(canvas.dc(), TRANSPARENT);
    INT advances[10];
    canvas.Advances("Hello Pool", advances);
    // The expected picture places each character by its measured advance, so draw_run must space
    // them the same way to match pixel for pixel.
    ExtTextOutA(canvas.dc(), 5, 8, 0, nullptr, "Hello Pool", 10, advances);
    std::vector<uint32_t> expected = canvas.Pixels();
    // Guards the comparison below, which two empty pictures would pass.
    ASSERT_FALSE(canvas.BlankFrom(0));

    canvas.Clear();
    EXPECT_EQ(pool_.methods->draw_run(&pool_, nullptr, 2, 10, canvas.dc(), 5, 8, nullptr, 0), 0);
    EXPECT_EQ(canvas.Pixels(), expected);

    // Clipped to the left 40 pixels: nothing beyond them.
    canvas.Clear();
    // The right edge is exclusive: column 39 may hold ink and column 40 may not.
    Rect32 clip = {0, 0, 40, 40};
    pool_.methods->draw_run(&pool_, nullptr, 2, 10, canvas.dc(), 5, 8, &clip, ETO_CLIPPED);
    EXPECT_FALSE(canvas.BlankFrom(0));
    EXPECT_TRUE(canvas.BlankFrom(40));

    // Runs outside the text draw nothing.
    canvas.Clear();
    pool_.methods->draw_run(&pool_, nullptr, -4, 3, canvas.dc(), 5, 8, nullptr, 0);
    pool_.methods->draw_run(&pool_, nullptr, 9000, 3, canvas.dc(), 5, 8, nullptr, 0);
    EXPECT_TRUE(canvas.BlankFrom(0));
}

// Layout places the next run at the measured extent of this one: the drawn glyphs must reach it
// and not pass it, however the system would advance them by itself.
TEST_F(PoolTest, DrawRunFillsItsMeasuredExtent) {
    const char* text = "Plain text with a link to two and some more words after it";
    int32_t length = (int32_t)strlen(text);
    Append(text);
    // 12 points on a 96-dpi screen, a size at which the system's own advances differ.
    Canvas canvas(800, 40, -16);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, length, &extent));
    pool_.methods->draw_run(&pool_, nullptr, 0, length, canvas.dc(), 10, 8, nullptr, 0);
    std::pair<int, int> ink = canvas.InkColumns();
    // Also catches a run that drew nothing, for which InkColumns gives -1.
    ASSERT_GE(ink.first, 10);
    // The last glyph's ink ends within its own side bearing of the run's measured end.
    EXPECT_GE(ink.second, 10 + extent.cx - 4);
    EXPECT_LE(ink.second, 10 + extent.cx + 1);

    // A run longer than any buffer on the stack is placed the same way.
    std::string long_text;
    while (long_text.size() < 300) long_text += "ab ";
    // The loop stops at exactly 300 characters with a blank at the end, which leaves no ink. These
    // three letters put a glyph at the measured end, for 303 characters in all.
    long_text += "end";
    Append(long_text.c_str());
    Canvas wide(4000, 40, -16);
    SetBkMode(wide.dc(), TRANSPARENT);
    ASSERT_TRUE(
        GetTextExtentPoint32A(wide.dc(), long_text.c_str(), (int)long_text.size(), &extent));
    // The second text was appended right behind the first, so it starts at offset length. It is
    // drawn at x = 0, hence the bounds below without the 10.
    pool_.methods->draw_run(&pool_, nullptr, length, (int32_t)long_text.size(), wide.dc(), 0, 8,
                            nullptr, 0);
    ink = wide.InkColumns();
    EXPECT_GE(ink.second, extent.cx - 4);
    EXPECT_LE(ink.second, extent.cx + 1);
}

}  // namespace
