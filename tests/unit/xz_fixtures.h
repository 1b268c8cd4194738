#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "xz_fixture_places.h"

namespace installer::fixtures {

// The bytes of a file that make_xz_fixtures.py wrote at build time: a
// stream "<name>.xz", or "<name>.out", what it decodes to. A missing file
// fails the test that asked for it.
inline std::string read(std::string_view file) {
  std::ifstream in(std::string(XZ_FIXTURES_DIR) + "/" + std::string(file), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing fixture " << file;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string stream(std::string_view name) { return read(std::string(name) + ".xz"); }
inline std::string decoded(std::string_view name) { return read(std::string(name) + ".out"); }

}  // namespace installer::fixtures
