#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_files.h"
#include "platform.h"
#include "utf.h"

namespace installer {

// A recording stand-in for the operating system: every call that changes
// something or shows something is logged in order, and each operation can be
// told to fail.
class FakePlatform : public Platform {
 public:
  struct Notice {
    std::optional<std::u16string> text;
    std::u16string caption;
  };

  // What the fake holds and how it answers.
  std::map<std::string, std::string, std::less<>> assets = {
      {"app.json", R"({"app":"Tilo","entry":"Tilo.exe","title":"Tilo 安装向导","shortcut":"Tilo 启动面板"})"},
      {"payload.zip", "PK\x03\x04 archive"},
      {"wizard.ps1", "\xEF\xBB\xBFparam()"}};
  Environment env = {{"Path", R"(C:\Windows\System32\WindowsPowerShell\v1.0)"}, {"SystemRoot", R"(C:\Windows)"}};
  FakeFiles files;
  std::optional<std::string> temporaryFailure;
  std::vector<std::uint32_t> randomNumbers = {7};
  std::set<std::string> takenFolders;
  std::optional<std::string> createFailure;
  std::map<std::string, std::string> writeFailures;  // path -> failure text
  std::optional<std::string> startFailure;
  ProcessEnd processEnd;

  // What happened.
  std::vector<std::string> log;
  std::vector<Notice> notices;
  std::map<std::string, std::string> written;
  std::vector<ProcessRequest> started;

  FakePlatform() { files.add(R"(C:\Windows\System32\WindowsPowerShell\v1.0\powershell.exe)"); }

  Outcome<std::string_view> readAsset(std::string_view name) override {
    auto it = assets.find(name);
    if (it == assets.end()) return Failure{"find resource " + std::string(name) + ": not found"};
    return std::string_view(it->second);
  }
  bool isFile(const std::string& path) override { return files.isFile(path); }
  bool isSameFile(const std::string& a, const std::string& b) override { return files.isSameFile(a, b); }
  Environment environment() override { return env; }
  std::string windowsFolder() override { return R"(C:\Windows)"; }
  std::string currentFolder() override { return files.currentFolder; }

  Outcome<std::string> temporaryFolder() override {
    if (temporaryFailure) return Failure{*temporaryFailure};
    return std::string(R"(C:\Users\Ann Lee\AppData\Local\Temp\)");
  }
  std::uint32_t randomNumber() override {
    const std::uint32_t n = randomNumbers[static_cast<std::size_t>(draws) % randomNumbers.size()];
    ++draws;
    return n;
  }
  Outcome<FolderCreated> createFolder(const std::string& path) override {
    log.push_back("create " + path);
    if (createFailure) return Failure{*createFailure};
    if (takenFolders.count(path)) return FolderCreated::kNameTaken;
    return FolderCreated::kCreated;
  }
  Outcome<void> writeFile(const std::string& path, std::string_view bytes) override {
    log.push_back("write " + path);
    auto failure = writeFailures.find(path);
    if (failure != writeFailures.end()) return Failure{failure->second};
    written[path] = std::string(bytes);
    return {};
  }
  void removeTree(const std::string& path) override { log.push_back("remove " + path); }
  Outcome<ProcessEnd> runProcess(const ProcessRequest& request) override {
    log.push_back("run " + request.commandLine);
    started.push_back(request);
    if (startFailure) return Failure{*startFailure};
    return processEnd;
  }
  void showNotice(const std::optional<std::u16string>& text, const std::u16string& caption) override {
    log.push_back("notice");
    notices.push_back({text, caption});
  }

  int draws = 0;
};

}  // namespace installer
