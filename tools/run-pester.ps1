# Runs the Pester suites in the folders given (those that exist; a missing
# folder is skipped) with the Pester that tools/pwsh-tools.sh installed beside
# this PowerShell, prints "N passed, N failed" as the last line, and exits
# non-zero when anything failed or nothing ran at all.
param([Parameter(ValueFromRemainingArguments = $true)][string[]]$Folders)

$ErrorActionPreference = 'Stop'
if ($PSStyle) { $PSStyle.OutputRendering = 'PlainText' }

$modules = $env:PESTER_MODULES
if (-not $modules) { $modules = Join-Path (Split-Path -Parent $PSScriptRoot) 'build/tools/Modules' }
Import-Module (Join-Path $modules 'Pester/5.7.1/Pester.psd1') -Force

$paths = @()
foreach ($folder in $Folders) {
    if (Test-Path -LiteralPath $folder -PathType Container) {
        $paths += (Resolve-Path -LiteralPath $folder).Path
    } else {
        Write-Host "skipping $folder (no such folder)"
    }
}

$passed = 0
$failed = 0
if ($paths.Count -gt 0) {
    $config = New-PesterConfiguration
    $config.Run.Path = $paths
    $config.Run.PassThru = $true
    $config.Output.Verbosity = 'Normal'
    $result = Invoke-Pester -Configuration $config
    $passed = $result.PassedCount
    # A block or file that fails outside its tests fails the run as well.
    $failed = $result.FailedCount + $result.FailedBlocksCount + $result.FailedContainersCount
}

Write-Host "$passed passed, $failed failed"
if ($failed -gt 0 -or $passed -eq 0) { exit 1 }
exit 0
