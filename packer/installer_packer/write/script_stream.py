"""The wizard as the installer carries it: one .xz stream that the launcher
decodes while it stages the script, so that the staged wizard.ps1 is byte
for byte the script given (signed or not).

The stream is the payload's kind, with less in it: a CRC64 check, as every
stream the packer writes, and LZMA2 alone (the x86 filter only helps
machine code). A script is a few tens of kilobytes, so the LZMA2 settings
that suit text (literal context bits, position bits, two match lengths)
are each tried and the smallest stream kept: a try takes milliseconds. On
the packer's own wizard (27,230 bytes) that is 9,060 bytes (lc=2, pb=0,
nice_len=64), where lzma's preset 9e alone gives 9,148."""

import lzma

from ..format.file_kinds import dictionary_size

# Text has no alignment that the position bits could use, so pb stays
# small; lp is 0 for the same reason. lc (the literal context bits) is
# where the scripts differ: up to 4, the most that LZMA2 takes with lp=0.
# A shorter match the encoder settles for is sometimes the smaller stream.
_TRIED = tuple((lc, pb, nice) for lc in range(5) for pb in range(3) for nice in (64, 273))
_PRESET = 9 | lzma.PRESET_EXTREME


def compressed_script(script):
    """The script's bytes as one .xz stream, the smallest of the settings
    tried (the first of them where two are as small, so the same script
    always gives the same stream), its dictionary no larger than the script
    needs, so the launcher allocates no more than that to decode it."""
    best = None
    for lc, pb, nice in _TRIED:
        filters = [{"id": lzma.FILTER_LZMA2, "preset": _PRESET, "dict_size": dictionary_size(len(script)),
                    "lc": lc, "lp": 0, "pb": pb, "nice_len": nice}]
        stream = lzma.compress(script, format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64, filters=filters)
        if best is None or len(stream) < len(best):
            best = stream
    return best
