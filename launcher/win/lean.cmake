# What keeps the installer's own code small: the static link brings in only
# what the run calls. Listed by size of what each setting leaves out, measured
# with a linker map (-Wl,-Map) of the stripped executable.

# terminate.cpp stands in for the library's verbose terminate handler and its
# name demangler (45 KB).
target_sources(stub PRIVATE ${CMAKE_CURRENT_LIST_DIR}/terminate.cpp)

# The JSON reader hands the launcher strings only; the numbers its lexer
# converts are dropped, and its error texts are never shown. Those two
# conversions go to msvcrt's strtod and _vsnprintf instead of mingw-w64's
# C99 copies (gdtoa and the printf formatter, 37 KB), which libstdc++'s
# headers pick for every C++ file. The results are not used either way.
target_link_options(stub PRIVATE
  -Wl,--defsym,__mingw_strtod=strtod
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
set_target_properties(stub launcher_core xz_decoder PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
target_link_options(stub PRIVATE -flto-partition=one)

# Neither the core nor the platform asks a type for its name at run time, and
# the JSON reader builds without its stream input and output.
target_compile_options(stub PRIVATE -fno-rtti)
target_compile_options(launcher_core PRIVATE -fno-rtti)
target_compile_definitions(launcher_core PRIVATE JSON_NO_IO)
