BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Get-WizardFunctions)
}

Describe 'shell integration' {
    BeforeEach {
        $work = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        Reset-WizardStandIn -Root $work
        $savedAppData = $env:APPDATA
        $env:APPDATA = Join-Path $work 'AppData'
        $taskbarCopies = [System.IO.Path]::Combine([string[]]@($env:APPDATA, 'Microsoft', 'Internet Explorer', 'Quick Launch', 'User Pinned', 'TaskBar'))
        $folder = Join-Path $work 'Programs'
        $lnk = Join-Path $folder 'Tilo 启动面板.lnk'
    }
    AfterEach {
        $env:APPDATA = $savedAppData
    }

    Context 'Get-SpecialFolder' {
        # The wizard's own function, past the stand-in's alias.
        BeforeEach { $lookup = Get-Command -Name Get-SpecialFolder -CommandType Function }

        It 'refuses a folder the system does not know, rather than a path relative to the working folder' {
            # .NET on Linux knows no Start-menu programs folder: it answers "".
            [System.Environment]::GetFolderPath('Programs') | Should -BeNullOrEmpty
            { & $lookup 'Programs' } | Should -Throw '*Programs*'
        }

        It 'gives the folder the system names' {
            $expected = [System.Environment]::GetFolderPath('UserProfile')
            $expected | Should -Not -BeNullOrEmpty
            & $lookup 'UserProfile' | Should -Be $expected
        }
    }

    Context 'New-Shortcut' {
        It 'writes a shortcut to a target that does not exist yet' {
            New-Shortcut $lnk (Join-Path $work 'nowhere/Tilo.exe') (Join-Path $work 'nowhere')
            $saved = Read-StandInShortcut $lnk
            $saved.TargetPath | Should -Be (Join-Path $work 'nowhere/Tilo.exe')
            $saved.WorkingDirectory | Should -Be (Join-Path $work 'nowhere')
        }

        It 'rewrites an existing shortcut with the later target and folder, keeping its other settings' {
            [System.IO.File]::WriteAllText($lnk, '{"TargetPath":"old.exe","WorkingDirectory":"old","Arguments":"--kept"}')
            New-Shortcut $lnk 'first.exe' 'first'
            New-Shortcut $lnk 'second.exe' 'second'
            @(Get-ChildItem -LiteralPath $folder).Count | Should -Be 1
            $saved = Read-StandInShortcut $lnk
            $saved.TargetPath | Should -Be 'second.exe'
            $saved.WorkingDirectory | Should -Be 'second'
            $saved.Arguments | Should -Be '--kept'
        }

        It 'lets a failing save through' {
            { New-Shortcut (Join-Path $work 'missing/x.lnk') 'a.exe' 'a' } | Should -Throw
        }
    }

    Context 'autostart value' {
        It 'writes the quoted target under the application name, and a second write replaces it' {
            Set-Autostart 'Tilo' 'C:\Apps\Tilo\Tilo.exe'
            Set-Autostart 'Tilo' 'D:\Other Place\Tilo.exe'
            $run = Get-StandInRunKey
            @($run.Keys) | Should -Be @('Tilo')
            $run['Tilo'].Value | Should -Be '"D:\Other Place\Tilo.exe"'
            $run['Tilo'].Type | Should -Be 'String'
        }

        It 'fails when the Run key is missing, without creating it' {
            Remove-StandInRunKey
            { Set-Autostart 'Tilo' 'C:\Apps\Tilo\Tilo.exe' } | Should -Throw
            Get-StandInRunKey | Should -BeNullOrEmpty
        }
    }

    Context 'Invoke-PinVerb' {
        BeforeEach {
            [System.IO.File]::WriteAllText($lnk, '{}')
        }

        It 'carries out only <Expected> among <Verbs>' -ForEach @(
            @{ Verbs = @('打开(&O)', '固定到任务栏(&K)', '固定到"开始"屏幕(&P)'); Pattern = '任务栏|Taskbar'; Expected = '固定到任务栏(&K)' }
            @{ Verbs = @('打开(&O)', '固定到"开始"屏幕(&P)', '固定到任务栏(&K)'); Pattern = '开始|Start'; Expected = '固定到"开始"屏幕(&P)' }
            @{ Verbs = @('Open', 'Pin to tas&kbar', 'PIN TO TASKBAR', 'Pin to taskbar'); Pattern = '任务栏|Taskbar'; Expected = 'PIN TO TASKBAR' }
            @{ Verbs = @('Unpin from taskbar', 'Pin to taskbar'); Pattern = '任务栏|Taskbar'; Expected = 'Unpin from taskbar' }
            @{ Verbs = @('Restart program', 'Pin to Start'); Pattern = '开始|Start'; Expected = 'Restart program' }
            @{ Verbs = @('&Start here'); Pattern = '开始|Start'; Expected = '&Start here' }
        ) {
            $global:WizardStandIn.Verbs = $Verbs
            Invoke-PinVerb $lnk $Pattern | Should -BeTrue
            $global:WizardStandIn.DoIt.Count | Should -Be 1
            $global:WizardStandIn.DoIt[0].Verb | Should -Be $Expected
            $global:WizardStandIn.DoIt[0].Path | Should -Be $lnk
        }

        It 'finds no verb among <Verbs>' -ForEach @(
            @{ Verbs = @('Open', 'Pin to Tas&kbar', 'Properties'); Pattern = '任务栏|Taskbar' }
            @{ Verbs = @('打开(&O)', '固定到任务(&K)栏'); Pattern = '任务栏|Taskbar' }
            @{ Verbs = @('Open', 'St&art'); Pattern = '开始|Start' }
            @{ Verbs = @(); Pattern = '开始|Start' }
        ) {
            $global:WizardStandIn.Verbs = $Verbs
            Invoke-PinVerb $lnk $Pattern | Should -BeFalse
            $global:WizardStandIn.DoIt.Count | Should -Be 0
        }

        It 'gives false when <Case>' -ForEach @(
            @{ Case = 'the shell object cannot be made'; Setup = { $global:WizardStandIn.ComFails = @('Shell.Application') } }
            @{ Case = 'the item is not found'; Setup = { Remove-Item -LiteralPath $lnk } }
            @{ Case = 'the folder is not found'; Setup = { $lnk = Join-Path $work 'gone/x.lnk' } }
            @{ Case = 'the verb fails'; Setup = { $global:WizardStandIn.FailingVerbs = @('固定到任务栏(&K)') } }
        ) {
            . $Setup
            Invoke-PinVerb $lnk '任务栏|Taskbar' | Should -BeFalse
            $global:WizardStandIn.DoIt.Count | Should -Be 0
        }
    }

    Context 'Pin-Taskbar and Pin-Start' {
        BeforeEach {
            [System.IO.File]::WriteAllText($lnk, '{"TargetPath":"Tilo.exe"}')
            $copy = Join-Path $taskbarCopies 'Tilo 启动面板.lnk'
        }

        It 'Pin-Taskbar makes no copy when the verb was carried out' {
            Pin-Taskbar $lnk
            $global:WizardStandIn.DoIt.Verb | Should -Be '固定到任务栏(&K)'
            Test-Path -LiteralPath $taskbarCopies | Should -BeFalse
        }

        It 'Pin-Taskbar copies the shortcut into the taskbar folder when <Case>' -ForEach @(
            @{ Case = 'no verb matches'; Setup = { $global:WizardStandIn.Verbs = @('Open', 'Pin to Start') } }
            @{ Case = 'the shell objects cannot be made'; Setup = { $global:WizardStandIn.ComFails = @('Shell.Application') } }
            @{ Case = 'the verb fails'; Setup = { $global:WizardStandIn.FailingVerbs = @('固定到任务栏(&K)') } }
        ) {
            . $Setup
            Pin-Taskbar $lnk
            [System.IO.File]::ReadAllText($copy) | Should -Be '{"TargetPath":"Tilo.exe"}'
        }

        It 'Pin-Taskbar replaces an earlier copy' {
            $global:WizardStandIn.Verbs = @()
            [void][System.IO.Directory]::CreateDirectory($taskbarCopies)
            [System.IO.File]::WriteAllText($copy, 'stale')
            Pin-Taskbar $lnk
            [System.IO.File]::ReadAllText($copy) | Should -Be '{"TargetPath":"Tilo.exe"}'
        }

        It 'Pin-Taskbar swallows a failing copy when <Case>' -ForEach @(
            @{ Case = 'APPDATA is under a file'; Setup = { [System.IO.File]::WriteAllText((Join-Path $work 'blocker'), 'x'); $env:APPDATA = Join-Path $work 'blocker' } }
            @{ Case = 'APPDATA is missing'; Setup = { Remove-Item Env:APPDATA } }
        ) {
            $global:WizardStandIn.Verbs = @()
            . $Setup
            Push-Location -LiteralPath $work
            try { { Pin-Taskbar $lnk } | Should -Not -Throw } finally { Pop-Location }
            # Nor does it fall back to a folder relative to the working folder.
            Test-Path -LiteralPath (Join-Path $work 'Microsoft') | Should -BeFalse
        }

        It 'Pin-Start carries out the Start verb and nothing else' {
            Pin-Start $lnk | Should -BeNullOrEmpty
            $global:WizardStandIn.DoIt.Verb | Should -Be '固定到"开始"屏幕(&P)'
        }

        It 'Pin-Start does nothing more when <Case>' -ForEach @(
            @{ Case = 'no verb matches'; Setup = { $global:WizardStandIn.Verbs = @('Open', 'Pin to taskbar') } }
            @{ Case = 'the shell objects cannot be made'; Setup = { $global:WizardStandIn.ComFails = @('Shell.Application') } }
            @{ Case = 'the verb fails'; Setup = { $global:WizardStandIn.FailingVerbs = @('固定到"开始"屏幕(&P)') } }
        ) {
            . $Setup
            { Pin-Start $lnk } | Should -Not -Throw
            $global:WizardStandIn.DoIt.Count | Should -Be 0
            Test-Path -LiteralPath $taskbarCopies | Should -BeFalse
        }
    }
}
