#include "program_search.h"

#include <gtest/gtest.h>

#include "fake_files.h"

namespace installer {
namespace {

constexpr char kNotFound[] = "exec: \"powershell\": executable file not found in %PATH%";
constexpr char kRelative[] = "exec: \"powershell\": cannot run executable found relative to current directory";
constexpr char kSystemHost[] = R"(C:\Windows\System32\WindowsPowerShell\v1.0\powershell.exe)";
constexpr char kSystemFolder[] = R"(C:\Windows\System32\WindowsPowerShell\v1.0)";

struct SearchCase {
  const char* label;
  std::vector<std::string> files;  // existing files, absolute
  Environment environment;
  std::string expected;  // the path found, or the failure text
  std::map<std::string, std::string> aliases = {};
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.label; }

class FindProgramTest : public testing::TestWithParam<SearchCase> {};

TEST_P(FindProgramTest, FindsTheExpectedFileOrFails) {
  FakeFiles fs;
  for (const std::string& f : GetParam().files) fs.add(f);
  fs.aliases = GetParam().aliases;
  Outcome<std::string> found = findProgram("powershell", fs.currentFolder, GetParam().environment, fs);
  EXPECT_EQ(found ? *found : found.failure(), GetParam().expected);
}

const Variable kPathToHost{"Path", kSystemFolder};

INSTANTIATE_TEST_SUITE_P(
    Cases, FindProgramTest,
    testing::Values(
        SearchCase{"on PATH", {kSystemHost}, {kPathToHost}, kSystemHost},
        SearchCase{"missing", {}, {kPathToHost}, kNotFound},
        SearchCase{"no PATH at all", {kSystemHost}, {}, kNotFound},
        SearchCase{"first PATH folder that has it wins",
                   {R"(C:\a\powershell.exe)", R"(C:\b\powershell.exe)"},
                   {{"PATH", R"(C:\none;C:\b;C:\a)"}},
                   R"(C:\b\powershell.exe)"},
        SearchCase{"empty PATH entries skipped", {kSystemHost}, {{"PATH", std::string(";;") + kSystemFolder + ";"}},
                   kSystemHost},
        SearchCase{"quoted PATH entry with a semicolon",
                   {R"(C:\a;b\powershell.exe)"},
                   {{"PATH", R"("C:\a;b";C:\c)"}},
                   R"(C:\a;b\powershell.exe)"},
        SearchCase{"current folder first, PATH has another",
                   {R"(C:\work\powershell.exe)", kSystemHost},
                   {kPathToHost},
                   kRelative},
        SearchCase{"current folder only", {R"(C:\work\powershell.exe)"}, {kPathToHost}, kRelative},
        SearchCase{"NoDefaultCurrentDirectoryInExePath skips current folder",
                   {R"(C:\work\powershell.exe)", kSystemHost},
                   {kPathToHost, {"NoDefaultCurrentDirectoryInExePath", ""}},
                   kSystemHost},
        SearchCase{"current folder also on PATH is the same file",
                   {R"(C:\work\powershell.exe)"},
                   {{"PATH", R"(C:\work)"}},
                   R"(C:\work\powershell.exe)"},
        SearchCase{"relative PATH entry remembered, then a different file",
                   {R"(C:\work\tools\powershell.exe)", kSystemHost},
                   {{"PATH", std::string(R"(tools;)") + kSystemFolder}},
                   kRelative},
        SearchCase{"relative PATH entry, then the same file by its absolute name",
                   {R"(C:\work\tools\powershell.exe)"},
                   {{"PATH", R"(tools;C:\work\tools)"}},
                   R"(C:\work\tools\powershell.exe)"},
        SearchCase{"drive-relative PATH entry counts as relative",
                   {R"(C:\work\x\powershell.exe)"},
                   {{"PATH", R"(C:x)"}},
                   kRelative,
                   {{R"(c:x\powershell.exe)", R"(c:\work\x\powershell.exe)"}}},
        SearchCase{"hard link on PATH counts as the same file",
                   {R"(C:\work\powershell.exe)", R"(C:\link\powershell.exe)"},
                   {{"PATH", R"(C:\link)"}},
                   R"(C:\link\powershell.exe)",
                   {{R"(c:\link\powershell.exe)", R"(c:\work\powershell.exe)"}}},
        SearchCase{"PATHEXT order decides within a folder",
                   {R"(C:\p\powershell.exe)", R"(C:\p\powershell.bat)"},
                   {{"PATH", R"(C:\p)"}, {"PATHEXT", ".BAT;.EXE"}},
                   R"(C:\p\powershell.bat)"},
        SearchCase{"PATHEXT lower-cased",
                   {R"(C:\p\powershell.exe)"},
                   {{"PATH", R"(C:\p)"}, {"PATHEXT", ".EXE"}},
                   R"(C:\p\powershell.exe)"},
        SearchCase{"PATHEXT entry without dot",
                   {R"(C:\p\powershell.exe)"},
                   {{"PATH", R"(C:\p)"}, {"PATHEXT", "EXE"}},
                   R"(C:\p\powershell.exe)"},
        SearchCase{"PATHEXT empty uses the defaults",
                   {R"(C:\p\powershell.cmd)"},
                   {{"PATH", R"(C:\p)"}, {"PATHEXT", ""}},
                   R"(C:\p\powershell.cmd)"},
        SearchCase{"PATHEXT without .exe misses the host",
                   {R"(C:\p\powershell.exe)"},
                   {{"PATH", R"(C:\p)"}, {"PATHEXT", ".COM;.CMD"}},
                   kNotFound},
        SearchCase{"folder with trailing separator",
                   {R"(C:\p\powershell.exe)"},
                   {{"PATH", R"(C:\p\)"}},
                   R"(C:\p\powershell.exe)"}));

TEST(FindProgramProbeTest, ExtensionsAreTriedInPathextOrderWithLowerCase) {
  FakeFiles fs;
  Environment environment{{"PATH", R"(C:\p)"}, {"PATHEXT", ".Exe;cmd"}, {"NoDefaultCurrentDirectoryInExePath", "1"}};
  EXPECT_FALSE(findProgram("powershell", fs.currentFolder, environment, fs));
  EXPECT_EQ(fs.probed, (std::set<std::string>{R"(C:\p\powershell.exe)", R"(C:\p\powershell.cmd)"}));
}

}  // namespace
}  // namespace installer
