"""The BCJ2 split of x86 code: read back exactly by the Python reader and
by the LZMA SDK's own decoder (Bcj2.c, built natively here), the same
streams every time, and damaged streams refused."""

import os
import random
import subprocess
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "packer"))

from installer_packer.format import bcj2  # noqa: E402

SDK = REPO / "build" / "third_party" / "7zip" / "C"
STUB = REPO / "build" / "win" / "installer-stub.exe"


def call(target_from, target):
    """An E8 call at offset target_from to target."""
    return b"\xe8" + ((target - target_from - 5) & 0xFFFFFFFF).to_bytes(4, "little")


def code_like(size, seed):
    """Bytes with calls and jumps among noise: most targets inside, some
    outside, conditional jumps, candidates cut short at the end."""
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < size:
        pick = rng.random()
        if pick < 0.3:
            out += call(len(out), rng.randrange(size))
        elif pick < 0.4:
            out += b"\xe9" + rng.randrange(1 << 32).to_bytes(4, "little")
        elif pick < 0.5:
            operand = rng.randrange(-500, 500).to_bytes(4, "little", signed=True)
            out += b"\x0f" + bytes([0x80 | rng.randrange(16)]) + operand
        else:
            out += bytes(rng.randrange(256) for _ in range(rng.randrange(1, 12)))
    return bytes(out[:size]) + b"\xe8\x01\x02"


# Forced conversion of the call at 0 whose operand ends in 0F, before an
# 80: the 80 becomes a candidate of its own (a conditional jump), which the
# main stream's bytes alone do not show.
OVERLAP = call(0, 0x0F000000 + 5) + b"\x80\x10\x00\x00\x00" + b"\xe8" * 3

CASES = [
    # id, data, converts
    ("empty", b"", None),
    ("no-candidates", b"plain text without branches" * 10, None),
    ("lone-call-byte-at-the-end", b"\x90\x90\xe8", None),
    ("call-cut-short", b"\xe8\x00\x00\x00", None),
    ("call-inside", call(0, 7) + b"\x90\x90\x90", None),
    ("call-outside", call(0, 1 << 20) + b"\x90", None),
    ("conditional-jump", b"\x0f\x84" + (0).to_bytes(4, "little") + b"\x90" * 4, None),
    ("candidate-inside-an-operand", b"\xe8\x00\xe8\x00\x00\x90\x90\x90\x90", None),
    ("every-byte-value", bytes(range(256)) * 8, None),
    ("code-like", code_like(60_000, 1), None),
    ("code-like-everything-taken", code_like(20_000, 2), lambda at, target: True),
    ("operand-ending-in-0f-before-8x", OVERLAP, lambda at, target: True),
    ("random", random.Random(3).randbytes(50_000), None),
]


@pytest.mark.parametrize("data, converts", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_reads_back(data, converts):
    streams = bcj2.encode(data, converts)
    assert bcj2.decode(*streams) == data
    assert bcj2.encode(data, converts) == streams
    main, calls, jumps, _ = streams
    assert len(main) + len(calls) + len(jumps) == len(data)


def test_takes_out_the_branches_inside():
    data = call(0, 12) + b"\x90" * 7 + call(12, 0)
    main, calls, jumps, _ = bcj2.encode(data)
    assert main == b"\xe8" + b"\x90" * 7 + b"\xe8"
    assert calls == (12).to_bytes(4, "big") + (0).to_bytes(4, "big")
    assert jumps == b""


@pytest.fixture(scope="module")
def sdk_decoder(tmp_path_factory):
    if not (SDK / "Bcj2.c").is_file():
        pytest.fail(f"{SDK} is missing: run `make installer` first")
    exe = tmp_path_factory.mktemp("sdk") / "sdk-decode"
    subprocess.run(["gcc", "-O1", f"-I{SDK}", str(REPO / "bench" / "native" / "sdk_decode.c"), str(SDK / "Bcj2.c"),
                    "-o", str(exe)], check=True)
    return exe


SDK_CASES = [c for c in CASES if c[0] != "empty"] + [("the-launcher-stub", None, None)]


@pytest.mark.parametrize("data, converts", [c[1:] for c in SDK_CASES], ids=[c[0] for c in SDK_CASES])
def test_the_sdk_decoder_reads_it_back(sdk_decoder, tmp_path, data, converts):
    if data is None:
        data = STUB.read_bytes()
    paths = []
    for n, stream in enumerate((*bcj2.encode(data, converts), data)):
        paths.append(tmp_path / str(n))
        paths[-1].write_bytes(stream)
    done = subprocess.run([str(sdk_decoder), *map(str, paths)], capture_output=True, text=True)
    assert done.returncode == 0, done.stdout


GOOD = bcj2.encode(code_like(5_000, 4))
DAMAGED = [
    # id, (main, call, jump, coder), what the reader says
    ("coder-not-starting-with-zero", (*GOOD[:3], b"\x01" + GOOD[3][1:]), "does not start"),
    ("coder-of-four-bytes", (*GOOD[:3], b"\x00\x00\x00\x00"), "does not start"),
    ("coder-cut-short", (*GOOD[:3], GOOD[3][:-3]), "range coder's stream ends early"),
    ("coder-with-a-byte-more", (*GOOD[:3], GOOD[3] + b"\x00"), "does not end where it should"),
    ("coder-changed", (*GOOD[:3], GOOD[3][:6] + bytes([GOOD[3][6] ^ 0x40]) + GOOD[3][7:]), ""),
    ("call-stream-cut-short", (GOOD[0], GOOD[1][:-4], *GOOD[2:]), "call stream ends early"),
    ("call-stream-not-of-targets", (GOOD[0], GOOD[1][:-1], *GOOD[2:]), "4-byte targets"),
    ("jump-stream-with-a-target-more", (*GOOD[:2], GOOD[2] + bytes(4), GOOD[3]), "more than its code uses"),
]


@pytest.mark.parametrize("streams, says", [c[1:] for c in DAMAGED], ids=[c[0] for c in DAMAGED])
def test_refuses_damaged_streams(streams, says):
    with pytest.raises(bcj2.Damaged, match=says):
        bcj2.decode(*streams)


def cut_at(*places):
    """The main stream cut at fixed places (a place twice gives an empty
    piece)."""
    return lambda main: [p for p in places if p <= len(main)]


def cut_before(byte, after=0):
    """The main stream cut `after` bytes past every `byte`."""
    return lambda main: [at + 1 + after for at in range(len(main)) if main[at] == byte and at + 1 + after <= len(main)]


def cut_every(size):
    return lambda main: list(range(size, len(main), size))


def decoded_in_pieces(streams, cuts):
    main, *small = streams
    decoder = bcj2.Decoder(*small)
    ends = [0, *cuts, len(main)]
    out = b"".join(decoder.update(main[a:b]) for a, b in zip(ends, ends[1:]))
    decoder.finish()
    return out


# A conditional jump taken out, whose 0F and 8x a cut parts.
CONDITIONAL = b"\x90\x0f\x84" + (7).to_bytes(4, "little") + b"\x90" * 8
# Two calls in a row, both taken out: the second's context is the first's
# operand's last byte, which a cut between them leaves in the piece before.
CALLS_IN_A_ROW = call(0, 16) + call(5, 16) + b"\x90" * 8 + b"\xe8\x00\x00\x00\x00"
PIECES = [
    # id, data, converts, where the main stream is cut
    ("0f-at-a-pieces-end-before-an-8x", CONDITIONAL, None, cut_at(2)),
    ("operand-ending-in-0f-at-a-pieces-end", OVERLAP, lambda at, target: True, cut_at(1)),
    ("operand-ending-in-0f-then-an-empty-piece", OVERLAP, lambda at, target: True, cut_at(1, 1, 1)),
    ("byte-before-the-first-candidate", CALLS_IN_A_ROW, None, cut_at(1)),
    ("every-byte-alone", OVERLAP + CONDITIONAL + CALLS_IN_A_ROW, lambda at, target: True, cut_every(1)),
    ("before-every-call", code_like(20_000, 10), None, cut_before(0xE8, -1)),
    ("after-every-call", code_like(20_000, 11), None, cut_before(0xE8)),
    ("after-every-0f", code_like(20_000, 12), lambda at, target: True, cut_before(0x0F)),
    ("pieces-of-7", code_like(20_000, 13), None, cut_every(7)),
    ("pieces-of-4096", code_like(60_000, 1), None, cut_every(4096)),
    ("empty-pieces-first-and-last", code_like(5_000, 14), None, lambda main: [0, 0, len(main), len(main)]),
]


@pytest.mark.parametrize("data, converts, cuts", [c[1:] for c in PIECES], ids=[c[0] for c in PIECES])
def test_decodes_the_same_in_pieces(data, converts, cuts):
    streams = bcj2.encode(data, converts)
    places = cuts(streams[0])
    assert places, "the case cuts nowhere"
    assert decoded_in_pieces(streams, places) == data


@pytest.mark.parametrize("name", [c[0] for c in CASES] + ["overlap-and-conditional"])
def test_decodes_the_same_cut_in_two_at_every_offset(name):
    data, converts = dict((c[0], c[1:]) for c in CASES).get(name, (OVERLAP + CONDITIONAL + OVERLAP,
                                                                   lambda at, target: True))
    data = data[:600]
    streams = bcj2.encode(data, converts)
    for at in range(len(streams[0]) + 1):
        assert decoded_in_pieces(streams, [at]) == data, f"cut at {at}"


# Damage to the main stream, found by the decoder only as it goes: a call
# more than its streams hold, and candidates the coder has no bits for.
MAIN_DAMAGED = [
    ("main-stream-with-a-call-more", (GOOD[0][:2000] + b"\xe8" + GOOD[0][2000:], *GOOD[1:]), ""),
    ("main-stream-with-candidates-more", (GOOD[0] + b"\xe8\xe9\x0f\x80" * 2000, *GOOD[1:]),
     "range coder's stream ends early"),
    ("main-stream-cut-short", (GOOD[0][:len(GOOD[0]) // 2], *GOOD[1:]), ""),
]


@pytest.mark.parametrize("streams, says", [c[1:] for c in DAMAGED + MAIN_DAMAGED],
                         ids=[c[0] for c in DAMAGED + MAIN_DAMAGED])
@pytest.mark.parametrize("size", [1, 5, 64, 4096, None])
def test_refuses_damaged_streams_the_same_in_pieces(streams, says, size):
    with pytest.raises(bcj2.Damaged, match=says) as whole:
        bcj2.decode(*streams)
    with pytest.raises(bcj2.Damaged) as in_pieces:
        decoded_in_pieces(streams, cut_every(size)(streams[0]) if size else [])
    assert str(in_pieces.value) == str(whole.value)
