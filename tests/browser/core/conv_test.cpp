// Tests of the conversions: type matching, the format atoms and the building of stream chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/list.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"

namespace {

// Converters that say which of them was called, and with what.
struct ConverterCall {
    std::string name;
    WindowContext* window;
    Request* request;
    void* extra;
    Atom type, format;
    Stream* sink;
};
std::vector<ConverterCall> g_calls;

// Tests compare only the addresses of these streams. The index is the N of the Make<N> that
// returns the stream, so a result of &g_streams[1] means that Make<1> made it.
Stream g_streams[4];

// A template, because a Converter is a plain function pointer and cannot carry a name of its own:
// each N gives a separate function with its own label and stream. N must stay within 0 to 3, the
// size of both arrays.
template <int N>
Stream* Make(WindowContext* w, Request* r, void* extra, Atom type, Atom format, Stream* sink) {
    static const char* const names[] = {"dispatch", "gif", "writer", "reader"};
    g_calls.push_back({names[N], w, r, extra, type, format, sink});
    return &g_streams[N];
}
// Leaves no record in g_calls, so to Chosen a refusal looks the same as no call. Tests with this
// converter have to check the returned stream instead.
Stream* Refuse(WindowContext*, Request*, void*, Atom, Atom, Stream*) { return nullptr; }

WindowContext* const W = reinterpret_cast<WindowContext*>(0x1000);

// Gives each test a fresh Request whose conversion list starts empty. Register fills that list,
// Stack runs Stream_Stack on it, and the Make converters log into g_calls, which Chosen reads back
// as a name.
class ConvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        request_ = Request_New();
        ASSERT_NE(request_, nullptr);
        // Counted after Request_New, so the Request and its list are included. That is why
        // TearDown expects two blocks fewer than this, and why whatever a test hangs on the list
        // must go away with the Request.
        live_ = Mem_LiveCount();
    }
    void TearDown() override {
        // Switches off a failure that a test may have left armed when an ASSERT ended it early.
        Mem_FailAfter(0);
        Request_Free(request_);
        EXPECT_EQ(Mem_LiveCount(), live_ - 2) << "blocks leaked";  // the Request and its list
    }
    // The ASSERT leaves only this helper, not the calling test, so a test goes on after a failed
    // registration.
    void Register(const char* from, const char* to, Converter c, float quality) {
        ASSERT_EQ(Conv_Register(request_->conversions, from, to, c, quality), 0);
    }
    Stream* Stack(const char* type, const char* wanted) {
        // Stream_Stack takes the content type as an argument but the wanted format from the
        // Request, so it has to be stored before the call.
        request_->output_format = Atom_Get(wanted);
        return Stream_Stack(W, Atom_Get(type), request_);
    }
    // The name of the converter that Stream_Stack called, or "none".
    std::string Chosen(const char* type, const char* wanted) {
        // Without this, a call that reaches no converter would report the name left by the call
        // before it.
        g_calls.clear();
        Stack(type, wanted);
        return g_calls.empty() ? "none" : g_calls.back().name;
    }
    Request* request_ = nullptr;
    int32_t live_ = 0;
};

TEST(ConvMatch, TypeMatchesPatterns) {
    struct Case {
        const char* pattern;
        const char* type;
        int match;
    } cases[] = {
        {"*/*", "text/html", 1},
        {"*/*", "anything", 1},
        {"image/*", "image/gif", 1},
        {"IMAGE/*", "image/gif", 1},  // major types compare without regard to case
        {"image/*", "IMAGE/GIF", 1},
        {"image/*", "text/plain", 0},
        {"image/*", "imagex/gif", 0},
        {"image/*", "imag/gif", 0},
        {"*/html", "text/html", 1},
        {"*/HTML", "text/html", 1},
        {"*/html", "text/plain", 0},
        {"*/*html", "text/html", 0},
        {"text/html", "text/html", 0},  // no '*': only equality, which the caller tests
        {"text*", "text/html", 0},      // no '/' in the pattern
        {"image/*", "image", 0},        // no '/' in the type
        {"*/x", "/x", 1},
        {"/*", "/gif", 1},  // empty major types are equal
    };
    for (const Case& c : cases)
        EXPECT_EQ(Conv_TypeMatches(Atom_Get(c.pattern), Atom_Get(c.type)), c.match)
            << c.pattern << " " << c.type;
    // Atom 0 matches nothing on either side, not even against the pattern that fits every named
    // type.
    EXPECT_EQ(Conv_TypeMatches(0, Atom_Get("text/html")), 0);
    EXPECT_EQ(Conv_TypeMatches(Atom_Get("*/*"), 0), 0);
    EXPECT_EQ(Conv_TypeMatches(0xFFFFFF, Atom_Get("text/html")), 0);  // an atom without name
    EXPECT_EQ(Conv_TypeMatches(Atom_Get("image/*"), 0xFFFFFF), 0);
}

TEST(ConvFormats, FormatAtomsAreTheirNames) {
    EXPECT_STREQ(Atom_Name(Format_Present()), "www/present");
    EXPECT_STREQ(Atom_Name(Format_InlineImage()), "www/inline_image");
    EXPECT_STREQ(Atom_Name(Format_Unknown()), "www/unknown");
    EXPECT_STREQ(Atom_Name(Format_GlobalHistory()), "www/global_history");
    EXPECT_STREQ(Atom_Name(Format_Hotlist()), "www/hotlist");
    EXPECT_STREQ(Atom_Name(Format_Map()), "www/map");
    EXPECT_STREQ(Atom_Name(Format_Any()), "*/*");
    // Asking for the same name again yields the same atom, so formats can be compared as plain
    // numbers.
    EXPECT_EQ(Format_Present(), Atom_Get("www/present"));
}

TEST_F(ConvTest, RegisterAddsAtTheHead) {
    Register("text/html", "www/present", Make<0>, 1.0f);
    Register("image/*", "www/inline_image", Make<1>, 0.8f);
    // An ASSERT, because the lines below dereference the object at index 0.
    ASSERT_EQ(List_Count(request_->conversions), 2);
    const Conversion* newest =
        static_cast<const Conversion*>(List_ObjectAt(request_->conversions, 0));
    EXPECT_EQ(newest->from, Atom_Get("image/*"));
    EXPECT_EQ(newest->to, Atom_Get("www/inline_image"));
    EXPECT_EQ(newest->converter, &Make<1>);
    // Conv_Register has no parameter for extra. It starts as null, and whoever needs it sets it on
    // the record afterwards.
    EXPECT_EQ(newest->extra, nullptr);
    EXPECT_FLOAT_EQ(newest->quality, 0.8f);
    EXPECT_EQ(Conv_Register(nullptr, "a/b", "c/d", Make<0>, 1.0f), -1);
    EXPECT_EQ(Conv_Register(request_->conversions, nullptr, "c/d", Make<0>, 1.0f), -1);
}

TEST_F(ConvTest, RegisterWithoutMemory) {
    // Makes both atoms first, so that the allocations counted below are the two of the
    // registration itself and not those of new atoms.
    Atom_Get("a/b");
    Atom_Get("c/d");
    for (uint32_t nth = 1; nth <= 2; ++nth) {  // the Conversion, then its list node
        Mem_FailAfter(nth);
        EXPECT_EQ(Conv_Register(request_->conversions, "a/b", "c/d", Make<0>, 1.0f), -1) << nth;
        Mem_FailAfter(0);
        // When the node fails, the finished Conversion must be freed again. The empty list shows
        // that nothing was added, and the block count in TearDown shows that nothing was lost.
        EXPECT_EQ(List_Count(request_->conversions), 0);
    }
}

TEST_F(ConvTest, FreeListFreesExtraBlocks) {
    List* list = List_New();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Conv_Register(list, "a/b", "c/d", Make<0>, 1.0f), 0);
    ASSERT_EQ(Conv_Register(list, "a/b", "e/f", Make<0>, 1.0f), 0);
    // Only the newer record gets an extra block, so freeing meets both a set and a null extra. The
    // block comes from Mem_Alloc because Conv_FreeList releases it and the live count has to see
    // that.
    static_cast<Conversion*>(List_ObjectAt(list, 0))->extra = Mem_Alloc(16);
    Conv_FreeList(list);
    Conv_FreeList(nullptr);
    // TearDown checks that nothing of the list is left.
}

TEST_F(ConvTest, BestConversionForTypeAndFormat) {
    // The shape of the default set: a dispatcher for "www/present", image streams for inline
    // images, a writer for downloads and "*/*" readers of low quality.
    Register("*/*", "www/present", Make<0>, 1.0f);
    Register("*/*", "www/unknown", Make<2>, 1.0f);
    Register("image/gif", "www/inline_image", Make<1>, 1.0f);
    Register("*/*", "www/inline_image", Make<3>, 0.3f);
    // A pattern on the format side. For "text/html" to "www/map" it is the one entry that fits;
    // for "image/gif" to "www/map" the format fits but the type does not, so nothing is chosen.
    Register("text/html", "www/*", Make<3>, 0.8f);
    struct Case {
        const char* type;
        const char* wanted;
        const char* chosen;
    } cases[] = {
        {"image/gif", "www/inline_image", "gif"},
        {"image/jpeg", "www/inline_image", "reader"},
        {"text/html", "www/present", "dispatch"},  // 1.0 beats the 0.8 pattern
        {"text/html", "www/unknown", "writer"},
        {"text/html", "www/map", "reader"},  // only the "www/*" pattern qualifies
        {"image/gif", "www/map", "none"},
        {"text/plain", "www/hotlist", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Chosen(c.type, c.wanted), c.chosen) << c.type;
}

TEST_F(ConvTest, EqualQualitiesGoToTheNewest) {
    Register("text/html", "www/present", Make<0>, 0.5f);
    Register("text/*", "www/present", Make<1>, 0.5f);
    EXPECT_EQ(Chosen("text/html", "www/present"), "gif");
    Register("*/*", "www/present", Make<2>, 0.5f);
    EXPECT_EQ(Chosen("text/html", "www/present"), "writer");
    Register("text/html", "www/present", Make<3>, 0.4f);
    EXPECT_EQ(Chosen("text/html", "www/present"), "writer") << "lower quality, though newest";
    // Qualities below any default still count: the search starts far below them.
    Register("a/b", "www/map", Make<3>, -1e9f);
    EXPECT_EQ(Chosen("a/b", "www/map"), "reader");
}

TEST_F(ConvTest, ConverterGetsTheRequestAndItsSink) {
    Stream sink = {};
    request_->sink = &sink;
    Register("image/*", "www/inline_image", Make<1>, 1.0f);
    // The record owns this block from here on. Request_Free releases it together with the list,
    // which the count in TearDown confirms.
    static_cast<Conversion*>(List_ObjectAt(request_->conversions, 0))->extra = Mem_Alloc(8);
    EXPECT_EQ(Stack("image/gif", "www/inline_image"), &g_streams[1]);
    ASSERT_EQ(g_calls.size(), 1u);
    const ConverterCall& call = g_calls[0];
    EXPECT_EQ(call.window, W);
    EXPECT_EQ(call.request, request_);
    EXPECT_EQ(call.extra, static_cast<Conversion*>(List_ObjectAt(request_->conversions, 0))->extra);
    EXPECT_EQ(call.type, Atom_Get("image/gif"));
    EXPECT_EQ(call.format, Atom_Get("www/inline_image"));
    EXPECT_EQ(call.sink, &sink);
}

TEST_F(ConvTest, SinkWhenTheDataIsWantedAsItComes) {
    Stream sink = {};
    request_->sink = &sink;
    Register("*/*", "*/*", Make<0>, 1.0f);
    Register("text/html", "text/html", Make<0>, 1.0f);
    EXPECT_EQ(Stack("text/html", "*/*"), &sink);
    EXPECT_EQ(Stack("text/html", "text/html"), &sink);
    EXPECT_TRUE(g_calls.empty()) << "the list is not looked at";
    request_->sink = nullptr;
    EXPECT_EQ(Stack("image/gif", "*/*"), nullptr);
}

TEST_F(ConvTest, NothingQualifies) {
    EXPECT_EQ(Stack("text/html", "www/present"), nullptr) << "empty list";
    Register("text/html", "www/present", Refuse, 1.0f);
    EXPECT_EQ(Stack("text/html", "www/present"), nullptr) << "the converter refuses";
    // Quality 2.0 puts this entry ahead of Refuse at 1.0, so the best match is one without a
    // function, and it must not be called.
    Register("text/html", "www/present", nullptr, 2.0f);
    EXPECT_EQ(Stack("text/html", "www/present"), nullptr) << "no converter";
    EXPECT_EQ(Stack("text/plain", "www/present"), nullptr);
    EXPECT_EQ(Stream_Stack(W, Atom_Get("text/html"), nullptr), nullptr);
}

}  // namespace
