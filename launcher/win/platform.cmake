# The installer executable: the core, the Windows platform files and the
# resources that carry the three files.

add_executable(installer WIN32
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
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

add_custom_command(TARGET installer POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:installer> ${INSTALLER_DIST}
  VERBATIM)
