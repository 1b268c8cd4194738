# Times Extract-Payload of assets/wizard.ps1 on each archive given, inside one
# PowerShell process (so start-up is not counted), each run into a fresh
# folder, with a progress callback like the installer's. Prints one line per
# archive: name, entries, median seconds.
param([string]$Work, [int]$Runs, [Parameter(ValueFromRemainingArguments = $true)][string[]]$Archives)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'wizard-functions.ps1')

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
