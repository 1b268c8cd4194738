#include "system_error.h"

#include <string>

#include "wide.h"

namespace installer::win {
namespace {

std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return "system error " + std::to_string(code);
  std::wstring message(buffer, length);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  return narrow(message);
}

}  // namespace

Failure systemFailure(std::string_view operation, std::string_view path, DWORD code) {
  std::string text(operation);
  text += ' ';
  text += path;
  text += ": ";
  text += systemMessage(code);
  return Failure{std::move(text)};
}

Failure lastFailure(std::string_view operation, std::string_view path) {
  return systemFailure(operation, path, GetLastError());
}

}  // namespace installer::win
