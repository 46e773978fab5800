// The tab-stop dialog's range and the agent skeleton of the template dialog.
#include <gtest/gtest.h>

#include <string>

#include "agents/editor/skeleton.h"
#include "agents/editor/tabstops.h"

namespace {

// Checks two small pieces of logic without opening a dialog: the conversion between typed tab
// widths and tab-stop units, and the script text generated for a new agent. Both are compared with
// literal values, so a change in parsing, scaling or a single space of the skeleton shows up here.
TEST(TabStops, OneToSixteenCharacters) {
    struct Case {
        const char* text;
        bool accepted;
        int chars;
    } cases[] = {
        // Accepted.
        {"1", true, 1},
        {"4", true, 4},
        {"16", true, 16},
        {" 8 ", true, 8},
        // Refused.
        {"0", false, 0},
        {"17", false, 0},
        {"-3", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"4x", false, 0},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no accepted case yields, so the second check proves that a refused
        // text leaves the caller's value untouched. The 0 in the refused rows is not compared.
        int chars = -1;
        EXPECT_EQ(QuillTabStopsFromText(c.text, chars), c.accepted) << c.text;
        EXPECT_EQ(chars, c.accepted ? c.chars : -1) << c.text;
    }
    // Four units make one character: 4 characters give 16 units, and 32 units give back 8.
    EXPECT_EQ(QuillCharsToTabStops(4), 16);
    EXPECT_EQ(QuillTabStopsToChars(32), 8);
}

TEST(Skeleton, ExactTextForANameAndForNone) {
    const char* body =
        "\t:(pc,( \r\n"
        "\t<*add your code here*>\r\n"
        "\t:(agent.record, AGENTNAME, (Performing a task ):(nh).)\r\n"
        "\t:(pc,(\r\n"
        "\t\t:(agent.send, AGENTNAME, AGENTNAME,\r\n"
        "\t\t\t:(s,tmp,\r\n"
        "\t\t\t:(agent.nextstop, AGENTNAME,(\r\n"
        "\t\t\t\t:(agent.record, AGENTNAME, (At last stop;  Heading home.))\r\n"
        "\t\t\t\t:(agent.send, AGENTNAME, AGENTNAME, ORIGIN)\r\n"
        "\t\t\t\t:(px)\r\n"
        "\t\t\t),(\r\n"
        "\t\t\t\t:(agent.record, AGENTNAME, (Returned home.))\r\n"
        "\t\t\t\t:(agent.register_report, AGENTNAME,report.txt, text/plain)\r\n"
        "\t\t\t\t:(px)\r\n"
        "\t\t\t))\r\n"
        "\t\t):(r,tmp),(\r\n"
        "\t\t:(pr,1)\r\n"
        "\t\t:(agent.record, AGENTNAME, (Failed to reach ):(r,tmp)(.  )\r\n"
        "\t\t\t\t:(agent.get_last_TATP_error))\r\n"
        "\t\t))\r\n"
        "\t))\r\n"
        "\t))\r\n"
        "))\r\n";
    // The name goes into the first line only. AGENTNAME in the body is literal text, so one body
    // serves both calls, and an empty name leaves ":(mm, ,(".
    EXPECT_EQ(QuillMakeSkeleton("Courier"), std::string(":(mm, Courier,(\r\n") + body);
    EXPECT_EQ(QuillMakeSkeleton(""), std::string(":(mm, ,(\r\n") + body);
}

}  // namespace
