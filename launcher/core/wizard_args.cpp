#include "wizard_args.h"

namespace installer {

WizardArgs buildWizardArgs(const std::string& scriptPath, const std::string& archivePath,
                           const Config& config, bool silent) {
  WizardArgs args = {
      "-NoProfile", "-ExecutionPolicy", "Bypass",     "-WindowStyle", "Hidden",
      "-File",      scriptPath,         "-Zip",       archivePath,    "-App",
      config.App,   "-Entry",           config.Entry, "-Title",       config.Title,
      "-ShortcutName", config.Shortcut,
  };
  if (silent) args.push_back("-Silent");
  return args;
}

bool readSilentSwitch(const Environment& environment) {
  return lookupVariable(environment, "INSTALLER_SILENT") == "1";
}

}  // namespace installer
