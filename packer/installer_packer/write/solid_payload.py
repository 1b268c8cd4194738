"""The payload as the launcher carries it with --compression lzma: the
application's files as a ZIP archive whose entries are all stored, that
archive compressed as one .xz stream.

The wizard reads the stored archive, which the launcher decodes from the
stream while it stages it, with .NET Framework's ZipArchive; the entries
keep the names, times, flags and attributes the folder or the archive gave
them, and the central directory keeps their order. Their data are laid out
by group (file_kinds). Each of the layouts cuts the archive into blocks of
groups, each block with the filter chain that suits its files; the blocks
of every layout worth trying (candidates) are compressed, side by side on
threads (lzma lets go of the interpreter's lock while it works), and the
smallest stream is kept.
The choice depends on the compressed sizes alone, so the same inputs give
the same bytes whatever the number of cores or the threads' timing.

Nothing is held whole in memory: the archive is written and compressed in
chunks, so memory is the encoders' (about 11 times the dictionary each, no
more at once than ENCODER_BUDGET allows) and does not grow with the
payload."""

import concurrent.futures
import os
import threading
from dataclasses import dataclass

from ..format import x86_split, xz_stream
from ..format.file_kinds import (ALIGNMENT, ARM64_CODE, DATA_APART_LEAST, HEAD_SIZE, IMAGE_DATA, LAYOUTS, NATIVE_APART,
                                 NATIVE_CODE, NATIVE_X86, OTHER_FILES, SPLIT_LARGEST, build_path, code_end,
                                 dictionary_size, group_of, order_key)
from ..format.stored_zip import Entry, StoredZip, without_zip64
from ..progress import Progress
from .folder_zip import FIXED_TIME, tree

# Encoders at work at once, counted by their dictionaries: one takes about
# 11 times its dictionary, 700 MB at 64 MiB, so this keeps them under 1.8 GB
# together (one of the largest, 96 MiB, and one of 64, or two of 64 and one
# of 32).
ENCODER_BUDGET = 160 << 20
# The one-block layout is compressed beside the others only while the
# native code, which its block takes in besides everything the native code
# apart layout compresses, is at most this share of the archive or this
# many bytes: its encoder is the packing's longest, longer than that
# layout's by the time the native code takes. Measured, that loses
# nothing and spares the time where it is long: PowerShell 7 (2 of 59 MB
# native code) is smaller in one block, the .NET runtime (26 of 180 MB),
# whose one-block encoder took half as long again, is smaller apart.
ONE_BLOCK_SHARE = 0.05
ONE_BLOCK_BYTES = 8 << 20
# How often the waiting thread redraws the progress (seconds).
_POLL = 0.25


def folder_entries(root):
    """The entries of folder root in the order and with the fixed times and
    attributes of folder_zip's archive: names in UTF-8, sorted."""
    entries = []
    for name, path in tree(root):
        entries.append(Entry(
            name=name, date_time=FIXED_TIME, utf8=not name.isascii(),
            # The MS-DOS folder and archive bits, as an archiver on Windows
            # writes them.
            external_attr=0x10 if path is None else 0x20,
            size=0 if path is None else os.path.getsize(path),
            open=None if path is None else (lambda p=path: open(p, "rb"))))
    return entries


def archive_entries(archive):
    """The entries of an open zipfile.ZipFile, in its central directory's
    order, each read from it again when written."""
    return [Entry(name=i.filename, date_time=i.date_time, utf8=bool(i.flag_bits & 0x800),
                  external_attr=i.external_attr, size=i.file_size,
                  open=(lambda i=i: archive.open(i)) if i.file_size else None,
                  create_system=i.create_system, create_version=i.create_version,
                  internal_attr=i.internal_attr, extra=without_zip64(i.extra), comment=i.comment)
            for i in archive.infolist()]


@dataclass
class Run:
    """A stretch of the stored archive, bytes start to end, and what lies
    there: a group's files (write_stored) or a block's kind (blocks)."""
    what: object
    start: int
    end: int


def _place(entry):
    """(group, build path, code end) of the entry: what order_key takes
    besides its name, and where its code ends if it is a PE image
    (code_end)."""
    if entry.open is None:
        return OTHER_FILES, b"", None
    with entry.open() as data:
        head = data.read(HEAD_SIZE)

        def read(offset, size):
            data.seek(offset)
            return data.read(size)
        return group_of(head, read), build_path(head, read), code_end(head)


def write_stored(entries, out, comment=b""):
    """Writes the stored archive of the entries to the open binary file out:
    data by group, each file's at its group's ALIGNMENT from the start of
    the group's run, the central directory in the entries' order. Gives the
    runs of the groups present, in the archive's order, with the data
    sections of each native run's last image as a run of IMAGE_DATA of
    their own where they are long enough (DATA_APART_LEAST); the last run
    takes in the central directory."""
    places = {id(e): _place(e) for e in entries}
    laid_out = sorted(entries, key=lambda e: order_key(*places[id(e)][:2], e.name))
    writer = StoredZip(out)
    runs = []
    # Run -> where the data sections of its last file start in the archive.
    data_at = {}
    for e in laid_out:
        group, _, code = places[id(e)]
        if not runs or runs[-1].what is not group:
            runs.append(Run(group, writer.at, writer.at))
        writer.add(e, ALIGNMENT.get(group, 1), runs[-1].start)
        runs[-1].end = writer.at
        if group in (NATIVE_CODE, ARM64_CODE) and code is not None and code <= e.size - DATA_APART_LEAST:
            data_at[id(runs[-1])] = writer.at - e.size + code
        else:
            data_at.pop(id(runs[-1]), None)
    size = writer.finish(entries, comment)
    if runs:
        runs[-1].end = size
    else:
        runs.append(Run(OTHER_FILES, 0, size))
    out_runs = []
    for run in runs:
        cut = data_at.get(id(run))
        if cut is None:
            out_runs.append(run)
        else:
            out_runs += [Run(run.what, run.start, cut), Run(IMAGE_DATA, cut, run.end)]
    return out_runs


def blocks(layout, runs):
    """The blocks the layout cuts the groups' runs into: runs of one kind
    next to each other make one block."""
    out = []
    for run in runs:
        kind = layout.kind_of(run.what)
        if out and out[-1].what is kind:
            out[-1].end = run.end
        else:
            out.append(Run(kind, run.start, run.end))
    return out


def candidates(runs):
    """The layouts worth compressing for an archive whose groups lie in
    runs (write_stored's): every layout while its native code, x86 and
    ARM64 together, is small (ONE_BLOCK_SHARE, ONE_BLOCK_BYTES), the
    native code apart alone beyond."""
    native = sum(r.end - r.start for r in runs if r.what in (NATIVE_CODE, ARM64_CODE, IMAGE_DATA))
    if native <= max(ONE_BLOCK_SHARE * runs[-1].end, ONE_BLOCK_BYTES):
        return LAYOUTS
    return (NATIVE_APART,)


def compress(stored, runs, out, temporary, layouts=None):
    """Compresses the stored archive (a file name), whose groups lie in
    `runs` (write_stored's), as one .xz stream into the open binary file
    out: the smallest of the layouts' streams (candidates' unless given),
    the first of them on a tie. temporary(suffix) gives a new
    file's name that the caller removes. Gives the layout chosen and the
    stream's size. Progress goes to standard error."""
    layouts = layouts or candidates(runs)
    cut = [blocks(layout, runs) for layout in layouts]
    # A block that two layouts share is compressed once.
    tasks = sorted({(b.what, b.start, b.end) for layout_blocks in cut for b in layout_blocks},
                   key=lambda t: (t[1] - t[2], t[1], t[0].name))
    work = sum(end - start for _, start, end in tasks)
    total = runs[-1].end
    progress = Progress("compressing", total)
    done = [0] * len(tasks)
    stop = threading.Event()
    room = threading.Condition()
    budget = [ENCODER_BUDGET]

    def block(n):
        kind, start, end = tasks[n]
        filters = kind.filters(end - start)
        need = min(filters[-1]["dict_size"], ENCODER_BUDGET)
        with room:
            room.wait_for(lambda: budget[0] >= need or stop.is_set())
            budget[0] -= need
        try:
            def advance(count):
                done[n] += count
            if kind.split and end - start <= SPLIT_LARGEST:
                return x86_split.compress_block(stored, start, end - start, kind.options, dictionary_size,
                                                temporary(".xz"), advance, stop.is_set)
            if kind.split:
                filters = NATIVE_X86.filters(end - start)
            return xz_stream.compress_block(stored, start, end - start, filters, temporary(".xz"), advance,
                                            stop.is_set)
        finally:
            with room:
                budget[0] += need
                room.notify_all()

    # The largest first, so that the threads end close together; each
    # waits for room in the budget.
    with concurrent.futures.ThreadPoolExecutor(len(tasks)) as pool:
        futures = [pool.submit(block, n) for n in range(len(tasks))]
        try:
            pending = set(futures)
            while pending:
                finished, pending = concurrent.futures.wait(pending, _POLL, concurrent.futures.FIRST_EXCEPTION)
                for f in finished:
                    f.result()
                progress.update(sum(done) * total // max(work, 1))
            made = {t: f.result() for t, f in zip(tasks, futures)}
        except BaseException:
            # The other blocks stop at their next chunk, so that a failure or
            # an interrupt does not wait for them.
            stop.set()
            with room:
                room.notify_all()
            raise
        finally:
            progress.close()
    streams = [[made[(b.what, b.start, b.end)] for b in layout_blocks] for layout_blocks in cut]
    best = min(range(len(layouts)), key=lambda n: (xz_stream.joined_size(streams[n]), n))
    return layouts[best], xz_stream.join(streams[best], out)
