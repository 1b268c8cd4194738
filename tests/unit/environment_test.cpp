#include "environment.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(ParseEnvironmentTest, SplitsAtTheFirstEqualsAfterTheNameStart) {
  EXPECT_EQ(parseEnvironment({"PATH=C:\\a;C:\\b", "=C:=C:\\work", "EMPTY=", "X=a=b", "BARE"}),
            (Environment{{"PATH", "C:\\a;C:\\b"}, {"=C:", "C:\\work"}, {"EMPTY", ""}, {"X", "a=b"}, {"BARE", ""}}));
}

TEST(LookupVariableTest, IgnoresLetterCaseAndPrefersTheLast) {
  const Environment environment{{"Path", "first"}, {"TEMP", "t"}, {"PATH", "last"}};
  EXPECT_EQ(lookupVariable(environment, "path"), "last");
  EXPECT_EQ(lookupVariable(environment, "temp"), "t");
  EXPECT_EQ(lookupVariable(environment, "TMP"), std::nullopt);
  EXPECT_EQ(lookupVariable({{"E", ""}}, "E"), "");
}

struct ChildCase {
  const char* label;
  Environment parent;
  Environment child;
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.label; }

class ChildEnvironmentTest : public testing::TestWithParam<ChildCase> {};

TEST_P(ChildEnvironmentTest, CollapsesTwinsAndSuppliesSystemRoot) {
  EXPECT_EQ(childEnvironment(GetParam().parent, R"(C:\Windows)"), GetParam().child);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildEnvironmentTest,
    testing::Values(
        ChildCase{"unchanged",
                  {{"SystemRoot", R"(D:\Win)"}, {"PATH", "p"}},
                  {{"SystemRoot", R"(D:\Win)"}, {"PATH", "p"}}},
        ChildCase{"twins keep only the last, in its place",
                  {{"Path", "a"}, {"X", "1"}, {"PATH", "b"}, {"SYSTEMROOT", "s"}, {"path", "c"}},
                  {{"X", "1"}, {"SYSTEMROOT", "s"}, {"path", "c"}}},
        ChildCase{"names starting with equals are kept",
                  {{"=C:", R"(C:\work)"}, {"=D:", R"(D:\)"}, {"SystemRoot", "s"}},
                  {{"=C:", R"(C:\work)"}, {"=D:", R"(D:\)"}, {"SystemRoot", "s"}}},
        ChildCase{"missing SYSTEMROOT added", {{"PATH", "p"}}, {{"PATH", "p"}, {"SYSTEMROOT", R"(C:\Windows)"}}},
        ChildCase{"empty parent", {}, {{"SYSTEMROOT", R"(C:\Windows)"}}}));

}  // namespace
}  // namespace installer
