"""ARM64 code-like bytes for the tests, the same on every run: a PE image
of machine ARM64 whose code calls a few hundred functions (BL) and takes
the pages of a few hundred data (ADRP), between instructions that repeat,
as a compiler's output has them; the ARM64 filter makes its calls and page
references absolute, so that they repeat too."""

import random
import struct

HEAD_SIZE = 4096
# Instructions that repeat between the calls: stp, ldr, add, mov, ret, cbz.
_PLAIN = (0xA9BF7BFD, 0xF9400000, 0x91000000, 0xAA0003E0, 0xD65F03C0, 0xB4000040, 0x52800000)


def arm64_head(machine=0xAA64):
    """The headers of a PE32+ image of the machine without .NET, padded
    to HEAD_SIZE."""
    head = bytearray(HEAD_SIZE)
    head[:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, 0x80)
    head[0x80:0x84] = b"PE\0\0"
    struct.pack_into("<H", head, 0x84, machine)
    struct.pack_into("<H", head, 0x98, 0x20B)
    return bytes(head)


def arm64_code(seed, words):
    """`words` instructions of code-like ARM64, from HEAD_SIZE on in its
    image, as bytes."""
    rng = random.Random(seed)
    functions = [rng.randrange(1 << 22) * 4 for _ in range(300)]
    pages = [rng.randrange(1 << 16) for _ in range(300)]
    out = []
    for n in range(words):
        pc = HEAD_SIZE + 4 * n
        pick = rng.random()
        if pick < 0.08:
            out.append(0x94000000 | ((rng.choice(functions) - pc) >> 2) & 0x03FFFFFF)
        elif pick < 0.13:
            delta = (rng.choice(pages) - (pc >> 12)) & 0x1FFFFF
            out.append(0x90000000 | (delta & 3) << 29 | (delta >> 2) << 5 | rng.randrange(31))
        else:
            out.append(rng.choice(_PLAIN) | rng.randrange(4) << 1)
    return struct.pack(f"<{words}I", *out)


def arm64_image(seed, words=20_000, machine=0xAA64):
    return arm64_head(machine) + arm64_code(seed, words)
