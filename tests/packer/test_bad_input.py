"""inspect on what is not a whole installer of the packer's: each gives one
line naming what is wrong, no traceback, and exit 1. The damaged
installers are the packer's own, cut short or with one byte changed where
it matters: the PE headers, the resource section's directory, the payload's
stream, the stored archive of a zip-form installer, the signed digest."""

import io
import struct
import zipfile

import pefile
import pytest

from conftest import PACKER, REPO, WORK
from arm64_sample import arm64_image
from installer_packer.format import xz_stream
from reading import changed, command, cut, located, make_keys, pack, payload_archive, settings, sign
from installer_packer.format import stored_zip as sz
from installer_packer.format.file_kinds import NATIVE_APART
from installer_packer.format.resource_section import APP_JSON, PAYLOAD_ZIP, RT_RCDATA, WIZARD_PS1
from installer_packer.write import solid_payload


@pytest.fixture(scope="module")
def made(tmp_path_factory, apps):
    """The packer's installers to damage, by form, and a signed one."""
    folder = tmp_path_factory.mktemp("made")
    out = {}
    for form in ("lzma", "zip"):
        (folder / form).mkdir()
        payload, _ = payload_archive(apps["full"], large=50_000)
        # The cases damage the stream's two blocks one by one, so the lzma
        # installer keeps the native code in a block of its own, whichever
        # layout would be smaller for so small a payload.
        with pytest.MonkeyPatch.context() as patch:
            patch.setattr(solid_payload, "LAYOUTS", (NATIVE_APART,))
            out[form] = pack(folder / form, payload, settings(), form, in_process=True)
    # Bytes after the end record, which zipfile and the wizard's reader let
    # be: the packer carries the archive as it is.
    (folder / "zip-trailing").mkdir()
    out["zip-trailing"] = pack(folder / "zip-trailing", payload_archive(apps["full"], large=50_000)[0] + b"left over",
                               settings(), "zip")
    # ARM64 code in the second block of three, made by the packer's own
    # filter: its rows damage that block.
    (folder / "arm64").mkdir()
    with pytest.MonkeyPatch.context() as patch:
        patch.setattr(solid_payload, "LAYOUTS", (NATIVE_APART,))
        out["arm64"] = pack(folder / "arm64", arm64_archive(apps["full"]), settings(), "lzma", in_process=True)
    (folder / "zip64").mkdir()
    out["zip64"] = pack(folder / "zip64", zip64_archive(apps["full"]), settings(), "zip")
    out["signed"] = sign(out["lzma"], make_keys(WORK / "bad-input-keys"), folder / "signed.exe")
    return out


def zip64_archive(exe):
    """The payload's members as the packer's own stored archive with ZIP64
    end records, as an archive of more entries than the classic records
    count writes them (the limit lowered to a few)."""
    from installer_packer.format import stored_zip
    _, members = payload_archive(exe, large=5000)
    entries = [stored_zip.Entry(name, when, True, 0x10 if data is None else 0x20, len(data or b""),
                                None if data is None else (lambda d=data: io.BytesIO(d)))
               for name, data, when in members]
    out = io.BytesIO()
    with pytest.MonkeyPatch.context() as patch:
        patch.setattr(stored_zip, "COUNT_LIMIT", 3)
        archive = stored_zip.StoredZip(out)
        for e in entries:
            archive.add(e)
        archive.finish(entries)
    assert sz.END64_SIGNATURE in out.getvalue()
    return out.getvalue()


def arm64_archive(exe):
    """The payload's members with ARM64 code for data/blob.bin."""
    _, members = payload_archive(exe, large=10)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, when in members:
            info = zipfile.ZipInfo(name, when)
            info.external_attr = 0x10 if data is None else 0x20
            z.writestr(info, arm64_image(5, 30_000) if name == "data/blob.bin" else data or b"")
    return out.getvalue()


def block_at(path, n):
    """The file offsets of the lzma installer's block n (from 0) of its
    payload's stream: (its header, its data, its check), from the index."""
    offset, size = payload_at(path)
    stream = path.read_bytes()[offset:offset + size]
    records = xz_stream.read_index(stream[-12 - xz_stream.read_footer(stream[-12:]):-12])
    at = xz_stream.HEADER_SIZE + sum((unpadded + 3) & ~3 for unpadded, _ in records[:n])
    unpadded = records[n][0]
    check = at + ((unpadded - xz_stream.CHECK_SIZE + 3) & ~3)
    return offset + at, offset + at + (stream[at] + 1) * 4, offset + check


def section_start(path):
    pe = pefile.PE(str(path), fast_load=True)
    return pe.sections[-1].PointerToRawData


def payload_at(path):
    r = located(path)[(RT_RCDATA, PAYLOAD_ZIP)]
    return r.offset, r.size


def wizard_at(path):
    r = located(path)[(RT_RCDATA, WIZARD_PS1)]
    return r.offset, r.size


def in_section(path, needle):
    """The file offset of bytes in the resource section's directory."""
    data = path.read_bytes()
    return data.index(needle, section_start(path))


def data_entry_of(path, key):
    """The file offset of a resource's data entry (its address, then size)."""
    pe = pefile.PE(str(path), fast_load=True)
    r = located(path)[key]
    rva = r.offset - pe.sections[-1].PointerToRawData + pe.sections[-1].VirtualAddress
    return in_section(path, struct.pack("<II", rva, r.size))


def zip_member_at(path, name, inside=0):
    """The file offset of a zip-form installer's entry: its local header,
    or `inside` bytes into its data."""
    import io
    import zipfile
    offset, size = payload_at(path)
    blob = path.read_bytes()[offset:offset + size]
    info = zipfile.ZipFile(io.BytesIO(blob)).getinfo(name)
    return offset + info.header_offset + (30 + len(name.encode()) + len(info.extra) + inside if inside else 0)


def central_name_at(path, name):
    offset, size = payload_at(path)
    blob = path.read_bytes()[offset:offset + size]
    return offset + blob.rindex(name.encode())


def zip_end_at(path, record=sz.END_SIGNATURE):
    """The file offset of a zip-form installer's end record (or of its
    ZIP64 end record or locator)."""
    offset, size = payload_at(path)
    return offset + path.read_bytes()[offset:offset + size].rindex(record)


def central_record_at(path, n):
    """The file offset of the central directory's record n (from 0; from
    the end when negative), found by walking the records."""
    offset, size = payload_at(path)
    blob = path.read_bytes()[offset:offset + size]
    end = sz.END.unpack_from(blob, blob.rindex(sz.END_SIGNATURE))
    at, starts = end[6], []
    while blob[at:at + 4] == sz.CENTRAL_SIGNATURE:
        starts.append(at)
        fields = sz.CENTRAL.unpack_from(blob, at)
        at += sz.CENTRAL.size + fields[11] + fields[12] + fields[13]
    return offset + starts[n]


def changed_twice(path, offsets, into):
    """A copy with a byte flipped at each offset (by 0x01)."""
    for at in offsets:
        path = changed(path, at, xor=0x01, into=into)
    return into


def shrunk_within_padding(path, into, last=False):
    """A copy whose data entry for a small resource (the first, or the last
    before the payload, that can) gives a size smaller by a bit that leaves
    its 8-byte padded end where it was, so the layout the packer writes for
    the sizes is the same."""
    found = sorted(located(path).items(), key=lambda item: item[1].offset)[:-1]
    for key, r in reversed(found) if last else found:
        bit = next((b for b in (1, 2, 4) if r.size & b and ((r.size ^ b) + 7) // 8 == (r.size + 7) // 8), None)
        if bit is not None:
            return changed(path, data_entry_of(path, key) + 4, xor=bit, into=into)
    raise AssertionError("no resource's size can shrink within its padding")


def padding_after(path):
    """The file offset of the first padding byte after a small resource."""
    ends = [r.offset + r.size for r in sorted(located(path).values(), key=lambda r: r.offset)]
    return next(end for end in ends[:-1] if end % 8)


def signature_at(path):
    """The file offset of the certificate table."""
    pe = pefile.PE(str(path), fast_load=True)
    return pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]].VirtualAddress


# In the certificate table: its 8-byte header, then the PKCS #7 ContentInfo:
# a sequence (4 bytes), the signed-data type (11), its explicit tag (4), the
# signed data's sequence (4), then its version, an integer's tag.
_SIGNED_DATA_VERSION = 8 + 4 + 11 + 4 + 4


def stub_code_at(path):
    pe = pefile.PE(str(path), fast_load=True)
    return pe.sections[0].PointerToRawData + 100


def size_of_image_at(path):
    """The file offset of the optional header's SizeOfImage."""
    return pefile.PE(str(path), fast_load=True).OPTIONAL_HEADER.get_file_offset() + 56


CASES = [
    # id, how the input is made from the made installers and the test's folder, what its one line says
    ("no-such-path", lambda m, t: t / "missing.exe", "missing.exe: does not exist"),
    ("a-folder", lambda m, t: t, ": is not a file"),
    ("not-a-pe-image", lambda m, t: _write(t / "notes.exe", b"just some text\n" * 20),
     "notes.exe: is not a Windows executable"),
    ("an-empty-file", lambda m, t: _write(t / "empty.exe", b""), "empty.exe: is not a Windows executable"),
    ("the-applications-own-executable", lambda m, t: _write(t / "Acme.exe", _apps["full"]),
     "Acme.exe: is not an installer the packer made"),
    ("the-sample-applications-executable",
     lambda m, t: _write(t / "Tilo.exe", (REPO / "build/win/sample/Tilo.exe").read_bytes()),
     "Tilo.exe: is not an installer the packer made"),
    ("an-executable-with-data-appended", lambda m, t: _write(t / "other-setup.exe", _apps["full"] + b"PK" * 5000),
     "other-setup.exe: is not an installer the packer made"),
    ("the-launcher-stub", lambda m, t: _write(t / "stub.exe", (PACKER / "installer_packer/data/stub.exe").read_bytes()),
     "stub.exe: has no resources, so it is not an installer the packer made"),
    ("cut-in-the-dos-header", lambda m, t: cut(m["lzma"], 40, t / "x.exe"), "is not a Windows executable"),
    ("cut-in-the-pe-headers", lambda m, t: cut(m["lzma"], 300, t / "x.exe"), "is cut short: its headers end at"),
    ("cut-in-the-code", lambda m, t: cut(m["lzma"], stub_code_at(m["lzma"]), t / "x.exe"),
     "is cut short: its sections end at"),
    ("cut-in-the-resource-directory", lambda m, t: cut(m["lzma"], section_start(m["lzma"]) + 40, t / "x.exe"),
     "is cut short"),
    ("cut-in-the-stream", lambda m, t: cut(m["lzma"], sum(payload_at(m["lzma"])) - 5000, t / "x.exe"),
     "is cut short"),
    ("cut-by-one-byte", lambda m, t: cut(m["zip"], m["zip"].stat().st_size - 1, t / "x.exe"), "is cut short"),
    ("cut-in-the-signature", lambda m, t: cut(m["signed"], m["signed"].stat().st_size - 100, t / "x.exe"),
     "is cut short: its signature ends at"),
    ("flipped-directory-header", lambda m, t: changed(m["lzma"], section_start(m["lzma"]) + 12, into=t / "x.exe"),
     "its resource section is damaged"),
    ("flipped-type-entry", lambda m, t: changed(m["lzma"], section_start(m["lzma"]) + 16 + 8, into=t / "x.exe"),
     "its resource section is damaged"),
    ("flipped-resource-name", lambda m, t: changed(m["lzma"], in_section(m["lzma"], "WIZARD".encode("utf-16-le")),
                                                   into=t / "x.exe"), "its resource section is damaged"),
    ("flipped-data-entry-size", lambda m, t: changed(m["lzma"], data_entry_of(m["lzma"], (RT_RCDATA, APP_JSON)) + 4,
                                                     into=t / "x.exe"), "its resource section is damaged"),
    ("flipped-payload-size", lambda m, t: changed(m["lzma"], data_entry_of(m["lzma"], (RT_RCDATA, PAYLOAD_ZIP)) + 4,
                                                  xor=0x01, into=t / "x.exe"), "its resource section is damaged"),
    # A page more or less, still a multiple of the section alignment.
    ("flipped-size-of-image", lambda m, t: changed(m["zip"], size_of_image_at(m["zip"]) + 1, xor=0x10, into=t / "x.exe"),
     "its headers are damaged (the image's size, "),
    ("flipped-stream-header", lambda m, t: changed(m["lzma"], payload_at(m["lzma"])[0] + 7, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (its header is not the one the packer writes)"),
    ("flipped-block-data", lambda m, t: changed(m["lzma"], payload_at(m["lzma"])[0] + 500, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (block 1 of 2"),
    ("flipped-second-block", lambda m, t: changed(m["lzma"], sum(payload_at(m["lzma"])) - 1000, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (block 2 of 2"),
    ("flipped-index", lambda m, t: changed(m["lzma"], sum(payload_at(m["lzma"])) - 14, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (its index"),
    ("flipped-footer", lambda m, t: changed(m["lzma"], sum(payload_at(m["lzma"])) - 1, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (its footer is missing)"),
    # The ARM64 block, whose filter the reader undoes itself.
    ("flipped-arm64-block-data",
     lambda m, t: changed(m["arm64"], sum(block_at(m["arm64"], 1)[1:]) // 2, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (block 2 of 3: "),
    ("flipped-arm64-block-check", lambda m, t: changed(m["arm64"], block_at(m["arm64"], 1)[2] + 3, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (block 2 of 3: "),
    ("flipped-arm64-block-header",
     lambda m, t: changed(m["arm64"], block_at(m["arm64"], 1)[0] + 2, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (a block header fails its check)"),
    ("flipped-arm64-end-of-data",
     lambda m, t: changed(m["arm64"], block_at(m["arm64"], 1)[2] - 4, xor=0x01, into=t / "x.exe"),
     "its payload's .xz stream: is damaged (block 2 of 3: "),
    # The wizard's stream, which the launcher decodes as it stages the script.
    ("flipped-wizard-stream-header", lambda m, t: changed(m["lzma"], wizard_at(m["lzma"])[0] + 7, into=t / "x.exe"),
     "its carried wizard.ps1: is damaged (its header is not the one the packer writes)"),
    ("flipped-wizard-block-header", lambda m, t: changed(m["zip"], wizard_at(m["zip"])[0] + 14, into=t / "x.exe"),
     "its carried wizard.ps1: is damaged (a block header fails its check)"),
    ("flipped-wizard-data", lambda m, t: changed(m["lzma"], wizard_at(m["lzma"])[0] + wizard_at(m["lzma"])[1] // 2,
                                                 into=t / "x.exe"),
     "its carried wizard.ps1: is damaged (block 1 of 1"),
    ("flipped-wizard-index", lambda m, t: changed(m["lzma"], sum(wizard_at(m["lzma"])) - 14, into=t / "x.exe"),
     "its carried wizard.ps1: is damaged (its index"),
    ("flipped-wizard-footer", lambda m, t: changed(m["zip"], sum(wizard_at(m["zip"])) - 1, into=t / "x.exe"),
     "its carried wizard.ps1: is damaged (its footer is missing)"),
    ("flipped-entry-data", lambda m, t: changed(m["zip"], zip_member_at(m["zip"], "data/blob.bin", 1000),
                                                into=t / "x.exe"),
     'its payload\'s ZIP archive: entry "data/blob.bin" is damaged'),
    ("flipped-local-header-time", lambda m, t: changed(m["zip"], zip_member_at(m["zip"], "文档/说明.txt") + 10,
                                                       into=t / "x.exe"),
     'entry "文档/说明.txt" is damaged (its local header disagrees with the central directory)'),
    ("flipped-central-name", lambda m, t: changed(m["zip"], central_name_at(m["zip"], "empty.txt"), into=t / "x.exe"),
     "its payload's ZIP archive: "),
    ("flipped-central-comment-length",
     lambda m, t: changed(m["zip"], central_record_at(m["zip"], -3) + 33, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its central directory holds 5 records in "),
    ("flipped-central-version-needed",
     lambda m, t: changed(m["zip"], central_record_at(m["zip"], 0) + 6, xor=0x80, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (zip file version "),
    ("flipped-end-entries-total", lambda m, t: changed(m["zip"], zip_end_at(m["zip"]) + 10, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its end record's disk numbers or entry counts disagree)"),
    ("flipped-end-both-entry-counts",
     lambda m, t: changed_twice(m["zip"], [zip_end_at(m["zip"]) + 8, zip_end_at(m["zip"]) + 10], t / "x.exe"),
     "its payload's ZIP archive: is damaged (its central directory holds 7 records in "),
    ("flipped-end-disk-number", lambda m, t: changed(m["zip"], zip_end_at(m["zip"]) + 4, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its end record's disk numbers or entry counts disagree)"),
    ("flipped-end-directory-size",
     lambda m, t: changed(m["zip"], zip_end_at(m["zip"]) + 12, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its central directory, "),
    ("flipped-end-comment-length",
     lambda m, t: changed(m["zip"], zip_end_at(m["zip"]) + 20, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its end record's comment reaches past its end)"),
    ("flipped-zip64-entries-total",
     lambda m, t: changed(m["zip64"], zip_end_at(m["zip64"], sz.END64_SIGNATURE) + 32, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its end record's disk numbers or entry counts disagree)"),
    ("flipped-zip64-directory-offset",
     lambda m, t: changed(m["zip64"], zip_end_at(m["zip64"], sz.END64_SIGNATURE) + 48, xor=0x01, into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its central directory, "),
    ("flipped-zip64-locator-offset",
     lambda m, t: changed(m["zip64"], zip_end_at(m["zip64"], sz.LOCATOR64_SIGNATURE) + 8, xor=0x01,
                          into=t / "x.exe"),
     "its payload's ZIP archive: is damaged (its ZIP64 locator does not point at its ZIP64 end record)"),
    ("shrunk-first-resource-size", lambda m, t: shrunk_within_padding(m["lzma"], t / "x.exe"),
     "its resource section is damaged (the padding after resource "),
    ("shrunk-last-resource-size", lambda m, t: shrunk_within_padding(m["zip"], t / "x.exe", last=True),
     "its resource section is damaged (the padding after resource "),
    ("flipped-padding", lambda m, t: changed(m["lzma"], padding_after(m["lzma"]), xor=0xFF, into=t / "x.exe"),
     "its resource section is damaged (the padding after resource "),
    ("flipped-certificate-type", lambda m, t: changed(m["signed"], signature_at(m["signed"]) + 6, into=t / "x.exe"),
     "its signature is damaged (its certificate table holds no Authenticode signature)"),
    ("flipped-in-the-pkcs7-data", lambda m, t: changed(m["signed"], signature_at(m["signed"]) + _SIGNED_DATA_VERSION,
                                                       xor=0x80, into=t / "x.exe"),
     "its signature is damaged (its PKCS #7 data cannot be read: "),
    ("flipped-under-the-signature", lambda m, t: changed(m["signed"], stub_code_at(m["signed"]), into=t / "x.exe"),
     "its signature's digest does not match the file"),
    # Told as the installer's damage, before the wizard's stream is decoded.
    ("flipped-wizard-under-the-signature",
     lambda m, t: changed(m["signed"], sum(wizard_at(m["signed"])) - 100, into=t / "x.exe"),
     "its signature's digest does not match the file"),
]

_apps = {}


def _write(path, data):
    path.write_bytes(data)
    return path


@pytest.mark.parametrize("make,says", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_each_bad_input_gets_one_line_and_exit_1(made, apps, tmp_path, make, says):
    _apps.update(apps)
    path = make(made, tmp_path)
    for args in (["inspect", path], ["inspect", path, "--json", "--entries"]):
        r = command(*args)
        assert r.code == 1, r.stdout
        assert says in r.error
        assert r.stdout == ""


@pytest.mark.parametrize("form", ["lzma", "arm64", "zip", "zip-trailing", "zip64"])
def test_the_undamaged_installers_are_whole_and_extract(made, tmp_path, form):
    # The checks above refuse damage, not the installers the packer makes:
    # each one before it is damaged reads whole and gives all its files.
    r = command("inspect", made[form], "--json")
    assert r.code == 0, r.stderr
    doc = r.document()
    assert doc["whole"] is True and doc["payload"]["entries"] == 7
    r = command("extract", made[form], tmp_path / "out")
    assert r.code == 0, r.stderr
    assert r.stdout.startswith(f"{tmp_path / 'out'}: 5 files, 2 folders, ")


@pytest.mark.parametrize("old,new,says", [
    (b'{"app":', b'["app":', "is not well-formed JSON"),
    (b'"app":"Acme"', b'"app":" Acm"', '"app" must be usable as a folder name'),
    (b'"entry":"bin/Acme.exe"', b'"entry":null          ', '"entry" must be a non-empty string'),
    (b'"entry":"bin/Acme.exe"', b'"entry":""            ', '"entry" must be a non-empty string'),
], ids=["not-json", "app-not-a-folder-name", "entry-missing", "entry-empty"])
def test_a_carried_app_json_that_is_not_valid_is_told_and_the_rest_still_read(made, tmp_path, old, new, says):
    raw = made["lzma"].read_bytes()
    at = located(made["lzma"])[(RT_RCDATA, APP_JSON)].offset
    assert raw[at:at + 200].count(old) == 1 and len(old) == len(new)
    patched = _write(tmp_path / "patched.exe", raw[:at] + raw[at:at + 200].replace(old, new) + raw[at + 200:])
    r = command("inspect", patched)
    assert r.code == 1
    assert r.error.startswith(f"error: {patched}: its carried app.json is not valid: ") and says in r.error
    lines = r.stdout.splitlines()
    assert [line for line in lines if line.startswith("app.json: ")][0].endswith(f"(not valid: {r.error.split('valid: ', 1)[1]})")
    # The rest is read as for any installer.
    assert lines[-1].startswith("whole: ") and any(line.startswith("entries: 7, ") for line in lines)
    doc = command("inspect", patched, "--json").document()
    assert doc["app_json"]["valid"] is False and says in doc["app_json"]["problem"]
    assert doc["whole"] is True
