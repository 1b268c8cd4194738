#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace installer {

// Writes one argument so that the system's argument splitting gives it back
// unchanged: an empty argument, or one with a space or tab, goes in double
// quotes; a double quote inside gets a backslash, and the backslashes that
// stand before a double quote (or before the closing quote) are doubled.
std::string quoteArgument(std::string_view argument);

// The program name as given, then each argument quoted, separated by single
// spaces.
std::string joinCommandLine(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace installer
