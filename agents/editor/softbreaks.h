// Soft line breaks (CR CR LF, put in by a wrapping edit control) never reach a saved script.
#pragma once
#include <string>
#include <string_view>

// The text without its soft line breaks; hard ones (CR LF) stay.
std::string QuillRemoveSoftBreaks(std::string_view text);
