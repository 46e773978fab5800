// The agent skeleton's text.
#include "agents/editor/skeleton.h"

namespace {

// Builds the skeleton from a table whose rows hold an indent and a text, so the layout can be
// changed without touching the code that joins them. The opening line is composed apart, because
// it alone depends on the argument.
struct SkeletonLine {
    int tabs;
    const char* text;
};

// AGENTNAME and ORIGIN stand as written: the user fills them in.
const SkeletonLine kBody[] = {
    {1, ":(pc,( "},
    {1, "<*add your code here*>"},
    {1, ":(agent.record, AGENTNAME, (Performing a task ):(nh).)"},
    {1, ":(pc,("},
    {2, ":(agent.send, AGENTNAME, AGENTNAME,"},
    {3, ":(s,tmp,"},
    {3, ":(agent.nextstop, AGENTNAME,("},
    {4, ":(agent.record, AGENTNAME, (At last stop;  Heading home.))"},
    {4, ":(agent.send, AGENTNAME, AGENTNAME, ORIGIN)"},
    {4, ":(px)"},
    {3, "),("},
    {4, ":(agent.record, AGENTNAME, (Returned home.))"},
    {4, ":(agent.register_report, AGENTNAME,report.txt, text/plain)"},
    {4, ":(px)"},
    {3, "))"},
    {2, "):(r,tmp),("},
    {2, ":(pr,1)"},
    {2, ":(agent.record, AGENTNAME, (Failed to reach ):(r,tmp)(.  )"},
    {4, ":(agent.get_last_TATP_error))"},
    {2, "))"},
    {1, "))"},
    {1, "))"},
    {0, "))"},
};

}  // namespace

// The name is inserted as given: "demo" yields ":(mm, demo,(" as the first line.
std::string QuillMakeSkeleton(std::string_view agentName) {
    std::string out = ":(mm, ";
    out.append(agentName);
    out += ",(\r\n";
    for (const SkeletonLine& line : kBody) {
        // A row {2, "))"} becomes two tabs, the brackets and CR LF.
        out.append((size_t)line.tabs, '\t');
        out += line.text;
        out += "\r\n";
    }
    return out;
}
