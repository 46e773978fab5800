// The main of the benchmarks written as GoogleTest bodies: their own lines are the output, and a
// failed check (a wrong result, never a time) is printed and makes the program fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class FailurePrinter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        m_name = std::string(info.test_suite_name()) + "." + info.name();
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        std::fprintf(stderr, "%s failed: %s:%d: %s\n", m_name.c_str(),
                     result.file_name() ? result.file_name() : "?", result.line_number(),
                     result.message());
        std::fflush(stderr);
    }
    std::string m_name;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new FailurePrinter);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    return result;
}
