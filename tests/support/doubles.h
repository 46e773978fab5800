// Recording stand-ins for shell and network services that the modules under test call.
#pragma once
#include <string>
#include <vector>

struct WindowContext;

struct ErrCall {
    WindowContext* window;
    int message;
    std::string first, second;
};

struct ProgressCall {
    WindowContext* window;
    std::string op;  // "push", "pop", "text"
    int level;
    std::string text;
};

namespace doubles {
extern std::vector<ErrCall> errors;
extern int wsock_close_all;
extern std::vector<ProgressCall> progress;
extern std::vector<std::pair<WindowContext*, int>> globe;  // (window, on)
void Reset();
}  // namespace doubles
