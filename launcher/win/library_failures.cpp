// How the standard library's own failures end the launcher.
//
// The launcher builds without exceptions, but the library it links was
// built with them: its helpers that report a failure (a string grown past
// its largest size, an allocation refused) throw, and the classes they throw
// bring the library's exception machinery with them, its copy-on-write
// string (which those classes still keep their text in), the unwinder and
// the C++ name demangler of the default terminate handler, about 50 KB of a
// program whose own code is smaller. Nothing of ours could catch those
// exceptions: each would end in std::terminate, which aborts. Defining
// every helper of the library's failure file here, and the allocation
// operators the library would otherwise bring from its own file, keeps those
// files out of the link, and ends the process as the uncaught exception
// would have, minus a message a GUI program has no console to print. Should
// a later library's code need its failure file all the same (for a helper
// added to it), the link fails on a second definition instead of quietly
// growing the executable.

#include <bits/functexcept.h>

#include <cstdlib>
#include <new>

namespace std {

// Each ends the process at once, as abort() does; none returns.
[[noreturn]] void __throw_bad_exception() { std::abort(); }
[[noreturn]] void __throw_bad_alloc() { std::abort(); }
[[noreturn]] void __throw_bad_array_new_length() { std::abort(); }
[[noreturn]] void __throw_bad_cast() { std::abort(); }
[[noreturn]] void __throw_bad_typeid() { std::abort(); }
[[noreturn]] void __throw_logic_error(const char*) { std::abort(); }
[[noreturn]] void __throw_domain_error(const char*) { std::abort(); }
[[noreturn]] void __throw_invalid_argument(const char*) { std::abort(); }
[[noreturn]] void __throw_length_error(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
[[noreturn]] void __throw_runtime_error(const char*) { std::abort(); }
[[noreturn]] void __throw_range_error(const char*) { std::abort(); }
[[noreturn]] void __throw_overflow_error(const char*) { std::abort(); }
[[noreturn]] void __throw_underflow_error(const char*) { std::abort(); }

}  // namespace std

namespace __gnu_cxx {

// The handler std::terminate calls: the library's own prints the pending
// exception's type, demangled, to a standard error that goes nowhere.
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx

// The C allocator's memory, never null: an allocation it refuses ends the
// process, as the library's operator would by throwing std::bad_alloc into
// code that cannot catch it. A request for no bytes gets a unique pointer.
void* operator new(std::size_t size) {
  void* memory = std::malloc(size != 0 ? size : 1);
  if (memory == nullptr) std::abort();
  return memory;
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
