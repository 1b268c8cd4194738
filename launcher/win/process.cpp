// Starting the wizard's host and collecting what it writes.

#include <vector>

#include "handle.h"
#include "system_error.h"
#include "wide.h"
#include "windows_platform.h"

namespace installer::win {
namespace {

// "NAME=value" entries, each ended by a zero, then one more zero.
std::wstring environmentBlock(const Environment& environment) {
  std::wstring block;
  for (const Variable& variable : environment) {
    block += wide(variable.name);
    block += L'=';
    block += wide(variable.value);
    block += L'\0';
  }
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// An attribute list naming the only handles the child may inherit, so that
// no other inheritable handle of this process (or of a library in it)
// leaks into the host and keeps the pipe open.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
             UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~InheritedHandles() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;

  bool ready() const { return ready_; }
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

std::string readUntilClosed(HANDLE pipe) {
  std::string output;
  std::vector<char> chunk(64 * 1024);
  DWORD got = 0;
  // Ends when every writer, the host and anything it started that kept the
  // handle, has closed its end.
  while (ReadFile(pipe, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) && got > 0)
    output.append(chunk.data(), got);
  return output;
}

}  // namespace

Outcome<ProcessEnd> WindowsPlatform::runProcess(const ProcessRequest& request) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

  HANDLE readSide = nullptr, writeSide = nullptr;
  if (!CreatePipe(&readSide, &writeSide, &inheritable, 0)) return lastFailure("create pipe for", request.program);
  Handle output(readSide), childOutput(writeSide);
  SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);

  Handle childInput(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                OPEN_EXISTING, 0, nullptr));
  if (!childInput) return lastFailure("open", "NUL");

  InheritedHandles inherited({childInput.get(), childOutput.get()});
  if (!inherited.ready()) return lastFailure("prepare handles for", request.program);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = childInput.get();
  startup.StartupInfo.hStdOutput = childOutput.get();
  startup.StartupInfo.hStdError = childOutput.get();
  startup.lpAttributeList = inherited.list();

  std::wstring commandLine = wide(request.commandLine);  // CreateProcessW may write to it
  std::wstring block = environmentBlock(request.environment);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(wide(request.program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                      EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, block.data(),
                      wide(request.workingFolder).c_str(), &startup.StartupInfo, &started))
    return lastFailure("start", request.program);
  Handle process(started.hProcess), thread(started.hThread);

  // Our copies of the child's ends must go, or the pipe never reports its end.
  childOutput.reset();
  childInput.reset();

  ProcessEnd end;
  end.output = readUntilClosed(output.get());
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process.get(), &code)) return lastFailure("wait for", request.program);
  end.exitCode = code;
  return end;
}

}  // namespace installer::win
