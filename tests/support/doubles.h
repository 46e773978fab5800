// Recording stand-ins for shell and network services that the modules under test call.
#pragma once
#include <map>
#include <string>
#include <vector>

struct WindowContext;

// Every Err_Report of a test program is recorded here instead of opening an Errors window.
struct ErrCall {
    WindowContext* window;
    int message;
    std::string first, second;
    std::string text;  // the formatted message
};

struct ProgressCall {
    WindowContext* window;
    std::string op;  // "push", "pop", "text", "range", "update", "level" (text: the count)
    int level;
    std::string text;
};

namespace doubles {
extern std::vector<ErrCall> errors;
extern std::vector<ProgressCall> progress;
extern int progress_level;  // what Progress_GetLevel answers; Progress_SetLevel sets it
extern std::vector<std::pair<WindowContext*, int>> globe;  // (window, on) per call
extern std::map<WindowContext*, int> globe_on;             // whether each globe animates
void Reset();
void HookErrors();  // (again) record Err_Report calls instead of showing them
}  // namespace doubles
