#include "windows_argument_split.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

// The reference splitter has to be right before the quoting can be judged by
// it: these are the C runtime's own documented examples, plus the program
// name's rules.
struct SplitCase {
  const char* line;
  std::vector<std::string> argv;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << "[" << c.line << "]"; }

class SplitWindowsCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsCommandLineTest, GivesTheRuntimesArgv) {
  EXPECT_EQ(splitWindowsCommandLine(GetParam().line), GetParam().argv);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsCommandLineTest,
    testing::Values(SplitCase{R"(p "abc" d e)", {"p", "abc", "d", "e"}},
                    SplitCase{R"(p a\\b d"e f"g h)", {"p", R"(a\\b)", "de fg", "h"}},
                    SplitCase{R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
                    SplitCase{R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
                    SplitCase{R"(p a"b"" c d)", {"p", R"(ab" c d)"}},
                    SplitCase{"p \t x\t\ty ", {"p", "x", "y"}},
                    SplitCase{R"(p "" "")", {"p", "", ""}},
                    SplitCase{R"(p a\)", {"p", R"(a\)"}},
                    SplitCase{R"("C:\Program Files\p.exe" x)", {R"(C:\Program Files\p.exe)", "x"}},
                    SplitCase{R"(C:\a\"b c)", {R"(C:\a\b c)"}},
                    SplitCase{"", {""}}));

}  // namespace
}  // namespace installer
