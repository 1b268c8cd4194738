"""Where packing puts the resource section in the launcher's image: at a
page boundary of the file, so that Wine maps the payload from the file
instead of reading it into the installer's own memory, with the stub's
sections before it byte for byte the stub's and no gap between sections,
which Authenticode's digest would pass over."""

import pefile
import pytest

from reading import DATA, pack, payload_archive, settings

PAGE = 4096


@pytest.mark.parametrize("compression", ["lzma", "zip"])
def test_the_resource_section_starts_at_a_page_after_the_stub_unchanged(tmp_path, apps, compression):
    stub_bytes = (DATA / "stub.exe").read_bytes()
    stub = pefile.PE(data=stub_bytes, fast_load=True)
    installer = pefile.PE(str(pack(tmp_path, payload_archive(apps["full"])[0], settings(), compression)),
                          fast_load=True)
    data = installer.__data__
    sections = sorted((s for s in installer.sections if s.SizeOfRawData), key=lambda s: s.PointerToRawData)
    resources = sections[-1]
    assert resources.Name.rstrip(b"\0") == b".rsrc"
    assert resources.PointerToRawData % PAGE == 0
    # One after the other in the file, from the first to the resources.
    for before, after in zip(sections, sections[1:]):
        assert before.PointerToRawData + before.SizeOfRawData == after.PointerToRawData, before.Name
    # The stub's code and data as they were; what its last section grew by
    # to reach the page is zeros.
    for old in (s for s in stub.sections if s.SizeOfRawData):
        start, end = old.PointerToRawData, old.PointerToRawData + old.SizeOfRawData
        assert data[start:end] == stub_bytes[start:end], old.Name
    assert not any(data[len(stub_bytes):resources.PointerToRawData])
