# What keeps the installer's own code small: the static link brings in only
# what the run calls. Each setting says what it leaves out, measured with a
# linker map (-Wl,-Map) of the executable; docs/design.md has the table.

# library_failures.cpp stands in for the library's failure helpers, its
# allocation operators and its verbose terminate handler, which keeps its
# exception classes, their copy-on-write string, the unwinder and the name
# demangler out (with the JSON walk of config.cpp, which builds none of the
# parser's exception objects: 58 KB together, see docs/design.md).
target_sources(stub PRIVATE ${CMAKE_CURRENT_LIST_DIR}/library_failures.cpp)

# The JSON reader hands the launcher strings only; the numbers its lexer
# converts are dropped but for the finiteness of a float, and its error
# texts are never shown. Those conversions go to msvcrt's strtod,
# _strtoi64, _strtoui64 and _vsnprintf instead of mingw-w64's C99 copies
# (gdtoa and the printf formatter, 37 KB; strtoll and strtoull, 1 KB),
# which libstdc++'s headers pick for every C++ file. Both sides report an
# overflow alike (ERANGE, and an infinite double).
target_link_options(stub PRIVATE
  -Wl,--defsym,__mingw_strtod=strtod
  -Wl,--defsym,strtoll=_strtoi64
  -Wl,--defsym,strtoull=_strtoui64
  -Wl,--defsym,__mingw_vsnprintf=_vsnprintf)

# Link-time optimisation drops the library instantiations the run never
# reaches and inlines across the core's files (about 45 KB); the core's
# archive is then written with gcc-ar, which CMake picks for it.
include(CheckIPOSupported)
check_ipo_supported(RESULT ipo_supported OUTPUT ipo_problem LANGUAGES CXX)
if(NOT ipo_supported)
  message(FATAL_ERROR "link-time optimisation is not available: ${ipo_problem}")
endif()
# The decoder's C files join in, which drops the SDK's functions the launcher
# never calls (the linker alone keeps them, as each has unwind data that
# refers to it). gcc 12 stops with an internal error when it splits that
# program into partitions, so it is optimised as one (the link takes a few
# seconds longer).
set_target_properties(stub launcher_core xz_decoder x86_split PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
target_link_options(stub PRIVATE -flto-partition=one)

# Neither the core nor the platform asks a type for its name at run time, and
# the JSON reader builds without its stream input and output.
target_compile_options(stub PRIVATE -fno-rtti)
target_compile_options(launcher_core PRIVATE -fno-rtti)
target_compile_definitions(launcher_core PRIVATE JSON_NO_IO)

# The system starts the launcher at installerEntry (main.cpp), not at the C
# runtime's start-up code, which would parse a command line the launcher
# never reads, run static constructors it has none of, install an exception
# filter, TLS callbacks and pseudo-relocations, and call exit(). That code
# and the imports only it uses are left out (9 KB). A static object with a
# constructor would go unconstructed here: the launcher's files hold none,
# and the stub's link map shows no .ctors entry of ours. Without the
# start-up code, binutils 2.40's linker crashes (signal 11) on what only
# the link-time optimised code asks for: the stack probe a frame above 4 KB
# calls, so it is asked for from the start here; and, tried, a first import
# from a DLL the stub imports nothing else from (advapi32's RtlGenRandom).
# New functions of KERNEL32 or msvcrt link as before.
target_link_options(stub PRIVATE -nostartfiles -Wl,--entry=installerEntry -Wl,--undefined=___chkstk_ms)

# No unwind tables (.pdata and .xdata, 4 KB). The launcher throws nothing
# and sets no handler of its own, so no exception is ever dispatched
# through its frames: a fault in its code ends the process with or without
# them. What they would still give is a stack walk through the launcher's
# frames in a debugger or a crash dump. The few library objects that
# bring their own (the stack probe) keep theirs.
foreach(target stub launcher_core xz_decoder x86_split)
  target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables)
endforeach()
target_link_options(stub PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables)
