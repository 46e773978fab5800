// A compact text form of a Document's element chain, for comparing formatter output in tests.
#pragma once
#include <string>

struct Document;

// One line per element in chain order: the kind, the text in quotes when it has any, the flags
// in hex when not 0, and the box when `boxes` is set. Example: 1 "Hello" f=0x2 [0,0,35,12]
std::string DumpElements(const Document* doc, bool boxes = false);
