// Stand-ins for the style sheet's functions, which are not built yet.
#pragma once

struct StyleSheet;

namespace styledoubles {
extern StyleSheet* sheet;  // what Style_GetSheet answers (null at start)
}  // namespace styledoubles
