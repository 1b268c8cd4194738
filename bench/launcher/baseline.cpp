// The physical minimum of the installer's job, for comparison: the two
// carried files are written from this program's own resources into a new
// folder under the user's temporary folder, "powershell" is started there
// with its output collected through a pipe, and the folder is removed when
// it has ended. No configuration, no checks beyond what the steps need.
#include <windows.h>

#include <string>

namespace {

struct Blob {
    const void* data = nullptr;
    DWORD size = 0;
};

Blob resource(const wchar_t* name) {
    HRSRC r = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL g = r ? LoadResource(nullptr, r) : nullptr;
    return g ? Blob{LockResource(g), SizeofResource(nullptr, r)} : Blob{};
}

bool writeFile(const std::wstring& path, const Blob& b) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = WriteFile(f, b.data, b.size, &n, nullptr) && n == b.size;
    CloseHandle(f);
    return ok;
}

}  // namespace

int wmain() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring dir;
    for (DWORD seed = GetTickCount() ^ GetCurrentProcessId();; seed = seed * 1664525u + 1013904223u) {
        dir = std::wstring(temp) + L"setup_" + std::to_wstring(seed);
        if (CreateDirectoryW(dir.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 1;
    }
    std::wstring zip = dir + L"\\payload.zip", script = dir + L"\\wizard.ps1";
    DWORD code = 1;
    if (writeFile(zip, resource(L"PAYLOAD_ZIP")) && writeFile(script, resource(L"WIZARD_PS1"))) {
        std::wstring cmd = L"powershell -NoProfile -ExecutionPolicy Bypass -WindowStyle Hidden -File \"" + script +
                           L"\" -Zip \"" + zip +
                           L"\" -App Tilo -Entry Tilo.exe -Title \"Tilo 安装向导\" -ShortcutName \"Tilo 启动面板\"";
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        HANDLE rd, wr;
        CreatePipe(&rd, &wr, &sa, 0);
        SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
        HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = nul;
        si.hStdOutput = wr;
        si.hStdError = wr;
        PROCESS_INFORMATION pi{};
        BOOL started = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi);
        CloseHandle(wr);
        CloseHandle(nul);
        if (started) {
            std::string out;
            char buf[4096];
            DWORD n;
            while (ReadFile(rd, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
            WaitForSingleObject(pi.hProcess, INFINITE);
            GetExitCodeProcess(pi.hProcess, &code);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        CloseHandle(rd);
    }
    DeleteFileW(zip.c_str());
    DeleteFileW(script.c_str());
    RemoveDirectoryW(dir.c_str());
    return int(code);
}
