# Flags for everything built for Windows: small, static, and free of the
# build machine's paths and clock, so that the same inputs give the same bytes.
add_compile_options(-ffunction-sections -fdata-sections "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
# Every program of ours has a wide entry point (wmain or wWinMain).
add_link_options(-static -municode -Wl,--gc-sections -Wl,--no-insert-timestamp)
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel" OR CMAKE_BUILD_TYPE STREQUAL "Release")
  add_link_options(-s)
endif()
