/* The x86 split filter of the .xz blocks that carry native x86 and x86-64
   code: a coder of the LZMA SDK's block decoder (XzDec.c, which the build
   compiles with a hook that hands it this filter, cmake/xz_decoder.cmake).

   What the filter takes in, the output of the block's LZMA2 decoder (the
   packer's format/x86_split.py writes it):
     call size, jump size, coder size   three 32-bit little-endian counts
     call stream                        absolute call targets, big-endian
     jump stream                        absolute jump targets, big-endian
     range coder stream                 one decision per branch candidate
     main stream                        the code without the taken operands,
                                        to the end of the block
   and what it gives out: the code, as the SDK's BCJ2 decoder (Bcj2.c)
   rebuilds it from those four streams. The three small streams are held in
   memory (allocated with the block decoder's allocator, so within its
   bound); the main stream passes through as it comes. */

#ifndef INSTALLER_X86_SPLIT_CODER_H
#define INSTALLER_X86_SPLIT_CODER_H

#include "Xz.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The filter's .xz filter id: the format's custom range (prefix 0x3F, a
   random 40-bit developer id, filter 1). It takes no properties. */
#define XZ_ID_X86_SPLIT 0x3F91180C99EF0001ull

/* Makes coder the filter's decoder (the block decoder's MixCoder calls it
   for a filter after LZMA2). SZ_ERROR_MEM when its state cannot be
   allocated. */
SRes XzX86Split_SetFromMethod(IStateCoder *coder, ISzAllocPtr alloc);

#ifdef __cplusplus
}
#endif

#endif
