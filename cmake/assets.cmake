# The carried files: the configuration, the wizard script and the archive.
# APP_JSON and PAYLOAD choose another application's; empty means ours, with
# the archive built from the sample application. The installer's icon and
# version come from the application's executable in the archive; ICON and
# VERSION set them instead.

set(APP_JSON "" CACHE STRING "app.json to carry; empty for assets/app.json")
set(PAYLOAD "" CACHE STRING "payload.zip to carry; empty for the sample application")
set(ICON "" CACHE STRING "the installer's icon (.ico); empty for the application's own")
set(VERSION "" CACHE STRING "the installer's version, 1 to 4 numbers; empty for the application's own")
set(DIST_DIR "${CMAKE_SOURCE_DIR}/dist" CACHE STRING "where the finished installer is copied")

# Debian's interpreter, which has the PE reader cmake/deps.sh installs
# (python3-pefile), whatever other python3 comes first on PATH.
if(EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(assets_tool ${CMAKE_SOURCE_DIR}/cmake/assets.py)

function(resolve_input out value default)
  if(value STREQUAL "")
    set(${out} ${default} PARENT_SCOPE)
  else()
    get_filename_component(path "${value}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    set(${out} ${path} PARENT_SCOPE)
  endif()
endfunction()

resolve_input(app_json "${APP_JSON}" ${CMAKE_SOURCE_DIR}/assets/app.json)
set(wizard_script ${CMAKE_SOURCE_DIR}/assets/wizard.ps1)
set(manifest ${CMAKE_SOURCE_DIR}/launcher/win/installer.manifest)

# The configuration is checked now: the installer's file name comes from it.
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${assets_tool} app-name ${app_json}
  OUTPUT_VARIABLE app_name OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE problem ERROR_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${problem}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${app_json})
set(INSTALLER_NAME "${app_name}-setup")

if(PAYLOAD STREQUAL "")
  include(${CMAKE_SOURCE_DIR}/sample/sample.cmake)
  set(payload ${SAMPLE_PAYLOAD})
else()
  resolve_input(payload "${PAYLOAD}" "")
endif()

set(icon_file "")
set(icon_depends "")
if(NOT ICON STREQUAL "")
  resolve_input(icon_file "${ICON}" "")
  # A missing one is reported by the check, which names it.
  if(EXISTS "${icon_file}" AND NOT IS_DIRECTORY "${icon_file}")
    set(icon_depends "${icon_file}")
  endif()
endif()

set(INSTALLER_DIST "${DIST_DIR}/${INSTALLER_NAME}.exe")
# The archive is checked when the resources are written, since ours is built.
# The scripts the check imports are in the glob, so a change to any rewrites it.
file(GLOB assets_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/*.py)
set(INSTALLER_RC ${CMAKE_BINARY_DIR}/installer.rc)
add_custom_command(
  OUTPUT ${INSTALLER_RC}
  COMMAND ${Python3_EXECUTABLE} ${assets_tool} resources
          --app-json ${app_json} --payload ${payload} --wizard ${wizard_script}
          --manifest ${manifest} --installer-file ${INSTALLER_NAME}.exe
          --icon=${icon_file} --version=${VERSION} --published=${INSTALLER_DIST}
          --out ${INSTALLER_RC}
  DEPENDS ${assets_modules} ${app_json} ${payload} ${wizard_script} ${manifest} ${icon_depends}
  COMMENT "Checking the carried files"
  VERBATIM)
set_source_files_properties(${INSTALLER_RC} PROPERTIES
  GENERATED TRUE
  OBJECT_DEPENDS "${app_json};${payload};${wizard_script};${manifest}")

file(WRITE ${CMAKE_BINARY_DIR}/installer-path.txt "${INSTALLER_DIST}\n")
