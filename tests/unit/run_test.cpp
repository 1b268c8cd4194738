#include "run.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "xz_fixtures.h"

namespace installer {
namespace {

const std::string kStaging = R"(C:\Users\Ann Lee\AppData\Local\Temp\setup_7)";
const std::string kArchive = kStaging + R"(\payload.zip)";
const std::string kScript = kStaging + R"(\wizard.ps1)";
const std::string kHost = R"(C:\Windows\System32\WindowsPowerShell\v1.0\powershell.exe)";
const std::string kCommandLine = "powershell -NoProfile -ExecutionPolicy Bypass -WindowStyle Hidden -File \"" +
                                 kScript + "\" -Zip \"" + kArchive +
                                 "\" -App Tilo -Entry Tilo.exe -Title \"Tilo 安装向导\" -ShortcutName \"Tilo 启动面板\"";

std::u16string u16(const std::string& utf8) { return toUtf16(utf8); }

TEST(RunTest, SuccessfulWizardStagesRunsAndRemovesSilently) {
  FakePlatform platform;
  platform.processEnd = {0, "some output the user never sees"};

  EXPECT_EQ(run(platform), 0u);

  EXPECT_EQ(platform.log, (std::vector<std::string>{"create " + kStaging, "write " + kArchive, "write " + kScript,
                                                    "run " + kCommandLine, "remove " + kStaging}));
  EXPECT_EQ(platform.written[kArchive], platform.assets["payload.zip"]);
  EXPECT_EQ(platform.written[kScript], platform.assets["wizard.ps1"]);
  ASSERT_EQ(platform.started.size(), 1u);
  EXPECT_EQ(platform.started[0].program, kHost);
  EXPECT_EQ(platform.started[0].workingFolder, kStaging);
  EXPECT_TRUE(platform.notices.empty());
}

TEST(RunTest, CompressedArchiveIsStagedDecoded) {
  FakePlatform platform;
  platform.assets["payload.zip"] = fixtures::stream("small-joined");
  EXPECT_EQ(run(platform), 0u);
  EXPECT_EQ(platform.log, (std::vector<std::string>{"create " + kStaging, "write " + kArchive, "write " + kScript,
                                                    "run " + kCommandLine, "remove " + kStaging}));
  EXPECT_EQ(platform.written[kArchive], fixtures::decoded("small-joined"));
  EXPECT_TRUE(platform.notices.empty());
}

// The wizard as the packer carries it, compressed after it was signed: the
// staged script is the one it was made from, its signature block and all,
// and the host is started on it.
class CompressedWizardTest : public testing::TestWithParam<const char*> {};

TEST_P(CompressedWizardTest, IsStagedAsTheScriptItWasMadeFrom) {
  FakePlatform platform;
  platform.assets["payload.zip"] = fixtures::stream("small-joined");
  platform.assets["wizard.ps1"] = fixtures::stream(GetParam());
  EXPECT_EQ(run(platform), 0u);
  EXPECT_EQ(platform.log, (std::vector<std::string>{"create " + kStaging, "write " + kArchive, "write " + kScript,
                                                    "run " + kCommandLine, "remove " + kStaging}));
  const std::string script = fixtures::decoded(GetParam());
  EXPECT_TRUE(platform.written[kScript] == script) << "the staged wizard differs from the script packed";
  EXPECT_LT(platform.assets["wizard.ps1"].size(), script.size() / 2);
  EXPECT_EQ(script.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_TRUE(platform.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, CompressedWizardTest, testing::Values("wizard-unsigned", "wizard-signed"),
                         [](const auto& row) { return std::string(row.index == 0 ? "unsigned" : "signed"); });

TEST(RunTest, SignedWizardKeepsItsSignatureBlock) {
  const std::string signedScript = fixtures::decoded("wizard-signed");
  const std::string unsignedScript = fixtures::decoded("wizard-unsigned");
  ASSERT_GT(signedScript.size(), unsignedScript.size());
  EXPECT_EQ(signedScript.substr(0, unsignedScript.size()), unsignedScript);
  EXPECT_NE(signedScript.find("# SIG # Begin signature block"), std::string::npos);
}

TEST(RunTest, SilentSwitchReachesTheCommandLine) {
  FakePlatform platform;
  platform.env.push_back({"installer_silent", "1"});
  EXPECT_EQ(run(platform), 0u);
  ASSERT_EQ(platform.started.size(), 1u);
  EXPECT_EQ(platform.started[0].commandLine, kCommandLine + " -Silent");
}

TEST(RunTest, ChildGetsTheCollapsedEnvironmentWithSystemRoot) {
  FakePlatform platform;
  platform.env = {{"PATH", R"(C:\Windows\System32\WindowsPowerShell\v1.0)"}, {"tmp", "a"}, {"TMP", "b"}};
  EXPECT_EQ(run(platform), 0u);
  ASSERT_EQ(platform.started.size(), 1u);
  EXPECT_EQ(platform.started[0].environment,
            (Environment{{"PATH", R"(C:\Windows\System32\WindowsPowerShell\v1.0)"}, {"TMP", "b"},
                         {"SYSTEMROOT", R"(C:\Windows)"}}));
}

TEST(RunTest, MissingConfigurationStillStagesAndStartsWithEmptyValues) {
  FakePlatform platform;
  platform.assets.erase("app.json");
  EXPECT_EQ(run(platform), 0u);
  ASSERT_EQ(platform.started.size(), 1u);
  EXPECT_NE(platform.started[0].commandLine.find(" -App \"\" -Entry \"\" -Title \"\" -ShortcutName \"\""),
            std::string::npos);
}

TEST(RunTest, TakenNamesAreRedrawn) {
  FakePlatform platform;
  platform.randomNumbers = {1, 2, 3};
  platform.takenFolders = {R"(C:\Users\Ann Lee\AppData\Local\Temp\setup_1)",
                           R"(C:\Users\Ann Lee\AppData\Local\Temp\setup_2)"};
  EXPECT_EQ(run(platform), 0u);
  EXPECT_EQ(platform.log.front(), "create C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\setup_1");
  EXPECT_EQ(platform.log.back(), "remove C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\setup_3");
}

TEST(RunTest, GivesUpAfterTenThousandTakenNames) {
  FakePlatform platform;
  platform.takenFolders = {kStaging};
  EXPECT_EQ(run(platform), kLauncherFailed);
  EXPECT_EQ(platform.draws, 10000);
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), "create " + kStaging), 10000);
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].text,
            u16("创建临时目录失败：create folder C:\\Users\\Ann Lee\\AppData\\Local\\Temp\\setup_*: every name "
                "tried is taken"));
  EXPECT_EQ(platform.log.back(), "notice");  // nothing was created, so nothing is removed
}

// One row per way the run can fail: what breaks, the notice it must show,
// and what the log must end with.
struct FailureCase {
  const char* label;
  std::function<void(FakePlatform&)> breakIt;
  std::string noticeText;
  std::uint32_t exitCode;
  std::vector<std::string> logTail;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class RunFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(RunFailureTest, ShowsOneNoticeThenRemovesTheFolder) {
  FakePlatform platform;
  GetParam().breakIt(platform);

  EXPECT_EQ(run(platform), GetParam().exitCode);

  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].caption, u"错误");
  EXPECT_EQ(platform.notices[0].text, u16(GetParam().noticeText));
  const std::vector<std::string>& tail = GetParam().logTail;
  ASSERT_GE(platform.log.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(platform.log.end() - static_cast<std::ptrdiff_t>(tail.size()), platform.log.end()),
            tail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunFailureTest,
    testing::Values(
        FailureCase{"temporary folder unknown",
                    [](FakePlatform& p) { p.temporaryFailure = "temporary folder: The system cannot find the path specified."; },
                    "创建临时目录失败：temporary folder: The system cannot find the path specified.",
                    kLauncherFailed,
                    {"notice"}},
        FailureCase{"staging folder cannot be created",
                    [](FakePlatform& p) { p.createFailure = "create folder X: Access is denied."; },
                    "创建临时目录失败：create folder X: Access is denied.",
                    kLauncherFailed,
                    {"create " + kStaging, "notice"}},
        FailureCase{"archive cannot be read",
                    [](FakePlatform& p) { p.assets.erase("payload.zip"); },
                    "读取内置资源失败：find resource payload.zip: not found",
                    kLauncherFailed,
                    {"create " + kStaging, "notice", "remove " + kStaging}},
        FailureCase{"script cannot be read",
                    [](FakePlatform& p) { p.assets.erase("wizard.ps1"); },
                    "读取内置资源失败：find resource wizard.ps1: not found",
                    kLauncherFailed,
                    {"write " + kArchive, "notice", "remove " + kStaging}},
        FailureCase{"archive cannot be written, so no script follows",
                    [](FakePlatform& p) { p.writeFailures[kArchive] = {"write " + kArchive + ": There is not enough space on the disk."}; },
                    "写入临时文件失败：write " + kArchive + ": There is not enough space on the disk.",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "notice", "remove " + kStaging}},
        FailureCase{"compressed archive damaged, so no script follows and no host starts",
                    [](FakePlatform& p) {
                      p.assets["payload.zip"] = fixtures::stream("small-joined");
                      p.assets["payload.zip"][100] ^= 1;
                    },
                    "读取内置资源失败：payload.zip: 安装程序已损坏，请重新下载（数据校验失败）",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "notice", "remove " + kStaging}},
        FailureCase{"compressed archive cut short",
                    [](FakePlatform& p) { p.assets["payload.zip"] = fixtures::stream("small-joined").substr(0, 300); },
                    "读取内置资源失败：payload.zip: 安装程序已损坏，请重新下载（数据不完整）",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "notice", "remove " + kStaging}},
        FailureCase{"disk full while the compressed archive is decoded",
                    [](FakePlatform& p) {
                      p.assets["payload.zip"] = fixtures::stream("small-joined");
                      p.writeFailures[kArchive] = {"write file " + kArchive + ": There is not enough space on the disk.", 10};
                    },
                    "写入临时文件失败：write file " + kArchive + ": There is not enough space on the disk.",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "notice", "remove " + kStaging}},
        FailureCase{"compressed wizard damaged: refused before the host starts",
                    [](FakePlatform& p) {
                      p.assets["wizard.ps1"] = fixtures::stream("wizard-signed");
                      p.assets["wizard.ps1"][p.assets["wizard.ps1"].size() / 2] ^= 0x20;
                    },
                    "读取内置资源失败：wizard.ps1: 安装程序已损坏，请重新下载（数据校验失败）",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"compressed wizard cut short",
                    [](FakePlatform& p) {
                      const std::string whole = fixtures::stream("wizard-unsigned");
                      p.assets["wizard.ps1"] = whole.substr(0, whole.size() - 20);
                    },
                    "读取内置资源失败：wizard.ps1: 安装程序已损坏，请重新下载（数据不完整）",
                    kLauncherFailed,
                    {"create " + kStaging, "write " + kArchive, "write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"script cannot be written",
                    [](FakePlatform& p) { p.writeFailures[kScript] = {"create " + kScript + ": Access is denied."}; },
                    "写入临时文件失败：create " + kScript + ": Access is denied.",
                    kLauncherFailed,
                    {"write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"host not on PATH",
                    [](FakePlatform& p) { p.env = {{"PATH", R"(C:\nothing)"}}; },
                    "安装失败：exec: \"powershell\": executable file not found in %PATH%\n",
                    kLauncherFailed,
                    {"write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"another powershell in the current folder",
                    [](FakePlatform& p) { p.files.add(R"(C:\work\powershell.exe)"); },
                    "安装失败：exec: \"powershell\": cannot run executable found relative to current directory\n",
                    kLauncherFailed,
                    {"write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"host cannot be started",
                    [](FakePlatform& p) { p.startFailure = "start C:\\x\\powershell.exe: Access is denied."; },
                    "安装失败：start C:\\x\\powershell.exe: Access is denied.\n",
                    kLauncherFailed,
                    {"run " + kCommandLine, "notice", "remove " + kStaging}},
        FailureCase{"configuration value with a zero character is never started",
                    [](FakePlatform& p) { p.assets["app.json"] = R"({"app":"Ti\u0000lo"})"; },
                    "安装失败：start " + kHost + ": an argument holds a zero character\n",
                    kLauncherFailed,
                    {"write " + kScript, "notice", "remove " + kStaging}},
        FailureCase{"host ends with 1",
                    [](FakePlatform& p) { p.processEnd = {1, "Do-Install : boom\r\n"}; },
                    "安装失败：exit status 1\nDo-Install : boom\r\n",
                    1,
                    {"run " + kCommandLine, "notice", "remove " + kStaging}},
        FailureCase{"host crashes",
                    [](FakePlatform& p) { p.processEnd = {3221225477u, ""}; },
                    "安装失败：exit status 0xc0000005\n",
                    3221225477u,
                    {"run " + kCommandLine, "notice", "remove " + kStaging}},
        FailureCase{"host output not UTF-8 is read in the console's code page",
                    [](FakePlatform& p) { p.processEnd = {2, "\xB4\xED\xCE\xF3"}; },
                    "安装失败：exit status 2\n错误",
                    2,
                    {"run " + kCommandLine, "notice", "remove " + kStaging}}),
    [](const auto& row) { return "row" + std::to_string(row.index); });

TEST(RunTest, UTF8OutputNeverReachesTheCodePage) {
  FakePlatform platform;
  platform.processEnd = {1, "解压失败：磁盘已满\r\nboom\r\n"};
  EXPECT_EQ(run(platform), 1u);
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].text, u16("安装失败：exit status 1\n解压失败：磁盘已满\r\nboom\r\n"));
  EXPECT_TRUE(platform.decodedInCodePage.empty());
}

TEST(RunTest, OutputWithAZeroByteShowsABoxWithoutText) {
  FakePlatform platform;
  platform.processEnd = {1, std::string("e\0r\0r\0", 6)};
  EXPECT_EQ(run(platform), 1u);
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].text, std::nullopt);
  EXPECT_EQ(platform.notices[0].caption, u"错误");
  EXPECT_EQ(platform.log.back(), "remove " + kStaging);
}

}  // namespace
}  // namespace installer
