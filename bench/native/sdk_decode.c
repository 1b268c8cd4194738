// Decodes four BCJ2 streams with the LZMA SDK's own decoder (Bcj2.c) and
// compares the result with the original: the check of the pure-Python split
// in bench/native/bcj2_measure.py. Arguments: main call jump rc original.
// Prints whether every stream was used up and the coder ended at zero
// ("finished") and whether the bytes match ("equal"); exits 0 when both.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "Bcj2.h"
static unsigned char *slurp(const char *p, size_t *n) {
  FILE *f = fopen(p, "rb"); fseek(f, 0, SEEK_END); *n = ftell(f); fseek(f, 0, SEEK_SET);
  unsigned char *b = malloc(*n + 1); if (fread(b, 1, *n, f) != *n) exit(9); fclose(f); return b;
}
int main(int argc, char **argv) {
  size_t n[5]; unsigned char *b[5];
  for (int i = 0; i < 5; i++) b[i] = slurp(argv[i + 1], &n[i]);
  size_t outSize = n[0] + n[1] + n[2];
  unsigned char *out = malloc(outSize + 1);
  CBcj2Dec d; Bcj2Dec_Init(&d);
  for (int i = 0; i < 4; i++) { d.bufs[i] = b[i]; d.lims[i] = b[i] + n[i]; }
  d.dest = out; d.destLim = out + outSize;
  for (;;) {
    const unsigned char *before = d.dest;
    const unsigned char *rc = d.bufs[3];
    if (Bcj2Dec_Decode(&d) != SZ_OK) { puts("data error"); return 1; }
    if (d.dest == before && d.bufs[3] == rc) break;
  }
  int ok = d.dest == d.destLim && Bcj2Dec_IsMaybeFinished(&d);
  for (int i = 0; i < 4; i++) ok = ok && d.bufs[i] == d.lims[i];
  printf("finished=%d equal=%d state=%u code=%u left=%ld %ld %ld %ld\n", ok,
         d.dest == d.destLim && n[4] == outSize && memcmp(out, b[4], outSize) == 0, d.state, d.code,
         (long)(d.lims[0]-d.bufs[0]), (long)(d.lims[1]-d.bufs[1]), (long)(d.lims[2]-d.bufs[2]), (long)(d.lims[3]-d.bufs[3]));
  return !(ok && n[4] == outSize && memcmp(out, b[4], outSize) == 0);
}
