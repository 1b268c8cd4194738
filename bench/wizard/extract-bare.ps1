# Times the least a PowerShell extraction can do, as the floor under the cold
# figure of Extract-Payload: in this fresh PowerShell, with the same libraries
# loaded and one function defined, one OpenRead and then one ExtractToFile per
# file entry (folder entries made), no checks of the names, no folder cache and
# no progress. Whatever the cold figure spends above this is the wizard's own;
# what this spends above unzip is PowerShell's and .NET's. Prints the seconds.
param([string]$Zip, [string]$Dir)
$ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem

function Expand-Bare {
    param($zipPath, $dir)
    [void][System.IO.Directory]::CreateDirectory($dir)
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zipPath)
    try {
        foreach ($entry in $archive.Entries) {
            $dest = $dir + '/' + $entry.FullName
            if ($dest.EndsWith('/')) {
                [void][System.IO.Directory]::CreateDirectory($dest)
            } else {
                [System.IO.Compression.ZipFileExtensions]::ExtractToFile($entry, $dest, $true)
            }
        }
    } finally {
        $archive.Dispose()
    }
}

$sw = [System.Diagnostics.Stopwatch]::StartNew()
Expand-Bare $Zip $Dir
$sw.Stop()
'{0:F4}' -f $sw.Elapsed.TotalSeconds
