// Starts a Windows program and reports what only another Windows process can
// see of it: the whole 32-bit exit code (wine hands Linux the low byte only),
// its wall time and its peak memory. Its first line is always "runner
// started".
//
//   runner.exe PROGRAM [ARGS...]
//       one run; prints "exit=N ms=T peak_ws=B peak_pagefile=B", the peaks
//       sampled while the program runs
//   runner.exe --bench N PROGRAM_A PROGRAM_B
//       N rounds, A then B in even rounds and B then A in odd ones, so that
//       neither always runs first; one line per run as above, prefixed by
//       "A " or "B ", without memory sampling
//
// Environment of the child (one run only):
//   RUNNER_UNSET   ';'-separated names removed from the child's environment
//   RUNNER_APPEND  hex of UTF-8 "NAME=VALUE" entries joined by line feeds,
//                  appended after the inherited ones in this order
//   RUNNER_PROBE   a file path: opened as an inheritable handle that the child
//                  inherits; FAKEHOST_PROBE tells the host which handle to look
//                  for, so a leak through the installer shows up there
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "variables.h"

namespace {

const char kStarted[] = "runner started";

std::wstring quote(const std::wstring& a) {
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) return a;
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

std::wstring nameOf(const std::wstring& entry) {
    size_t eq = entry.find(L'=', 1);
    return entry.substr(0, eq);
}

std::vector<std::wstring> split(const std::wstring& s, wchar_t sep) {
    std::vector<std::wstring> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t next = s.find(sep, pos);
        if (next == std::wstring::npos) next = s.size();
        if (next > pos) out.push_back(s.substr(pos, next - pos));
        pos = next + 1;
    }
    return out;
}

std::wstring fromHexUtf8(const std::wstring& h) {
    std::string bytes;
    for (size_t i = 0; i + 1 < h.size(); i += 2) bytes.push_back(char(wcstoul(h.substr(i, 2).c_str(), nullptr, 16)));
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), w.data(), n);
    return w;
}

// The child's environment block, or empty when it simply inherits ours.
std::wstring childEnvironment() {
    std::wstring unset = env(L"RUNNER_UNSET"), append = env(L"RUNNER_APPEND");
    if (unset.empty() && append.empty()) return {};
    std::vector<std::wstring> drop = split(unset, L';');
    std::wstring block;
    wchar_t* all = GetEnvironmentStringsW();
    for (wchar_t* p = all; *p; p += wcslen(p) + 1) {
        std::wstring entry = p, name = nameOf(entry);
        bool skip = false;
        for (auto& d : drop) skip = skip || _wcsicmp(d.c_str(), name.c_str()) == 0;
        if (!skip) block += entry + L'\0';
    }
    FreeEnvironmentStringsW(all);
    for (auto& e : split(fromHexUtf8(append), L'\n')) block += e + L'\0';
    return block + L'\0';
}

struct Result {
    DWORD code = 0;
    double ms = 0;
    SIZE_T peakWs = 0, peakPagefile = 0;
    bool started = false;
};

Result run(const std::vector<std::wstring>& args, bool tailored, bool memory) {
    std::wstring cmd;
    for (auto& a : args) cmd += (cmd.empty() ? L"" : L" ") + quote(a);
    std::wstring block = tailored ? childEnvironment() : std::wstring();

    BOOL inherit = FALSE;
    HANDLE probe = nullptr;
    std::wstring probePath = tailored ? env(L"RUNNER_PROBE") : std::wstring();
    if (!probePath.empty()) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        probe = CreateFileW(probePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        wchar_t v[64];
        swprintf(v, 64, L"%llu|", (unsigned long long)(uintptr_t)probe);
        SetEnvironmentVariableW(L"FAKEHOST_PROBE", (v + probePath).c_str());
        inherit = TRUE;
        if (!block.empty()) block = childEnvironment();  // pick up FAKEHOST_PROBE
    }

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Result r;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(args[0].c_str(), cmd.data(), nullptr, nullptr, inherit, CREATE_UNICODE_ENVIRONMENT,
                        block.empty() ? nullptr : block.data(), nullptr, &si, &pi)) {
        fwprintf(stderr, L"runner: cannot start %ls: error %lu\n", args[0].c_str(), GetLastError());
        return r;
    }
    r.started = true;
    // The counters of a process that has ended are not kept everywhere, so
    // the peaks are sampled while it runs, then once more at the end.
    for (bool done = false; !done;) {
        done = WaitForSingleObject(pi.hProcess, memory ? 2 : INFINITE) == WAIT_OBJECT_0;
        if (done) QueryPerformanceCounter(&t1);
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        if (memory && K32GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
            if (pmc.PeakWorkingSetSize > r.peakWs) r.peakWs = pmc.PeakWorkingSetSize;
            if (pmc.PeakPagefileUsage > r.peakPagefile) r.peakPagefile = pmc.PeakPagefileUsage;
        }
    }
    r.ms = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
    GetExitCodeProcess(pi.hProcess, &r.code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (probe) CloseHandle(probe);
    return r;
}

void print(const char* tag, const Result& r) {
    printf("%sexit=%lu ms=%.3f peak_ws=%llu peak_pagefile=%llu\n", tag, r.code, r.ms, (unsigned long long)r.peakWs,
           (unsigned long long)r.peakPagefile);
    fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // First of all, so that a start of Wine that never reached this program
    // (it ends with nothing printed) can be told apart from one that did.
    printf("%s\n", kStarted);
    fflush(stdout);
    if (argc >= 5 && std::wstring(argv[1]) == L"--bench") {
        int rounds = _wtoi(argv[2]);
        for (int i = 0; i < rounds; ++i) {
            Result a, b;
            if (i % 2 == 0) {
                a = run({argv[3]}, false, false);
                b = run({argv[4]}, false, false);
            } else {
                b = run({argv[4]}, false, false);
                a = run({argv[3]}, false, false);
            }
            if (!a.started || !b.started) return 2;
            print("A ", a);
            print("B ", b);
        }
        return 0;
    }
    if (argc < 2) {
        fwprintf(stderr, L"usage: runner.exe PROGRAM [ARGS...] | --bench N A B\n");
        return 2;
    }
    Result r = run(std::vector<std::wstring>(argv + 1, argv + argc), true, true);
    if (!r.started) return 2;
    print("", r);
    return 0;
}
