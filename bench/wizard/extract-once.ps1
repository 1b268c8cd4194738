# Times one Extract-Payload of assets/wizard.ps1 in this fresh PowerShell, as
# an installation pays for it: the script's functions are defined and its
# libraries loaded first, as the wizard does before it extracts, and then the
# one extraction runs cold, with a progress callback like the installer's.
# Prints the seconds it took.
param([string]$Zip, [string]$Dir)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'wizard-functions.ps1')

$progress = { param($i, $t) $null = [Math]::Round(75 * $i / $t) }
$sw = [System.Diagnostics.Stopwatch]::StartNew()
Extract-Payload $Zip $Dir $progress
$sw.Stop()
'{0:F4}' -f $sw.Elapsed.TotalSeconds
