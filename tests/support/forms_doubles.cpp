// The recorders' log and answers for the formatter's and the HTML object's tests.
#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "support/fmt_doubles.h"

namespace fmtdoubles {
std::vector<std::string> calls;
bool map_fails;
std::map<std::string, ImageMap> maps;
bool map_begin_fails;
void Reset() {
    calls.clear();
    map_fails = false;
    maps.clear();
    map_begin_fails = false;
}
}  // namespace fmtdoubles
