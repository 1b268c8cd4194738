"""Icon and version settings: each gives the same bytes from both trees, an
installer whose icon and version information are those of their source (read
with pefile and through Windows' calls under Wine), and each bad one stops
the build without an installer. The packer's command, installed from tree
b's wheel, gives the same bytes for the same inputs.

Both trees are rebuilt with each setting; a setting's build in tree "a"
publishes into a folder of its own. Both are put back to the plain build
afterwards, which the signing tests start from."""

import io
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import REPO, SETUP, WHEEL, WORK, build_env, launcher_wine, run

sys.path.insert(0, str(REPO / "tests" / "packer"))
sys.path.insert(0, str(REPO / "packer"))
import samples  # noqa: E402
from installer_packer.format.app_resources import Executable  # noqa: E402
from installer_packer.format.icon_images import read_ico  # noqa: E402
from installer_packer.format.payload_entry import read_entry  # noqa: E402

HERE = WORK / "settings"
SETTINGS = ("APP_JSON", "PAYLOAD", "ICON", "VERSION", "COMPRESSION")


@pytest.fixture(scope="session")
def inputs(builds):
    """The files the settings name, made once."""
    shutil.rmtree(HERE, ignore_errors=True)
    HERE.mkdir(parents=True)
    files = {}

    def put(name, data):
        (HERE / name).write_bytes(data)
        files[name] = str(HERE / name)

    green = (30, 160, 60)
    put("custom.ico", samples.ico([(16, 1, 32, samples.bitmap(16, green)), (32, 1, 24, samples.bitmap(32, green, 24)),
                                   (256, 0, 0, samples.png(256, green))]))
    put("notes.ico", b"not an icon\n")
    put("script.json", samples.app_json("bin\\run.cmd"))
    put("script.zip", samples.archive([("bin/", b""), ("bin/run.cmd", b"@echo off\r\n")]))
    bare = samples.Maker(HERE / "executables").link("bare")
    put("bare.zip", samples.archive([("Tilo.exe", bare)]))
    tilo = (builds["a"].sample / "Tilo.exe").read_bytes()
    put("damaged-icon.zip", samples.archive([("Tilo.exe", samples.damaged(tilo, "group-names-a-missing-image"))]))
    put("damaged-version.zip", samples.archive([("Tilo.exe", samples.damaged(tilo, "version-signature-wrong"))]))
    return files


class Trees:
    """Builds both trees with settings, one after the other."""

    def __init__(self, builds):
        self.a, self.b = builds["a"], builds["b"]
        self.a_dist = self.a.installer.parent

    def build(self, case, settings):
        """Tree a with cmake, tree b with make; the installers, copied, and
        what each build printed."""
        values = {k: settings.get(k, "") for k in SETTINGS}
        # A touched app.json makes both builds pack again, so that each
        # prints its summary.
        for tree in (self.a, self.b):
            os.utime(tree.source / "assets" / "app.json")
        dist = HERE / f"a-dist-{case}"
        conf = run(["cmake", "--preset", "windows", "-B", str(self.a.build), f"-DDIST_DIR={dist}",
                    *(f"-D{k}={v}" for k, v in values.items())], self.a.source, build_env("UTC0"))
        assert conf.returncode == 0, conf.stdout
        made_a = run(["cmake", "--build", str(self.a.build)], self.a.source, build_env("UTC0"))
        made_b = run(["make", "installer", *(f"{k}={v}" for k, v in values.items())], self.b.source,
                     build_env("CST-8"))
        return made_a, made_b, dist / SETUP

    def restore(self):
        self.build("plain", {})
        conf = run(["cmake", "--preset", "windows", "-B", str(self.a.build), f"-DDIST_DIR={self.a_dist}"],
                   self.a.source, build_env("UTC0"))
        assert conf.returncode == 0, conf.stdout
        assert run(["cmake", "--build", str(self.a.build)], self.a.source, build_env("UTC0")).returncode == 0


# Module scope: the trees are plain again before the signing tests read them.
@pytest.fixture(scope="module")
def trees(builds):
    t = Trees(builds)
    yield t
    t.restore()


def summary_clauses(output):
    summaries = [line for line in output.splitlines() if line.startswith(f"{SETUP}: ")]
    assert len(summaries) == 1, output
    return summaries[0].split("; ")


def identity_lines(output):
    """The summary's clauses on icon and version."""
    return [c for c in summary_clauses(output) if "icon" in c or "version" in c]


GOOD = [
    # id, settings (file names from the inputs), what the summary says of icon and version
    ("the-applications-own", {}, ["icon from Tilo.exe in payload.zip",
                                  "version 2.4.1.0 from Tilo.exe in payload.zip"]),
    ("ICON", {"ICON": "custom.ico"}, ["icon from --icon {ICON}",
                                      "version 2.4.1.0 from Tilo.exe in payload.zip"]),
    ("VERSION", {"VERSION": "3.1"}, ["icon from Tilo.exe in payload.zip",
                                     "version 3.1.0.0 from --installer-version"]),
    ("ICON-and-VERSION", {"ICON": "custom.ico", "VERSION": "0.9.65535.7"},
     ["icon from --icon {ICON}", "version 0.9.65535.7 from --installer-version"]),
    ("script-entry", {"APP_JSON": "script.json", "PAYLOAD": "script.zip"},
     ["no icon: bin/run.cmd in script.zip is not a Windows executable",
      "no version: bin/run.cmd in script.zip is not a Windows executable"]),
    ("bare-executable-and-VERSION", {"PAYLOAD": "bare.zip", "VERSION": "1.0.7"},
     ["no icon: Tilo.exe in bare.zip has none (--icon gives one)",
      "version 1.0.7.0 from --installer-version"]),
    ("COMPRESSION-zip", {"COMPRESSION": "zip"}, ["icon from Tilo.exe in payload.zip",
                                                  "version 2.4.1.0 from Tilo.exe in payload.zip"]),
    ("COMPRESSION-lzma", {"COMPRESSION": "lzma"}, ["icon from Tilo.exe in payload.zip",
                                                    "version 2.4.1.0 from Tilo.exe in payload.zip"]),
]


def expectations(tree, settings):
    """The icon images (or None) and the version the installer must carry,
    from the files the settings name, read independently of the build."""
    config_path = Path(settings.get("APP_JSON") or tree.source / "assets" / "app.json")
    config = json.loads(config_path.read_bytes())
    payload = Path(settings.get("PAYLOAD") or tree.sample / "payload.zip")
    _, data = read_entry(io.BytesIO(payload.read_bytes()), config["entry"])
    exe = Executable(data, config["entry"])
    icon = read_ico(settings["ICON"]) if settings.get("ICON") else exe.icon()
    version = None
    if settings.get("VERSION"):
        parts = [int(p) for p in settings["VERSION"].split(".")]
        version = tuple(parts + [0] * (4 - len(parts)))
    return icon, samples.expected_version(exe.version(), config, SETUP, version)


@pytest.mark.parametrize("settings,lines", [c[1:] for c in GOOD], ids=[c[0] for c in GOOD])
def test_setting_gives_the_same_bytes_and_its_icon_and_version(trees, inputs, wine, command, settings, lines,
                                                                request):
    case = request.node.callspec.id
    settings = {k: inputs.get(v, v) for k, v in settings.items()}
    made_a, made_b, a_exe = trees.build(case, settings)
    assert made_a.returncode == 0 and made_b.returncode == 0, made_a.stdout + made_b.stdout
    expected_lines = [line.format(**settings) for line in lines]
    # The payload's size before and after, and its form: lzma unless zip is asked for.
    form = settings.get("COMPRESSION") or "lzma"
    for made in (made_a, made_b):
        got = identity_lines(made.stdout)
        assert len(got) == 2 and all(g.startswith(e) for g, e in zip(got, expected_lines)), made.stdout
        assert any(re.fullmatch(rf"payload [\d.]+ (bytes|kB|MB) → [\d.]+ (bytes|kB|MB), {form}", c)
                   for c in summary_clauses(made.stdout)), made.stdout
    a, b = a_exe.read_bytes(), trees.b.installer.read_bytes()
    assert a == b, f"{case}: the two trees' installers differ"
    carried = launcher_wine.pe.carried(b)["payload.zip"]
    assert carried.startswith(b"PK" if form == "zip" else b"\xfd7zXZ\x00"), f"{case}: not carried as {form}"
    by_command = HERE / f"command-{case}"
    by_command.mkdir(exist_ok=True)
    options = {"APP_JSON": "--app-json", "PAYLOAD": "--payload", "ICON": "--icon", "VERSION": "--installer-version",
               "COMPRESSION": "--compression"}
    given = {"APP_JSON": str(trees.b.source / "assets" / "app.json"), "PAYLOAD": str(trees.b.sample / "payload.zip"),
             **settings}
    packed = subprocess.run([str(command), *(x for k, v in given.items() for x in (options[k], v))],
                            cwd=by_command, env={"PATH": str(command.parent)}, capture_output=True, text=True)
    assert packed.returncode == 0, packed.stderr
    assert (by_command / SETUP).read_bytes() == b, f"{case}: the command's installer differs from make's"

    icon, (file_version, product_version, strings) = expectations(trees.b, settings)
    image = Executable(b, SETUP)
    got_icon = image.icon()
    if icon is None:
        assert got_icon is None
    else:
        assert samples.same_icon(got_icon, icon)
    fixed = image.pe.VS_FIXEDFILEINFO[0]
    assert samples.fixed_parts(fixed.FileVersionMS, fixed.FileVersionLS) == file_version
    assert samples.fixed_parts(fixed.ProductVersionMS, fixed.ProductVersionLS) == product_version

    copy = HERE / f"{case}-{SETUP}"
    copy.write_bytes(b)
    seen = launcher_wine.windows_view(wine, copy)
    assert samples.fixed_parts(*seen.fixed[:2]) == file_version
    assert samples.fixed_parts(*seen.fixed[2:]) == product_version
    assert seen.strings == strings
    if icon is None:
        assert (seen.icon_groups, seen.images) == (0, {})
    else:
        by_size = {i.width or 256: i.data for i in got_icon}
        assert seen.icon_groups == 1 and seen.failures == []
        assert {s: seen.images.get(s) for s in by_size} == by_size
        assert {s: seen.decoded.get(s) for s in by_size} == {s: (s, s) for s in by_size}


BAD = [
    # id, settings, the error line's start (file names from the inputs)
    ("ICON-missing", {"ICON": "absent.ico"}, "error: {ICON}: does not exist"),
    ("ICON-not-an-icon", {"ICON": "notes.ico"}, "error: {ICON}: is not a readable .ico file (no icon header)"),
    ("VERSION-five-numbers", {"VERSION": "1.2.3.4.5"},
     'error: --installer-version "1.2.3.4.5": must be one to four numbers from 0 to 65535'),
    ("VERSION-too-large", {"VERSION": "70000"}, 'error: --installer-version "70000": each number must be at most 65535'),
    ("entry-icon-damaged", {"PAYLOAD": "damaged-icon.zip"},
     "error: Tilo.exe in damaged-icon.zip: its icon resources are damaged (image 1 of the icon group, resource"),
    ("entry-version-damaged", {"PAYLOAD": "damaged-version.zip"},
     "error: Tilo.exe in damaged-version.zip: its version resource is damaged (the fixed version information"),
]


@pytest.mark.parametrize("settings,says", [c[1:] for c in BAD], ids=[c[0] for c in BAD])
def test_bad_setting_stops_the_build_and_leaves_no_installer(trees, inputs, settings, says):
    settings = {k: inputs.get(v, str(HERE / v) if v.endswith(".ico") else v) for k, v in settings.items()}
    # An installer from an earlier build must not stay under the name.
    trees.b.installer.write_bytes(b"an installer from an earlier build")
    made = run(["make", "installer", *(f"{k}={settings.get(k, '')}" for k in SETTINGS)], trees.b.source,
               build_env("UTC0"))
    assert made.returncode != 0, made.stdout
    errors = [line for line in made.stdout.splitlines() if line.startswith("error: ")]
    assert len(errors) == 1 and errors[0].startswith(says.format(**settings)), made.stdout
    assert not trees.b.installer.exists(), "an installer was left in dist/"
