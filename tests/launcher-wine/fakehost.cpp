// Stand-in for the "powershell" host, built as powershell.exe for the tests
// under Wine. It records what the installer handed it, then writes and exits
// as the test asks, so everything is seen from outside the installer.
//
// Driven by environment variables (the installer passes its environment on):
//   FAKEHOST_RECORD   Windows path of a JSON record to write (optional)
//   FAKEHOST_COPY     folder that receives a copy of every file in the working
//                     folder, taken while this host runs (optional)
//   FAKEHOST_WRITES   comma-separated writes "o:HEX" (standard output) or
//                     "e:HEX" (standard error), in that order; HEX may be empty
//   FAKEHOST_LATE     HEX written by a grandchild that inherits the output
//                     handles and writes after this process has ended
//   FAKEHOST_EXIT     exit code, decimal (default 0)
//   FAKEHOST_SLEEP_MS time to stay alive before exiting, so that the
//                     installer can be measured while it waits
//   FAKEHOST_HOLD_MS  keep "wizard.ps1" of the working folder open, without
//                     sharing it for deletion, in a detached process for
//                     this long after this host has ended
//   FAKEHOST_PROBE    a handle value (decimal) and a path, "VALUE|PATH": the
//                     record says whether that value names an open handle to
//                     that file in this process, i.e. whether it leaked in
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "variables.h"

namespace {

bool hasEnv(const wchar_t* name) {
    return GetEnvironmentVariableW(name, nullptr, 0) != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::string unhex(const std::wstring& h) {
    std::string out;
    auto val = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return 0;
    };
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(char(val(h[i]) * 16 + val(h[i + 1])));
    return out;
}

void writeAll(HANDLE h, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr) || n == 0) return;
        done += n;
    }
}

// JSON string with every UTF-16 unit outside printable ASCII escaped, so the
// record carries the exact units (lone surrogates included).
std::string js(const std::wstring& s) {
    std::string out = "\"";
    for (wchar_t c : s) {
        if (c >= 0x20 && c < 0x7f && c != L'"' && c != L'\\') {
            out.push_back(char(c));
        } else {
            char buf[8];
            wsprintfA(buf, "\\u%04x", unsigned(c));
            out += buf;
        }
    }
    return out + "\"";
}

std::string num(unsigned long long v) {
    char buf[32];
    wsprintfA(buf, "%I64u", v);
    return buf;
}

std::string handleKind(HANDLE h) {
    if (h == nullptr) return "\"null\"";
    if (h == INVALID_HANDLE_VALUE) return "\"invalid\"";
    switch (GetFileType(h)) {
        case FILE_TYPE_CHAR: return "\"char\"";
        case FILE_TYPE_DISK: return "\"disk\"";
        case FILE_TYPE_PIPE: return "\"pipe\"";
        default: return "\"unknown\"";
    }
}

std::string record() {
    std::string r = "{";
    r += "\"cmdline\":" + js(GetCommandLineW());
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    r += ",\"argv\":[";
    for (int i = 0; i < argc; ++i) r += (i ? "," : "") + js(argv[i]);
    r += "]";
    LocalFree(argv);

    wchar_t cwd[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, cwd);
    r += ",\"cwd\":" + js(std::wstring(cwd, n));
    wchar_t self[MAX_PATH * 4];
    n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    r += ",\"exe\":" + js(std::wstring(self, n));

    // Standard input: what it is, and what a read gives right away.
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    r += ",\"stdin\":" + handleKind(in);
    char buf[64];
    DWORD got = 0;
    BOOL ok = (in && in != INVALID_HANDLE_VALUE) ? ReadFile(in, buf, sizeof buf, &got, nullptr) : FALSE;
    r += ",\"stdin_read_ok\":" + std::string(ok ? "true" : "false");
    r += ",\"stdin_read_bytes\":" + num(got);
    r += ",\"stdout\":" + handleKind(GetStdHandle(STD_OUTPUT_HANDLE));
    r += ",\"stderr\":" + handleKind(GetStdHandle(STD_ERROR_HANDLE));

    r += ",\"env\":[";
    wchar_t* block = GetEnvironmentStringsW();
    bool first = true;
    for (wchar_t* p = block; *p; p += wcslen(p) + 1) {
        r += (first ? "" : ",") + js(p);
        first = false;
    }
    FreeEnvironmentStringsW(block);
    r += "]";

    // The working folder's entries with their sizes and attributes.
    r += ",\"files\":[";
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(L"*", &fd);
    first = true;
    if (f != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            unsigned long long size = (unsigned long long)(fd.nFileSizeHigh) << 32 | fd.nFileSizeLow;
            r += std::string(first ? "" : ",") + "{\"name\":" + js(name) + ",\"size\":" + num(size) +
                 ",\"attributes\":" + num(fd.dwFileAttributes) + "}";
            first = false;
        } while (FindNextFileW(f, &fd));
        FindClose(f);
    }
    r += "]";

    std::wstring probe = env(L"FAKEHOST_PROBE");
    if (!probe.empty()) {
        size_t bar = probe.find(L'|');
        HANDLE h = (HANDLE)(uintptr_t)_wtoi64(probe.substr(0, bar).c_str());
        std::wstring want = bar == std::wstring::npos ? L"" : probe.substr(bar + 1);
        wchar_t path[MAX_PATH * 4];
        DWORD flags = 0;
        bool open = GetHandleInformation(h, &flags) != 0;
        DWORD len = open ? GetFinalPathNameByHandleW(h, path, MAX_PATH * 4, 0) : 0;
        std::wstring seen(path, len < MAX_PATH * 4 ? len : 0);
        r += ",\"probe_open\":" + std::string(open ? "true" : "false");
        r += ",\"probe_path\":" + js(seen);
        r += ",\"probe_want\":" + js(want);
    }
    return r + "}\n";
}

void copyFiles(const std::wstring& dest) {
    CreateDirectoryW(dest.c_str(), nullptr);
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW(L"*", &fd);
    if (f == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CopyFileW(fd.cFileName, (dest + L"\\" + fd.cFileName).c_str(), FALSE);
    } while (FindNextFileW(f, &fd));
    FindClose(f);
}

// Starts a copy of this program that keeps the output handles open after this
// process ends and writes FAKEHOST_LATE a little later.
void startLateWriter() {
    SetEnvironmentVariableW(L"FAKEHOST_ROLE", L"late");
    wchar_t self[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE h : {si.hStdOutput, si.hStdError}) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(self, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

// Starts a copy of this program, sharing no handles, that opens the staged
// script so it cannot be deleted, and waits until it has done so.
void startHolder() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"fakehost-holding");
    SetEnvironmentVariableW(L"FAKEHOST_ROLE", L"hold");
    wchar_t self[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(self, cmd.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(ready, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

}  // namespace

int wmain() {
    if (env(L"FAKEHOST_ROLE") == L"hold") {
        HANDLE f = CreateFileW(L"wizard.ps1", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"fakehost-holding");
        if (ready) SetEvent(ready);
        Sleep(wcstoul(env(L"FAKEHOST_HOLD_MS").c_str(), nullptr, 10));
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        return 0;
    }
    if (env(L"FAKEHOST_ROLE") == L"late") {
        Sleep(700);
        writeAll(GetStdHandle(STD_OUTPUT_HANDLE), unhex(env(L"FAKEHOST_LATE")));
        return 0;
    }

    std::wstring copy = env(L"FAKEHOST_COPY");
    if (!copy.empty()) copyFiles(copy);

    std::wstring recordPath = env(L"FAKEHOST_RECORD");
    if (!recordPath.empty()) {
        std::string r = record();
        HANDLE f = CreateFileW(recordPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            writeAll(f, r);
            CloseHandle(f);
        }
    }

    std::wstring writes = env(L"FAKEHOST_WRITES");
    size_t pos = 0;
    while (pos < writes.size()) {
        size_t comma = writes.find(L',', pos);
        std::wstring item = writes.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos);
        pos = comma == std::wstring::npos ? writes.size() : comma + 1;
        if (item.size() < 2 || item[1] != L':') continue;
        HANDLE h = GetStdHandle(item[0] == L'e' ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
        writeAll(h, unhex(item.substr(2)));
    }

    if (hasEnv(L"FAKEHOST_LATE")) startLateWriter();
    if (!env(L"FAKEHOST_HOLD_MS").empty()) startHolder();

    std::wstring sleep = env(L"FAKEHOST_SLEEP_MS");
    if (!sleep.empty()) Sleep(wcstoul(sleep.c_str(), nullptr, 10));

    std::wstring code = env(L"FAKEHOST_EXIT");
    ExitProcess(code.empty() ? 0u : (UINT)wcstoul(code.c_str(), nullptr, 10));
}
