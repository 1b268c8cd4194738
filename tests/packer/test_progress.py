"""The progress display on a clock of the test's: what a terminal shows as
it is redrawn, the ten lines a log gets, and the sizes as people read them."""

import io
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "packer"))

from installer_packer.progress import Progress, shown_size  # noqa: E402


class Out(io.StringIO):
    def __init__(self, terminal):
        super().__init__()
        self.terminal = terminal

    def isatty(self):
        return self.terminal


class Clock:
    def __init__(self):
        self.now = 100.0

    def __call__(self):
        return self.now


def run(terminal, steps, total=10_000_000):
    """Feeds (seconds since the start, bytes done) to a Progress; gives what
    it wrote."""
    out, clock = Out(terminal), Clock()
    p = Progress("compressing", total, out, clock)
    for at, done in steps:
        clock.now = 100.0 + at
        p.update(done)
    p.close()
    return out.getvalue()


def test_a_terminal_gets_one_line_redrawn_with_rate_and_time_left():
    shown = run(True, [(0.0, 0), (1.0, 1_000_000), (1.1, 1_100_000), (4.0, 4_000_000), (10.0, 10_000_000)])
    assert shown.split("\r")[1:] == [
        "compressing:   0 % of 10.0 MB",
        "compressing:  10 % of 10.0 MB, 1.0 MB/s, 0:09 left",
        # 0.1 s after the last draw: not redrawn.
        "compressing:  40 % of 10.0 MB, 1.0 MB/s, 0:06 left",
        # Shorter than the line before: blanks cover the rest of it.
        "compressing: 100 % of 10.0 MB in 0:10, 1.0 MB/s" + " " * 3 + "\n",
    ]


def test_a_terminal_line_cut_short_still_ends():
    shown = run(True, [(1.0, 2_500_000)])
    assert shown == "\rcompressing:  25 % of 10.0 MB, 2.5 MB/s, 0:03 left\n"


def test_off_a_terminal_each_tenth_is_a_line_of_its_own():
    shown = run(False, [(0.5, 500_000), (2.0, 2_000_000), (2.5, 2_100_000), (8.0, 8_000_000), (10.0, 10_000_000)])
    lines = shown.splitlines()
    assert [line.split("%")[0].split(":")[1].strip() for line in lines] == [str(p) for p in range(10, 101, 10)]
    assert lines[0] == "compressing:  10 % of 10.0 MB, 1.0 MB/s, 0:08 left"
    # Tenths passed in one step each get their line, told at that step.
    assert lines[2:7] == [f"compressing: {p:3d} % of 10.0 MB, 1.0 MB/s, 0:02 left" for p in (30, 40, 50, 60, 70)]
    assert lines[-1] == "compressing: 100 % of 10.0 MB in 0:10, 1.0 MB/s"
    assert "\r" not in shown


@pytest.mark.parametrize("size,shown", [(0, "0 bytes"), (999, "999 bytes"), (1000, "1.0 kB"), (12_345, "12.3 kB"),
                                        (999_949, "999.9 kB"), (999_950, "1.0 MB"), (59_713_052, "59.7 MB"),
                                        (999_950_000, "1.00 GB"), (4_500_000_000, "4.50 GB")])
def test_sizes_are_shown_in_powers_of_ten(size, shown):
    assert shown_size(size) == shown
