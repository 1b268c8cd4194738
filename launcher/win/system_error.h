#pragma once

#include <windows.h>

#include <string_view>

#include "outcome.h"

namespace installer::win {

// "<operation> <path>: <the system's message for code>", such as
// "create file C:\T\setup_1\payload.zip: Access is denied."
Failure systemFailure(std::string_view operation, std::string_view path, DWORD code);

// As above with the calling thread's last error.
Failure lastFailure(std::string_view operation, std::string_view path);

}  // namespace installer::win
