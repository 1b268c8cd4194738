#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "utf.h"

namespace installer::win {

// wchar_t is UTF-16 on Windows; these bridge the core's UTF-8 and the
// system's wide strings with the core's lossless conversions.
inline std::wstring wide(std::string_view utf8) {
  const std::u16string utf16 = toUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string narrow(std::wstring_view utf16) {
  return toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

}  // namespace installer::win
