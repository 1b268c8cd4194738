#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "asset_store.h"
#include "file_sink.h"

namespace installer {

// Which side of staging failed: the carried file could not be had whole
// (missing, damaged, cut short), or the staged copy could not be written.
enum class StagingStep { kRead, kWrite };

struct StagingFailure {
  StagingStep step;
  std::string text;  // fit to follow the notice's prefix for `step`
};

// Writes the carried file `name` to `path`, in the form the wizard reads.
// A file carried as one .xz stream is decoded while it is written, in
// bounded pieces, its checks compared on the way; any other file is written
// as it is carried, in a single write. A stream that is damaged, cut short
// or asks for what the decoder does not take is a read failure whose text
// names the file and tells the user to download the installer again; what
// was written of it by then stays for the caller's clean-up to remove.
// Nothing when the file is staged whole.
std::optional<StagingFailure> stageAsset(AssetStore& assets, FileCreator& files, std::string_view name,
                                         const std::string& path);

}  // namespace installer
