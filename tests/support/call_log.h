// One log of the calls that recording stand-ins receive, in the order they came.
#pragma once
#include <string>
#include <vector>

namespace calllog {
extern std::vector<std::string> calls;
void Reset();
// Adds "name(a,b,...)"; a null text shows as "-".
void Add(const char* name, std::initializer_list<const char*> args = {});
// A text argument as the log shows it.
std::string Text(const char* s);
std::string Number(long n);
// The log in one line, "; " between calls, runs of "Fmt_AddChar" calls merged into one
// quoted text: Fmt_SetStyle(1); "Title"; Fmt_AnchorEnd()
std::string Joined();
}  // namespace calllog
