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

# Runs the wizard as its own process, "pwsh -NoProfile -File run-wizard.ps1
# <Arguments>", with the environment changed as given ($null removes a
# variable). Gives ExitCode, StdOut and StdErr.
function Invoke-WizardProcess {
    param([string[]]$Arguments = @(), [hashtable]$Environment = @{})
    # A .NET-tool PowerShell runs as "dotnet pwsh.dll", so the process's own
    # path is not always a pwsh to start.
    $exe = [System.Environment]::ProcessPath
    $prefix = @()
    if ([System.IO.Path]::GetFileNameWithoutExtension($exe) -ne 'pwsh') {
        $prefix = @(Join-Path $PSHOME 'pwsh.dll')
    }
    $psi = [System.Diagnostics.ProcessStartInfo]::new($exe)
    foreach ($a in $prefix + @('-NoProfile', '-NonInteractive', '-File', (Join-Path $PSScriptRoot 'run-wizard.ps1')) + $Arguments) {
        $psi.ArgumentList.Add($a)
    }
    foreach ($k in $Environment.Keys) {
        if ($null -eq $Environment[$k]) { [void]$psi.Environment.Remove($k) } else { $psi.Environment[$k] = [string]$Environment[$k] }
    }
    return Invoke-Captured $psi
}

# Starts the process that StartInfo describes with its output and error
# collected (the error read alongside, so that neither pipe fills and stalls
# it), waits for it, and gives ExitCode, StdOut and StdErr.
function Invoke-Captured {
    param([System.Diagnostics.ProcessStartInfo]$StartInfo)
    $StartInfo.RedirectStandardOutput = $true
    $StartInfo.RedirectStandardError = $true
    $StartInfo.UseShellExecute = $false
    $p = [System.Diagnostics.Process]::Start($StartInfo)
    $err = $p.StandardError.ReadToEndAsync()
    $out = $p.StandardOutput.ReadToEnd()
    $p.WaitForExit()
    return [pscustomobject]@{ ExitCode = $p.ExitCode; StdOut = $out; StdErr = $err.Result }
}
