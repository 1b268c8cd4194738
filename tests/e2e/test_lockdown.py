"""The installer on a machine whose PowerShell runs under a lockdown policy,
as application control makes it (docs/lockdown.md).

PowerShell's own test switch stands in for the policy: the machine-wide
environment variable __PSLockdownPolicy = 4 makes the Windows build of
PowerShell 7 run its session in ConstrainedLanguage, and every script in
it too, as an enforced policy runs an untrusted one, except a script whose
path holds "System32", which it runs in FullLanguage, as a policy runs a
trusted one. The locale is Chinese, so the host's console starts in code
page 936, as on a Chinese Windows, and what the host writes in its
console's code page leaves it in GBK."""

import pytest

import chinese_locale
import installed
import pe
import state
import world
from chinese_locale import compiled_locales
from conftest import CAPTION, SILENT

LOCKDOWN = ("此计算机的应用程序控制策略不信任本安装程序的脚本，安装无法继续。"
            "请向发布者索取经过签名的安装程序，或联系计算机管理员。")
SYSTEM_ENV = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"


@pytest.fixture(scope="module")
def chinese():
    """The environment of a Chinese locale, compiled into a folder of the
    suite's own: with it Wine's OEM and ANSI code pages are 936."""
    return {"LOCPATH": str(compiled_locales(world.ROOT / "locales")), "LC_ALL": chinese_locale.NAME}


def lock_down(prefix, chinese):
    prefix.registry(f'[{SYSTEM_ENV}]\n"__PSLockdownPolicy"="4"\n')
    # Wine's first start in another locale rewrites its own locale settings
    # (font links among them); that start is made before the comparison's
    # first state, so the run is held only to what it changes itself.
    world.wine(prefix.path, "cmd", "/c", "exit", env=dict(prefix.env, **chinese))
    prefix.settle()


@pytest.mark.parametrize("mode", [SILENT, {}], ids=["silent", "window"])
def test_an_untrusted_wizard_says_so_plainly_and_changes_nothing(prefix, installer, chinese, mode):
    lock_down(prefix, chinese)
    before = state.take(prefix.path)

    # No window but the error box may show: the wizard stops before its own.
    run = prefix.run(installer, env=dict(chinese, **mode), dismiss={CAPTION})

    assert run.code == 1
    assert [(n.caption, n.style) for n in run.notices] == [(CAPTION, 0x10)]
    # The whole message in readable Chinese, as far as the trace shows it
    # (it cuts long strings).
    text, whole = run.notices[0].text, "安装失败：exit status 1\n" + LOCKDOWN + "\r\n"
    assert text == whole or (run.notices[0].truncated and whole.startswith(text) and LOCKDOWN[:40] in text), text
    assert run.dismissed == [CAPTION]
    assert prefix.leftovers() == []
    prefix.settle()
    assert installed.unexplained(prefix, before, state.take(prefix.path), []) == []


def test_a_trusted_wizard_installs_in_a_constrained_session(prefix, sample, installer, chinese):
    # Staged in a folder whose path holds "System32", the wizard is trusted
    # by the switch and runs in FullLanguage, under -File, in a session in
    # ConstrainedLanguage: the simple parameter block's case.
    prefix.set_profile(temp=f"C:\\users\\{world.USER}\\Temp\\System32 trusted")
    lock_down(prefix, chinese)
    before = state.take(prefix.path)

    run = prefix.run(installer, env=dict(chinese, INSTALLER_SILENT="1"))

    assert (run.code, run.notices) == (0, []), run.notices
    assert prefix.leftovers() == []
    after = installed.check(prefix, sample["config"], sample["payload"])
    assert installed.unexplained(prefix, before, after, [sample["config"]]) == []


# An execution policy from Group Policy comes before the command line's
# -ExecutionPolicy Bypass; PowerShell 7 reads its own policy key.
ALL_SIGNED = ("[HKEY_LOCAL_MACHINE\\Software\\Policies\\Microsoft\\PowerShellCore]\n"
              '"EnableScripts"=dword:00000001\n"ExecutionPolicy"="AllSigned"\n')


def test_all_signed_from_group_policy_refuses_the_unsigned_wizard_in_the_error_box(prefix, installer):
    prefix.registry(ALL_SIGNED)
    prefix.settle()
    before = state.take(prefix.path)

    run = prefix.run(installer, env=SILENT, dismiss={CAPTION})

    assert run.code == 1
    assert [n.caption for n in run.notices] == [CAPTION]
    text = run.notices[0].text
    # PowerShell's refusal of the script; the reason after it is the
    # signature check's, which Wine answers with "Invalid parameter" where
    # Windows says the file "is not digitally signed".
    assert text.startswith("安装失败：exit status 1\n") and "wizard.ps1 cannot be loaded" in text, text
    assert prefix.leftovers() == []
    prefix.settle()
    # The signature check makes Wine's catalog database and its trust
    # provider's state on their first use; nothing else may change.
    wintrust = ("windows/system32/catroot", "user.reg:Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Wintrust")
    changes = installed.unexplained(prefix, before, state.take(prefix.path), [])
    assert [c for c in changes if not c[1].startswith(wintrust)] == []


# The question PowerShell asks under AllSigned of a publisher not yet
# trusted, before the script's first statement: the host's PromptForChoice,
# with "Do not run" as the default. Wine has no signature support for
# scripts, so a carried stand-in asks the same host the same question; the
# host reads the answer from the launcher's standard input, the NUL device.
PROMPT = b"""\xef\xbb\xbf$ErrorActionPreference = 'Stop'\r
$choices = New-Object 'System.Collections.ObjectModel.Collection[System.Management.Automation.Host.ChoiceDescription]'\r
foreach ($label in '&Never run', '&Do not run', '&Run once', '&Always run') {\r
    $choices.Add((New-Object System.Management.Automation.Host.ChoiceDescription $label))\r
}\r
$answer = $Host.UI.PromptForChoice('Do you want to run software from this untrusted publisher?', 'wizard.ps1', $choices, 1)\r
Write-Output "answered $answer"\r
"""


def test_a_host_prompt_on_the_null_input_ends_in_the_error_box_instead_of_waiting(prefix, installer, tmp_path):
    raw = installer.read_bytes()
    prompting = tmp_path / "Prompting-setup.exe"
    prompting.write_bytes(pe.replace_resource(raw, pe.carried(raw)["wizard.ps1"], PROMPT))

    run = prefix.run(prompting, env=SILENT, dismiss={CAPTION}, timeout=120)

    assert run.code == 1
    assert [n.caption for n in run.notices] == [CAPTION]
    text = run.notices[0].text
    assert text.startswith("安装失败：exit status 1\n") and "PromptForChoice" in text and "answered" not in text, text
    assert prefix.leftovers() == []
