// The installer's entry: all of its behaviour is the run.
//
// The system calls installerEntry directly, without the C runtime's start-up
// code (see lean.cmake): the launcher reads no command line, has no static
// objects to construct or destroy and no exit handlers, and uses msvcrt.dll
// only for functions that need nothing of that start-up (msvcrt sets itself
// up when it is loaded).

#include <windows.h>

#include "dll_search.h"
#include "run.h"
#include "windows_platform.h"

namespace {

UINT runInstaller() {
  installer::win::restrictDllSearchToSystemFolder();
  installer::win::WindowsPlatform platform;
  return installer::run(platform);
}

}  // namespace

// Ends the process with the run's exit code; never returns.
extern "C" [[noreturn]] void installerEntry() { ExitProcess(runInstaller()); }
