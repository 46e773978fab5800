// Recording stand-in for the building of stream chains.
#pragma once
#include <cstdint>
#include <vector>

struct Request;
struct Stream;
struct WindowContext;

namespace convdoubles {
struct StackCall {
    WindowContext* window;
    uint32_t type;
    Request* request;
};
extern Stream* next_stream;  // what the next Stream_Stack returns (then null again)
extern std::vector<StackCall> stack_calls;
void Reset();
}  // namespace convdoubles
