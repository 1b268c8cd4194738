# Installer wizard. The launcher stages this script beside payload.zip and runs
# it under Windows PowerShell 5.1 with the parameters below; -Silent installs
# with fixed choices and shows nothing, otherwise the window at the end of the
# file lets the user choose. Keep the file UTF-8 with its byte-order mark and
# CR LF line ends: without the mark 5.1 reads the Chinese texts in the ANSI
# code page.
#
# The parameter block stays a simple script's: no [CmdletBinding()] and no
# [Parameter()]. "powershell -File" runs a script in the session's own scope,
# and where application control puts that session in ConstrainedLanguage it
# refuses an advanced script that its signature lets run in FullLanguage
# ("Cannot dot-source this command because it was defined in a different
# language mode"), while a simple one runs. Each text is still refused empty
# by the binder, and a missing one by its default, before any statement runs;
# neither ever prompts for a value on the hidden console (docs/lockdown.md).
param(
    [ValidateNotNullOrEmpty()][string]$Zip = $(throw 'missing parameter -Zip'),
    [ValidateNotNullOrEmpty()][string]$App = $(throw 'missing parameter -App'),
    [ValidateNotNullOrEmpty()][string]$Entry = $(throw 'missing parameter -Entry'),
    [ValidateNotNullOrEmpty()][string]$Title = $(throw 'missing parameter -Title'),
    [ValidateNotNullOrEmpty()][string]$ShortcutName = $(throw 'missing parameter -ShortcutName'),
    [switch]$Silent
)

# Where the computer's application control does not trust this script, it
# runs in ConstrainedLanguage, and the first library load would fail with
# PowerShell's own English text. One plain message instead, before anything
# is loaded or written. Write-Host writes it, as that mode refuses method
# calls on [Console] and on the host; nor can the console's encoding be
# switched there, so the text leaves in the console's code page, which the
# launcher reads.
if ($ExecutionContext.SessionState.LanguageMode -ne 'FullLanguage') {
    Write-Host '此计算机的应用程序控制策略不信任本安装程序的脚本，安装无法继续。请向发布者索取经过签名的安装程序，或联系计算机管理员。'
    exit 1
}

$ErrorActionPreference = 'Stop'

Add-Type -AssemblyName System.Windows.Forms
Add-Type -AssemblyName System.Drawing
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem

# The launcher shows what this host writes, its error text included, as
# UTF-8; left at the console's code page, the Chinese texts would reach the
# error box as question marks. Only the look of a failure depends on it, so
# a console that refuses the change does not stop the installation.
try {
    [Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false
} catch {
}

# Joins relative path segments under a folder one by one, so that "/" and "\"
# both separate folders on every platform the script runs on.
function Join-Segments {
    param([string]$root, [string]$relative)
    $parts = $relative.Split([char[]]@('\', '/'), [System.StringSplitOptions]::RemoveEmptyEntries)
    return [System.IO.Path]::Combine([string[]](@($root) + $parts))
}

# The places the archive's entries extract to, one for each name and in the
# same order, each inside the install folder (given in full as root, ending
# in a separator). A name that is rooted (leading separator, UNC prefix),
# carries a drive or a stream colon, or climbs with ".." would otherwise write
# wherever it points; such a name gets $null. The names are rewritten as whole
# lists, each operator running once over all of them in compiled code, so only
# the resolving of each full path is left to a loop of the script.
function Resolve-EntryPaths {
    param([string]$root, [string[]]$names)
    $sep = [string][System.IO.Path]::DirectorySeparatorChar
    # A refused shape becomes ":", which no accepted name keeps; in the others
    # each run of "/" and "\" becomes one separator and none is left at
    # either end, which joins the segments under root as Combine would.
    $relative = $names -replace '(?s)^(?=[\\/]|.*:|(?:.*[\\/])?\.\.(?:[\\/]|\z)).*', ':' -replace '^[\\/]+|[\\/]+\z', '' -replace '[\\/]+', $sep
    $dests = [string[]]::new($names.Count)
    $k = 0
    foreach ($rel in $relative) {
        if ($rel -ne ':') {
            $dest = [System.IO.Path]::GetFullPath($root + $rel)
            # root ends in a separator, so "C:\x" does not take in "C:\xy".
            if (($dest + $sep).StartsWith($root, [System.StringComparison]::OrdinalIgnoreCase)) { $dests[$k] = $dest }
        }
        $k++
    }
    return , $dests
}

# What kept an existing file from being opened for writing, given the
# exception: 'in use', 'denied', $null when the file has gone meanwhile
# (nothing left to replace), or .NET's own text for anything else. A bare
# IOException on opening a file that is there is a sharing or lock
# violation: Windows' (a running image, a DLL a program loaded, a file held
# open with whatever sharing), or on Linux the lock .NET takes for
# FileShare.None.
function Get-OpenProblem {
    param([System.Exception]$exception)
    $e = $exception
    if ($e.InnerException) { $e = $e.InnerException }
    if ($e -is [System.IO.FileNotFoundException] -or $e -is [System.IO.DirectoryNotFoundException]) { return $null }
    if ($e -is [System.UnauthorizedAccessException]) { return 'denied' }
    if ($e.GetType() -eq [System.IO.IOException]) { return 'in use' }
    return $e.Message
}

# The first destination of the archive that the extraction could not use,
# as the installation's Chinese message naming app and the path relative to
# the install folder, or $null when every one can be written now. Takes the
# entries' names, their places (from Resolve-EntryPaths; a refused name's
# $null is passed over, as it fails when its turn comes) and each file's
# folder; root is the install folder, ending in a separator. In archive
# order, for each entry: every folder it needs, from the nearest up to
# root, must not be a file; a file's place must not be a folder; and an
# existing file there must open as ExtractToFile opens it (FileAccess.Write,
# FileShare.None), but with FileMode.Open instead of Create and closed at
# once, without a byte written, so that nothing is truncated and its times
# stay. On Windows, Create also refuses a hidden or system file, which Open
# lets pass, so there those attributes count as denied; not for a dot-file,
# which Wine calls hidden for its name alone and lets Create replace (.NET
# on Linux calls it hidden too; there the attributes are not looked at).
# Nothing is written: the extraction runs only when this finds nothing, so
# that an upgrade over a running application leaves the earlier version
# whole. On the way it sets replaced[k] to the length of the file entry k
# replaces, read from the handle it opens anyway, for the room check
# (Find-RoomShortage); replaced has one element per entry, the others are
# left as they are. The loop makes no call of a script function for an
# entry that passes: on an upgrade of hundreds of files, the calls would
# cost more than the checks.
function Find-BlockedDestination {
    param([string]$root, [string[]]$names, [string[]]$dests, [string[]]$folders, [string]$app, [long[]]$replaced)
    $head = '无法安装 ' + $app + '：'
    $after = '。尚未更改任何文件。'
    $sep = [System.IO.Path]::DirectorySeparatorChar
    $windows = $sep -eq '\'
    $hidden = [System.IO.FileAttributes]::Hidden -bor [System.IO.FileAttributes]::System
    $open = [System.IO.FileMode]::Open
    $write = [System.IO.FileAccess]::Write
    $alone = [System.IO.FileShare]::None
    # Folders found free of a file in their place, each looked at once.
    $clear = @{}
    for ($k = 0; $k -lt $dests.Count; $k++) {
        $dest = $dests[$k]
        if ($null -eq $dest) { continue }
        $isFolder = $names[$k].EndsWith('/')
        $folder = $folders[$k]
        if ($isFolder) { $folder = $dest + $sep }
        while ($folder.Length -gt $root.Length -and -not $clear[$folder]) {
            $path = $folder.Substring(0, $folder.Length - 1)
            if ([System.IO.File]::Exists($path)) {
                return $head + '安装位置中的 ' + $path.Substring($root.Length) + ' 是一个文件，而这里要安装的是同名文件夹' + $after + '请移走或重命名这个文件，然后重新安装。'
            }
            $clear[$folder] = $true
            $folder = $path -replace '[^\\/]*\z', ''
        }
        if ($isFolder) { continue }
        if ([System.IO.File]::Exists($dest)) {
            $problem = $null
            if ($windows -and ([System.IO.File]::GetAttributes($dest) -band $hidden) -and -not [System.IO.Path]::GetFileName($dest).StartsWith('.')) {
                $problem = 'denied'
            } else {
                try {
                    $stream = [System.IO.File]::Open($dest, $open, $write, $alone)
                    $replaced[$k] = $stream.Length
                    $stream.Dispose()
                } catch { $problem = Get-OpenProblem $_.Exception }
            }
            if ($problem) {
                $rel = $dest.Substring($root.Length)
                if ($problem -eq 'in use') {
                    return $head + '安装位置中的文件正在使用中：' + $rel + $after + '请先关闭 ' + $app + '，然后重新安装。'
                }
                if ($problem -eq 'denied') {
                    return $head + '没有权限替换安装位置中的文件：' + $rel + '（拒绝访问）' + $after + '请检查这个文件的权限和属性（只读、隐藏、系统），或换一个安装位置，然后重新安装。'
                }
                return $head + '无法替换安装位置中的文件：' + $rel + '（' + $problem + '）' + $after
            }
        } elseif ([System.IO.Directory]::Exists($dest)) {
            return $head + '安装位置中的 ' + $dest.Substring($root.Length) + ' 是一个文件夹，而这里要安装的是同名文件' + $after + '请移走或重命名这个文件夹，然后重新安装。'
        }
    }
    return $null
}

# A type named name whose public static methods call the functions of dll
# that signatures lists (each a name, then its parameter types; every one
# returns a BOOL, Unicode strings, the Windows calling convention), defined
# through Reflection.Emit: nothing is compiled, so unlike Add-Type with C#
# source it starts no compiler, takes no seconds and writes nothing to disk,
# and it works wherever the script runs in FullLanguage. Making the type
# needs no dll; calling a method fails where the dll or the function is
# missing.
function New-NativeMethods {
    param([string]$name, [string]$dll, [object[]]$signatures)
    $assemblyName = New-Object System.Reflection.AssemblyName $name
    $assembly = [System.Reflection.Emit.AssemblyBuilder]::DefineDynamicAssembly($assemblyName,
        [System.Reflection.Emit.AssemblyBuilderAccess]::Run)
    $module = $assembly.DefineDynamicModule($name)
    $builder = $module.DefineType($name + '.Native', [System.Reflection.TypeAttributes]'Public, Abstract, Sealed')
    foreach ($s in $signatures) {
        $method = $builder.DefinePInvokeMethod($s[0], $dll,
            [System.Reflection.MethodAttributes]'Public, Static, PinvokeImpl',
            [System.Reflection.CallingConventions]::Standard, [bool], [System.Type[]]$s[1],
            [System.Runtime.InteropServices.CallingConvention]::Winapi,
            [System.Runtime.InteropServices.CharSet]::Unicode)
        $method.SetImplementationFlags([System.Reflection.MethodImplAttributes]::PreserveSig)
    }
    return $builder.CreateType()
}

# The kernel32 functions the room check asks (New-NativeMethods), made once
# per process.
function Get-VolumeApi {
    if ($script:volumeApi) { return $script:volumeApi }
    $long = [uint64].MakeByRefType()
    $word = [uint32].MakeByRefType()
    $script:volumeApi = New-NativeMethods 'WizardVolumeSpace' 'kernel32.dll' @(
        , @('GetDiskFreeSpaceExW', [System.Type[]]@([string], $long, $long, $long))
        , @('GetDiskFreeSpaceW', [System.Type[]]@([string], $word, $word, $word, $word))
        , @('GetVolumePathNameW', [System.Type[]]@([string], [System.Text.StringBuilder], [uint32]))
    )
    return $script:volumeApi
}

# The room on the volume that holds path, for this user: Free, the bytes
# GetDiskFreeSpaceEx gives as free to the caller (what per-user quotas leave
# of the volume's free space), and Cluster, the volume's allocation unit in
# bytes. Asked of the nearest folder of path that exists, since a path that
# is not there yet has no answer (error 3); and of that folder rather than
# its drive's root, since it may be the mount point of another volume, which
# DriveInfo, knowing drive roots only, would not see. The allocation unit
# comes from GetDiskFreeSpace on the root GetVolumePathName gives for that
# folder, the mount point included; where either fails, 4096, NTFS's
# default. $null when the free space cannot be asked: no folder of path
# exists, kernel32 is missing, or the call fails.
function Get-VolumeSpace {
    param([string]$path)
    $end = [string][System.IO.Path]::DirectorySeparatorChar
    $folder = $path
    while ($folder -and -not [System.IO.Directory]::Exists($folder)) { $folder = [System.IO.Path]::GetDirectoryName($folder) }
    if (-not $folder) { return $null }
    # A share's name must end in a separator; any other folder may.
    if (-not $folder.EndsWith($end)) { $folder += $end }
    try {
        $api = Get-VolumeApi
        $call = [object[]]@($folder, [uint64]0, [uint64]0, [uint64]0)
        if (-not $api.GetMethod('GetDiskFreeSpaceExW').Invoke($null, $call)) { return $null }
        $free = [long]$call[1]
    } catch {
        return $null
    }
    $cluster = [long]4096
    try {
        $volume = New-Object System.Text.StringBuilder 1024
        $call = [object[]]@($folder, $volume, [uint32]$volume.Capacity)
        if ($api.GetMethod('GetVolumePathNameW').Invoke($null, $call)) {
            $call = [object[]]@($volume.ToString(), [uint32]0, [uint32]0, [uint32]0, [uint32]0)
            if ($api.GetMethod('GetDiskFreeSpaceW').Invoke($null, $call)) {
                $unit = [long]$call[1] * [long]$call[2]
                if ($unit -gt 0) { $cluster = $unit }
            }
        }
    } catch {
    }
    return [pscustomobject]@{ Free = $free; Cluster = $cluster }
}

# The folders the extraction will make, counted: the install folder (root,
# ending in a separator) and those above it that are not there, when
# existed is false; and every folder below root that an entry needs (a
# folder entry's own, each file's, and the folders between them and root)
# that is not there yet. Takes the entries' names, places and file folders
# as Find-BlockedDestination does; a refused name's $null is passed over.
function Get-NewFolderCount {
    param([string]$root, [string[]]$names, [string[]]$dests, [string[]]$folders, [bool]$existed)
    $sep = [System.IO.Path]::DirectorySeparatorChar
    $count = 0
    if (-not $existed) {
        $path = $root.Substring(0, $root.Length - 1)
        while ($path -and -not [System.IO.Directory]::Exists($path)) {
            $count++
            $path = [System.IO.Path]::GetDirectoryName($path)
        }
    }
    $seen = @{}
    for ($k = 0; $k -lt $dests.Count; $k++) {
        $dest = $dests[$k]
        if ($null -eq $dest) { continue }
        $folder = $folders[$k]
        if ($names[$k].EndsWith('/')) { $folder = $dest + $sep }
        while ($folder.Length -gt $root.Length -and -not $seen[$folder]) {
            $seen[$folder] = $true
            if (-not $existed -or -not [System.IO.Directory]::Exists($folder)) { $count++ }
            $folder = $folder.Substring(0, $folder.Length - 1) -replace '[^\\/]*\z', ''
        }
    }
    return $count
}

# The bytes of the volume the extraction needs at its fullest, given each
# entry's length (0 for a folder entry), the length of the file it replaces
# (0 for none), the number of new folders and the volume's allocation unit.
# A file takes its length rounded up to whole units; the file it replaces
# is cut to nothing when its turn comes, so its units are free again from
# then on. Entries are written in archive order, so a file that grows before
# a later one shrinks needs its room first: the need is the highest the sum
# rises to on the way, not where it ends. Each new folder is counted as one
# unit from the start.
function Get-RoomNeeded {
    param([long[]]$lengths, [long[]]$replaced, [int]$newFolders, [long]$cluster)
    $c = $cluster
    $sum = [long]0
    $peak = [long]0
    for ($k = 0; $k -lt $lengths.Count; $k++) {
        $n = $lengths[$k]
        $o = $replaced[$k]
        $sum += $n + ($c - $n % $c) % $c - $o - ($c - $o % $c) % $c
        if ($sum -gt $peak) { $peak = $sum }
    }
    return $peak + $newFolders * $c
}

# A number of bytes as the message shows it: MB below 1 GB, GB from there,
# in binary units as Windows' own dialogs count them, one decimal, rounded
# up when up is true (the room needed) and down otherwise (the room free),
# so that a shortfall never reads as the same two figures.
function Format-Size {
    param([long]$bytes, [bool]$up)
    $unit = 'MB'
    $value = $bytes / 1MB
    if ($bytes -ge 1GB) {
        $unit = 'GB'
        $value = $bytes / 1GB
    }
    if ($up) { $value = [Math]::Ceiling($value * 10) / 10 } else { $value = [Math]::Floor($value * 10) / 10 }
    return $value.ToString('0.0', [System.Globalization.CultureInfo]::InvariantCulture) + ' ' + $unit
}

# The installation's Chinese message naming app and the room needed and
# free when the archive's entries do not fit on the install folder's volume,
# or $null when they fit or the free space cannot be asked. Takes root,
# names, places and file folders as Get-NewFolderCount does, each entry's
# length, what the file each entry replaces holds (replaced, filled by
# Find-BlockedDestination) and whether the install folder was there.
function Find-RoomShortage {
    param([string]$root, [string[]]$names, [string[]]$dests, [string[]]$folders, [long[]]$lengths,
        [long[]]$replaced, [bool]$existed, [string]$app)
    $space = Get-VolumeSpace $root
    if ($null -eq $space) { return $null }
    $newFolders = Get-NewFolderCount $root $names $dests $folders $existed
    $need = Get-RoomNeeded $lengths $replaced $newFolders $space.Cluster
    if ($need -le $space.Free) { return $null }
    return '无法安装 ' + $app + '：磁盘空间不足，需要 ' + (Format-Size $need $true) + '，可用 ' +
        (Format-Size $space.Free $false) + '。尚未更改任何文件。请释放磁盘空间，或换一个安装位置。'
}

# Whether a failed write failed for lack of room: the exception, or the
# one it wraps (PowerShell wraps what a .NET method throws), carries
# ERROR_DISK_FULL (112) or ERROR_HANDLE_DISK_FULL (39) as its HRESULT, as
# .NET gives them for Windows' errors.
function Test-DiskFull {
    param([System.Exception]$exception)
    for ($e = $exception; $e; $e = $e.InnerException) {
        if ($e.HResult -eq 0x80070070 -or $e.HResult -eq 0x80070027) { return $true }
    }
    return $false
}

# Extracts the archive at zipPath into dir, reporting to onProgress (entries
# done, total) at every 40th entry and the last. Before it writes a byte
# (dir itself included) it makes sure that every destination can be used now
# (Find-BlockedDestination) and that the entries fit on dir's volume
# (Find-RoomShortage); if not, it fails with that message naming appName
# (the script's App by default) and writes nothing. A program that opens a
# file after that check still makes the extraction stop there, the entries
# before it written; so does a volume that fills meanwhile, with a message
# naming the file that did not fit.
function Extract-Payload {
    param([string]$zipPath, [string]$dir, [scriptblock]$onProgress, [string]$appName = $App)
    # A folder that is not there yet holds nothing to check.
    $existed = [System.IO.Directory]::Exists($dir)
    # With its separator kept, a drive's root stays "C:\" instead of "C:",
    # which would name the current folder of drive C.
    $root = [System.IO.Path]::GetFullPath($dir)
    if (-not $root.EndsWith([string][System.IO.Path]::DirectorySeparatorChar)) {
        $root += [System.IO.Path]::DirectorySeparatorChar
    }
    $archive = [System.IO.Compression.ZipFile]::OpenRead($zipPath)
    try {
        $entries = $archive.Entries
        $total = $entries.Count
        # Everything that depends on the names alone is worked out for all
        # entries at once; the loop below only writes. A file's folder is its
        # path without the last segment, separator kept.
        $names = [string[]]@($entries.FullName)
        $dests = Resolve-EntryPaths $root $names
        $folders = $dests -replace '[^\\/]*\z', ''
        $lengths = [long[]]@($entries.Length)
        $replaced = [long[]]::new($names.Count)
        if ($existed) {
            $blocked = Find-BlockedDestination $root $names $dests $folders $appName $replaced
            if ($blocked) { throw $blocked }
        }
        $short = Find-RoomShortage $root $names $dests $folders $lengths $replaced $existed $appName
        if ($short) { throw $short }
        [void][System.IO.Directory]::CreateDirectory($dir)
        # Folders this extraction has made, so that the files of one folder
        # ask for it once.
        $made = @{}
        # The count at which the next report is due: every 40th and the last.
        $due = 40
        if ($due -gt $total) { $due = $total }
        $i = 0
        try {
            foreach ($entry in $entries) {
                $dest = $dests[$i]
                # Refused when its turn comes, the entries before it written.
                if ($null -eq $dest) { throw ('压缩包条目指向安装位置之外，已拒绝：' + $names[$i]) }
                if ($names[$i].EndsWith('/')) {
                    [void][System.IO.Directory]::CreateDirectory($dest)
                } else {
                    $folder = $folders[$i]
                    if (-not $made[$folder]) {
                        [void][System.IO.Directory]::CreateDirectory($folder)
                        $made[$folder] = $true
                    }
                    # Also sets the file's modification time to the entry's.
                    [System.IO.Compression.ZipFileExtensions]::ExtractToFile($entry, $dest, $true)
                }
                $i++
                if ($i -eq $due) {
                    if ($onProgress) { & $onProgress $i $total }
                    $due += 40
                    if ($due -gt $total) { $due = $total }
                }
            }
        } catch {
            # The volume filled after the check (another program wrote to
            # it): said plainly, naming the entry, instead of .NET's text.
            # What was written stays, as for any failure here.
            if (Test-DiskFull $_.Exception) {
                throw ('无法安装 ' + $appName + '：磁盘已满，未能写入 ' + $dests[$i].Substring($root.Length) +
                    '。已写入的文件保留，安装未完成。请释放磁盘空间后重新安装。')
            }
            throw
        }
    } finally {
        $archive.Dispose()
    }
}

# The current user's special folder of that name ("Programs", the Start
# menu's programs folder, or "Desktop"), from .NET's own lookup: every
# Windows offers it, while WScript.Shell's SpecialFolders is missing from some
# shells. An empty answer would put the shortcuts in the working folder,
# which is the staging folder and removed afterwards, so it is a failure.
function Get-SpecialFolder {
    param([string]$name)
    $path = [System.Environment]::GetFolderPath([System.Environment+SpecialFolder]$name)
    if (-not $path) { throw ('找不到当前用户的文件夹：' + $name) }
    return $path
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
    # Without APPDATA there is no such folder; a relative one would be wrong.
    if (-not $env:APPDATA) { return }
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
    $progs = Join-Path (Get-SpecialFolder 'Programs') $ShortcutName
    $startLnk = Join-Path $progs ($ShortcutName + '.lnk')
    [void][System.IO.Directory]::CreateDirectory($progs)
    New-Shortcut $startLnk $target $dir
    if ($desktop) {
        $deskLnk = Join-Path (Get-SpecialFolder 'Desktop') ($ShortcutName + '.lnk')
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
# One page: the folder, four options, a progress bar and two buttons. The
# installation runs on this thread inside the Install handler, so the window
# only reacts to the user while uiCallback lets messages through.

# Windows PowerShell's host declares no DPI awareness, so above 100 % display
# scale Windows draws its windows at 96 DPI and stretches the bitmap, and
# every text is blurred. Declared here, before any window exists, the
# process is system-aware: its windows, message boxes and folder picker are
# drawn at the display's own DPI. System-aware rather than per-monitor:
# WinForms on .NET Framework follows a change of DPI only when the host's
# configuration file opts in, which a script cannot do, so a per-monitor
# window moved to a screen of another scale would keep the first scale's
# size; a system-aware one is stretched there by Windows instead.
# The call goes through New-NativeMethods. Where user32 or the function is
# missing, or the call is refused, the process stays as it was and the
# window is laid out for the DPI it is shown (96 when Windows stretches it).
function Enable-DpiAwareness {
    try {
        $user32 = New-NativeMethods 'WizardDpiAwareness' 'user32.dll' @(, @('SetProcessDPIAware', [System.Type[]]@()))
        [void]$user32.GetMethod('SetProcessDPIAware').Invoke($null, @())
    } catch {
    }
}

Enable-DpiAwareness

# Only a folder that names its drive and root ("C:\..."), or a UNC or device
# path ("\\server\share\...", "\\?\..."), is accepted. Anything else resolves
# against the working folder, which is the launcher's staging folder and is
# deleted as soon as this script ends, taking the installed files with it.
# Written with string rules because .NET Framework has no such test of its
# own: IsPathRooted also takes "\x" and "C:x".
function Test-FullPath {
    param([string]$path)
    if ($path -match '^[A-Za-z]:[\\/]') { return $true }
    if ($path -match '^[\\/]{2}') { return $true }
    # On a host whose paths start at "/" rather than at a drive, that is a
    # complete path as well; Windows never takes this branch.
    if ([System.IO.Path]::DirectorySeparatorChar -eq '/' -and $path.StartsWith('/')) { return $true }
    return $false
}

function Show-Message {
    param([string]$text, [string]$caption)
    [void][System.Windows.Forms.MessageBox]::Show($text, $caption,
        [System.Windows.Forms.MessageBoxButtons]::OK, [System.Windows.Forms.MessageBoxIcon]::None)
}

# The display's DPI as this process sees it, over 96: the layout below is
# in pixels at 96 DPI, and each position and size is multiplied by it. The
# texts need nothing: the toolkit's default font is in points and grows by
# itself. Read from a throw-away container rather than the form, so that the
# form's own scaling stays off as before and nothing is scaled twice.
function Get-DisplayScale {
    $probe = New-Object System.Windows.Forms.ContainerControl
    try {
        $probe.AutoScaleMode = [System.Windows.Forms.AutoScaleMode]::Dpi
        $dpi = $probe.CurrentAutoScaleDimensions
        return [pscustomobject]@{ X = $dpi.Width / 96; Y = $dpi.Height / 96 }
    } finally {
        $probe.Dispose()
    }
}

# Pixels at 96 DPI as pixels on this display, rounded halfway to even as
# the toolkit's own scaling rounds; at 96 DPI every value is unchanged.
function ConvertTo-DisplayPixels {
    param([int]$pixels, [double]$factor)
    return [int][Math]::Round($pixels * $factor)
}

$scale = Get-DisplayScale

$form = New-Object System.Windows.Forms.Form
$form.Text = $Title
$form.ClientSize = New-Object System.Drawing.Size((ConvertTo-DisplayPixels 520 $scale.X), (ConvertTo-DisplayPixels 330 $scale.Y))
$form.StartPosition = [System.Windows.Forms.FormStartPosition]::CenterScreen
$form.FormBorderStyle = [System.Windows.Forms.FormBorderStyle]::FixedDialog
$form.MaximizeBox = $false
$form.MinimizeBox = $false

# Adds one control at its place, given in pixels at 96 DPI, and below that
# by `below` pixels of this display; without a width it sizes itself to its
# text.
function New-Control {
    param([string]$kind, [string]$name, [object]$text, [int]$x, [int]$y, [int]$width = 0, [int]$height = 0,
        [int]$below = 0)
    $control = New-Object ('System.Windows.Forms.' + $kind)
    $control.Name = $name
    if ($null -ne $text) { $control.Text = $text }
    $control.Location = New-Object System.Drawing.Point((ConvertTo-DisplayPixels $x $scale.X),
        ((ConvertTo-DisplayPixels $y $scale.Y) + $below))
    if ($width -gt 0) {
        $control.Size = New-Object System.Drawing.Size((ConvertTo-DisplayPixels $width $scale.X), (ConvertTo-DisplayPixels $height $scale.Y))
    } else {
        $control.AutoSize = $true
    }
    $form.Controls.Add($control)
    return $control
}

$lbl = New-Control 'Label' 'lbl' '安装位置：' 20 18
$txtPath = New-Control 'TextBox' 'txtPath' $defaultDir 20 42 390 25
$btnBrowse = New-Control 'Button' 'btnBrowse' '浏览...' 420 40 80 28

# The four options, 28 pixels apart. The gap is scaled once and repeated,
# so that it is the same between every two of them at any scale.
$optionGap = ConvertTo-DisplayPixels 28 $scale.Y
$chkDesktop = New-Control 'CheckBox' 'chkDesktop' '创建桌面快捷方式' 20 85
$chkDesktop.Checked = $true
$chkStartup = New-Control 'CheckBox' 'chkStartup' '开机自动启动' 20 85 -below $optionGap
$chkStartup.Checked = $false
$chkPinTask = New-Control 'CheckBox' 'chkPinTask' '固定到任务栏' 20 85 -below (2 * $optionGap)
$chkPinTask.Checked = $true
$chkPinStart = New-Control 'CheckBox' 'chkPinStart' '固定到开始菜单' 20 85 -below (3 * $optionGap)
$chkPinStart.Checked = $true

$progress = New-Control 'ProgressBar' 'progress' $null 20 208 480 18
$progress.Minimum = 0
$progress.Maximum = 100
$progress.Value = 0

$status = New-Control 'Label' 'status' '准备就绪' 20 232 480 20
$btnInstall = New-Control 'Button' 'btnInstall' '安装' 330 270 80 30
$btnCancel = New-Control 'Button' 'btnCancel' '取消' 420 270 80 30

$uiCallback = {
    param($pct, $msg)
    # Round first (halfway to even, as [Math]::Round does), then clamp, so
    # that no value outside the bar's range ever reaches it.
    $value = [Math]::Round([double]$pct)
    if ($value -lt 0) { $value = 0 }
    if ($value -gt 100) { $value = 100 }
    $progress.Value = [int]$value
    if (-not [string]::IsNullOrEmpty($msg)) { $status.Text = $msg }
    [System.Windows.Forms.Application]::DoEvents()
}

# Set while Install runs: a close asked for then (Cancel or the close box,
# seen at a progress report) waits until the installation and its message
# are over, since stopping half way would leave a broken installation.
$script:installing = $false
$script:closeAsked = $false

$form.Add_FormClosing({
    param($source, $e)
    if ($script:installing) {
        $script:closeAsked = $true
        $e.Cancel = $true
    }
})

$btnCancel.Add_Click({ $form.Close() })

$btnBrowse.Add_Click({
    $picker = New-Object System.Windows.Forms.FolderBrowserDialog
    try {
        # Exists() is false rather than an error for empty or malformed text.
        if ([System.IO.Directory]::Exists($txtPath.Text)) {
            $picker.SelectedPath = $txtPath.Text
        }
        if ($picker.ShowDialog() -eq [System.Windows.Forms.DialogResult]::OK) {
            $txtPath.Text = $picker.SelectedPath
        }
    } finally {
        $picker.Dispose()
    }
})

$btnInstall.Add_Click({
    $dir = $txtPath.Text.Trim()
    if ($dir.Length -eq 0) {
        Show-Message '请填写安装位置。' ''
        return
    }
    if (-not (Test-FullPath $dir)) {
        Show-Message '请填写完整的安装路径。' ''
        return
    }
    $btnInstall.Enabled = $false
    $btnBrowse.Enabled = $false
    # The choices are taken now; whatever the user changes while it runs
    # belongs to the next attempt.
    $desktop = $chkDesktop.Checked
    $startup = $chkStartup.Checked
    $pinTask = $chkPinTask.Checked
    $pinStart = $chkPinStart.Checked
    $script:closeAsked = $false
    $script:installing = $true
    $failure = $null
    try {
        Do-Install $dir $desktop $startup $pinTask $pinStart $uiCallback
    } catch {
        $failure = $_.Exception.Message
    } finally {
        $script:installing = $false
    }
    if ($null -eq $failure) {
        Show-Message ("安装完成！`n安装位置：" + $dir) '完成'
        $form.Close()
    } else {
        Show-Message ('安装失败：' + $failure) '错误'
        $btnInstall.Enabled = $true
        $btnBrowse.Enabled = $true
        if ($script:closeAsked) { $form.Close() }
    }
})

[System.Windows.Forms.Application]::EnableVisualStyles()
[void]$form.ShowDialog()
$form.Dispose()
exit 0
