// The handler std::terminate calls when the launcher ends abnormally.
//
// The standard library's own handler prints the pending exception's type to
// standard error and then aborts. The launcher is a GUI program with no
// console, so that text goes nowhere; but the handler brings the library's
// C++ name demangler into the executable, about 45 KB, a fifth of its code.
// Defining the handler here keeps the library's copy out of the link and
// ends the process exactly as the library's does once its text is gone.

#include <cstdlib>

namespace __gnu_cxx {

// Ends the process at once, as abort() does; never returns.
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
