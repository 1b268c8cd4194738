# The sample application and its archive, carried when no PAYLOAD is given.

add_executable(tilo WIN32 ${CMAKE_CURRENT_LIST_DIR}/tilo/main.cpp)
target_compile_definitions(tilo PRIVATE UNICODE _UNICODE)
set_target_properties(tilo PROPERTIES OUTPUT_NAME Tilo RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sample)

file(GLOB_RECURSE sample_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/files/*)
set(SAMPLE_PAYLOAD ${CMAKE_BINARY_DIR}/sample/payload.zip)
add_custom_command(
  OUTPUT ${SAMPLE_PAYLOAD}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/make_payload.py
          --files ${CMAKE_CURRENT_LIST_DIR}/files --exe $<TARGET_FILE:tilo> --out ${SAMPLE_PAYLOAD}
  DEPENDS tilo ${CMAKE_SOURCE_DIR}/cmake/make_payload.py ${sample_files}
  COMMENT "Zipping the sample application"
  VERBATIM)
