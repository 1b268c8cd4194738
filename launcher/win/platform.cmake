# The installer executable: the core, the Windows platform files and the
# resources that carry the three files.

add_executable(installer WIN32
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dll_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_error.cpp
  ${INSTALLER_RC})
target_include_directories(installer PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(installer PRIVATE launcher_core project_warnings)
set_target_properties(installer PROPERTIES
  OUTPUT_NAME "${INSTALLER_NAME}"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(installer PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
# The core and the launcher use no exceptions: failures are values.
target_compile_options(installer PRIVATE -fno-exceptions)
target_compile_options(launcher_core PRIVATE -fno-exceptions)
include(${CMAKE_CURRENT_LIST_DIR}/lean.cmake)

# Publishing copies the installer to dist/, signing it on the way when
# SIGN_CERT and SIGN_KEY are set. The published file is a by-product of the
# link, so a missing one (removed after a failed signing) makes the next build
# publish again; a changed certificate, key or script publishes again.
include(${CMAKE_SOURCE_DIR}/cmake/signing.cmake)
foreach(file IN ITEMS ${CMAKE_SOURCE_DIR}/cmake/publish.sh "${SIGN_CERT_FILE}" "${SIGN_KEY_FILE}")
  if(NOT file STREQUAL "" AND EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
    set_property(TARGET installer APPEND PROPERTY LINK_DEPENDS "${file}")
  endif()
endforeach()
add_custom_command(TARGET installer POST_BUILD
  COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/publish.sh
          --in=$<TARGET_FILE:installer> --out=${INSTALLER_DIST}
          --cert=${SIGN_CERT_FILE} --key=${SIGN_KEY_FILE} --timestamp=${SIGN_TIMESTAMP_URL}
  BYPRODUCTS ${INSTALLER_DIST}
  VERBATIM)
