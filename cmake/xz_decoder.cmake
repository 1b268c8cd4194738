# The .xz decoder the launcher stages a compressed archive with: the LZMA
# SDK's C code from Debian's 7zip source package, which tools/deps.sh fetches
# (pinned and checked) into build/third_party/7zip. A tree configured without
# `make` fetches it here the same way. Only the single-threaded stream
# decoder is built; its warnings are silenced, as it is not our code.

set(XZ_DECODER_DIR ${CMAKE_SOURCE_DIR}/build/third_party/7zip/C)
if(NOT EXISTS ${XZ_DECODER_DIR}/XzDec.c)
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/deps.sh decoder RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS ${XZ_DECODER_DIR}/XzDec.c)
    message(FATAL_ERROR "the .xz decoder's source is missing from ${XZ_DECODER_DIR}: see tools/deps.sh")
  endif()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${XZ_DECODER_DIR}/../.version)

# Decoding speed is staging time: the LZMA decoder, the CRC64 of every
# decoded byte and the x86 filter are built for speed (-O2). The rest is
# built for size: the LZMA2 chunk headers and the .xz block and index
# parsing run once per chunk or block, CRC32 checks only the headers, and
# the other branch filters and SHA-256 (which checks the index against the
# blocks) never run for the packer's streams or only over a few bytes.
set(xz_fast LzmaDec.c XzCrc64.c XzCrc64Opt.c Bra86.c)
set(xz_small Lzma2Dec.c XzDec.c 7zCrc.c 7zCrcOpt.c Xz.c Bra.c Delta.c Sha256.c Sha256Opt.c CpuArch.c Alloc.c)
list(TRANSFORM xz_fast PREPEND ${XZ_DECODER_DIR}/)
list(TRANSFORM xz_small PREPEND ${XZ_DECODER_DIR}/)

add_library(xz_decoder STATIC ${xz_fast} ${xz_small})
target_include_directories(xz_decoder SYSTEM PUBLIC ${XZ_DECODER_DIR})
# Z7_ST: no threads, so none of the multi-threaded decoder is compiled.
target_compile_definitions(xz_decoder PUBLIC Z7_ST)
# The SDK reads byte buffers through word pointers, which only holds with
# type-based alias analysis off: once link-time optimisation inlines it
# across its files (the stub's build), every stream failed its checks.
target_compile_options(xz_decoder PRIVATE -w -fno-strict-aliasing)
set_source_files_properties(${xz_fast} PROPERTIES COMPILE_OPTIONS -O2)
set_source_files_properties(${xz_small} PROPERTIES COMPILE_OPTIONS -Os)
# SHA-256 hashes only the index's records here, some bytes per block (the
# packer writes CRC64 checks): its rounds unrolled the least, as in the SDK's
# self-extracting builds (3.4 KB less).
set_source_files_properties(${XZ_DECODER_DIR}/Sha256.c PROPERTIES COMPILE_DEFINITIONS Z7_SFX)
if(INSTALLER_SANITIZE OR INSTALLER_FUZZ)
  # The SDK reads words at any address on x86 on purpose (its CpuArch.h
  # allows it there); every other check of both sanitizers stays on.
  target_compile_options(xz_decoder PRIVATE -fno-sanitize=alignment)
endif()
