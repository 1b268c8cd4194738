#include "command_line.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

// The system's splitting of the arguments after the program name: white
// space separates outside quotes; 2n backslashes before a quote give n and
// the quote toggles quoting, 2n+1 give n and a literal quote; other
// backslashes are literal; "" inside quotes gives one literal quote.
std::vector<std::string> splitArguments(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  auto blank = [&](std::size_t at) { return at < line.size() && (line[at] == ' ' || line[at] == '\t'); };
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
  const std::vector<std::string> back = splitArguments("x " + quoteArgument(GetParam().argument) + " y");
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
  std::vector<std::string> back = splitArguments(joinCommandLine("powershell", args));
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "powershell");
  back.erase(back.begin());
  EXPECT_EQ(back, args);
}

}  // namespace
}  // namespace installer
