#pragma once

#include <string>
#include <string_view>

namespace installer {

// Letter case folded for A to Z only: the keys, variable names and file
// extensions compared this way are ASCII in practice.
char toLowerAscii(char c);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace installer
