#pragma once

#include <string>

#include "outcome.h"
#include "platform.h"

namespace installer {

// Creates "setup_<random number>" in the user's temporary folder, drawing
// another number while the name is taken, up to 10000 names in all. Any
// other failure ends the attempt at once.
Outcome<std::string> createStagingFolder(Platform& platform);

// Removes the staging folder when the run leaves its scope, by whatever way
// out, after any notice shown in that scope has been dismissed.
class StagingCleanup {
 public:
  StagingCleanup(Platform& platform, std::string folder) : platform_(platform), folder_(std::move(folder)) {}
  ~StagingCleanup() { platform_.removeTree(folder_); }
  StagingCleanup(const StagingCleanup&) = delete;
  StagingCleanup& operator=(const StagingCleanup&) = delete;

 private:
  Platform& platform_;
  std::string folder_;
};

}  // namespace installer
