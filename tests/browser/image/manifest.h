// The manifest.txt of a fixture directory made at build time: one "name expected width height"
// per line.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct ListedFixture {
    std::string name, expected;
    int32_t width, height;
};

inline std::vector<ListedFixture> ReadManifest(const std::string& dir) {
    std::vector<ListedFixture> list;
    std::ifstream f(dir + "manifest.txt");
    ListedFixture x;
    while (f >> x.name >> x.expected >> x.width >> x.height) list.push_back(x);
    return list;
}
