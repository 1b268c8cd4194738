# Preload for tests/wizard/support/run-wizard.ps1 (WIZARD_STANDIN_PRELOAD):
# puts the stand-in window toolkit in place for a real process run.
#
#   WIZARD_WINDOW_USER     JSON file { "Steps": [...], "Picker": [...] } with
#                          the user's steps and picker answers (Window.ps1
#                          describes them; Run steps are for in-process tests).
#   WIZARD_WINDOW_JOURNAL  file that gets one JSON line per journal entry.

. (Join-Path $PSScriptRoot 'Toolkit.ps1')

$steps = @()
$picker = @()
if ($env:WIZARD_WINDOW_USER) {
    $user = [System.IO.File]::ReadAllText($env:WIZARD_WINDOW_USER) | ConvertFrom-Json
    $steps = @($user.Steps | Where-Object { $null -ne $_ })
    $picker = @($user.Picker | Where-Object { $null -ne $_ })
}
Set-WindowUser -Steps $steps -Picker $picker
if ($env:WIZARD_WINDOW_JOURNAL) { [WindowFake.Ui]::JournalPath = $env:WIZARD_WINDOW_JOURNAL }
