# Times Extract-Payload of assets/wizard.ps1 on each archive given, inside one
# PowerShell process (so start-up is not counted), each run into a fresh
# folder, with a progress callback like the installer's. Prints one line per
# archive: name, entries, median seconds.
param([string]$Work, [int]$Runs, [Parameter(ValueFromRemainingArguments = $true)][string[]]$Archives)
$ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem

$script = $env:WIZARD_SCRIPT
if (-not $script) { $script = Join-Path $PSScriptRoot '../../assets/wizard.ps1' }
$tokens = $null; $errors = $null
$ast = [System.Management.Automation.Language.Parser]::ParseFile((Resolve-Path $script).Path, [ref]$tokens, [ref]$errors)
foreach ($f in $ast.EndBlock.Statements) {
    if ($f -is [System.Management.Automation.Language.FunctionDefinitionAst]) { . ([scriptblock]::Create($f.Extent.Text)) }
}

$progress = { param($i, $t) $null = [Math]::Round(75 * $i / $t) }
foreach ($zip in $Archives) {
    $entries = [System.IO.Compression.ZipFile]::OpenRead($zip)
    $count = $entries.Entries.Count
    $entries.Dispose()
    $times = @()
    for ($r = 0; $r -le $Runs; $r++) {
        $dir = Join-Path $Work ("ps-" + [guid]::NewGuid().ToString('N'))
        $sw = [System.Diagnostics.Stopwatch]::StartNew()
        Extract-Payload $zip $dir $progress
        $sw.Stop()
        Remove-Item -LiteralPath $dir -Recurse -Force
        # The first run warms the JIT and the file cache; it is not counted.
        if ($r -gt 0) { $times += $sw.Elapsed.TotalSeconds }
    }
    $sorted = $times | Sort-Object
    '{0} {1} {2:F4}' -f [System.IO.Path]::GetFileName($zip), $count, $sorted[[int][Math]::Floor(($sorted.Count - 1) / 2)]
}
