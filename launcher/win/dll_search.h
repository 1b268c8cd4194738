#pragma once

#include <windows.h>

namespace installer::win {

// Makes the system folder the only place this process loads DLLs from by
// default. An installer is started from wherever it was downloaded to, a
// folder that may hold other downloads named like system DLLs
// (version.dll, uxtheme.dll, ...), which the loader would otherwise prefer
// when a system library asks for them by plain name. Call it first, before
// anything that may load a DLL. It fails only for flags the system does not
// know, and every system that has the call knows this one.
void restrictDllSearchToSystemFolder();

// Loads the library `name` (a plain file name such as L"user32.dll") from
// the system folder only; null when it is not there.
HMODULE loadSystemLibrary(const wchar_t* name);

}  // namespace installer::win
