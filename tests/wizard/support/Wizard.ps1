# Helpers for running the wizard script under test: its functions loaded into a
# test's scope without its top level, archives made for a test, and the script
# run as a real process through run-wizard.ps1.

Microsoft.PowerShell.Utility\Add-Type -AssemblyName System.IO.Compression, System.IO.Compression.FileSystem

$global:WizardRepoRoot = (Resolve-Path (Join-Path $PSScriptRoot '../../..')).Path
# WIZARD_SCRIPT points the helpers (and run-wizard.ps1) at another copy.
$global:WizardScriptPath = $env:WIZARD_SCRIPT
if (-not $global:WizardScriptPath) { $global:WizardScriptPath = Join-Path $global:WizardRepoRoot 'assets/wizard.ps1' }

# The script's top-level function definitions as one script block; dot-source
# the result (". (Get-WizardFunctions)") to define them in the caller's scope.
# The parameter block, library loading and branches are left out, so a test
# sets $Zip, $App, $Entry, $Title and $ShortcutName itself.
function Get-WizardFunctions {
    param([string]$Path = $global:WizardScriptPath)
    $tokens = $null
    $errors = $null
    $ast = [System.Management.Automation.Language.Parser]::ParseFile($Path, [ref]$tokens, [ref]$errors)
    if ($errors.Count -gt 0) { throw "wizard script does not parse: $($errors[0])" }
    $texts = foreach ($statement in $ast.EndBlock.Statements) {
        if ($statement -is [System.Management.Automation.Language.FunctionDefinitionAst]) { $statement.Extent.Text }
    }
    return [scriptblock]::Create(($texts -join "`n"))
}

# Writes a ZIP archive with the entries given, in that order. Each entry is a
# hashtable: Name (as stored; a name ending in "/" is a folder entry), and for
# files Text or Bytes, Stored ($true for the method "stored"), Time.
function New-TestArchive {
    param([Parameter(Mandatory = $true)][string]$Path, [object[]]$Entries = @())
    $stream = [System.IO.File]::Open($Path, [System.IO.FileMode]::Create)
    try {
        $zip = [System.IO.Compression.ZipArchive]::new($stream, [System.IO.Compression.ZipArchiveMode]::Create)
        try {
            foreach ($e in $Entries) {
                $level = [System.IO.Compression.CompressionLevel]::Optimal
                if ($e.Stored) { $level = [System.IO.Compression.CompressionLevel]::NoCompression }
                $entry = $zip.CreateEntry($e.Name, $level)
                if ($e.Time) { $entry.LastWriteTime = [System.DateTimeOffset]$e.Time }
                if (-not $e.Name.EndsWith('/')) {
                    $bytes = $e.Bytes
                    if ($null -eq $bytes) { $bytes = [System.Text.Encoding]::UTF8.GetBytes([string]$e.Text) }
                    $w = $entry.Open()
                    try { $w.Write($bytes, 0, $bytes.Length) } finally { $w.Dispose() }
                }
            }
        } finally { $zip.Dispose() }
    } finally { $stream.Dispose() }
}

# An archive of Count entries: a folder entry first when Count allows, then
# files spread over it and the root, every fourth one stored.
function New-CountedArchive {
    param([Parameter(Mandatory = $true)][string]$Path, [int]$Count)
    $entries = for ($i = 1; $i -le $Count; $i++) {
        if ($i -eq 1 -and $Count -gt 1) { @{ Name = 'lib/' } }
        elseif ($i % 2 -eq 0) { @{ Name = "lib/f$i.txt"; Text = "file $i"; Stored = ($i % 4 -eq 0) } }
        else { @{ Name = "f$i.txt"; Text = "file $i" } }
    }
    New-TestArchive -Path $Path -Entries @($entries)
}

# A start of this PowerShell with the arguments given, the environment
# changed as given ($null removes a variable). A .NET-tool PowerShell runs
# as "dotnet pwsh.dll", so the process's own path is not always a pwsh to
# start.
function New-PwshStartInfo {
    param([string[]]$Arguments = @(), [hashtable]$Environment = @{})
    $exe = [System.Environment]::ProcessPath
    $psi = [System.Diagnostics.ProcessStartInfo]::new($exe)
    if ([System.IO.Path]::GetFileNameWithoutExtension($exe) -ne 'pwsh') { $psi.ArgumentList.Add((Join-Path $PSHOME 'pwsh.dll')) }
    foreach ($a in $Arguments) { $psi.ArgumentList.Add($a) }
    foreach ($k in $Environment.Keys) {
        if ($null -eq $Environment[$k]) { [void]$psi.Environment.Remove($k) } else { $psi.Environment[$k] = [string]$Environment[$k] }
    }
    return $psi
}

# Runs the wizard as its own process, "pwsh -NoProfile -File run-wizard.ps1
# <Arguments>", with the environment changed as given ($null removes a
# variable). Gives ExitCode, StdOut and StdErr.
function Invoke-WizardProcess {
    param([string[]]$Arguments = @(), [hashtable]$Environment = @{})
    $run = @('-NoProfile', '-NonInteractive', '-File', (Join-Path $PSScriptRoot 'run-wizard.ps1')) + $Arguments
    return Invoke-Captured (New-PwshStartInfo $run $Environment)
}

# Starts the process that StartInfo describes with its output and error
# collected (both read alongside, so that neither pipe fills and stalls it)
# and waits for it; with InputAtEnd, its standard input is a pipe closed at
# once, as the launcher's NUL device gives it; after TimeoutMs it is ended.
# Gives Ended (false when it had to be ended), ExitCode, StdOut and StdErr.
function Invoke-Captured {
    param([System.Diagnostics.ProcessStartInfo]$StartInfo, [switch]$InputAtEnd, [int]$TimeoutMs = -1)
    $StartInfo.RedirectStandardInput = [bool]$InputAtEnd
    $StartInfo.RedirectStandardOutput = $true
    $StartInfo.RedirectStandardError = $true
    $StartInfo.UseShellExecute = $false
    $p = [System.Diagnostics.Process]::Start($StartInfo)
    if ($InputAtEnd) { $p.StandardInput.Close() }
    $err = $p.StandardError.ReadToEndAsync()
    $out = $p.StandardOutput.ReadToEndAsync()
    $ended = $p.WaitForExit($TimeoutMs)
    if (-not $ended) { $p.Kill($true); $p.WaitForExit() }
    return [pscustomobject]@{ Ended = $ended; ExitCode = $p.ExitCode; StdOut = $out.Result; StdErr = $err.Result }
}
