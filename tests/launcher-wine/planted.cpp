// A DLL planted next to the installer under the name of a system DLL, as a
// download folder may hold one. Loaded into a process, it notes that it was:
// it appends "<its own path>|<the process's program>" as a line of UTF-8 to
// the file that PLANTED_LOG names, and refuses to stay loaded.
#include <windows.h>

#include <string>

#include "variables.h"

namespace {

std::string utf8(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring modulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, n);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const std::wstring log = env(L"PLANTED_LOG");
    if (log.empty()) return FALSE;
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::string line = utf8(modulePath(self) + L"|" + modulePath(nullptr)) + "\n";
        DWORD written = 0;
        WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
        CloseHandle(file);
    }
    // Staying loaded without the real DLL's exports would only break the
    // process; the line above is all the test needs.
    return FALSE;
}
