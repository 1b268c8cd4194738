#include "exit_status.h"

#include <charconv>

namespace installer {

std::string exitStatusText(std::uint32_t code) {
  char digits[16];
  const bool hex = code >= 65536;
  const auto end = std::to_chars(digits, digits + sizeof digits, code, hex ? 16 : 10).ptr;
  return std::string(hex ? "exit status 0x" : "exit status ") + std::string(digits, end);
}

}  // namespace installer
