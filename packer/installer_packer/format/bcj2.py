"""The BCJ2 split of x86 and x86-64 code, written and read back in pure
Python, in the form the LZMA SDK's BCJ2 decoder (Bcj2.c) takes.

Machine code is full of calls (E8) and jumps (E9, and 0F 80 to 0F 8F)
whose 32-bit operand is relative to the next instruction: the same target
called from many places gives as many different operands. BCJ2 takes the
operand out of the code, turns it into the absolute target and writes it
big-endian into a stream of its own, calls apart from jumps, where targets
that repeat meet and compress far better; the code left behind (the main
stream) loses its noisiest bytes. Which of the candidate bytes are really
branches is decided per candidate and written as one bit with an adaptive
binary range coder into a fourth stream: 258 probabilities, one for E8
after each value of the byte before it, one for E9, one for 0F 8x.

What the decoder sees, and so what this encoder mirrors byte for byte:

- a candidate is a byte E8 or E9, or a byte 8x after a byte 0F, in the
  decoded output; the four operand bytes of a converted branch are never
  candidates themselves, but the byte after them may be (its byte before is
  the operand's last);
- the byte before the first byte counts as 0;
- every candidate has its bit, also one with fewer than four bytes after
  it (always 0 there);
- a converted operand is (target - position after the operand) mod 2^32,
  little-endian, target read big-endian from the call stream for E8 and
  from the jump stream otherwise;
- the range coder is LZMA's: 11-bit probabilities starting at one half,
  adapted by a fifth of their distance, the stream starting with a zero
  byte and flushed with five shifts, so that the decoder ends with its code
  at zero having read every byte.

The encoder converts a branch when its target lies inside the data
(0 <= target < size): calls and jumps to code elsewhere are rare in an
image and their operands look random."""

import array
import re
import struct
import sys

CALL = 0xE8
JUMP = 0xE9
# Every candidate, found by the regular expression engine rather than a
# Python loop over each byte: matches do not overlap, and a candidate
# never starts a match that would hide another (0F is no candidate).
_CANDIDATE = re.compile(rb"[\xe8\xe9]|\x0f[\x80-\x8f]")
_CONDITIONAL = re.compile(rb"\x0f[\x80-\x8f]")
_TOP = 1 << 24
_PROBABILITY_BITS = 11
_HALF = 1 << (_PROBABILITY_BITS - 1)
_ONE = 1 << _PROBABILITY_BITS
_MOVE_BITS = 5
_MASK32 = 0xFFFFFFFF
_LITTLE32 = struct.Struct("<I")
# split's pieces of the main stream: large enough that handing one over
# costs nothing beside making it.
EMITTED = 1 << 20
# The decoder walks its main stream this much at a time, whatever the
# pieces it is given: a step and what is made of it stay in the
# processor's cache (libvips' 18 MB main stream took 0.23 s of CPU in
# steps of 32 KiB, 0.30 s of 1 MiB, 0.41 s in one; 8 to 64 KiB alike).
_STEP = 1 << 15


class Damaged(ValueError):
    """The four streams do not decode: the text says how."""


def encode(data, converts=None):
    """The four streams (main, call, jump, range coder) of data (bytes).
    converts(position, target): whether the branch whose candidate byte is
    at position, with that absolute target, is taken out; by default those
    whose target lies inside the data. Candidates with fewer than four
    bytes after them never are."""
    main = []
    calls, jumps, coder = split(data, lambda piece, end: main.append(piece), converts)
    return b"".join(main), calls, jumps, coder


def split(data, emit, converts=None):
    """encode's streams, the main stream handed to emit(piece, end) in
    pieces of about EMITTED bytes of data or more, in order, as the split
    goes (end: data[:end] is split), so that a compressor on another
    thread can take them in while the rest is split; gives the call, jump
    and range coder streams."""
    size = len(data)
    main = []
    emitted = 0     # data[:emitted] went to emit
    streams = (bytearray(), bytearray())   # calls, jumps
    probabilities = [_HALF] * 258
    out = bytearray()
    low, width, cache, pending = 0, _MASK32, 0, 1
    copied = 0      # data[:copied] is in main or the operand streams
    for match in _CANDIDATE.finditer(data):
        at = match.end() - 1
        if at < copied:
            continue
        byte = data[at]
        if byte == CALL:
            context = 2 + (data[at - 1] if at else 0)
        else:
            context = 1 if byte == JUMP else 0
        end = at + 5
        target = -1
        if end <= size:
            target = (int.from_bytes(data[at + 1:end], "little") + end) & _MASK32
        p = probabilities[context]
        bound = (width >> _PROBABILITY_BITS) * p
        if (target < size if converts is None else end <= size and converts(at, target)) and target >= 0:
            low += bound
            width -= bound
            probabilities[context] = p - (p >> _MOVE_BITS)
            main.append(data[copied:at + 1])
            streams[byte != CALL].extend(target.to_bytes(4, "big"))
            copied = end
            if copied - emitted >= EMITTED:
                emit(b"".join(main), copied)
                main.clear()
                emitted = copied
        else:
            width = bound
            probabilities[context] = p + ((_ONE - p) >> _MOVE_BITS)
        if width < _TOP:
            width <<= 8
            low, cache, pending = _shift_low(low, cache, pending, out)
    for _ in range(5):
        low, cache, pending = _shift_low(low, cache, pending, out)
    main.append(data[copied:])
    emit(b"".join(main), size)
    return bytes(streams[0]), bytes(streams[1]), bytes(out)


def _shift_low(low, cache, pending, out):
    """LZMA's shift of the range coder's low end by a byte: a byte goes out
    to `out` once no carry can reach it any more. Gives the new low, cache
    and pending count. Called once a byte of coder output (a few per
    hundred candidates), so a call costs nothing that shows."""
    if low < 0xFF000000 or low > _MASK32:
        carry = low >> 32
        out.append((cache + carry) & 0xFF)
        out += bytes([(0xFF + carry) & 0xFF]) * (pending - 1)
        pending = 0
        cache = (low >> 24) & 0xFF
    return (low & 0x00FFFFFF) << 8, cache, pending + 1


def candidates(main):
    """Where the candidates of main lie that its bytes alone show, in
    order: every E8 and E9, and every 8x after a 0F. Their bytes before are
    main's own, as operands are taken out only after a candidate, which is
    never 0F; only an operand's last byte 0F before an 8x makes one more,
    which the decoder finds as it goes, as it finds an 8x after a 0F that
    ended the piece before. The bytes are searched for at the C library's
    speed."""
    found = []
    find = main.find
    for byte in (b"\xe8", b"\xe9"):
        at = find(byte)
        while at >= 0:
            found.append(at)
            at = find(byte, at + 1)
    found += [m.end() - 1 for m in _CONDITIONAL.finditer(main)]
    found.sort()
    return found


class Decoder:
    """The data the four streams encode, given the main stream in pieces
    of any size (update) after the three small streams whole, and checked
    as the SDK's decoder checks them and more: the coder starts with a zero
    byte, every stream is used up exactly (finish) and the coder ends at
    zero. Raises Damaged, here already for a coder that cannot start or
    operand streams that are not of targets; once it has, it is spent.

    Nothing is held back between pieces: a branch's operand comes from its
    own stream, never from main's bytes after it. What a piece's first
    candidates need of the pieces before is two values: the last
    byte given out (an E8's context; and a 0F there, a main byte or an
    operand's last, makes an 8x starting the piece a candidate) and how
    much was given out (where an operand is relative to)."""

    def __init__(self, calls, jumps, coder):
        if len(coder) < 5 or coder[0] != 0:
            raise Damaged("its range coder's stream does not start as one does")
        self._code = int.from_bytes(coder[1:5], "big")
        if self._code == _MASK32:
            raise Damaged("its range coder's stream does not start as one does")
        if len(calls) % 4 or len(jumps) % 4:
            raise Damaged("its call or jump stream is not made of 4-byte targets")
        self._coder = coder
        self._read = 5
        self._width = _MASK32
        self._probabilities = [_HALF] * 258
        # The targets as 32-bit words rather than Python integers: a
        # tenth of the memory, and walked faster than a tuple of them.
        self._targets = []
        for stream in (calls, jumps):
            words = array.array("I", stream)
            if sys.byteorder == "little":
                words.byteswap()
            self._targets.append(iter(words))
        self._before = 0        # the last byte given out; 0 before the first
        self._given = 0         # bytes given out

    def update(self, main):
        """The data the next piece of the main stream (bytes) decodes to:
        the piece with the operands of its branches put back."""
        if len(main) <= _STEP:
            return self._update(main)
        return b"".join([self._update(main[at:at + _STEP]) for at in range(0, len(main), _STEP)])

    def _update(self, main):
        """update's work on one step of the main stream."""
        cuts = candidates(main)
        limit = len(main)
        if self._before == 0x0F and limit and main[0] & 0xF0 == 0x80:
            cuts.insert(0, 0)
        if not cuts:
            if limit:
                self._before = main[-1]
                self._given += limit
            return main
        code, width, read, coder = self._code, self._width, self._read, self._coder
        probabilities = self._probabilities
        next_call, next_jump = (t.__next__ for t in self._targets)
        before = self._before
        out = []
        append = out.append
        pack = _LITTLE32.pack
        copied = 0          # main[:copied] is in out
        grown = self._given  # given out before this piece, and operand bytes in out
        after = -1          # the candidate right after the last operand
        last = 0            # that operand's last byte
        byte = 0
        # The coder's constants written out (_TOP, the probabilities' 11
        # bits, _ONE, the move of 5 bits, _MASK32): a constant costs the
        # interpreter less than a module's name, once a candidate.
        try:
            for at in cuts:
                while True:
                    if width < 0x1000000:
                        width <<= 8
                        code = (code << 8 | coder[read]) & 0xFFFFFFFF
                        read += 1
                    byte = main[at]
                    if byte == 0xE8:
                        context = 2 + (last if at == after else main[at - 1] if at else before)
                    elif byte == 0xE9:
                        context = 1
                    else:
                        context = 0
                    p = probabilities[context]
                    bound = (width >> 11) * p
                    if code < bound:
                        width = bound
                        probabilities[context] = p + ((2048 - p) >> 5)
                        break
                    width -= bound
                    code -= bound
                    probabilities[context] = p - (p >> 5)
                    target = next_call() if byte == 0xE8 else next_jump()
                    append(main[copied:at + 1])
                    copied = at + 1
                    grown += 4
                    relative = (target - copied - grown) & 0xFFFFFFFF
                    append(pack(relative))
                    last = relative >> 24
                    after = copied
                    # An operand ending in 0F makes the 8x after it one more
                    # candidate, which main's bytes alone do not show.
                    if last != 0x0F or copied == limit or main[copied] & 0xF0 != 0x80:
                        break
                    at = copied
        except IndexError:
            raise Damaged("its range coder's stream ends early") from None
        except StopIteration:
            raise Damaged(f"its {'call' if byte == 0xE8 else 'jump'} stream ends early") from None
        self._code, self._width, self._read = code, width, read
        self._before = last if after == limit else main[-1]
        self._given = grown + limit
        if copied < limit:
            append(main[copied:])
        return b"".join(out)

    def finish(self):
        """Once the main stream is all given: raises Damaged unless the
        coder ends at zero with every byte read and every target used."""
        if self._width < _TOP:
            if self._read == len(self._coder):
                raise Damaged("its range coder's stream ends early")
            self._code = (self._code << 8 | self._coder[self._read]) & _MASK32
            self._read += 1
        if self._read != len(self._coder) or self._code != 0:
            raise Damaged("its range coder's stream does not end where it should")
        if any(True for t in self._targets for _ in t):
            raise Damaged("its call or jump stream holds more than its code uses")


def decode(main, calls, jumps, coder):
    """The data the four streams encode, whole: Decoder's, over main in
    one piece. Raises Damaged."""
    decoder = Decoder(calls, jumps, coder)
    data = decoder.update(main)
    decoder.finish()
    return data
