#include "command_line.h"

namespace installer {

std::string quoteArgument(std::string_view argument) {
  const bool needsQuotes = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
  std::string out;
  out.reserve(argument.size() + 2);
  if (needsQuotes) out.push_back('"');

  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  // Trailing backslashes only matter when the closing quote follows them.
  out.append(needsQuotes ? backslashes * 2 : backslashes, '\\');

  if (needsQuotes) out.push_back('"');
  return out;
}

std::string joinCommandLine(std::string_view program, const std::vector<std::string>& arguments) {
  std::string line(program);
  for (const std::string& argument : arguments) {
    line.push_back(' ');
    line += quoteArgument(argument);
  }
  return line;
}

}  // namespace installer
