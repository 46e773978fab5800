// A stand-in for the security module host: one scriptable module that registers a header name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browser/net/spm.h"

namespace spmdoubles {
// The module, matched by every response that carries a header named `header` (any case).
extern SecurityModuleInterface module;
extern bool loaded;
extern std::string header;
// Answers to challenges (request 0x3003), one per call; 0 once they run out.
extern std::vector<uint16_t> answers;
// Runs at each challenge before its answer is given, with the caller flag.
extern std::function<void(HttpMessage* request, HttpMessage** replacement, int16_t caller)>
    on_challenge;
// The answer to request 0x3006.
extern uint16_t check_answer;
// "find <status>", "challenge <caller>", "check".
extern std::vector<std::string> calls;
void Reset();
}  // namespace spmdoubles
