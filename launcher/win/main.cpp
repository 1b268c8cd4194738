// The installer's entry: all of its behaviour is the run.

#include <windows.h>

#include "dll_search.h"
#include "run.h"
#include "windows_platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  installer::win::restrictDllSearchToSystemFolder();
  installer::win::WindowsPlatform platform;
  return static_cast<int>(installer::run(platform));
}
