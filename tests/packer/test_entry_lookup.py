"""The entry executable is found in the archive where the wizard finds it
once installed: "/" and "\\" both separate, empty segments drop out, and
letter case does not count."""

import pytest

from conftest import BLUE, GREEN, RED, Executable
from samples import app_json, archive, icon_of, same_icon


@pytest.fixture(scope="session")
def coloured(maker):
    return {c: maker.link(f"coloured-{n}", [(1, icon_of(c))]) for n, c in (("red", RED), ("green", GREEN),
                                                                            ("blue", BLUE))}


CASES = [
    # id, entry, members as (name, colour or None for a folder), the colour taken, the member named
    ("backslash-in-the-entry", "bin\\Acme.exe", [("Acme.exe", RED), ("bin/", None), ("bin/Acme.exe", GREEN)],
     GREEN, "bin/Acme.exe"),
    ("backslash-in-the-archive", "bin/Acme.exe", [("bin\\Acme.exe", GREEN), ("Acme.exe", RED)], GREEN,
     "bin\\Acme.exe"),
    ("empty-and-dot-segments", "\\bin//./Acme.exe", [("bin/Acme.exe", GREEN)], GREEN, "bin/Acme.exe"),
    ("letter-case", "BIN\\acme.EXE", [("bin/Acme.exe", GREEN)], GREEN, "bin/Acme.exe"),
]


@pytest.mark.parametrize("entry,members,colour,member", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_entry_is_found_as_installed(check, coloured, entry, members, colour, member):
    payload = archive([(name, b"" if c is None else coloured[c]) for name, c in members])
    r = check(app_json(entry), payload)
    assert r.code == 0, r.stderr
    assert f"icon from {member} in payload.zip" in r.clauses
    assert same_icon(r.resources().icon(), Executable(coloured[colour], "").icon())


MISSING = [
    # id, entry, members
    ("only-a-folder", "bin", [("bin/", b"")]),
    ("another-folder", "lib/Acme.exe", [("bin/Acme.exe", b"MZ")]),
    ("only-separators", "\\/", [("Acme.exe", b"MZ")]),
]


@pytest.mark.parametrize("entry,members", [c[1:] for c in MISSING], ids=[c[0] for c in MISSING])
def test_an_entry_the_wizard_would_not_find_is_refused(check, entry, members):
    r = check(app_json(entry), archive(members))
    assert r.code == 1
    assert r.stderr.strip().endswith(f'payload.zip: does not hold the entry executable "{entry}" as a file'), r.stderr
    assert not r.published.exists() and r.leftovers() == []
