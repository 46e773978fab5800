/*
 * Keeps a process-wide list of calls as text and renders it as one line. Recorders append through
 * Add, and tests read Joined or the list itself. The list outlives a single test, so Reset has to
 * run between tests.
 */
#include "support/call_log.h"

namespace calllog {
std::vector<std::string> calls;

void Reset() { calls.clear(); }

std::string Text(const char* s) { return s ? s : "-"; }
std::string Number(long n) { return std::to_string(n); }

void Add(const char* name, std::initializer_list<const char*> args) {
    std::string call = name;
    call += '(';
    bool first = true;
    for (const char* a : args) {
        if (!first) call += ',';
        call += Text(a);
        first = false;
    }
    call += ')';
    calls.push_back(call);
}

std::string Joined() {
    static const std::string kChar = "Fmt_AddChar(";
    std::string out, text;
    auto flush_text = [&] {
        if (text.empty()) return;
        if (!out.empty()) out += "; ";
        out += '"' + text + '"';
        text.clear();
    };
    for (const std::string& c : calls) {
        // A one-character call is the prefix, the character and ')', hence size + 2:
        // "Fmt_AddChar(a)" yields a. A NUL character logs as "Fmt_AddChar()", one shorter, and so
        // stays a separate call.
        if (c.compare(0, kChar.size(), kChar) == 0 && c.size() == kChar.size() + 2) {
            text += c[kChar.size()];
            continue;
        }
        flush_text();
        if (!out.empty()) out += "; ";
        out += c;
    }
    flush_text();
    return out;
}
}  // namespace calllog
