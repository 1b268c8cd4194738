// Tilo, the sample application the default installer carries: it only says
// that it has been installed.

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  MessageBoxW(nullptr, L"Tilo \x5df2\x5b89\x88c5\x3002", L"Tilo", MB_OK | MB_ICONINFORMATION);
  return 0;
}
