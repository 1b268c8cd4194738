BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Get-WizardFunctions)

    # Every file under a folder, as relative paths with "/", sorted.
    function Get-Tree([string]$root) {
        $full = (Resolve-Path -LiteralPath $root).Path
        @(Get-ChildItem -LiteralPath $full -Recurse -Force | ForEach-Object {
                $rel = $_.FullName.Substring($full.Length + 1).Replace('\', '/')
                if ($_.PSIsContainer) { $rel + '/' } else { $rel }
            } | Sort-Object)
    }
}

Describe 'Extract-Payload' {
    BeforeEach {
        $work = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        [void][System.IO.Directory]::CreateDirectory($work)
        $zip = Join-Path $work 'payload.zip'
        $dir = Join-Path $work 'inst'
        $calls = [System.Collections.Generic.List[string]]::new()
        $record = { param($i, $t) $calls.Add("$i/$t") }
    }

    Context 'progress callbacks for <Count> entries' -ForEach @(
        @{ Count = 184; Expected = '40/184 80/184 120/184 160/184 184/184' }
        @{ Count = 40; Expected = '40/40' }
        @{ Count = 41; Expected = '40/41 41/41' }
        @{ Count = 1; Expected = '1/1' }
        @{ Count = 0; Expected = '' }
    ) {
        It 'calls back at every 40th entry and at the last, with the total' {
            New-CountedArchive -Path $zip -Count $Count
            Extract-Payload $zip $dir $record
            ($calls -join ' ') | Should -Be $Expected
            # Every entry was handled: files plus the one folder entry.
            (Get-Tree $dir).Count | Should -Be $Count
        }

        It 'does the same work without a callback' {
            New-CountedArchive -Path $zip -Count $Count
            Extract-Payload $zip $dir $record
            $other = Join-Path $work 'quiet'
            Extract-Payload $zip $other $null
            Get-Tree $other | Should -Be (Get-Tree $dir)
        }
    }

    Context 'what lands where' {
        BeforeEach {
            New-TestArchive -Path $zip -Entries @(
                @{ Name = 'readme.txt'; Text = 'root file' }
                @{ Name = 'docs/' }
                @{ Name = 'docs/说明.txt'; Text = '中文内容'; Stored = $true }
                @{ Name = 'empty/' }
                @{ Name = 'bin/x64/tool.dll'; Text = 'no folder entries above me' }
                @{ Name = 'a..b.txt'; Text = 'dots inside a name'; Stored = $true }
                @{ Name = '..hidden/notes.txt'; Text = 'a folder whose name starts with dots' }
                @{ Name = 'Ünïcödé/файл.txt'; Text = 'more UTF-8 names' }
            )
        }

        It 'writes <Name> with its content' -ForEach @(
            @{ Name = 'readme.txt'; Text = 'root file' }
            @{ Name = 'docs/说明.txt'; Text = '中文内容' }
            @{ Name = 'bin/x64/tool.dll'; Text = 'no folder entries above me' }
            @{ Name = 'a..b.txt'; Text = 'dots inside a name' }
            @{ Name = '..hidden/notes.txt'; Text = 'a folder whose name starts with dots' }
            @{ Name = 'Ünïcödé/файл.txt'; Text = 'more UTF-8 names' }
        ) {
            Extract-Payload $zip $dir $null
            $path = [System.IO.Path]::Combine([string[]](@($dir) + $Name.Split('/')))
            [System.IO.File]::ReadAllText($path) | Should -Be $Text
        }

        It 'makes folder entries as folders, and nothing else' {
            Extract-Payload $zip $dir $null
            Get-Tree $dir | Should -Be @(
                '..hidden/', '..hidden/notes.txt', 'a..b.txt', 'bin/', 'bin/x64/', 'bin/x64/tool.dll',
                'docs/', 'docs/说明.txt', 'empty/', 'readme.txt', 'Ünïcödé/', 'Ünïcödé/файл.txt'
            ) | Sort-Object
        }

        It 'creates a missing install folder with its parents' {
            $deep = Join-Path (Join-Path $work 'a') 'b'
            Extract-Payload $zip $deep $null
            Test-Path -LiteralPath (Join-Path $deep 'readme.txt') | Should -BeTrue
        }

        It 'replaces same-named files of an earlier installation and leaves the others alone' {
            [void][System.IO.Directory]::CreateDirectory((Join-Path $dir 'docs'))
            [System.IO.File]::WriteAllText((Join-Path $dir 'readme.txt'), 'old version, longer than the new one')
            [System.IO.File]::WriteAllText((Join-Path $dir 'user.cfg'), 'mine')
            [System.IO.File]::WriteAllText((Join-Path (Join-Path $dir 'docs') 'old.txt'), 'from before')
            Extract-Payload $zip $dir $null
            [System.IO.File]::ReadAllText((Join-Path $dir 'readme.txt')) | Should -Be 'root file'
            [System.IO.File]::ReadAllText((Join-Path $dir 'user.cfg')) | Should -Be 'mine'
            [System.IO.File]::ReadAllText((Join-Path (Join-Path $dir 'docs') 'old.txt')) | Should -Be 'from before'
        }
    }

    It 'gives a <Method> file the stored modification time' -ForEach @(
        @{ Method = 'stored'; Stored = $true }
        @{ Method = 'deflated'; Stored = $false }
    ) {
        $when = [datetime]::new(2021, 3, 4, 5, 6, 8, [System.DateTimeKind]::Local)
        New-TestArchive -Path $zip -Entries @(@{ Name = 'sub/dated.txt'; Text = 'x'; Stored = $Stored; Time = $when })
        Extract-Payload $zip $dir $null
        (Get-Item -LiteralPath (Join-Path (Join-Path $dir 'sub') 'dated.txt')).LastWriteTime | Should -Be $when
    }

    Context 'failures' {
        It 'stops at a damaged entry, keeping the entries before it and writing none after' {
            New-TestArchive -Path $zip -Entries @(
                @{ Name = 'one.txt'; Text = 'first'; Stored = $true }
                @{ Name = 'two.txt'; Text = 'second'; Stored = $true }
                @{ Name = 'three.txt'; Text = 'third'; Stored = $true }
                @{ Name = 'four.txt'; Text = 'fourth'; Stored = $true }
            )
            # Break the local header of the third entry; the directory at the
            # end still lists all four.
            $bytes = [System.IO.File]::ReadAllBytes($zip)
            $headers = @(for ($k = 0; $k -lt $bytes.Length - 3; $k++) {
                    if ($bytes[$k] -eq 0x50 -and $bytes[$k + 1] -eq 0x4B -and $bytes[$k + 2] -eq 3 -and $bytes[$k + 3] -eq 4) { $k }
                })
            $headers.Count | Should -Be 4
            $bytes[$headers[2] + 2] = 0
            [System.IO.File]::WriteAllBytes($zip, $bytes)

            { Extract-Payload $zip $dir $record } | Should -Throw
            # The entry being written may remain, cut short; nothing later.
            Get-Tree $dir | Where-Object { $_ -ne 'three.txt' } | Should -Be @('one.txt', 'two.txt')
            [System.IO.File]::ReadAllText((Join-Path $dir 'one.txt')) | Should -Be 'first'
            [System.IO.File]::ReadAllText((Join-Path $dir 'two.txt')) | Should -Be 'second'
            $calls.Count | Should -Be 0
        }

        It 'fails when the archive <Case>' -ForEach @(
            @{ Case = 'is missing'; Content = $null }
            @{ Case = 'is not a ZIP file'; Content = 'just some text, no archive' }
        ) {
            if ($null -ne $Content) { [System.IO.File]::WriteAllText($zip, $Content) }
            { Extract-Payload $zip $dir $record } | Should -Throw
            $calls.Count | Should -Be 0
        }

        It 'fails when a folder cannot be made where a file stands' {
            New-TestArchive -Path $zip -Entries @(@{ Name = 'lib/x.txt'; Text = 'x' })
            [void][System.IO.Directory]::CreateDirectory($dir)
            [System.IO.File]::WriteAllText((Join-Path $dir 'lib'), 'a file, not a folder')
            { Extract-Payload $zip $dir $null } | Should -Throw
        }
    }

    Context 'an entry named <Name>' -ForEach @(
        @{ Name = '../evil.txt' }
        @{ Name = 'sub/../../evil.txt' }
        @{ Name = '..\evil.txt' }
        @{ Name = 'sub\..\..\evil.txt' }
        @{ Name = '../' }
        @{ Name = 'sub/../..' }
        @{ Name = '{outside}/evil.txt' }
        @{ Name = '\rooted\evil.txt' }
        @{ Name = '//server/share/evil.txt' }
        @{ Name = '\\server\share\evil.txt' }
        @{ Name = 'C:/evil.txt' }
        @{ Name = 'C:evil.txt' }
        @{ Name = 'c:\Users\evil.txt' }
    ) {
        It 'is refused by name before anything is written for it' {
            # "{outside}" stands for an absolute path to a folder beside the
            # install folder, so that a faulty extraction writes where the
            # test can see it.
            $outside = Join-Path $work 'outside'
            $stored = $Name.Replace('{outside}', $outside)
            New-TestArchive -Path $zip -Entries @(
                @{ Name = 'first.txt'; Text = 'ok' }
                @{ Name = $stored; Text = 'escaped' }
                @{ Name = 'after.txt'; Text = 'never' }
            )
            { Extract-Payload $zip $dir $null } | Should -Throw -ExpectedMessage "*$stored*"
            Get-Tree $dir | Should -Be @('first.txt')
            Get-Tree $work | Should -Be @('inst/', 'inst/first.txt', 'payload.zip')
        }
    }
}
