#include "windows_path.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(IsAbsolutePathTest, DriveWithSeparatorOrTwoLeadingSeparators) {
  const std::pair<const char*, bool> cases[] = {
      {R"(C:\Windows)", true}, {"c:/x", true},        {R"(\\server\share)", true}, {R"(\\?\C:\x)", true},
      {"C:", false},           {"C:x", false},        {R"(\x)", false},            {"x", false},
      {R"(.\x)", false},       {R"(..\x)", false},    {"", false},                 {"1:\\x", false},
  };
  for (const auto& [path, absolute] : cases) EXPECT_EQ(isAbsolutePath(path), absolute) << path;
}

TEST(JoinPathTest, OneSeparatorBetween) {
  EXPECT_EQ(joinPath(R"(C:\Temp)", "setup_1"), R"(C:\Temp\setup_1)");
  EXPECT_EQ(joinPath(R"(C:\Temp\)", "setup_1"), R"(C:\Temp\setup_1)");
  EXPECT_EQ(joinPath("C:/Temp/", "a"), "C:/Temp/a");
  EXPECT_EQ(joinPath("C:", "a"), "C:a");
  EXPECT_EQ(joinPath("", "a"), "a");
  EXPECT_EQ(joinPath("tools", "p.exe"), R"(tools\p.exe)");
}

}  // namespace
}  // namespace installer
