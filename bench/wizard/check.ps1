# Times the wizard's checks before writing, the in-use check
# (Find-BlockedDestination) and the room check (Find-RoomShortage), beside
# the extraction they guard (Extract-Payload), inside one PowerShell
# process, medians of Runs after one warm-up, for each archive given:
#
#   fresh    an extraction into a folder that is not there (the in-use check
#            is skipped: nothing can be in the way; the room check runs), and
#            the in-use check alone over an empty folder that is, where it
#            finds every destination missing;
#   upgrade  the archive extracted over its own earlier extraction, every
#            destination an existing file that the in-use check opens for
#            writing, and each check alone over that folder.
#
# Linux has no kernel32, so the wizard's free-space lookup is wrapped: the
# real one runs (its P/Invoke type made once, its call failing) and a volume
# of unbounded room is answered, so that the room check's arithmetic and
# folder count run in full, in the extractions too, as they would on Windows.
#
# Prints one line per archive: name, entries, fresh extraction, in-use check
# over the empty folder, upgrade extraction (both checks included), in-use
# check over the installed folder, room check over a fresh folder, room
# check over the installed folder, seconds each.
param([string]$Work, [int]$Runs, [Parameter(ValueFromRemainingArguments = $true)][string[]]$Archives)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'wizard-functions.ps1')

$progress = { param($i, $t) $null = [Math]::Round(75 * $i / $t) }

$script:realVolumeSpace = ${function:Get-VolumeSpace}
function Get-VolumeSpace {
    param([string]$path)
    $space = & $script:realVolumeSpace $path
    if ($null -eq $space) { $space = [pscustomobject]@{ Free = [long]::MaxValue; Cluster = [long]4096 } }
    return $space
}

function Get-Median([double[]]$times) {
    $sorted = $times | Sort-Object
    return $sorted[[int][Math]::Floor(($sorted.Count - 1) / 2)]
}

# Seconds of one check over dir, set up as Extract-Payload sets it up.
function Measure-Check([string]$zip, [string]$dir) {
    $root = [System.IO.Path]::GetFullPath($dir) + [System.IO.Path]::DirectorySeparatorChar
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zip)
    try {
        $names = [string[]]@($archive.Entries.FullName)
        $dests = Resolve-EntryPaths $root $names
        $folders = $dests -replace '[^\\/]*\z', ''
        $replaced = [long[]]::new($names.Count)
        $sw = [System.Diagnostics.Stopwatch]::StartNew()
        $blocked = Find-BlockedDestination $root $names $dests $folders 'Bench' $replaced
        $sw.Stop()
    } finally {
        $archive.Dispose()
    }
    if ($blocked) { throw "the check found something in the way: $blocked" }
    return $sw.Elapsed.TotalSeconds
}

# Seconds of one room check for dir, set up as Extract-Payload sets it up,
# the replaced lengths read beforehand as the in-use check reads them.
function Measure-Room([string]$zip, [string]$dir) {
    $existed = [System.IO.Directory]::Exists($dir)
    $root = [System.IO.Path]::GetFullPath($dir) + [System.IO.Path]::DirectorySeparatorChar
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zip)
    try {
        $entries = $archive.Entries
        $names = [string[]]@($entries.FullName)
        $dests = Resolve-EntryPaths $root $names
        $folders = $dests -replace '[^\\/]*\z', ''
        $lengths = [long[]]@($entries.Length)
        $replaced = [long[]]::new($names.Count)
        if ($existed) { [void](Find-BlockedDestination $root $names $dests $folders 'Bench' $replaced) }
        $sw = [System.Diagnostics.Stopwatch]::StartNew()
        $short = Find-RoomShortage $root $names $dests $folders $lengths $replaced $existed 'Bench'
        $sw.Stop()
    } finally {
        $archive.Dispose()
    }
    if ($short) { throw "the room check found the volume short: $short" }
    return $sw.Elapsed.TotalSeconds
}

function Measure-Extraction([string]$zip, [string]$dir) {
    $sw = [System.Diagnostics.Stopwatch]::StartNew()
    Extract-Payload $zip $dir $progress 'Bench'
    $sw.Stop()
    return $sw.Elapsed.TotalSeconds
}

foreach ($zip in $Archives) {
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zip)
    $count = $archive.Entries.Count
    $archive.Dispose()
    $fresh = @(); $empty = @(); $upgrade = @(); $check = @(); $roomFresh = @(); $roomUpgrade = @()
    $installed = Join-Path $Work ('installed-' + [guid]::NewGuid().ToString('N'))
    [void](Measure-Extraction $zip $installed)
    for ($r = 0; $r -le $Runs; $r++) {
        $dir = Join-Path $Work ('fresh-' + [guid]::NewGuid().ToString('N'))
        $f = Measure-Extraction $zip $dir
        Remove-Item -LiteralPath $dir -Recurse -Force
        [void][System.IO.Directory]::CreateDirectory($dir)
        $e = Measure-Check $zip $dir
        Remove-Item -LiteralPath $dir -Recurse -Force
        $rf = Measure-Room $zip (Join-Path $Work ('absent-' + [guid]::NewGuid().ToString('N')))
        $u = Measure-Extraction $zip $installed
        $c = Measure-Check $zip $installed
        $ru = Measure-Room $zip $installed
        # The first round warms the JIT and the file cache; it is not counted.
        if ($r -gt 0) { $fresh += $f; $empty += $e; $upgrade += $u; $check += $c; $roomFresh += $rf; $roomUpgrade += $ru }
    }
    Remove-Item -LiteralPath $installed -Recurse -Force
    '{0} {1} {2:F4} {3:F4} {4:F4} {5:F4} {6:F4} {7:F4}' -f [System.IO.Path]::GetFileName($zip), $count,
        (Get-Median $fresh), (Get-Median $empty), (Get-Median $upgrade), (Get-Median $check),
        (Get-Median $roomFresh), (Get-Median $roomUpgrade)
}
