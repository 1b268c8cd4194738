"""How far a long step has come, on the command's standard error: on a
terminal one line that is redrawn (percentage, throughput, time left), else
one line at each tenth, so that a build log gets ten lines and no
carriage returns. Standard output stays for the summary line alone."""

import sys
import time

# A terminal's line is redrawn at most this often (seconds).
_REDRAW = 0.2


def shown_size(n):
    """A size in bytes as people read it: bytes, kB, MB or GB (powers of
    ten, as file managers and download pages give them)."""
    if n < 1000:
        return f"{n} bytes"
    for unit, scale in (("kB", 1e3), ("MB", 1e6)):
        if n < scale * 1000 - scale / 20:
            return f"{n / scale:.1f} {unit}"
    return f"{n / 1e9:.2f} GB"


def shown_time(seconds):
    seconds = int(seconds + 0.5)
    return f"{seconds // 60}:{seconds % 60:02d}"


class Progress:
    """Shows `what` (a step's name) advancing from 0 to `total` bytes.
    clock: seconds, monotonic; out: a text stream, shown as a terminal's
    line when it is one."""

    def __init__(self, what, total, out=None, clock=time.monotonic):
        self.what = what
        self.total = total
        self.out = sys.stderr if out is None else out
        self.clock = clock
        self.started = clock()
        self.terminal = self.out.isatty()
        self.tenths = 0  # the tenths already told, off a terminal
        self.drawn = 0  # the length of the terminal's line as drawn
        self.last_draw = None

    def _line(self, done, now, percent):
        elapsed = now - self.started
        line = f"{self.what}: {percent:3d} % of {shown_size(self.total)}"
        if percent >= 100:
            rate = self.total / elapsed if elapsed > 0 else 0
            return f"{line} in {shown_time(elapsed)}, {shown_size(int(rate))}/s"
        if done == 0 or elapsed <= 0:
            return line
        rate = done / elapsed
        return f"{line}, {shown_size(int(rate))}/s, {shown_time((self.total - done) / rate)} left"

    def update(self, done):
        """Tells that `done` bytes of the total are through."""
        now = self.clock()
        if self.terminal:
            if self.last_draw is None or now - self.last_draw >= _REDRAW or done >= self.total:
                self._draw(self._line(done, now, 100 * done // self.total if self.total else 100))
                self.last_draw = now
            return
        tenths = min(10, 10 * done // self.total if self.total else 10)
        if tenths > self.tenths:
            # A line for each tenth passed, so that every run tells ten,
            # however fast the bytes come.
            for tenth in range(self.tenths + 1, tenths + 1):
                self.out.write(self._line(done, now, tenth * 10) + "\n")
            self.tenths = tenths
            self.out.flush()

    def _draw(self, line):
        self.out.write("\r" + line + " " * max(0, self.drawn - len(line)))
        self.out.flush()
        self.drawn = len(line)

    def close(self):
        """Ends the terminal's line, finished or not, so that what follows
        starts on a line of its own."""
        if self.terminal and self.drawn:
            self.out.write("\n")
            self.out.flush()
            self.drawn = 0
