// The search for the wizard's host on random PATH, PATHEXT, current folder
// and file sets over the unit tests' fake file system.
//
// The input drives the choices: folders, names and extensions come mostly
// from small pools, so that the files drawn are often the ones the search
// looks for, and now and then as raw bytes. The search ends without a fault,
// and its answer is the one the documented order gives, worked out here
// apart from the core: candidate folders are the current folder (unless
// NoDefaultCurrentDirectoryInExePath exists) and then PATH's non-empty
// entries; each folder's candidate is its first file along PATHEXT; the first
// candidate from an absolute PATH entry is run unless one from the current
// folder or a relative entry came before it, which is then run only when the
// next candidate is the same file. A program found is a file of the set.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "ascii.h"
#include "environment.h"
#include "fake_files.h"
#include "program_search.h"
#include "property.h"
#include "windows_path.h"

namespace {

using installer::Environment;
using installer::FakeFiles;

constexpr const char* kCurrentFolders[] = {R"(C:\work)", R"(C:\work\)", R"(C:\a)", R"(D:\)", R"(\\srv\share)"};

// Where the drawn files live: absolute folders, and drive-relative ones,
// which the fake file system takes as names of their own, so that such a
// PATH entry can find something.
constexpr const char* kFileFolders[] = {R"(C:\work)",
                                        R"(C:\a)",
                                        R"(c:\A)",
                                        R"(C:\b)",
                                        R"(C:\work\tools)",
                                        R"(C:\Windows\System32\WindowsPowerShell\v1.0)",
                                        R"(\\srv\share)",
                                        R"(C:\a;b)",
                                        R"(D:\)",
                                        "C:x",
                                        "C:"};

// PATH entries as a user might write them: absolute, with a trailing
// separator, relative, drive-relative, quoted, empty.
constexpr const char* kPathEntries[] = {R"(C:\work)",
                                        R"(C:\a)",
                                        R"(C:\A\)",
                                        R"(C:\b)",
                                        R"(C:\work\tools)",
                                        R"(C:\Windows\System32\WindowsPowerShell\v1.0)",
                                        R"(\\srv\share)",
                                        R"(\\srv\share\)",
                                        R"("C:\a;b")",
                                        R"("C:\b")",
                                        R"(D:\)",
                                        "tools",
                                        R"(.\tools)",
                                        R"(..\work)",
                                        "C:x",
                                        "C:",
                                        R"(\a)",
                                        "/b",
                                        "",
                                        "\"",
                                        ";"};

constexpr const char* kNames[] = {"powershell", "PowerShell", "POWERSHELL", "pwsh", "powershell.exe", "power shell"};

constexpr const char* kExtensions[] = {".exe", ".EXE", ".com", ".bat", ".cmd", ".Cmd", "", ".", ".ps1", "exe"};

constexpr const char* kPathextItems[] = {".exe", ".EXE", "EXE", ".COM", ".Bat", "cmd", ".ps1", "", ".", "\"", "\".exe\""};

constexpr const char* kNameSpellings[] = {"PATH", "Path", "path", "PATHEXT", "PathExt", "pathext"};

template <std::size_t N>
std::string pick(FuzzedDataProvider& in, const char* const (&pool)[N]) {
  return pool[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// Mostly from the pool, sometimes raw bytes.
template <std::size_t N>
std::string pickOrRaw(FuzzedDataProvider& in, const char* const (&pool)[N]) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(24);
  return pick(in, pool);
}

std::string joinedList(FuzzedDataProvider& in, std::size_t most, std::string (*item)(FuzzedDataProvider&)) {
  std::string list;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, most);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) list.push_back(';');
    list += item(in);
  }
  return list;
}

std::string pathEntry(FuzzedDataProvider& in) { return pickOrRaw(in, kPathEntries); }
std::string pathextItem(FuzzedDataProvider& in) { return pickOrRaw(in, kPathextItems); }

// ---- the documented order, worked out apart from the core ----

// Splits at semicolons outside double quotes; the quotes themselves go.
std::vector<std::string> listItems(std::string_view list) {
  std::vector<std::string> items(1);
  bool quoted = false;
  for (char c : list) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ';' && !quoted)
      items.emplace_back();
    else
      items.back().push_back(c);
  }
  return items;
}

bool separator(char c) { return c == '\\' || c == '/'; }

// A drive, colon and separator, or two leading separators.
bool absoluteFolder(std::string_view folder) {
  const bool drive = folder.size() >= 3 && ((folder[0] | 0x20) >= 'a' && (folder[0] | 0x20) <= 'z') &&
                     folder[1] == ':' && separator(folder[2]);
  return drive || (folder.size() >= 2 && separator(folder[0]) && separator(folder[1]));
}

struct Answer {
  bool found = false;
  std::string text;  // the path found, or the failure
  bool operator==(const Answer&) const = default;
};

Answer expectedAnswer(const std::string& name, const std::string& currentFolder, const Environment& environment,
                      FakeFiles& files) {
  std::vector<std::string> extensions;
  for (std::string item : listItems(installer::lookupVariable(environment, "PATHEXT").value_or(""))) {
    if (item.empty()) continue;
    if (item[0] != '.') item = "." + item;
    extensions.push_back(installer::toLowerAscii(item));
  }
  if (extensions.empty()) extensions = {".com", ".exe", ".bat", ".cmd"};

  struct Folder {
    std::string path;
    bool runsAtOnce;  // an absolute PATH entry
  };
  std::vector<Folder> folders;
  if (!installer::lookupVariable(environment, "NoDefaultCurrentDirectoryInExePath"))
    folders.push_back({currentFolder, false});
  for (const std::string& entry : listItems(installer::lookupVariable(environment, "PATH").value_or("")))
    if (!entry.empty()) folders.push_back({entry, absoluteFolder(entry)});

  const Answer relative{false, "exec: \"" + name + "\": cannot run executable found relative to current directory"};
  std::optional<std::string> remembered;
  for (const Folder& folder : folders) {
    std::optional<std::string> candidate;
    for (const std::string& extension : extensions) {
      const std::string path = installer::joinPath(folder.path, name + extension);
      if (files.isFile(path)) {
        candidate = path;
        break;
      }
    }
    if (!candidate) continue;
    if (remembered) return files.isSameFile(*remembered, *candidate) ? Answer{true, *candidate} : relative;
    if (folder.runsAtOnce) return {true, *candidate};
    remembered = candidate;
  }
  if (remembered) return relative;
  return {false, "exec: \"" + name + "\": executable file not found in %PATH%"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  FakeFiles files;
  files.currentFolder = pick(in, kCurrentFolders);
  const std::string name = in.ConsumeBool() ? std::string("powershell") : pick(in, kNames);

  std::vector<std::string> drawn;
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 6); n > 0; --n) {
    drawn.push_back(installer::joinPath(pick(in, kFileFolders), pickOrRaw(in, kNames) + pick(in, kExtensions)));
    files.add(drawn.back());
  }
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 2); n > 0 && !drawn.empty(); --n) {
    // A second name for a drawn file, as a hard link gives.
    const std::string& target = drawn[in.ConsumeIntegralInRange<std::size_t>(0, drawn.size() - 1)];
    const std::string link =
        installer::joinPath(pick(in, kFileFolders), pick(in, kNames) + pick(in, kExtensions));
    files.add(link);
    files.aliases[installer::toLowerAscii(link)] = installer::toLowerAscii(target);
  }

  Environment environment;
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 3); n > 0; --n) {
    std::string variable = pick(in, kNameSpellings);
    const bool isPath = installer::toLowerAscii(variable) == "path";
    std::string value = isPath ? joinedList(in, 5, pathEntry) : joinedList(in, 3, pathextItem);
    environment.push_back({std::move(variable), std::move(value)});
  }
  if (in.ConsumeBool())
    environment.push_back({in.ConsumeBool() ? "NoDefaultCurrentDirectoryInExePath" : "NODEFAULTCURRENTDIRECTORYINEXEPATH",
                           in.ConsumeRandomLengthString(4)});

  const installer::Outcome<std::string> found = installer::findProgram(name, files.currentFolder, environment, files);
  const Answer answer = found ? Answer{true, *found} : Answer{false, found.failure()};
  FUZZ_CHECK(answer == expectedAnswer(name, files.currentFolder, environment, files),
             "the answer is the one the documented order gives");
  if (found) FUZZ_CHECK(files.isFile(*found), "a program found is a file of the set");
  return 0;
}
