#include "wizard_args.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

const Config kDelivered{"Tilo", "Tilo.exe", "Tilo 安装向导", "Tilo 启动面板"};

TEST(BuildWizardArgsTest, InteractiveVectorHasSeventeenEntriesInOrder) {
  const WizardArgs args = buildWizardArgs(R"(C:\Users\A B\Temp\setup_7\wizard.ps1)",
                                          R"(C:\Users\A B\Temp\setup_7\payload.zip)", kDelivered, false);
  const WizardArgs expected = {"-NoProfile", "-ExecutionPolicy", "Bypass", "-WindowStyle", "Hidden", "-File",
                               R"(C:\Users\A B\Temp\setup_7\wizard.ps1)", "-Zip",
                               R"(C:\Users\A B\Temp\setup_7\payload.zip)", "-App", "Tilo", "-Entry", "Tilo.exe",
                               "-Title", "Tilo 安装向导", "-ShortcutName", "Tilo 启动面板"};
  EXPECT_EQ(args, expected);
}

TEST(BuildWizardArgsTest, SilentAppendsTheSwitch) {
  const WizardArgs args = buildWizardArgs("s", "z", kDelivered, true);
  ASSERT_EQ(args.size(), 18u);
  EXPECT_EQ(args[16], "Tilo 启动面板");
  EXPECT_EQ(args[17], "-Silent");
}

TEST(BuildWizardArgsTest, EmptyValuesKeepTheirPlaces) {
  Config config = kDelivered;
  config.Entry.clear();
  const WizardArgs args = buildWizardArgs("s", "z", config, false);
  ASSERT_EQ(args.size(), 17u);
  EXPECT_EQ(args[11], "-Entry");
  EXPECT_EQ(args[12], "");
  EXPECT_EQ(args[13], "-Title");
  EXPECT_EQ(args[14], "Tilo 安装向导");
}

struct SilentCase {
  const char* label;
  Environment environment;
  bool silent;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.label; }

class SilentSwitchTest : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentSwitchTest, OnlyExactlyOneMeansSilent) {
  EXPECT_EQ(readSilentSwitch(GetParam().environment), GetParam().silent);
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentSwitchTest,
                         testing::Values(SilentCase{"unset", {{"PATH", "C:\\"}}, false},
                                         SilentCase{"one", {{"INSTALLER_SILENT", "1"}}, true},
                                         SilentCase{"name in other case", {{"installer_Silent", "1"}}, true},
                                         SilentCase{"empty", {{"INSTALLER_SILENT", ""}}, false},
                                         SilentCase{"zero", {{"INSTALLER_SILENT", "0"}}, false},
                                         SilentCase{"true", {{"INSTALLER_SILENT", "true"}}, false},
                                         SilentCase{"yes", {{"INSTALLER_SILENT", "yes"}}, false},
                                         SilentCase{"01", {{"INSTALLER_SILENT", "01"}}, false},
                                         SilentCase{"11", {{"INSTALLER_SILENT", "11"}}, false},
                                         SilentCase{"space before", {{"INSTALLER_SILENT", " 1"}}, false},
                                         SilentCase{"space after", {{"INSTALLER_SILENT", "1 "}}, false}));

}  // namespace
}  // namespace installer
