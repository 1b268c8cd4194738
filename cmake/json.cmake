# nlohmann/json is header-only, from Debian's nlohmann-json3-dev. The cross
# compiler must not see the host's /usr/include, whose C headers would shadow
# mingw's, so it gets a folder that holds nothing but the library.
find_path(NLOHMANN_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${NLOHMANN_JSON_ROOT}/nlohmann ${json_include}/nlohmann SYMBOLIC)

add_library(nlohmann_json_only INTERFACE)
target_include_directories(nlohmann_json_only SYSTEM INTERFACE ${json_include})
