BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Get-WizardFunctions)
}

Describe 'Do-Install' {
    BeforeEach {
        $work = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        Reset-WizardStandIn -Root $work
        $savedAppData = $env:APPDATA
        $env:APPDATA = Join-Path $work 'AppData'

        # The script-wide parameters Do-Install reads.
        $Zip = Join-Path $work 'payload.zip'
        $App = 'Tilo'
        $Entry = 'Tilo.exe'
        $Title = 'Tilo 安装向导'
        $ShortcutName = 'Tilo 启动面板'

        $dir = Join-Path $work 'Tilo'
        $startLnk = [System.IO.Path]::Combine([string[]]@($work, 'Programs', $ShortcutName, "$ShortcutName.lnk"))
        $deskLnk = [System.IO.Path]::Combine([string[]]@($work, 'Desktop', "$ShortcutName.lnk"))
        $reports = [System.Collections.Generic.List[object]]::new()
        $cb = { param($pct, $msg) $reports.Add([pscustomobject]@{ Pct = $pct; Msg = $msg }) }
    }
    AfterEach {
        $env:APPDATA = $savedAppData
    }

    Context 'progress for <Count> entries' -ForEach @(
        @{ Count = 184; Expected = '5 26 43 59 75 85 88 100' }
        @{ Count = 80; Expected = '5 48 85 88 100' }
        @{ Count = 48; Expected = '5 72 85 88 100' }
        @{ Count = 1; Expected = '5 85 88 100' }
        @{ Count = 0; Expected = '5 88 100' }
    ) {
        It 'reports <Expected>' {
            New-CountedArchive -Path $Zip -Count $Count
            Do-Install $dir $false $false $false $false $cb
            ($reports.Pct -join ' ') | Should -Be $Expected
        }
    }

    It 'reports the status texts of each step' {
        New-CountedArchive -Path $Zip -Count 184
        Do-Install $dir $false $false $false $false $cb
        $reports.Msg | Should -Be @('正在解压...', '解压 40/184', '解压 80/184', '解压 120/184', '解压 160/184', '解压 184/184', '正在创建快捷方式...', '安装完成')
    }

    It 'with an empty archive leaves an empty folder and shortcuts to a target that is not there' {
        New-CountedArchive -Path $Zip -Count 0
        Do-Install $dir $true $false $false $false $null
        @(Get-ChildItem -LiteralPath $dir -Force).Count | Should -Be 0
        (Read-StandInShortcut $startLnk).TargetPath | Should -Be (Join-Path $dir 'Tilo.exe')
        Test-Path -LiteralPath $deskLnk | Should -BeTrue
    }

    It 'with all choices off makes only the files and the Start-menu shortcut' {
        New-TestArchive -Path $Zip -Entries @(@{ Name = 'Tilo.exe'; Text = 'exe' })
        Do-Install $dir $false $false $false $false $null
        $lnk = Read-StandInShortcut $startLnk
        $lnk.TargetPath | Should -Be (Join-Path $dir 'Tilo.exe')
        $lnk.WorkingDirectory | Should -Be $dir
        @(Get-ChildItem -LiteralPath (Join-Path $work 'Desktop')).Count | Should -Be 0
        @(Get-ChildItem -LiteralPath (Join-Path $work 'Programs') -Recurse -File).Count | Should -Be 1
        (Get-StandInRunKey).Count | Should -Be 0
        $global:WizardStandIn.ComCreated | Should -Not -Contain 'Shell.Application'
        Test-Path -LiteralPath $env:APPDATA | Should -BeFalse
    }

    It 'with all choices on adds the desktop shortcut, the autostart value and both pins on the Start-menu shortcut, Start first' {
        New-TestArchive -Path $Zip -Entries @(@{ Name = 'Tilo.exe'; Text = 'exe' })
        Do-Install $dir $true $true $true $true $cb
        $desk = Read-StandInShortcut $deskLnk
        $desk.TargetPath | Should -Be (Join-Path $dir 'Tilo.exe')
        $desk.WorkingDirectory | Should -Be $dir
        (Get-StandInRunKey)['Tilo'].Value | Should -Be ('"' + (Join-Path $dir 'Tilo.exe') + '"')
        $global:WizardStandIn.DoIt.Verb | Should -Be @('固定到"开始"屏幕(&P)', '固定到任务栏(&K)')
        $global:WizardStandIn.DoIt.Path | Should -Be @($startLnk, $startLnk)
        $reports[-1].Pct | Should -Be 100
    }

    It 'asks Pin-Start <StartCalls> and Pin-Taskbar <TaskCalls> times for pinTask=<PinTask> pinStart=<PinStart>' -ForEach @(
        @{ PinTask = $true; PinStart = $true; TaskCalls = 1; StartCalls = 1 }
        @{ PinTask = $true; PinStart = $false; TaskCalls = 1; StartCalls = 0 }
        @{ PinTask = $false; PinStart = $true; TaskCalls = 0; StartCalls = 1 }
        @{ PinTask = $false; PinStart = $false; TaskCalls = 0; StartCalls = 0 }
    ) {
        Mock Pin-Start {}
        Mock Pin-Taskbar {}
        New-CountedArchive -Path $Zip -Count 3
        Do-Install $dir $true $false $PinTask $PinStart $null
        Should -Invoke Pin-Start -Exactly $StartCalls
        Should -Invoke Pin-Start -Exactly $StartCalls -ParameterFilter { $lnkPath -eq $startLnk }
        Should -Invoke Pin-Taskbar -Exactly $TaskCalls
        Should -Invoke Pin-Taskbar -Exactly $TaskCalls -ParameterFilter { $lnkPath -eq $startLnk }
    }

    It 'points the shortcuts at a nested Entry <Given> with the install folder as working folder' -ForEach @(
        @{ Given = 'bin/Tilo.exe' }
        @{ Given = 'bin\Tilo.exe' }
    ) {
        $Entry = $Given
        New-TestArchive -Path $Zip -Entries @(@{ Name = 'bin/Tilo.exe'; Text = 'exe' })
        Do-Install $dir $true $false $false $false $null
        $nested = Join-Path (Join-Path $dir 'bin') 'Tilo.exe'
        Test-Path -LiteralPath $nested | Should -BeTrue
        foreach ($path in $startLnk, $deskLnk) {
            $lnk = Read-StandInShortcut $path
            $lnk.TargetPath | Should -Be $nested
            $lnk.WorkingDirectory | Should -Be $dir
        }
    }

    It 'does the same work without a callback' {
        New-CountedArchive -Path $Zip -Count 5
        Do-Install $dir $true $true $false $false $null
        @(Get-ChildItem -LiteralPath $dir -Recurse -File).Count | Should -Be 4
        Test-Path -LiteralPath $startLnk | Should -BeTrue
        Test-Path -LiteralPath $deskLnk | Should -BeTrue
        (Get-StandInRunKey).Count | Should -Be 1
    }

    Context 'failures' {
        It 'stops at a failing extraction with the last report standing and no shortcut made' {
            $entries = @(for ($i = 1; $i -le 45; $i++) { @{ Name = "f$i.txt"; Text = "$i" } })
            $entries[41] = @{ Name = '../escape.txt'; Text = 'out' }
            New-TestArchive -Path $Zip -Entries $entries
            { Do-Install $dir $true $true $true $true $cb } | Should -Throw -ExpectedMessage '*../escape.txt*'
            ($reports.Pct -join ' ') | Should -Be '5 77'
            @(Get-ChildItem -LiteralPath (Join-Path $work 'Programs')).Count | Should -Be 0
            @(Get-ChildItem -LiteralPath $dir -File).Count | Should -Be 41
        }

        It 'fails on a missing Run key, keeping the shortcuts already made and pinning nothing' {
            Remove-StandInRunKey
            New-CountedArchive -Path $Zip -Count 3
            { Do-Install $dir $true $true $true $true $cb } | Should -Throw
            Test-Path -LiteralPath $startLnk | Should -BeTrue
            Test-Path -LiteralPath $deskLnk | Should -BeTrue
            $global:WizardStandIn.DoIt.Count | Should -Be 0
            $reports[-1].Pct | Should -Be 88
        }

        It 'fails when the Start-menu folder cannot be made' {
            [System.IO.File]::WriteAllText((Join-Path (Join-Path $work 'Programs') $ShortcutName), 'a file in the way')
            New-CountedArchive -Path $Zip -Count 3
            { Do-Install $dir $true $false $false $false $cb } | Should -Throw
            $reports[-1].Pct | Should -Be 88
            Test-Path -LiteralPath $deskLnk | Should -BeFalse
        }

        It 'finishes when every pin fails' {
            $global:WizardStandIn.ComFails = @('Shell.Application')
            [System.IO.File]::WriteAllText((Join-Path $work 'blocker'), 'x')
            $env:APPDATA = Join-Path $work 'blocker'
            New-CountedArchive -Path $Zip -Count 3
            Do-Install $dir $false $false $true $true $cb
            $reports[-1].Msg | Should -Be '安装完成'
        }
    }
}
