#pragma once

#include <map>
#include <set>
#include <string>

#include "ascii.h"
#include "program_search.h"

namespace installer {

// A file system of named files, compared the way Windows compares paths
// (ignoring case). Relative paths are taken from `currentFolder`. Two paths
// are the same file when they name one entry or are declared aliases.
class FakeFiles : public FileProbe {
 public:
  std::string currentFolder = "C:\\work";
  std::set<std::string> files;                  // lower-cased absolute paths
  std::map<std::string, std::string> aliases;   // lower-cased path -> the file it is
  std::set<std::string> probed;                 // every path asked about

  void add(const std::string& path) { files.insert(toLowerAscii(path)); }

  bool isFile(const std::string& path) override {
    probed.insert(path);
    return files.count(identity(path)) > 0;
  }

  bool isSameFile(const std::string& a, const std::string& b) override { return identity(a) == identity(b); }

 private:
  std::string absolute(const std::string& path) const {
    if (path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'))) return path;
    std::string p = path;
    if (p.rfind(".\\", 0) == 0) p = p.substr(2);
    return currentFolder + "\\" + p;
  }
  std::string identity(const std::string& path) const {
    std::string p = toLowerAscii(absolute(path));
    auto it = aliases.find(p);
    return it == aliases.end() ? p : it->second;
  }
};

}  // namespace installer
