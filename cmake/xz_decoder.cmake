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
set(xz_small Lzma2Dec.c 7zCrc.c 7zCrcOpt.c Xz.c Bra.c Delta.c Sha256.c Sha256Opt.c CpuArch.c Alloc.c)
list(TRANSFORM xz_fast PREPEND ${XZ_DECODER_DIR}/)
list(TRANSFORM xz_small PREPEND ${XZ_DECODER_DIR}/)

# The block decoder, with a hook for the x86 split filter
# (launcher/core/x86_split_coder.c): its filter id passes the check of a
# block's filters, and the MixCoder makes its coder as it makes a branch
# filter's. The SDK's file is copied with the two places changed; a place
# not found stops the configuration, so that a new SDK release that moved
# them cannot build a decoder without the filter.
file(READ ${XZ_DECODER_DIR}/XzDec.c xz_dec_source)
function(xz_dec_hook place hooked)
  string(FIND "${xz_dec_source}" "${place}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "XzDec.c of ${XZ_DECODER_DIR} has no place for the x86 split filter's hook: ${place}")
  endif()
  string(REPLACE "${place}" "${hooked}" replaced "${xz_dec_source}")
  set(xz_dec_source "${replaced}" PARENT_SCOPE)
endfunction()
xz_dec_hook("#include \"Lzma2Dec.h\"\n" "#include \"Lzma2Dec.h\"\n#include \"x86_split_coder.h\"\n")
xz_dec_hook("    if (f->id == XZ_ID_Delta)\n"
  "    if (f->id == XZ_ID_X86_SPLIT)\n    {\n      if (f->propsSize != 12)\n        return False;\n    }\n    else if (f->id == XZ_ID_Delta)\n")
xz_dec_hook("  if (coderIndex == 0)\n    return SZ_ERROR_UNSUPPORTED;\n"
  "  if (coderIndex == 0)\n    return SZ_ERROR_UNSUPPORTED;\n  if (methodId == XZ_ID_X86_SPLIT)\n    return XzX86Split_SetFromMethod(sc, p->alloc);\n")
# The branch filters the packer never writes are refused as unsupported
# filters, and their converters left out of the table, so that the link
# drops them (1 KB: what makes room for the split filter in the launcher's
# 64 KB). x86 and ARM64, which the packer writes, and Delta stay.
xz_dec_hook("#define XZ_IS_SUPPORTED_FILTER_ID(id) \\\n    ((id) >= XZ_ID_Delta && (id) <= XZ_ID_RISCV)"
  "#define XZ_IS_SUPPORTED_FILTER_ID(id) \\\n    ((id) == XZ_ID_Delta || (id) == XZ_ID_X86 || (id) == XZ_ID_ARM64)")
foreach(refused PPC IA64 ARM ARMT SPARC RISCV)
  xz_dec_hook("  Z7_BRANCH_CONV_DEC_2 (BranchConv_${refused})" "  NULL /* ${refused}: refused */")
endforeach()
set(xz_dec_hooked ${CMAKE_CURRENT_BINARY_DIR}/XzDec_x86_split.c)
file(CONFIGURE OUTPUT ${xz_dec_hooked} CONTENT "${xz_dec_source}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${XZ_DECODER_DIR}/XzDec.c)
list(APPEND xz_small ${xz_dec_hooked})

add_library(xz_decoder STATIC ${xz_fast} ${xz_small})
target_include_directories(xz_decoder SYSTEM PUBLIC ${XZ_DECODER_DIR})

# The filter's coder, our own code (not the SDK's Bcj2.c, which is larger),
# with its warnings on and built for size: it runs over every byte of the
# native code, but at several hundred MB/s even so.
add_library(x86_split STATIC ${CMAKE_SOURCE_DIR}/launcher/core/x86_split_coder.c)
target_include_directories(x86_split SYSTEM PUBLIC ${XZ_DECODER_DIR})
target_include_directories(x86_split PUBLIC ${CMAKE_SOURCE_DIR}/launcher/core)
target_compile_definitions(x86_split PUBLIC Z7_ST)
target_compile_options(x86_split PRIVATE -Os -Wall -Wextra -Werror -fno-strict-aliasing)
target_link_libraries(xz_decoder PUBLIC x86_split)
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
  target_compile_options(x86_split PRIVATE -fno-sanitize=alignment)
endif()
