# Installer wizard. The launcher stages this script beside payload.zip and runs
# it under Windows PowerShell 5.1 with the parameters below; -Silent installs
# with fixed choices and shows nothing, otherwise the window at the end of the
# file lets the user choose. Keep the file UTF-8 with its byte-order mark and
# CR LF line ends: without the mark 5.1 reads the Chinese texts in the ANSI
# code page.
param(
    [Parameter(Mandatory = $true)][string]$Zip,
    [Parameter(Mandatory = $true)][string]$App,
    [Parameter(Mandatory = $true)][string]$Entry,
    [Parameter(Mandatory = $true)][string]$Title,
    [Parameter(Mandatory = $true)][string]$ShortcutName,
    [switch]$Silent
)

$ErrorActionPreference = 'Stop'

Add-Type -AssemblyName System.Windows.Forms
Add-Type -AssemblyName System.Drawing
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem

# Joins relative path segments under a folder one by one, so that "/" and "\"
# both separate folders on every platform the script runs on.
function Join-Segments {
    param([string]$root, [string]$relative)
    $parts = @($root) + @($relative -split '[\\/]' | Where-Object { $_ -ne '' })
    return [System.IO.Path]::Combine([string[]]$parts)
}

# An archive entry may only name a place inside the install folder. A name
# that is rooted (leading separator, UNC prefix), carries a drive or a stream
# colon, or climbs with ".." would otherwise write wherever it points.
function Assert-EntryInside {
    param([string]$root, [string]$name)
    $refused = $false
    if ($name -match '^[\\/]' -or $name -match ':') {
        $refused = $true
    } else {
        foreach ($segment in ($name -split '[\\/]')) {
            if ($segment -eq '..') { $refused = $true; break }
        }
    }
    if (-not $refused) {
        $rootFull = [System.IO.Path]::GetFullPath($root).TrimEnd([char[]]@('\', '/'))
        $destFull = [System.IO.Path]::GetFullPath((Join-Segments $rootFull $name))
        $inside = $destFull -eq $rootFull -or
            $destFull.StartsWith($rootFull + [System.IO.Path]::DirectorySeparatorChar, [System.StringComparison]::OrdinalIgnoreCase)
        if (-not $inside) { $refused = $true }
    }
    if ($refused) {
        throw ('压缩包条目指向安装位置之外，已拒绝：' + $name)
    }
}

function Extract-Payload {
    param([string]$zipPath, [string]$dir, [scriptblock]$onProgress)
    [void][System.IO.Directory]::CreateDirectory($dir)
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zipPath)
    try {
        $entries = $archive.Entries
        $total = $entries.Count
        $i = 0
        foreach ($entry in $entries) {
            $i++
            $name = $entry.FullName
            Assert-EntryInside $dir $name
            $dest = Join-Segments $dir $name
            if ($name.EndsWith('/')) {
                [void][System.IO.Directory]::CreateDirectory($dest)
            } else {
                [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($dest))
                # Also sets the file's modification time to the entry's.
                [System.IO.Compression.ZipFileExtensions]::ExtractToFile($entry, $dest, $true)
            }
            if ($onProgress -and ($i % 40 -eq 0 -or $i -eq $total)) {
                & $onProgress $i $total
            }
        }
    } finally {
        $archive.Dispose()
    }
}

function New-Shortcut {
    param([string]$lnkPath, [string]$target, [string]$workDir)
    $shell = New-Object -ComObject WScript.Shell
    $lnk = $shell.CreateShortcut($lnkPath)
    $lnk.TargetPath = $target
    $lnk.WorkingDirectory = $workDir
    $lnk.Save()
}

# The Run key is not created here: a user profile without it is broken, and
# the installation says so rather than patching it.
function Set-Autostart {
    param([string]$name, [string]$target)
    $runKey = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Run'
    [void](New-ItemProperty -Path $runKey -Name $name -Value ('"' + $target + '"') -PropertyType String -Force)
}

# Pinning has no supported interface; the shell offers it, in the user's
# language, as a verb on the item, so the verb is found by its display name.
function Invoke-PinVerb {
    param([string]$lnkPath, [string]$pattern)
    try {
        $shell = New-Object -ComObject Shell.Application
        $folder = $shell.Namespace([System.IO.Path]::GetDirectoryName($lnkPath))
        $item = $folder.ParseName([System.IO.Path]::GetFileName($lnkPath))
        foreach ($verb in $item.Verbs()) {
            if ($verb.Name -match $pattern) {
                $verb.DoIt()
                return $true
            }
        }
    } catch {
    }
    return $false
}

function Pin-Taskbar {
    param([string]$lnkPath)
    if (Invoke-PinVerb $lnkPath '任务栏|Taskbar') { return }
    # Shells without the verb still show what this folder holds on the taskbar.
    try {
        $pinned = [System.IO.Path]::Combine([string[]]@($env:APPDATA, 'Microsoft', 'Internet Explorer', 'Quick Launch', 'User Pinned', 'TaskBar'))
        [void][System.IO.Directory]::CreateDirectory($pinned)
        Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force
    } catch {
    }
}

function Pin-Start {
    param([string]$lnkPath)
    [void](Invoke-PinVerb $lnkPath '开始|Start')
}

function Do-Install {
    param([string]$dir, [bool]$desktop, [bool]$startup, [bool]$pinTask, [bool]$pinStart, [scriptblock]$cb)
    if ($cb) { & $cb 5 '正在解压...' }
    $extracted = $null
    if ($cb) {
        $extracted = {
            param($done, $all)
            & $cb (10 + [Math]::Round(75 * $done / $all)) ('解压 ' + $done + '/' + $all)
        }
    }
    Extract-Payload $Zip $dir $extracted
    if ($cb) { & $cb 88 '正在创建快捷方式...' }

    $target = Join-Segments $dir $Entry
    $shell = New-Object -ComObject WScript.Shell
    $progs = Join-Path $shell.SpecialFolders.Item('Programs') $ShortcutName
    $startLnk = Join-Path $progs ($ShortcutName + '.lnk')
    [void][System.IO.Directory]::CreateDirectory($progs)
    New-Shortcut $startLnk $target $dir
    if ($desktop) {
        $deskLnk = Join-Path $shell.SpecialFolders.Item('Desktop') ($ShortcutName + '.lnk')
        New-Shortcut $deskLnk $target $dir
    }
    if ($startup) { Set-Autostart $App $target }
    if ($pinStart) { Pin-Start $startLnk }
    if ($pinTask) { Pin-Taskbar $startLnk }
    if ($cb) { & $cb 100 '安装完成' }
}

if (-not $env:LOCALAPPDATA) {
    throw '未设置环境变量 LOCALAPPDATA，无法确定默认安装位置。'
}
$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA 'Programs') $App

if ($Silent) {
    Do-Install $defaultDir $true $false $true $true $null
    exit 0
}

# ---- interactive window ----
