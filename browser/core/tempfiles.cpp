// The register of temporary files that are deleted when the browser exits.
#include "browser/core/mem.h"
#include "browser/services.h"

#include <cstdio>
#include <string>
#include <vector>

static std::vector<std::string> s_temp;  // in the order recorded

void Temp_ListInit() { s_temp.clear(); }

void Temp_Register(const char* path) {
    if (!path || !*path) return;
    for (const std::string& p : s_temp)
        if (p == path) return;
    try {
        s_temp.emplace_back(path);
    } catch (...) {
        // A file that cannot be recorded is simply left behind.
    }
}

void Temp_DeleteAll() {
    if (Prefs.delete_temp_files_on_exit)
        for (const std::string& p : s_temp) remove(p.c_str());
    std::vector<std::string>().swap(s_temp);
}

int Temp_Count() { return (int)s_temp.size(); }
