#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace installer {

// The Windows C runtime's splitting of a command line into argv, written
// from its documented rules as the reference the quoting is checked
// against:
// - The program name ends at the first space or tab outside double quotes;
//   the quotes are dropped and backslashes are plain characters in it.
// - After it, white space (space, tab) outside quotes separates arguments.
// - 2n backslashes before a double quote give n backslashes and the quote
//   opens or closes quoting; 2n+1 give n backslashes and a literal quote.
// - Inside quotes, two double quotes in a row give one literal quote and
//   quoting goes on.
// - Backslashes not before a double quote are literal.
inline std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  auto blank = [&](std::size_t at) { return at < line.size() && (line[at] == ' ' || line[at] == '\t'); };

  std::string program;
  for (bool quoted = false; i < line.size() && (quoted || !blank(i)); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else
      program.push_back(line[i]);
  }
  args.push_back(std::move(program));

  while (true) {
    while (blank(i)) ++i;
    if (i >= line.size()) return args;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(i))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == '"') {
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          arg.push_back('"');
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg.push_back('"');
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(backslashes, '\\');
        if (i < line.size() && (quoted || !blank(i))) arg.push_back(line[i++]);
      }
    }
    args.push_back(std::move(arg));
  }
}

}  // namespace installer
