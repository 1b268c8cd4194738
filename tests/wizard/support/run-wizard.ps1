# Runs the wizard script in this process with the stand-ins of StandIns.ps1 in
# place of the Windows-only pieces:
#
#   pwsh -NoProfile -File run-wizard.ps1 <the wizard's own arguments>
#
# Every argument goes to the wizard unchanged; the exit code and the error
# output are the wizard's, as the host would give them.
#
# Environment:
#   WIZARD_STANDIN_STATE    optional JSON file. Read at the start as the
#                           stand-ins' setup (special folders, verbs, failing
#                           COM objects, registry keys; see StandIns.ps1), and
#                           written back at the end, on every way out, with
#                           what they recorded (Add-Type calls, COM objects
#                           made, verbs carried out, registry values).
#   WIZARD_STANDIN_ROOT     folder holding the default special folders
#                           Programs and Desktop when the state names none;
#                           default: the temporary folder.
#   WIZARD_STANDIN_PRELOAD  optional list of scripts, separated by the
#                           platform's path separator (":" here), dot-sourced
#                           after the stand-ins are in place and before the
#                           wizard starts. They may compile further stand-in
#                           types, add functions, or replace any stand-in here.
#                           Another bootstrap can instead do its own set-up and
#                           then run this file with "&"; types are process-wide.
#   WIZARD_SCRIPT           the script to run; default: assets/wizard.ps1.
$ErrorActionPreference = 'Stop'
if ($PSStyle) { $PSStyle.OutputRendering = 'PlainText' }

. (Join-Path $PSScriptRoot 'StandIns.ps1')

$root = $env:WIZARD_STANDIN_ROOT
if (-not $root) { $root = Join-Path ([System.IO.Path]::GetTempPath()) 'wizard-standin' }
$state = $env:WIZARD_STANDIN_STATE
if ($state -and [System.IO.File]::Exists($state)) {
    Import-WizardStandIn -Path $state -Root $root
} else {
    Reset-WizardStandIn -Root $root
}

if ($env:WIZARD_STANDIN_PRELOAD) {
    foreach ($preload in $env:WIZARD_STANDIN_PRELOAD.Split([System.IO.Path]::PathSeparator)) {
        if ($preload) { . $preload }
    }
}

$wizard = $env:WIZARD_SCRIPT
if (-not $wizard) { $wizard = Join-Path $PSScriptRoot '../../../assets/wizard.ps1' }

$global:LASTEXITCODE = 0
try {
    & $wizard @args
} finally {
    if ($state) { Export-WizardStandIn -Path $state }
}
exit $LASTEXITCODE
