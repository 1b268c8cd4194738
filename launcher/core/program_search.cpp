#include "program_search.h"

#include <optional>
#include <vector>

#include "ascii.h"
#include "windows_path.h"

namespace installer {
namespace {

std::vector<std::string> splitList(std::string_view list) {
  // A PATH entry may be quoted so that it can hold a semicolon.
  std::vector<std::string> items;
  std::string item;
  bool quoted = false;
  for (char c : list) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      items.push_back(std::move(item));
      item.clear();
    } else {
      item.push_back(c);
    }
  }
  items.push_back(std::move(item));
  return items;
}

std::vector<std::string> executableExtensions(const Environment& environment) {
  std::vector<std::string> extensions;
  for (std::string& extension : splitList(lookupVariable(environment, "PATHEXT").value_or(""))) {
    if (extension.empty()) continue;
    if (extension.front() != '.') extension.insert(extension.begin(), '.');
    extensions.push_back(toLowerAscii(extension));
  }
  if (extensions.empty()) extensions = {".com", ".exe", ".bat", ".cmd"};
  return extensions;
}

std::optional<std::string> candidateIn(const std::string& folder, std::string_view name,
                                       const std::vector<std::string>& extensions, FileProbe& files) {
  for (const std::string& extension : extensions) {
    std::string path = joinPath(folder, std::string(name) + extension);
    if (files.isFile(path)) return path;
  }
  return std::nullopt;
}

Failure relativeFailure(std::string_view name) {
  return {"exec: \"" + std::string(name) + "\": cannot run executable found relative to current directory"};
}

}  // namespace

Outcome<std::string> findProgram(std::string_view name, const std::string& currentFolder,
                                 const Environment& environment, FileProbe& files) {
  const std::vector<std::string> extensions = executableExtensions(environment);

  std::optional<std::string> remembered;
  if (!lookupVariable(environment, "NoDefaultCurrentDirectoryInExePath"))
    remembered = candidateIn(currentFolder, name, extensions, files);

  for (const std::string& folder : splitList(lookupVariable(environment, "PATH").value_or(""))) {
    if (folder.empty()) continue;
    std::optional<std::string> candidate = candidateIn(folder, name, extensions, files);
    if (!candidate) continue;
    if (remembered) {
      if (files.isSameFile(*remembered, *candidate)) return *candidate;
      return relativeFailure(name);
    }
    if (isAbsolutePath(folder)) return *candidate;
    remembered = std::move(candidate);
  }

  if (remembered) return relativeFailure(name);
  return Failure{"exec: \"" + std::string(name) + "\": executable file not found in %PATH%"};
}

}  // namespace installer
