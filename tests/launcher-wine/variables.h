#pragma once

#include <windows.h>

#include <string>

// A variable of this process's environment, empty when it is not set: the
// test programs take their orders from variables the tests set.
inline std::wstring env(const wchar_t* name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return {};
    std::wstring v(n, L'\0');
    n = GetEnvironmentVariableW(name, v.data(), n);
    v.resize(n);
    return v;
}
