// Files and folders, by their wide names.

#include <memory>

#include "handle.h"
#include "system_error.h"
#include "wide.h"
#include "windows_platform.h"

namespace installer::win {
namespace {

bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // No access rights are needed to read a file's identity, and backup
  // semantics lets the same call open a folder.
  Handle file(CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file && GetFileInformationByHandle(file.get(), &info);
}

void removeTreeWide(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      const DWORD attributes = found.dwFileAttributes;
      if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
      } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A junction or folder link: remove the link, never what it points to.
        RemoveDirectoryW(path.c_str());
      } else {
        removeTreeWide(path);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// A staged file being written. Nothing is buffered here: each piece goes to
// the system as it comes, a whole carried file in one call.
class OpenFile final : public FileSink {
 public:
  // Takes over `file`, which it closes.
  OpenFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}

  Outcome<void> write(std::string_view bytes) override {
    // One call takes at most 4 GiB - 1; larger pieces go in several.
    constexpr std::size_t kLargestCall = 0xFFFFFFFFu;
    do {
      const DWORD size = static_cast<DWORD>(bytes.size() < kLargestCall ? bytes.size() : kLargestCall);
      DWORD written = 0;
      if (!WriteFile(file_.get(), bytes.data(), size, &written, nullptr)) return lastFailure("write file", path_);
      if (written != size) return systemFailure("write file", path_, ERROR_WRITE_FAULT);
      bytes.remove_prefix(size);
    } while (!bytes.empty());
    return {};
  }

 private:
  Handle file_;
  std::string path_;
};

}  // namespace

bool WindowsPlatform::isFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsPlatform::isSameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  return fileIdentity(a, first) && fileIdentity(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

std::string WindowsPlatform::currentFolder() {
  // The first call asks for the size, terminator included; the second fills.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring buffer(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, buffer.data());
  buffer.resize(length < size ? length : 0);
  return narrow(buffer);
}

Outcome<std::string> WindowsPlatform::temporaryFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return lastFailure("find temporary folder", "%TEMP%");
  return narrow(std::wstring_view(buffer, length));
}

Outcome<FolderCreated> WindowsPlatform::createFolder(const std::string& path) {
  if (CreateDirectoryW(wide(path).c_str(), nullptr)) return FolderCreated::kCreated;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return FolderCreated::kNameTaken;
  return systemFailure("create folder", path, error);
}

Outcome<std::unique_ptr<FileSink>> WindowsPlatform::createFile(const std::string& path) {
  const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastFailure("create file", path);
  return std::unique_ptr<FileSink>(std::make_unique<OpenFile>(file, path));
}

void WindowsPlatform::removeTree(const std::string& path) { removeTreeWide(wide(path)); }

}  // namespace installer::win
