// The process's environment, random numbers and the error box.

#define _CRT_RAND_S  // declares rand_s
#include <stdlib.h>

#include "dll_search.h"
#include "wide.h"
#include "windows_platform.h"

namespace installer::win {

Environment WindowsPlatform::environment() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return {};
  for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) entries.push_back(narrow(entry));
  FreeEnvironmentStringsW(block);
  return parseEnvironment(entries);
}

std::string WindowsPlatform::windowsFolder() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetEnvironmentVariableW(L"SYSTEMROOT", buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) length = GetSystemWindowsDirectoryW(buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return narrow(std::wstring_view(buffer, length));
}

std::uint32_t WindowsPlatform::randomNumber() {
  unsigned int number = 0;
  // rand_s draws from the system's cryptographic generator; the tick count
  // only stands in should that ever fail.
  if (rand_s(&number) != 0) number = GetTickCount() * 2654435761u;
  return number;
}

void WindowsPlatform::showNotice(const std::optional<std::u16string>& text, const std::u16string& caption) {
  using MessageBoxFunction = int(WINAPI*)(HWND, const wchar_t*, const wchar_t*, UINT);

  // Looked up for each notice, so that the launcher imports nothing from
  // user32 and loads it only when there is something to show; from the
  // system folder only, never from the folder the installer was started in.
  HMODULE user32 = loadSystemLibrary(L"user32.dll");
  if (!user32) return;
  auto messageBox =
      reinterpret_cast<MessageBoxFunction>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "MessageBoxW")));
  if (messageBox) {
    const auto* body = text ? reinterpret_cast<const wchar_t*>(text->c_str()) : nullptr;
    messageBox(nullptr, body, reinterpret_cast<const wchar_t*>(caption.c_str()), MB_OK | MB_ICONERROR);
  }
  FreeLibrary(user32);
}

}  // namespace installer::win
