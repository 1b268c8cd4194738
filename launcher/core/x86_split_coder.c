#include "x86_split_coder.h"

#include <string.h>

#include "CpuArch.h"

/* The filter's properties: the sizes of its three small streams. */
#define PROPERTIES_SIZE 12
/* The range coder's stream is never shorter: a zero byte and the four its
   decoder starts from. */
#define SHORTEST_CODER 5
/* The range coder: LZMA's, with 11-bit probabilities moved by a fifth of
   their distance, one per candidate kind (0F 8x, E9, and E8 after each
   value of the byte before it). */
#define TOP (1u << 24)
#define PROBABILITY_BITS 11
#define MOVE_BITS 5
#define PROBABILITIES (2 + 256)

enum { kCalls, kJumps, kCoder };

/* The decoder's own, rather than the SDK's Bcj2.c: this one takes a byte
   at a time and is a fraction of its size, which the launcher's 64 KB
   needs; the fuzz target holds the two to the same output on the same
   streams. */
typedef struct {
  Byte *small;             /* the call, jump and range coder streams */
  size_t smallSize;        /* their bytes together */
  size_t filled;           /* how many of them are in */
  const Byte *at[3];       /* the next byte of each */
  const Byte *end[3];      /* the end of each */
  UInt32 range;
  UInt32 code;
  UInt32 written;          /* bytes given out: the position conversions are relative to */
  UInt32 operand;          /* a converted operand's bytes still to give out, low first */
  unsigned operandLeft;    /* how many */
  unsigned before;         /* the byte given out last (0 before the first) */
  UInt16 probabilities[PROBABILITIES];
} CX86Split;

static void Split_Free(void *pp, ISzAllocPtr alloc) {
  ISzAlloc_Free(alloc, ((CX86Split *)pp)->small);
  ISzAlloc_Free(alloc, pp);
}

/* The sizes of the small streams, and room for them. */
static SRes Split_SetProps(void *pp, const Byte *props, size_t propSize, ISzAllocPtr alloc) {
  CX86Split *p = (CX86Split *)pp;
  UInt32 calls, jumps, coder;
  if (propSize != PROPERTIES_SIZE) return SZ_ERROR_UNSUPPORTED;
  calls = GetUi32(props);
  jumps = GetUi32(props + 4);
  coder = GetUi32(props + 8);
  if (((calls | jumps) & 3) != 0 || coder < SHORTEST_CODER) return SZ_ERROR_DATA;
  ISzAlloc_Free(alloc, p->small);
  p->smallSize = (size_t)calls + jumps + coder;
  p->small = (Byte *)ISzAlloc_Alloc(alloc, p->smallSize);
  if (!p->small) return SZ_ERROR_MEM;
  p->at[kCalls] = p->small;
  p->end[kCalls] = p->at[kJumps] = p->small + calls;
  p->end[kJumps] = p->at[kCoder] = p->small + calls + jumps;
  p->end[kCoder] = p->small + p->smallSize;
  return SZ_OK;
}

static void Split_Init(void *pp) {
  CX86Split *p = (CX86Split *)pp;
  unsigned i;
  p->filled = 0;
  p->written = 0;
  p->operandLeft = 0;
  p->before = 0;
  p->range = 0xFFFFFFFF;
  for (i = 0; i < PROBABILITIES; i++) p->probabilities[i] = 1u << (PROBABILITY_BITS - 1);
}

/* The range coder's next byte shifted in when its range has run low;
   False when its stream has run out. */
static BoolInt Split_Normalize(CX86Split *p) {
  if (p->range >= TOP) return True;
  if (p->at[kCoder] == p->end[kCoder]) return False;
  p->range <<= 8;
  p->code = (p->code << 8) | *p->at[kCoder]++;
  return True;
}

static SRes Split_Code2(void *pp, Byte *dest, SizeT *destLen, const Byte *src, SizeT *srcLen, int srcWasFinished,
                        ECoderFinishMode finishMode, ECoderStatus *status) {
  CX86Split *p = (CX86Split *)pp;
  const Byte *const srcEnd = src + *srcLen;
  const Byte *const srcStart = src;
  Byte *const destStart = dest;
  Byte *const destEnd = dest + *destLen;
  (void)finishMode;
  *status = CODER_STATUS_NOT_FINISHED;

  /* The small streams come first, and are taken in whole before any
     output. */
  if (p->filled < p->smallSize) {
    size_t want = p->smallSize - p->filled;
    if (want > *srcLen) want = *srcLen;
    memcpy(p->small + p->filled, src, want);
    p->filled += want;
    src += want;
    if (p->filled < p->smallSize) {
      *destLen = 0;
      return srcWasFinished ? SZ_ERROR_DATA : SZ_OK;
    }
    /* The coder's stream starts with a zero byte, then the code. */
    if (p->at[kCoder][0] != 0) return SZ_ERROR_DATA;
    p->code = GetBe32(p->at[kCoder] + 1);
    if (p->code == 0xFFFFFFFF) return SZ_ERROR_DATA;
    p->at[kCoder] += SHORTEST_CODER;
  }

  for (;;) {
    unsigned b;
    if (dest == destEnd) break;
    if (p->operandLeft != 0) {
      b = (Byte)p->operand;
      p->operand >>= 8;
      p->operandLeft--;
    } else {
      if (src == srcEnd) break;
      b = *src++;
      if ((b & 0xFE) == 0xE8 || (p->before == 0x0F && (b & 0xF0) == 0x80)) {
        UInt16 *prob = p->probabilities + (b == 0xE8 ? 2 + p->before : b == 0xE9);
        UInt32 bound;
        if (!Split_Normalize(p)) return SZ_ERROR_DATA;
        bound = (p->range >> PROBABILITY_BITS) * *prob;
        if (p->code < bound) {
          p->range = bound;
          *prob += ((1u << PROBABILITY_BITS) - *prob) >> MOVE_BITS;
        } else {
          const unsigned which = b == 0xE8 ? kCalls : kJumps;
          p->range -= bound;
          p->code -= bound;
          *prob -= *prob >> MOVE_BITS;
          if (p->at[which] == p->end[which]) return SZ_ERROR_DATA;
          p->operand = GetBe32(p->at[which]) - (p->written + 5);
          p->at[which] += 4;
          p->operandLeft = 4;
        }
      }
    }
    *dest++ = (Byte)b;
    p->written++;
    p->before = b;
  }

  *srcLen = (SizeT)(src - srcStart);
  *destLen = (SizeT)(dest - destStart);
  if (srcWasFinished && src == srcEnd && p->operandLeft == 0) {
    /* Every stream used up exactly and the range coder at its end. */
    if (!Split_Normalize(p) || p->code != 0 || p->at[kCalls] != p->end[kCalls] ||
        p->at[kJumps] != p->end[kJumps] || p->at[kCoder] != p->end[kCoder])
      return SZ_ERROR_DATA;
    *status = CODER_STATUS_FINISHED_WITH_MARK;
  }
  return SZ_OK;
}

static SizeT Split_Filter(void *pp, Byte *data, SizeT size) {
  /* Only for the block decoder's single-buffer mode, which the launcher
     does not use: nothing converted, so that mode's output fails the
     block's check rather than passing unconverted code. */
  (void)pp;
  (void)data;
  (void)size;
  return 0;
}

SRes XzX86Split_SetFromMethod(IStateCoder *coder, ISzAllocPtr alloc) {
  CX86Split *p = (CX86Split *)coder->p;
  if (!p) {
    p = (CX86Split *)ISzAlloc_Alloc(alloc, sizeof(CX86Split));
    if (!p) return SZ_ERROR_MEM;
    p->small = NULL;
    p->smallSize = 0;
    coder->p = p;
    coder->Free = Split_Free;
    coder->SetProps = Split_SetProps;
    coder->Init = Split_Init;
    coder->Code2 = Split_Code2;
    coder->Filter = Split_Filter;
  }
  return SZ_OK;
}
