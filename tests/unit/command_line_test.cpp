#include "command_line.h"

#include <gtest/gtest.h>

#include "windows_argument_split.h"

namespace installer {
namespace {

struct QuoteCase {
  std::string argument;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << "[" << c.argument << "]"; }

class QuoteArgumentTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteArgumentTest, WritesTheConventionalForm) {
  EXPECT_EQ(quoteArgument(GetParam().argument), GetParam().quoted);
}

TEST_P(QuoteArgumentTest, SplitsBackToTheSameArgument) {
  const std::vector<std::string> back = splitWindowsCommandLine("x " + quoteArgument(GetParam().argument) + " y");
  ASSERT_EQ(back.size(), 3u) << quoteArgument(GetParam().argument);
  EXPECT_EQ(back[1], GetParam().argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteArgumentTest,
    testing::Values(QuoteCase{"-NoProfile", "-NoProfile"}, QuoteCase{"", "\"\""},
                    QuoteCase{"Tilo 安装向导", "\"Tilo 安装向导\""}, QuoteCase{"a\tb", "\"a\tb\""},
                    QuoteCase{R"(a"b)", R"(a\"b)"}, QuoteCase{R"(a b"c)", R"("a b\"c")"},
                    QuoteCase{R"(C:\x\)", R"(C:\x\)"}, QuoteCase{R"(C:\a b\)", R"("C:\a b\\")"},
                    QuoteCase{R"(C:\a b\\)", R"("C:\a b\\\\")"}, QuoteCase{R"(a\\"b)", R"(a\\\\\"b)"},
                    QuoteCase{R"(\\server\share\x)", R"(\\server\share\x)"}, QuoteCase{"\"", R"(\")"},
                    QuoteCase{" ", "\" \""}, QuoteCase{R"(a\b c)", R"("a\b c")"},
                    QuoteCase{"启动面板", "启动面板"}));

TEST(JoinCommandLineTest, ProgramNameThenQuotedArgumentsBySingleSpaces) {
  EXPECT_EQ(joinCommandLine("powershell", {"-File", R"(C:\T mp\w.ps1)", "", "-Silent"}),
            R"(powershell -File "C:\T mp\w.ps1" "" -Silent)");
}

TEST(JoinCommandLineTest, WholeWizardVectorRoundTrips) {
  const std::vector<std::string> args = {"-File", R"(C:\Users\Ann Lee\AppData\Local\Temp\setup_1\wizard.ps1)",
                                         "-App",  "",
                                         "-Title", "Tilo 安装向导",
                                         "-ShortcutName", R"(say "hi" \)"};
  std::vector<std::string> back = splitWindowsCommandLine(joinCommandLine("powershell", args));
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "powershell");
  back.erase(back.begin());
  EXPECT_EQ(back, args);
}

}  // namespace
}  // namespace installer
