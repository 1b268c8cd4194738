#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the run with a message when a property of the code under test does not
// hold. libFuzzer treats the abort like any crash: it stops, keeps the input
// as an artifact, and the run fails.
#define FUZZ_CHECK(condition, what)                                                    \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)
