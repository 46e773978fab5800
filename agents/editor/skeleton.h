// The agent skeleton that the Agent Template command inserts: a TRAC agent that records its
// task, travels to its next stops and reports home.
#pragma once
#include <string>
#include <string_view>

// The skeleton for an agent's name; only its first line carries the name, every line ends
// with CR LF.
std::string QuillMakeSkeleton(std::string_view agentName);
