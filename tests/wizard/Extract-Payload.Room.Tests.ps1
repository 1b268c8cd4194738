# The room check: what an installation needs on the install folder's volume
# (allocation units, the files it replaces, the folders it makes), set
# against what the volume has free for this user, with Get-VolumeSpace
# replaced by a stand-in that gives the free space and allocation unit of a
# row and records the folder asked. Linux has no kernel32 for the real one
# to call; the whole road under Wine asks real small volumes
# (tests/e2e/test_room.py).

BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Get-WizardFunctions)

    # Defined after the wizard's functions, so that Extract-Payload calls it.
    $script:Space = $null
    $script:Asked = [System.Collections.Generic.List[string]]::new()
    function Get-VolumeSpace {
        param([string]$path)
        $script:Asked.Add($path)
        return $script:Space
    }

    function Get-Snapshot([string]$root) {
        @(Get-ChildItem -LiteralPath $root -Recurse -Force | Sort-Object FullName | ForEach-Object {
                $rel = $_.FullName.Substring($root.Length + 1)
                if ($_.PSIsContainer) { "$rel/ folder" }
                else { "$rel $([Convert]::ToBase64String([System.IO.File]::ReadAllBytes($_.FullName))) $($_.LastWriteTimeUtc.Ticks)" }
            })
    }

    # A file entry of that many bytes, the same byte throughout.
    function New-Sized([string]$name, [int]$bytes, [byte]$fill = 1) {
        $data = [byte[]]::new($bytes)
        if ($fill) { for ($k = 0; $k -lt $bytes; $k++) { $data[$k] = $fill } }
        return @{ Name = $name; Bytes = $data }
    }

    $script:Short = '无法安装 Tilo：磁盘空间不足，需要 {0}，可用 {1}。尚未更改任何文件。请释放磁盘空间，或换一个安装位置。'
}

Describe 'Get-RoomNeeded' {
    It '<Case>: <Need> bytes' -ForEach @(
        @{ Case = 'each file rounded up to whole units'; Lengths = @(1, 4096, 4097, 0); Replaced = @(0, 0, 0, 0); Folders = 0; Unit = 4096; Need = 16384 }
        @{ Case = 'a larger allocation unit'; Lengths = @(1, 65537); Replaced = @(0, 0); Folders = 0; Unit = 65536; Need = 196608 }
        @{ Case = 'no rounding with a unit of one byte'; Lengths = @(1, 4097); Replaced = @(0, 0); Folders = 0; Unit = 1; Need = 4098 }
        @{ Case = 'each new folder one unit'; Lengths = @(100); Replaced = @(0); Folders = 3; Unit = 4096; Need = 16384 }
        @{ Case = 'a file replaced by one of the same size'; Lengths = @(14MB); Replaced = @(14MB); Folders = 0; Unit = 4096; Need = 0 }
        @{ Case = 'a file replaced by a larger one: the growth'; Lengths = @(16MB); Replaced = @(14MB); Folders = 0; Unit = 4096; Need = 2MB }
        @{ Case = 'the replaced file''s units, not its length'; Lengths = @(5000); Replaced = @(3000); Folders = 0; Unit = 4096; Need = 4096 }
        @{ Case = 'a smaller file within the same units'; Lengths = @(4000); Replaced = @(100); Folders = 0; Unit = 4096; Need = 0 }
        @{ Case = 'a shrinking file first makes room for a later growing one'; Lengths = @(1MB, 5MB); Replaced = @(5MB, 1MB); Folders = 0; Unit = 4096; Need = 0 }
        @{ Case = 'a growing file first needs its room before a later one shrinks'; Lengths = @(5MB, 1MB); Replaced = @(1MB, 5MB); Folders = 0; Unit = 4096; Need = 4MB }
        @{ Case = 'the highest point on the way'; Lengths = @(3MB, 1MB, 2MB); Replaced = @(0, 2MB, 0); Folders = 1; Unit = 4096; Need = 4MB + 4096 }
        @{ Case = 'an upgrade that leaves less than before'; Lengths = @(1MB); Replaced = @(9MB); Folders = 0; Unit = 4096; Need = 0 }
        @{ Case = 'nothing at all'; Lengths = @(); Replaced = @(); Folders = 0; Unit = 4096; Need = 0 }
    ) {
        Get-RoomNeeded ([long[]]$Lengths) ([long[]]$Replaced) $Folders $Unit | Should -Be $Need
    }
}

Describe 'Get-NewFolderCount' {
    BeforeEach {
        $base = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        [void][System.IO.Directory]::CreateDirectory($base)
    }

    It 'counts <Case>: <Count>' -ForEach @(
        @{ Case = 'the install folder and the missing one above it, and every folder below'; Install = 'Programs/Tilo'; Existing = @()
            Names = @('bin/', 'bin/a.exe', 'lib/x/y.dll', 'readme.txt'); Existed = $false; Count = 5 }
        @{ Case = 'only what an existing installation lacks'; Install = 'Tilo'; Existing = @('Tilo/bin')
            Names = @('bin/', 'bin/a.exe', 'lib/x/y.dll', 'readme.txt'); Existed = $true; Count = 2 }
        @{ Case = 'a folder that only a file''s name makes, once for all its files'; Install = 'Tilo'; Existing = @()
            Names = @('data/a', 'data/b', 'data/c'); Existed = $false; Count = 2 }
        @{ Case = 'nothing when every folder is there'; Install = 'Tilo'; Existing = @('Tilo/bin', 'Tilo/lib/x')
            Names = @('bin/a.exe', 'lib/x/y.dll', 'lib/'); Existed = $true; Count = 0 }
        @{ Case = 'no folder for a refused name'; Install = 'Tilo'; Existing = @('Tilo')
            Names = @('../up/escape.txt', 'a.txt'); Existed = $true; Count = 0 }
    ) {
        foreach ($e in $Existing) { [void][System.IO.Directory]::CreateDirectory((Join-Path $base $e)) }
        $root = [System.IO.Path]::GetFullPath((Join-Path $base $Install)) + [System.IO.Path]::DirectorySeparatorChar
        $dests = Resolve-EntryPaths $root ([string[]]$Names)
        $folders = $dests -replace '[^\\/]*\z', ''
        Get-NewFolderCount $root ([string[]]$Names) $dests $folders $Existed | Should -Be $Count
    }
}

Describe 'Format-Size' {
    It '<Bytes> bytes rounded <Way>: <Text>' -ForEach @(
        @{ Bytes = 0; Up = $true; Way = 'up'; Text = '0.0 MB' }
        @{ Bytes = 1; Up = $true; Way = 'up'; Text = '0.1 MB' }
        @{ Bytes = 1; Up = $false; Way = 'down'; Text = '0.0 MB' }
        @{ Bytes = 6MB; Up = $true; Way = 'up'; Text = '6.0 MB' }
        @{ Bytes = 6MB; Up = $false; Way = 'down'; Text = '6.0 MB' }
        @{ Bytes = 6MB + 1; Up = $true; Way = 'up'; Text = '6.1 MB' }
        @{ Bytes = 6MB + 100KB; Up = $false; Way = 'down'; Text = '6.0 MB' }
        @{ Bytes = 27262976; Up = $true; Way = 'up'; Text = '26.0 MB' }
        @{ Bytes = 1GB - 1; Up = $true; Way = 'up'; Text = '1024.0 MB' }
        @{ Bytes = 1GB; Up = $false; Way = 'down'; Text = '1.0 GB' }
        @{ Bytes = 1610612736 + 50MB; Up = $false; Way = 'down'; Text = '1.5 GB' }
        @{ Bytes = 1610612736 + 50MB; Up = $true; Way = 'up'; Text = '1.6 GB' }
        @{ Bytes = 2TB; Up = $true; Way = 'up'; Text = '2048.0 GB' }
    ) {
        Format-Size $Bytes $Up | Should -Be $Text
    }
}

Describe 'Test-DiskFull' {
    It '<Case>: <Full>' -ForEach @(
        @{ Case = 'ERROR_DISK_FULL'; Make = { [System.IO.IOException]::new('Disk full.', 0x80070070) }; Full = $true }
        @{ Case = 'ERROR_HANDLE_DISK_FULL'; Make = { [System.IO.IOException]::new('full', 0x80070027) }; Full = $true }
        @{ Case = 'ERROR_DISK_FULL wrapped as PowerShell wraps a method''s exception'
            Make = { [System.Management.Automation.MethodInvocationException]::new('Exception calling', [System.IO.IOException]::new('Disk full.', 0x80070070)) }; Full = $true }
        @{ Case = 'a sharing violation'; Make = { [System.IO.IOException]::new('in use', 0x80070020) }; Full = $false }
        @{ Case = 'Linux''s ENOSPC, which Windows never gives'; Make = { [System.IO.IOException]::new('No space left on device', 28) }; Full = $false }
        @{ Case = 'access denied'; Make = { [System.UnauthorizedAccessException]::new('denied') }; Full = $false }
        @{ Case = 'a refused entry name'; Make = { [System.Management.Automation.RuntimeException]::new('压缩包条目指向安装位置之外') }; Full = $false }
    ) {
        Test-DiskFull (& $Make) | Should -Be $Full
    }
}

Describe 'Extract-Payload against the room on the volume' {
    BeforeEach {
        $work = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        [void][System.IO.Directory]::CreateDirectory($work)
        $dir = Join-Path $work 'Tilo'
        $root = [System.IO.Path]::GetFullPath($dir) + [System.IO.Path]::DirectorySeparatorChar
        $calls = [System.Collections.Generic.List[string]]::new()
        $record = { param($i, $t) $calls.Add("$i/$t") }
        $script:Asked.Clear()
        # Unknown free space until a test sets it: the earlier version installs.
        $script:Space = $null
        # v1: two files of 14 KB and 2 KB under data/; v2 grows the first to
        # 16 KB and adds a 3 KB file, in units of 1 KB: 20 units and a new
        # folder against v1's 16 and one folder.
        $v1 = Join-Path $work 'v1.zip'
        $v2 = Join-Path $work 'v2.zip'
        New-TestArchive -Path $v1 -Entries @((New-Sized 'data/big.dat' 14KB 1), (New-Sized 'data/small.dat' 2KB 2))
        New-TestArchive -Path $v2 -Entries @((New-Sized 'data/big.dat' 16KB 3), (New-Sized 'data/small.dat' 2KB 4),
            (New-Sized 'more/new.dat' 3KB 5))
    }

    It 'refuses a fresh installation that does not fit, creating nothing, not even the install folder' {
        # 21 units of files and 3 folders (Tilo, data, more): 24 KB.
        $script:Space = [pscustomobject]@{ Free = 24KB - 1; Cluster = 1KB }
        $expected = $script:Short -f '0.1 MB', '0.0 MB'
        { Extract-Payload $v2 $dir $record 'Tilo' } | Should -Throw -ExpectedMessage $expected
        Test-Path -LiteralPath $dir | Should -BeFalse
        $calls.Count | Should -Be 0
        $script:Asked | Should -Be @($root)
    }

    It 'installs a fresh installation that fits to the byte' {
        $script:Space = [pscustomobject]@{ Free = 24KB; Cluster = 1KB }
        Extract-Payload $v2 $dir $record 'Tilo'
        (Get-Item -LiteralPath (Join-Path (Join-Path $dir 'more') 'new.dat')).Length | Should -Be 3KB
        $calls | Should -Be @('3/3')
    }

    It 'refuses an upgrade that does not fit, the earlier version left as it was' {
        Extract-Payload $v1 $dir $null 'Tilo'
        $before = Get-Snapshot $dir
        # Growth 2 units, a new file of 3 and the folder more: 6 KB.
        $script:Space = [pscustomobject]@{ Free = 6KB - 1; Cluster = 1KB }
        { Extract-Payload $v2 $dir $record 'Tilo' } | Should -Throw -ExpectedMessage ($script:Short -f '0.1 MB', '0.0 MB')
        Get-Snapshot $dir | Should -Be $before
        $calls.Count | Should -Be 0
    }

    It 'installs an upgrade that fits only through the files it replaces' {
        Extract-Payload $v1 $dir $null 'Tilo'
        # Less than v2's 21 KB of files: the 16 KB the replaced files free
        # are what lets it fit.
        $script:Space = [pscustomobject]@{ Free = 6KB; Cluster = 1KB }
        Extract-Payload $v2 $dir $record 'Tilo'
        [System.IO.File]::ReadAllBytes((Join-Path (Join-Path $dir 'data') 'big.dat')) | Select-Object -First 1 | Should -Be 3
        $calls | Should -Be @('3/3')
    }

    It 'rounds to the volume''s allocation unit: the same upgrade refused with units of 64 KB' {
        Extract-Payload $v1 $dir $null 'Tilo'
        # At 64 KB the grown file stays in its one unit, but the new file
        # and the new folder take one each.
        $script:Space = [pscustomobject]@{ Free = 128KB - 1; Cluster = 64KB }
        { Extract-Payload $v2 $dir $null 'Tilo' } | Should -Throw -ExpectedMessage ($script:Short -f '0.2 MB', '0.1 MB')
        $script:Space = [pscustomobject]@{ Free = 128KB; Cluster = 64KB }
        Extract-Payload $v2 $dir $null 'Tilo'
    }

    It 'passes when the free space cannot be asked' {
        $script:Space = $null
        Extract-Payload $v2 $dir $record 'Tilo'
        $calls | Should -Be @('3/3')
    }

    It 'says the file in use first, when a file is in use and the room is short as well' {
        Extract-Payload $v1 $dir $null 'Tilo'
        $script:Space = [pscustomobject]@{ Free = 0; Cluster = 1KB }
        $holder = [System.IO.File]::Open((Join-Path (Join-Path $dir 'data') 'small.dat'), 'Open', 'Read', 'Read')
        try {
            { Extract-Payload $v2 $dir $null 'Tilo' } | Should -Throw -ExpectedMessage '无法安装 Tilo：安装位置中的文件正在使用中：*'
        } finally {
            $holder.Dispose()
        }
    }

    It 'shows gigabytes from 1 GB and names the script''s App by default' {
        $App = 'Kumo'
        $script:Space = [pscustomobject]@{ Free = 1GB + 1; Cluster = 2GB }
        { Extract-Payload $v2 $dir $null } | Should -Throw -ExpectedMessage '无法安装 Kumo：磁盘空间不足，需要 12.0 GB，可用 1.0 GB。*'
    }
}

Describe 'the silent wizard on a volume without room' {
    It 'ends non-zero with the message on the error output, writing nothing' {
        $work = Join-Path $TestDrive 'silent'
        [void][System.IO.Directory]::CreateDirectory($work)
        $zip = Join-Path $work 'payload.zip'
        New-TestArchive -Path $zip -Entries @((New-Sized 'bin/Tilo.exe' 10KB 1), (New-Sized 'readme.txt' 1KB 2))
        # The wizard's lookup replaced by a stand-in, as Get-SpecialFolder is
        # (an alias comes before the function the script defines).
        $preload = Join-Path $work 'space.ps1'
        [System.IO.File]::WriteAllText($preload, @'
function global:Get-StandInVolumeSpace { param([string]$path) [pscustomobject]@{ Free = 3MB + 512KB; Cluster = 4MB } }
Set-Alias -Scope Global -Name Get-VolumeSpace -Value Get-StandInVolumeSpace
'@)
        $state = Join-Path $work 'state.json'
        $setup = @{ SpecialFolders = @{ Programs = (Join-Path $work 'Programs'); Desktop = (Join-Path $work 'Desktop') } }
        [System.IO.File]::WriteAllText($state, ($setup | ConvertTo-Json))
        $r = Invoke-WizardProcess -Arguments @('-Zip', $zip, '-App', 'Tilo', '-Entry', 'bin\Tilo.exe', '-Title', 'Tilo 安装向导',
            '-ShortcutName', 'Tilo', '-Silent') -Environment @{
            LOCALAPPDATA = Join-Path $work 'Local'; APPDATA = Join-Path $work 'Roaming'
            WIZARD_STANDIN_STATE = $state; WIZARD_STANDIN_ROOT = $work; WIZARD_STANDIN_PRELOAD = $preload
        }
        $r.ExitCode | Should -Not -Be 0
        # Two files and four folders (Local, Programs, Tilo, bin) of 4 MB.
        $r.StdErr | Should -BeLike ('*' + ($script:Short -f '24.0 MB', '3.5 MB') + '*')
        Test-Path -LiteralPath (Join-Path $work 'Local') | Should -BeFalse
        Test-Path -LiteralPath (Join-Path (Join-Path $work 'Programs') 'Tilo') | Should -BeFalse
    }
}
