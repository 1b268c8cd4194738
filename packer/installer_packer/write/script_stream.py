"""The wizard as the installer carries it: one .xz stream that the launcher
decodes while it stages the script, so that the staged wizard.ps1 is byte
for byte the script given (signed or not).

The stream is the payload's kind, with less in it: a CRC64 check, as every
stream the packer writes, and LZMA2 alone (the x86 filter only helps
machine code). A script is a few tens of kilobytes, so the LZMA2 settings
that suit text (literal context bits and two match lengths) are each tried
and the smallest stream kept: a try takes about 7 ms, and every packing
pays for them. On the packer's own wizard (27,230 bytes) that is 9,060
bytes (lc=2, pb=0, nice_len=64), where lzma's preset 9e alone gives 9,148."""

import lzma

from ..format.file_kinds import dictionary_size

# Text has no alignment that the position bits could use, so pb and lp
# are 0: of lc 0 to 4, pb 0 to 2 and both match lengths (30 tries, 0.2 s),
# the eight smallest streams of the wizard, signed or not, all had pb 0 or
# 1 and lc 1 to 3, the smallest pb 0 and lc 2. lc (the literal context
# bits) is where scripts differ. A shorter match the encoder settles for is
# sometimes the smaller stream.
_TRIED = tuple((lc, pb, nice) for lc in (1, 2, 3) for pb in (0,) for nice in (64, 273))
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
