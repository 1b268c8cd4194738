#pragma once

#include <string>
#include <string_view>

#include "environment.h"
#include "outcome.h"

namespace installer {

// What the search needs to know of the file system.
class FileProbe {
 public:
  virtual ~FileProbe() = default;

  // True when `path` names an existing file (not a folder). A relative path
  // is taken from the process's current folder.
  virtual bool isFile(const std::string& path) = 0;

  // True when both paths name one and the same file.
  virtual bool isSameFile(const std::string& a, const std::string& b) = 0;
};

// Finds the file to run for a bare program name, such as "powershell".
//
// Each folder is tried with every extension of PATHEXT in turn (lower-cased,
// a missing leading dot added; ".com;.exe;.bat;.cmd" when it lists none);
// the first existing file is that folder's candidate. Folders come in this
// order: `currentFolder`, unless a variable NoDefaultCurrentDirectoryInExePath
// exists, then the non-empty entries of PATH. A candidate from an absolute
// PATH entry is the answer. One from the current folder or a relative PATH
// entry is only remembered: a program found beside the user's working files
// must not win over the one PATH names. The next candidate along PATH then
// ends the search: the answer if it is the very same file, otherwise the
// failure `exec: "<name>": cannot run executable found relative to current
// directory`, which is also the failure when PATH runs out with a candidate
// remembered; without one it is `exec: "<name>": executable file not found
// in %PATH%`.
Outcome<std::string> findProgram(std::string_view name, const std::string& currentFolder,
                                 const Environment& environment, FileProbe& files);

}  // namespace installer
