# The installer: the launcher stub (launcher/win/platform.cmake) packed by
# the packer with the carried files, the same way the packer's command packs
# it for anyone else. APP_JSON and PAYLOAD (a ZIP file or a folder) choose
# another application's; empty means ours, with the archive built from the
# sample application. ICON, VERSION, COMPRESSION and the SIGN_ settings are
# the packer's options of the same names (SIGN_KEY also a key in a token as
# a pkcs11: URI).

set(APP_JSON "" CACHE STRING "app.json to carry; empty for assets/app.json")
set(PAYLOAD "" CACHE STRING "payload.zip or a folder to carry; empty for the sample application")
set(ICON "" CACHE STRING "the installer's icon (.ico); empty for the application's own")
set(VERSION "" CACHE STRING "the installer's version, 1 to 4 numbers; empty for the application's own")
set(COMPRESSION "" CACHE STRING "the payload's form, the packer's --compression: lzma or zip; empty for lzma")
set(DIST_DIR "${CMAKE_SOURCE_DIR}/dist" CACHE STRING "where the installer and the packer's wheel are written")
# The key's password is never a setting: the packer reads it from the
# environment variable SIGN_KEY_PASSWORD, so it stays out of the cache and
# out of every command line.
set(SIGN_CERT "" CACHE STRING "signer's certificate (PEM) or PKCS#12 bundle; empty: unsigned")
set(SIGN_KEY "" CACHE STRING "signer's private key (PEM) or the same PKCS#12 bundle; empty: unsigned")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server; empty: no time stamp")
set(SIGN_PKCS11_MODULE "" CACHE STRING "the token's PKCS#11 library, for a SIGN_KEY given as a pkcs11: URI")
set(SIGN_COMMAND "" CACHE STRING "the packager's own signing command with {file}, instead of SIGN_CERT and SIGN_KEY")
set(SIGN_COMMAND_TIMEOUT "" CACHE STRING "seconds each run of SIGN_COMMAND may take; empty: the packer's default")

# Debian's interpreter, which has the PE reader tools/deps.sh installs
# (python3-pefile) and the wheel builder, whatever other python3 comes
# first on PATH.
if(EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Relative paths are taken from the project folder, as the Makefile is run there.
function(resolve_input out value default)
  if(value STREQUAL "")
    set(${out} "${default}" PARENT_SCOPE)
  else()
    get_filename_component(path "${value}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    set(${out} ${path} PARENT_SCOPE)
  endif()
endfunction()

resolve_input(app_json "${APP_JSON}" ${CMAKE_SOURCE_DIR}/assets/app.json)
resolve_input(icon_file "${ICON}" "")
resolve_input(sign_cert "${SIGN_CERT}" "")
# A key in a token is named by a URI, which is no path.
if(SIGN_KEY MATCHES "^[pP][kK][cC][sS]11:")
  set(sign_key "${SIGN_KEY}")
else()
  resolve_input(sign_key "${SIGN_KEY}" "")
endif()
resolve_input(sign_pkcs11_module "${SIGN_PKCS11_MODULE}" "")

# The installer's name comes from app.json's "app". The packer checks the
# file; one it refuses gets a placeholder name here and the packer's message.
set(app_name "")
if(EXISTS "${app_json}" AND NOT IS_DIRECTORY "${app_json}")
  file(READ "${app_json}" app_json_text)
  string(JSON app_name ERROR_VARIABLE app_json_problem GET "${app_json_text}" app)
  if(app_json_problem OR app_name MATCHES "[<>:\"/\\|?*]" OR app_name STREQUAL "")
    set(app_name "")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${app_json})
endif()
if(app_name STREQUAL "")
  set(app_name "installer")
endif()
set(INSTALLER_NAME "${app_name}-setup")
set(INSTALLER_DIST "${DIST_DIR}/${INSTALLER_NAME}.exe")
file(WRITE ${CMAKE_BINARY_DIR}/installer-path.txt "${INSTALLER_DIST}\n")

if(PAYLOAD STREQUAL "")
  include(${CMAKE_SOURCE_DIR}/sample/sample.cmake)
  set(payload ${SAMPLE_PAYLOAD})
  set(payload_depends ${SAMPLE_PAYLOAD})
else()
  resolve_input(payload "${PAYLOAD}" "")
  # A folder is zipped by the packer; its files are watched as the sample's
  # are. A missing payload is reported by the packer, which names it.
  if(IS_DIRECTORY "${payload}")
    file(GLOB_RECURSE payload_depends CONFIGURE_DEPENDS "${payload}/*")
  elseif(EXISTS "${payload}")
    set(payload_depends "${payload}")
  endif()
endif()

# The packer as its wheel carries it: the package, and in its data folder
# the stub, the wizard and the manifest.
set(PACKER_DIR ${CMAKE_BINARY_DIR}/packer)
file(GLOB packer_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packer/installer_packer/*.py)
# Its sub-packages: what both sides agree on (format), the writing side
# (write) and the reading side (read: inspect, extract).
set(packer_subpackages format write read)
set(packer_copy_subpackages)
set(packer_subpackage_modules)
foreach(sub IN LISTS packer_subpackages)
  file(GLOB modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packer/installer_packer/${sub}/*.py)
  list(APPEND packer_subpackage_modules ${modules})
  list(APPEND packer_copy_subpackages
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKER_DIR}/installer_packer/${sub}
    COMMAND ${CMAKE_COMMAND} -E copy ${modules} ${PACKER_DIR}/installer_packer/${sub}/)
endforeach()
set(packer_data ${PACKER_DIR}/installer_packer/data)
set(packer_stamp ${PACKER_DIR}/assembled.stamp)
add_custom_command(
  OUTPUT ${packer_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PACKER_DIR}/installer_packer ${PACKER_DIR}/build
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packer_data}
  COMMAND ${CMAKE_COMMAND} -E copy ${packer_modules} ${PACKER_DIR}/installer_packer/
  ${packer_copy_subpackages}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packer/pyproject.toml ${PACKER_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:stub> ${packer_data}/stub.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/wizard.ps1 ${packer_data}/wizard.ps1
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/launcher/win/installer.manifest ${packer_data}/installer.manifest
  COMMAND ${CMAKE_COMMAND} -E touch ${packer_stamp}
  DEPENDS stub ${packer_modules} ${packer_subpackage_modules} ${CMAKE_SOURCE_DIR}/packer/pyproject.toml
          ${CMAKE_SOURCE_DIR}/assets/wizard.ps1 ${CMAKE_SOURCE_DIR}/launcher/win/installer.manifest
  COMMENT "Assembling the packer"
  VERBATIM)

# The wheel: pure Python, built offline with Debian's build tools from the
# assembled copy. A fixed SOURCE_DATE_EPOCH gives its members fixed times.
set(PACKER_WHEEL ${DIST_DIR}/installer_packer-1.0.0-py3-none-any.whl)
add_custom_command(
  OUTPUT ${PACKER_WHEEL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packer/build_wheel.py ${PACKER_DIR} ${PACKER_WHEEL}
  DEPENDS ${packer_stamp} ${CMAKE_SOURCE_DIR}/packer/build_wheel.py
  COMMENT "Building the packer's wheel"
  VERBATIM)

# Packing. The packer writes the installer only once it is whole (signed
# when asked); a refused input leaves none under its name.
set(pack_options --payload ${payload} -o ${INSTALLER_DIST} --app-json ${app_json})
set(pack_depends ${app_json} ${payload_depends})
if(NOT icon_file STREQUAL "")
  list(APPEND pack_options --icon ${icon_file})
  if(EXISTS "${icon_file}" AND NOT IS_DIRECTORY "${icon_file}")
    list(APPEND pack_depends ${icon_file})
  endif()
endif()
if(NOT VERSION STREQUAL "")
  list(APPEND pack_options --installer-version ${VERSION})
endif()
# The packer checks the value; one it does not know stops the build with
# its message.
if(NOT COMPRESSION STREQUAL "")
  list(APPEND pack_options --compression ${COMPRESSION})
endif()
# A URI and a command hold semicolons, which would split them in a CMake
# list: they stand as $<SEMICOLON> until the command line is written.
foreach(setting IN ITEMS sign_cert sign_key sign_pkcs11_module)
  if(NOT "${${setting}}" STREQUAL "")
    string(REPLACE "_" "-" option "${setting}")
    string(REPLACE ";" "$<SEMICOLON>" value "${${setting}}")
    list(APPEND pack_options --${option} "${value}")
    if(EXISTS "${${setting}}" AND NOT IS_DIRECTORY "${${setting}}")
      list(APPEND pack_depends ${${setting}})
    endif()
  endif()
endforeach()
if(NOT SIGN_TIMESTAMP_URL STREQUAL "")
  list(APPEND pack_options --sign-timestamp-url ${SIGN_TIMESTAMP_URL})
endif()
if(NOT "${SIGN_COMMAND}" STREQUAL "")
  string(REPLACE ";" "$<SEMICOLON>" value "${SIGN_COMMAND}")
  list(APPEND pack_options --sign-command "${value}")
endif()
if(NOT SIGN_COMMAND_TIMEOUT STREQUAL "")
  list(APPEND pack_options --sign-command-timeout ${SIGN_COMMAND_TIMEOUT})
endif()
add_custom_command(
  OUTPUT ${INSTALLER_DIST}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PACKER_DIR} PYTHONDONTWRITEBYTECODE=1
          ${Python3_EXECUTABLE} -m installer_packer ${pack_options}
  DEPENDS ${packer_stamp} ${pack_depends}
  COMMENT "Packing the installer"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${INSTALLER_DIST} ${PACKER_WHEEL})
