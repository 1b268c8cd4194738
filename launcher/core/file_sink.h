#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "outcome.h"

namespace installer {

// A file open for writing, written front to back; closed when destroyed.
class FileSink {
 public:
  virtual ~FileSink() = default;

  // Appends `bytes` to the file, all of them or a failure naming the file.
  virtual Outcome<void> write(std::string_view bytes) = 0;
};

// What staging needs of the file system.
class FileCreator {
 public:
  virtual ~FileCreator() = default;

  // Creates the file, or truncates one that exists, as an ordinary file that
  // its owner may write and everyone read, and opens it for writing.
  virtual Outcome<std::unique_ptr<FileSink>> createFile(const std::string& path) = 0;
};

}  // namespace installer
