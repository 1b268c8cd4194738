#pragma once

#include <cstdint>

#include "platform.h"

namespace installer {

// Exit code of a run that failed before the wizard ran to an end.
inline constexpr std::uint32_t kLauncherFailed = 1;

// The whole of the launcher: loads the configuration, stages the archive and
// the script in a fresh temporary folder, runs the wizard there and waits,
// shows an error box for any failure, and removes the folder.
//
// Returns the process's exit code: 0 when the wizard ended with 0, the
// wizard's own code when it ended with another, and kLauncherFailed when the
// launcher failed before or while starting it. Callers that install silently
// rely on a failure never reading as success.
std::uint32_t run(Platform& platform);

}  // namespace installer
