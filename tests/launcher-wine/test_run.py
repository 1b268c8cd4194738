"""The installer's run under Wine with a recording stand-in for powershell:
what the host receives, the staging folder, the error boxes and the exit
codes."""

import json
import re
import shutil
import time

import pytest

from chinese_locale import compiled_locales
import pe
from conftest import CAPTION, ERROR_ICON, REPO, WORK, winpath, writes

PREFIX = "安装失败："
NOT_FOUND = PREFIX + 'exec: "powershell": executable file not found in %PATH%\n'
RELATIVE = PREFIX + 'exec: "powershell": cannot run executable found relative to current directory\n'

DELIVERED = {"app": "Tilo", "entry": "Tilo.exe", "title": "Tilo 安装向导", "shortcut": "Tilo 启动面板"}
EMPTY_ENTRY = dict(DELIVERED, entry="")
# Values that the command-line quoting has to get right: inner quotes,
# backslashes before a quote and at the end, a tab, leading and trailing
# spaces, and a character beyond the Basic Multilingual Plane (a surrogate
# pair in UTF-16).
AWKWARD = {"app": 'a"b', "entry": "d\\s\\", "title": "t\tz ", "shortcut": ' x\\"y\\\\ 𝄞'}


def app_json(values):
    return json.dumps(values, ensure_ascii=False, separators=(",", ":")).encode("utf-8") + b"\r\n"


def expected_args(staging, values, silent):
    args = ["-NoProfile", "-ExecutionPolicy", "Bypass", "-WindowStyle", "Hidden",
            "-File", staging + "\\wizard.ps1", "-Zip", staging + "\\payload.zip",
            "-App", values["app"], "-Entry", values["entry"], "-Title", values["title"],
            "-ShortcutName", values["shortcut"]]
    return args + ["-Silent"] if silent else args


def quoted(arg):
    """The quoting that Windows' own argument splitting undoes."""
    wrap = not arg or " " in arg or "\t" in arg
    out, slashes = "", 0
    for c in arg:
        if c == "\\":
            slashes += 1
            continue
        out += "\\" * (slashes * 2 + 1 if c == '"' else slashes) + c
        slashes = 0
    # Backslashes before the closing quote are doubled; at the end of an
    # unquoted argument they stand as they are.
    out += "\\" * (slashes * 2 if wrap else slashes)
    return f'"{out}"' if wrap else out


def staging_of(wine, run):
    """The host's working folder, checked to be a fresh setup_<u32> folder
    directly in the user's temporary folder."""
    cwd = run.record["cwd"]
    m = re.fullmatch(re.escape(winpath(wine.temp)) + r"\\setup_(\d+)", cwd, re.I)
    assert m, f"working folder {cwd!r} is not setup_<number> in the temporary folder"
    assert int(m.group(1)) < 2 ** 32
    return cwd


CONFIGS = {"delivered": DELIVERED, "empty-entry": EMPTY_ENTRY, "awkward": AWKWARD}


def installer_for(variant, installer, config):
    """The delivered installer, or a copy carrying another app.json."""
    return installer if config == "delivered" else variant(config, app_json(CONFIGS[config]))


def set_for_installer(**values):
    """Variables the runner sets in the installer's environment itself, for
    those that Wine takes from its registry rather than from Linux."""
    return {"RUNNER_UNSET": ";".join(values),
            "RUNNER_APPEND": "\n".join(f"{k}={v}" for k, v in values.items()).encode("utf-8").hex()}


def only_notice(run):
    assert len(run.notices) == 1, f"expected one error box, saw {len(run.notices)}"
    n = run.notices[0]
    assert (n.owner, n.caption, n.style) == (0, CAPTION, ERROR_ICON)
    assert not n.truncated, "the trace cut the text; keep test outputs short"
    return n.text


# ---- what the host receives -------------------------------------------------

VECTOR_CASES = [
    # id, configuration, environment, arguments given to the installer, silent
    ("delivered", "delivered", {}, [], False),
    ("silent", "delivered", {"INSTALLER_SILENT": "1"}, [], True),
    ("silent-name-any-case", "delivered", {"installer_silent": "1"}, [], True),
    ("silent-true", "delivered", {"INSTALLER_SILENT": "true"}, [], False),
    ("silent-1-space", "delivered", {"INSTALLER_SILENT": "1 "}, [], False),
    ("silent-space-1", "delivered", {"INSTALLER_SILENT": " 1"}, [], False),
    ("silent-0", "delivered", {"INSTALLER_SILENT": "0"}, [], False),
    ("silent-01", "delivered", {"INSTALLER_SILENT": "01"}, [], False),
    ("silent-empty", "delivered", {"INSTALLER_SILENT": ""}, [], False),
    ("installer-arguments-ignored", "delivered", {}, ["-Silent", "/S", "a b", "-Zip", "C:\\x.zip", ""], False),
    ("installer-arguments-ignored-silent", "delivered", {"INSTALLER_SILENT": "1"}, ["--help", "-App", "Evil"], True),
    ("empty-entry", "empty-entry", {}, [], False),
    ("awkward-values", "awkward", {}, [], False),
    ("awkward-values-silent", "awkward", {"INSTALLER_SILENT": "1"}, [], True),
]


@pytest.mark.parametrize("config,env,args,silent", [c[1:] for c in VECTOR_CASES], ids=[c[0] for c in VECTOR_CASES])
def test_host_receives_the_wizard_arguments(wine, installer, variant, config, env, args, silent):
    run = wine.run(installer_for(variant, installer, config), args=args, env=env)
    assert run.record, "the host was not started"
    staging = staging_of(wine, run)
    argv = run.record["argv"]
    assert argv[0] == "powershell", "program name not in its short form"
    assert argv[1:] == expected_args(staging, CONFIGS[config], silent)
    assert len(argv) - 1 == (18 if silent else 17)
    assert (run.code, run.notices, run.leftovers) == (0, [], [])


@pytest.mark.parametrize("config", CONFIGS)
def test_command_line_uses_the_standard_quoting(wine, installer, variant, config):
    run = wine.run(installer_for(variant, installer, config))
    staging = staging_of(wine, run)
    want = " ".join(quoted(a) for a in ["powershell"] + expected_args(staging, CONFIGS[config], False))
    assert run.record["cmdline"] == want


def test_staging_folder_holds_the_carried_files_while_the_host_runs(wine, installer, carried, archive):
    run = wine.run(installer)
    staging_of(wine, run)
    files = {f["name"]: f for f in run.record["files"]}
    assert sorted(files) == ["payload.zip", "wizard.ps1"]
    staged = {"payload.zip": archive, "wizard.ps1": pe.staged(carried["wizard.ps1"])}
    assert staged["wizard.ps1"] == (REPO / "assets" / "wizard.ps1").read_bytes()
    for name in files:
        assert run.copies[name] == staged[name], f"staged {name} differs from the carried file"
        assert files[name]["attributes"] & 0x1 == 0, f"{name} is read-only"
    assert run.leftovers == [], "staging folder left behind after success"


def test_host_gets_null_input_and_one_pipe_for_output(wine, installer):
    run = wine.run(installer)
    r = run.record
    assert (r["stdin"], r["stdin_read_ok"], r["stdin_read_bytes"]) == ("char", True, 0), "input is not the null device"
    assert (r["stdout"], r["stderr"]) == ("pipe", "pipe")


def test_host_inherits_no_handle_but_the_standard_ones(wine, installer):
    # The runner gives the installer an inheritable handle to this file; a
    # host that can use the same handle value on the same file got it too.
    probe = WORK / "probe.txt"
    run = wine.run(installer, env={"RUNNER_PROBE": winpath(probe)})
    r = run.record
    assert not (r["probe_open"] and r["probe_path"].lower().endswith("probe.txt")), "an inherited handle leaked to the host"


def test_host_environment(wine, installer):
    added = ["Dup_Case=one", "DUP_CASE=two", "dup_case=three", "=Z:=Z:\\drive dir", "安装_变量=值 with space"]
    run = wine.run(installer, env={"RUNNER_APPEND": "\n".join(added).encode("utf-8").hex()})
    env = run.env()
    dups = [f"{k}={v}" for k, v in env if k.upper() == "DUP_CASE"]
    assert dups == ["dup_case=three"], "names differing in case must collapse to the last one"
    assert ("=Z:", "Z:\\drive dir") in env, "a name that begins with '=' lost it"
    assert ("安装_变量", "值 with space") in env


# ---- error boxes and exit codes ---------------------------------------------

FAILURES = [
    # id, exit code, what the host writes, what a grandchild writes later, text of the box
    ("exit-1", 1, [("o", b"boom\r\n")], None, PREFIX + "exit status 1\nboom\r\n"),
    ("exit-2-no-output", 2, [], None, PREFIX + "exit status 2\n"),
    ("exit-256", 256, [("e", b"e")], None, PREFIX + "exit status 256\ne"),
    ("exit-65535", 65535, [], None, PREFIX + "exit status 65535\n"),
    ("exit-65536-hex", 65536, [], None, PREFIX + "exit status 0x10000\n"),
    ("access-violation", 3221225477, [("e", b"crash")], None, PREFIX + "exit status 0xc0000005\ncrash"),
    ("chinese-output", 1, [("o", "解压失败：磁盘已满".encode())], None, PREFIX + "exit status 1\n解压失败：磁盘已满"),
    ("zero-byte", 1, [("o", b"a\0b")], None, None),
    ("utf-16-output", 1, [("o", "fail".encode("utf-16-le"))], None, None),
    ("encoded-surrogate", 1, [("o", b"\xed\xa0\x80z")], None, PREFIX + "exit status 1\n\ud800z"),
    ("output-and-error-in-write-order", 3, [("o", b"A"), ("e", b"B"), ("o", b"C")], None,
     PREFIX + "exit status 3\nABC"),
    ("writer-outlives-host", 5, [("o", b"early ")], b"late", PREFIX + "exit status 5\nearly late"),
]


@pytest.mark.parametrize("code,out,late,text", [f[1:] for f in FAILURES], ids=[f[0] for f in FAILURES])
def test_failed_host_is_reported(wine, installer, code, out, late, text):
    env = {"FAKEHOST_EXIT": str(code), "FAKEHOST_WRITES": writes(*out)}
    if late is not None:
        env["FAKEHOST_LATE"] = late.hex()
    run = wine.run(installer, env=env, copy=False)
    assert run.record, "the host was not started"
    assert only_notice(run) == text
    assert run.code == code, "the installer must end with the host's own exit code"
    assert run.leftovers == [], "staging folder left behind"
    assert run.removed_after_notice()


# Output that is not UTF-8 is what the host writes in its console's code
# page: its own errors before the wizard switches the console to UTF-8, and
# everything where the switch is refused (a script that application control
# constrains). The locale gives Wine's OEM code page: 936 (GBK) for Chinese,
# 437 for the C locale. Each line is read as UTF-8 where it is valid, else in
# that code page.
LOCKDOWN = "此计算机的应用程序控制策略不信任本安装程序的脚本，安装无法继续。"
CODE_PAGES = [
    # id, locale, what the host writes, the output's text in the box
    ("gbk", "zh_CN.UTF-8", [("o", LOCKDOWN.encode("gbk") + b"\r\n")], LOCKDOWN + "\r\n"),
    ("gbk-then-utf-8", "zh_CN.UTF-8",
     [("e", "无法验证参数“App”。\r\n".encode("gbk")), ("o", "解压失败：磁盘已满\r\n".encode())],
     "无法验证参数“App”。\r\n解压失败：磁盘已满\r\n"),
    ("utf-8-unchanged-under-gbk", "zh_CN.UTF-8", [("o", "解压失败：磁盘已满".encode())], "解压失败：磁盘已满"),
    ("not-utf-8-in-437", "C.UTF-8", [("o", b"a\xffb\xe4\xb8x\xb4\xed\xce\xf3")],
     b"a\xffb\xe4\xb8x\xb4\xed\xce\xf3".decode("cp437")),
]


@pytest.fixture(scope="module")
def locales():
    """A folder of compiled locales for LOCPATH, the Chinese one among them."""
    return compiled_locales(WORK / "locales")


@pytest.mark.parametrize("locale,out,text", [c[1:] for c in CODE_PAGES], ids=[c[0] for c in CODE_PAGES])
def test_output_not_in_utf_8_is_read_in_the_console_code_page(wine, installer, locales, locale, out, text):
    env = {"LOCPATH": str(locales), "LC_ALL": locale, "FAKEHOST_EXIT": "1", "FAKEHOST_WRITES": writes(*out)}
    run = wine.run(installer, env=env, copy=False)
    assert run.record, "the host was not started"
    assert only_notice(run) == PREFIX + "exit status 1\n" + text
    assert run.code == 1
    assert run.leftovers == []


@pytest.mark.parametrize("env", [{}, {"FAKEHOST_WRITES": writes(("o", b"progress\n"), ("e", b"warn"))},
                                 {"INSTALLER_SILENT": "1"}], ids=["quiet", "with-output", "silent"])
def test_successful_host_shows_nothing(wine, installer, env):
    run = wine.run(installer, env=env, copy=False)
    assert run.record
    assert (run.code, run.notices, run.leftovers) == (0, [], [])


def _folder_with_host(wine, name, sub=None):
    folder = WORK / name
    target = folder / sub if sub else folder
    target.mkdir(parents=True, exist_ok=True)
    # A different file with the same content: only its place differs.
    shutil.copy2(wine.host, target / "powershell.exe")
    return folder


SEARCH = [
    # id, current folder, PATH folders, extra environment, expected box text or None when the PATH host runs
    ("missing", "plain", [], {}, NOT_FOUND),
    ("in-current-folder-only", "with-host", [], {}, RELATIVE),
    ("in-current-folder-and-on-path", "with-host", ["host"], {}, RELATIVE),
    ("current-folder-is-the-path-folder", "host", ["host"], {}, None),
    ("current-folder-skipped", "with-host", ["host"], {"NoDefaultCurrentDirectoryInExePath": "0"}, None),
    ("current-folder-skipped-none-on-path", "with-host", [], {"NoDefaultCurrentDirectoryInExePath": "1"}, NOT_FOUND),
    ("relative-path-entry", "with-sub", ["sub"], {"NoDefaultCurrentDirectoryInExePath": "1"}, RELATIVE),
    ("pathext-without-exe", "plain", ["host"], set_for_installer(PATHEXT=".COM;.BAT"), NOT_FOUND),
    ("pathext-no-dot-upper-case", "plain", ["host"], set_for_installer(PATHEXT="EXE"), None),
    ("pathext-empty", "plain", ["host"], set_for_installer(PATHEXT=""), None),
]


@pytest.mark.parametrize("cwd,path,env,text", [s[1:] for s in SEARCH], ids=[s[0] for s in SEARCH])
def test_program_search(wine, installer, cwd, path, env, text):
    folders = {
        "plain": wine.plain_cwd,
        "host": wine.host_bin,
        "with-host": _folder_with_host(wine, "cwd with host"),
        "with-sub": _folder_with_host(wine, "cwd with sub", "sub"),
    }
    path = [p if p == "sub" else winpath(folders[p]) for p in path]
    run = wine.run(installer, env=env, cwd=folders[cwd], path=path, copy=False)
    if text is None:
        assert run.record, "the host on PATH was not started"
        assert run.record["exe"].lower() == winpath(wine.host_bin / "powershell.exe").lower()
        assert (run.code, run.notices) == (0, [])
    else:
        assert run.record is None, f"a host was started: {run.record and run.record['exe']}"
        assert only_notice(run) == text
        assert run.code == 1, "a failure before the host ran must end with exit code 1"
        assert run.removed_after_notice()
    assert run.leftovers == [], "staging folder left behind"


def test_configuration_value_with_a_zero_character_is_not_started(wine, installer, variant):
    exe = variant("zero-char", app_json({"app": "Ti\0lo", "entry": "Tilo.exe", "title": "T", "shortcut": "S"}))
    run = wine.run(exe)
    assert run.record is None
    text = only_notice(run)
    assert text.startswith(PREFIX) and text.endswith("\n") and len(text) > len(PREFIX) + 1
    assert (run.code, run.leftovers) == (1, [])


def test_staging_folder_in_use_stays_behind_silently(wine, installer):
    hold_ms = 2500
    run = wine.run(installer, env={"FAKEHOST_HOLD_MS": str(hold_ms)}, copy=False)
    try:
        assert (run.code, run.notices) == (0, [])
        assert [re.fullmatch(r"setup_\d+", x) is not None for x in run.leftovers] == [True]
    finally:
        time.sleep(hold_ms / 1000)


@pytest.mark.parametrize("hidden", ["payload.zip", "wizard.ps1"])
def test_carried_file_that_cannot_be_read_is_reported(wine, variant, hidden):
    run = wine.run(variant(f"without-{hidden}", hide=hidden))
    assert run.record is None
    assert only_notice(run).startswith("读取内置资源失败：")
    assert (run.code, run.leftovers) == (1, [])
    assert run.removed_after_notice()


def test_without_app_json_the_wizard_still_starts_with_empty_values(wine, variant):
    run = wine.run(variant("without-app.json", hide="app.json"))
    assert run.record, "the host was not started"
    empty = {"app": "", "entry": "", "title": "", "shortcut": ""}
    assert run.record["argv"][1:] == expected_args(staging_of(wine, run), empty, False)
    assert (run.code, run.notices, run.leftovers) == (0, [], [])


def test_temporary_folder_that_cannot_be_made_is_reported(wine, installer):
    # A folder cannot be made under a regular file, even by root.
    blocker = WORK / "not a folder"
    blocker.write_bytes(b"")
    temp = winpath(blocker) + "\\temp"
    run = wine.run(installer, env=set_for_installer(TMP=temp, TEMP=temp))
    assert run.record is None
    text = only_notice(run)
    assert text.startswith("创建临时目录失败：")
    assert "not a folder" in text, "the failure text should name the path"
    assert run.code == 1
