#pragma once

#include <string>
#include <vector>

#include "config.h"
#include "environment.h"

namespace installer {

// The host the wizard runs under, by its short name.
inline constexpr std::string_view kWizardHost = "powershell";

// Everything the launcher tells the wizard: host options, the script, then
// the script's named parameters. Seventeen entries, or eighteen in silent
// mode.
using WizardArgs = std::vector<std::string>;

// The vector for the staged script and archive and the loaded configuration.
// Empty values keep their places: the wizard, not the launcher, refuses them.
WizardArgs buildWizardArgs(const std::string& scriptPath, const std::string& archivePath,
                           const Config& config, bool silent);

// True when INSTALLER_SILENT (any letter case) is exactly "1".
bool readSilentSwitch(const Environment& environment);

}  // namespace installer
