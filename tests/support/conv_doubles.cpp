#include "support/conv_doubles.h"

#include "browser/core/conv.h"

namespace convdoubles {
Stream* next_stream;
std::vector<StackCall> stack_calls;
void Reset() {
    next_stream = nullptr;
    stack_calls.clear();
}
}  // namespace convdoubles

Stream* Stream_Stack(WindowContext* window, Atom type, Request* request) {
    convdoubles::stack_calls.push_back({window, type, request});
    Stream* s = convdoubles::next_stream;
    convdoubles::next_stream = nullptr;
    return s;
}
