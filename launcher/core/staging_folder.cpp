#include "staging_folder.h"

#include "windows_path.h"

namespace installer {
namespace {

constexpr int kNameAttempts = 10000;

}  // namespace

Outcome<std::string> createStagingFolder(Platform& platform) {
  Outcome<std::string> temporary = platform.temporaryFolder();
  if (!temporary) return Failure{temporary.failure()};

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string folder = joinPath(*temporary, "setup_" + std::to_string(platform.randomNumber()));
    Outcome<FolderCreated> created = platform.createFolder(folder);
    if (!created) return Failure{created.failure()};
    if (*created == FolderCreated::kCreated) return folder;
  }
  return Failure{"create folder " + joinPath(*temporary, "setup_*") + ": every name tried is taken"};
}

}  // namespace installer
