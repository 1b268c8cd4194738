#pragma once

#include <string_view>

#include "outcome.h"

namespace installer {

inline constexpr std::string_view kConfigAsset = "app.json";
inline constexpr std::string_view kArchiveAsset = "payload.zip";
inline constexpr std::string_view kScriptAsset = "wizard.ps1";

// The files carried inside the executable, found by exact name.
class AssetStore {
 public:
  virtual ~AssetStore() = default;

  // Gives the named file's bytes as they were put in, which for the archive
  // may be its .xz form (stageAsset gives the file back from either). The
  // view stays valid for the whole run: it points into the loaded image, so
  // staging reads it without a copy.
  virtual Outcome<std::string_view> readAsset(std::string_view name) = 0;
};

}  // namespace installer
