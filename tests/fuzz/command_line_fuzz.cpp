// Quoting of the wizard's command line on arbitrary arguments.
//
// The input is a list of arguments separated by zero bytes (an empty input is
// the empty list), so every argument is free of the zero character, which no
// command line can carry. Joined after the program name, the line must split
// back, under the C runtime's rules, into exactly the program name and that
// list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "property.h"
#include "windows_argument_split.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  if (!input.empty()) {
    for (std::size_t start = 0;;) {
      const std::size_t end = input.find('\0', start);
      arguments.emplace_back(input.substr(start, end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  const std::string line = installer::joinCommandLine("powershell", arguments);
  std::vector<std::string> expected{"powershell"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  FUZZ_CHECK(installer::splitWindowsCommandLine(line) == expected, "the line splits back into the arguments");
  return 0;
}
