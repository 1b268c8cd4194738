# Instrumented builds of the core for the native checks (clang, see the
# "sanitize" and "fuzz" presets).
#
# INSTALLER_SANITIZE: everything of ours is built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the first report ends the process, so a
# test run that meets one fails instead of printing a warning and passing.
# INSTALLER_FUZZ: the same, plus libFuzzer's coverage hooks in the core; the
# fuzz targets under tests/fuzz link the fuzzing engine itself.
option(INSTALLER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(INSTALLER_FUZZ "Build the fuzz targets instead of the unit tests" OFF)

if(INSTALLER_SANITIZE OR INSTALLER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the instrumented builds need clang (the presets name clang++-14)")
  endif()
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()
if(INSTALLER_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
