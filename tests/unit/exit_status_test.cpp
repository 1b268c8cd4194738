#include "exit_status.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(ExitStatusTextTest, DecimalBelow65536HexadecimalFromThere) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {1, "exit status 1"},           {255, "exit status 255"},
      {65535, "exit status 65535"},   {65536, "exit status 0x10000"},
      {3221225477u, "exit status 0xc0000005"}, {0xFFFFFFFFu, "exit status 0xffffffff"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(exitStatusText(code), text) << code;
}

}  // namespace
}  // namespace installer
