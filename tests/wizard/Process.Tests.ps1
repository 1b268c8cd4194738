# The wizard as the launcher runs it: its own PowerShell process, parameters
# bound by the host, exit code and error output as the launcher sees them.
BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')

    $runKey = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Run'
    # What the wizard says where application control does not trust it.
    $lockdownMessage = '此计算机的应用程序控制策略不信任本安装程序的脚本，安装无法继续。请向发布者索取经过签名的安装程序，或联系计算机管理员。'

    # Runs the wizard with the launcher's arguments, the ones in $Override
    # replacing them, in a sandbox under $work; gives the process result and
    # the stand-ins' recorded state.
    function Invoke-Wizard {
        param([hashtable]$Override = @{}, [hashtable]$Environment = @{}, [hashtable]$Registry = $null, [string[]]$AddTypeFails = @(),
            [switch]$Constrained, [switch]$Interactive)
        $values = [ordered]@{ Zip = $zip; App = 'Tilo'; Entry = 'Tilo.exe'; Title = 'Tilo 安装向导'; ShortcutName = 'Tilo 启动面板' }
        foreach ($k in $Override.Keys) { $values[$k] = $Override[$k] }
        $arguments = foreach ($k in $values.Keys) { "-$k"; $values[$k] }
        $state = Join-Path $work 'state.json'
        $setup = @{ SpecialFolders = @{ Programs = $programs; Desktop = $desktop }; AddTypeFails = $AddTypeFails }
        if ($Registry) { $setup.Registry = $Registry }
        [System.IO.File]::WriteAllText($state, ($setup | ConvertTo-Json -Depth 6))
        $vars = @{
            LOCALAPPDATA         = Join-Path $work 'Local'
            APPDATA              = Join-Path $work 'Roaming'
            WIZARD_STANDIN_STATE = $state
            WIZARD_STANDIN_ROOT  = $work
        }
        if ($Constrained) { $vars.WIZARD_STANDIN_PRELOAD = Join-Path $PSScriptRoot 'support/constrained-language.ps1' }
        foreach ($k in $Environment.Keys) { $vars[$k] = $Environment[$k] }
        if (-not $Interactive) { $arguments = @($arguments) + '-Silent' }
        $result = Invoke-WizardProcess -Arguments @($arguments) -Environment $vars
        $recorded = [System.IO.File]::ReadAllText($state) | ConvertFrom-Json
        $result | Add-Member -NotePropertyName State -NotePropertyValue $recorded -PassThru
    }
    # Runs "pwsh -NoProfile -File <Arguments>" with its standard input at its
    # end from the start, as the launcher's NUL device gives it, and without
    # -NonInteractive, so that a prompt would read that input; one still
    # running after a minute is ended (Ended false).
    function Invoke-WithInputAtEnd {
        param([string[]]$Arguments, [hashtable]$Environment = @{})
        Invoke-Captured (New-PwshStartInfo (@('-NoProfile', '-File') + $Arguments) $Environment) -InputAtEnd -TimeoutMs 60000
    }
}

Describe 'the wizard process' {
    BeforeEach {
        $work = Join-Path $TestDrive ([guid]::NewGuid().ToString('N'))
        [void][System.IO.Directory]::CreateDirectory($work)
        $programs = Join-Path $work 'Programs'
        $desktop = Join-Path $work 'Desktop'
        $zip = Join-Path $work 'payload.zip'
        New-TestArchive -Path $zip -Entries @(
            @{ Name = 'Tilo.exe'; Text = 'exe' }
            @{ Name = 'res/' }
            @{ Name = 'res/图标.ico'; Text = 'icon'; Stored = $true }
        )
    }

    It 'with an empty <Name> ends non-zero before anything runs' -ForEach @(
        @{ Name = 'Zip' }, @{ Name = 'App' }, @{ Name = 'Entry' }, @{ Name = 'Title' }, @{ Name = 'ShortcutName' }
    ) {
        $r = Invoke-Wizard -Override @{ $Name = '' }
        $r.ExitCode | Should -Not -Be 0
        $r.StdErr | Should -Match "parameter '$Name'"
        @($r.State.AddType).Count | Should -Be 0
        Test-Path -LiteralPath (Join-Path $work 'Local') | Should -BeFalse
        @(Get-ChildItem -LiteralPath $programs).Count | Should -Be 0
    }

    It 'installs silently with the fixed choices and ends with 0' {
        $earlier = @{ $runKey = @{ Tilo = @{ Value = '"C:\old\Tilo.exe"'; Type = 'String' } } }
        $r = Invoke-Wizard -Registry $earlier
        $r.StdErr | Should -BeNullOrEmpty
        $r.ExitCode | Should -Be 0

        $dir = [System.IO.Path]::Combine([string[]]@($work, 'Local', 'Programs', 'Tilo'))
        [System.IO.File]::ReadAllText((Join-Path (Join-Path $dir 'res') '图标.ico')) | Should -Be 'icon'
        $startLnk = [System.IO.Path]::Combine([string[]]@($programs, 'Tilo 启动面板', 'Tilo 启动面板.lnk'))
        foreach ($lnk in $startLnk, (Join-Path $desktop 'Tilo 启动面板.lnk')) {
            (Read-StandInShortcut $lnk).TargetPath | Should -Be (Join-Path $dir 'Tilo.exe')
            (Read-StandInShortcut $lnk).WorkingDirectory | Should -Be $dir
        }
        # No autostart: the earlier value stays as it was.
        $r.State.Registry.$runKey.Tilo.Value | Should -Be '"C:\old\Tilo.exe"'
        @($r.State.DoIt.Verb) | Should -Be @('固定到"开始"屏幕(&P)', '固定到任务栏(&K)')
        @($r.State.DoIt.Path) | Should -Be @($startLnk, $startLnk)
        @($r.State.AddType) | Should -Be @('System.Windows.Forms', 'System.Drawing', 'System.IO.Compression', 'System.IO.Compression.FileSystem')
    }

    It 'ends non-zero with the error on the error output when <Case>' -ForEach @(
        @{ Case = 'the install folder cannot be written'; Expect = 'Local'
            Setup = { [System.IO.File]::WriteAllText((Join-Path $work 'Local'), 'a file where a folder must go') } }
        @{ Case = 'LOCALAPPDATA is not set'; Expect = 'LOCALAPPDATA'; Environment = @{ LOCALAPPDATA = $null } }
        @{ Case = 'an entry would leave the install folder'; Expect = '../../escape.txt'
            Setup = { New-TestArchive -Path $zip -Entries @(@{ Name = 'ok.txt'; Text = 'x' }, @{ Name = '../../escape.txt'; Text = 'x' }) } }
        @{ Case = 'a library cannot be loaded'; Expect = 'System.Drawing'; AddTypeFails = @('System.Drawing') }
    ) {
        if ($Setup) { . $Setup }
        $changes = @{}
        if ($Environment) { $changes = $Environment }
        $fails = @()
        if ($AddTypeFails) { $fails = $AddTypeFails }
        $r = Invoke-Wizard -Environment $changes -AddTypeFails $fails
        $r.ExitCode | Should -Not -Be 0
        $r.StdErr | Should -BeLike "*$Expect*"
        Test-Path -LiteralPath ([System.IO.Path]::Combine([string[]]@($programs, 'Tilo 启动面板'))) | Should -BeFalse
    }

    It 'in ConstrainedLanguage (<Mode>) ends non-zero with the one Chinese message, having loaded and written nothing' -ForEach @(
        @{ Mode = 'silent'; Interactive = $false }, @{ Mode = 'window'; Interactive = $true }
    ) {
        $r = Invoke-Wizard -Constrained -Interactive:$Interactive
        $r.ExitCode | Should -Not -Be 0
        ($r.StdOut + $r.StdErr).Trim() | Should -BeExactly $lockdownMessage
        @($r.State.AddType).Count | Should -Be 0
        @($r.State.ComCreated).Count | Should -Be 0
        @($r.State.Registry.$runKey.PSObject.Properties).Count | Should -Be 0
        Test-Path -LiteralPath (Join-Path $work 'Local') | Should -BeFalse
        @(Get-ChildItem -LiteralPath $programs, $desktop).Count | Should -Be 0
    }

    It 'in ConstrainedLanguage refuses an empty <Name> as before, in the binder' -ForEach @(
        @{ Name = 'App' }, @{ Name = 'ShortcutName' }
    ) {
        $r = Invoke-Wizard -Constrained -Override @{ $Name = '' }
        $r.ExitCode | Should -Not -Be 0
        $r.StdErr | Should -Match "parameter '$Name'"
        $r.StdOut | Should -Not -Match ([regex]::Escape($lockdownMessage))
    }

    # No -NonInteractive and the input already at its end, as the launcher's
    # NUL device gives it: a parameter that prompted would read that input
    # instead of failing outright.
    It 'without -<Name> ends non-zero at once and prompts for nothing' -ForEach @(
        @{ Name = 'Zip' }, @{ Name = 'App' }, @{ Name = 'Entry' }, @{ Name = 'Title' }, @{ Name = 'ShortcutName' }
    ) {
        $values = [ordered]@{ Zip = $zip; App = 'Tilo'; Entry = 'Tilo.exe'; Title = 'Tilo 安装向导'; ShortcutName = 'Tilo 启动面板' }
        $values.Remove($Name)
        $arguments = @($WizardScriptPath) + @(foreach ($k in $values.Keys) { "-$k"; $values[$k] }) + '-Silent'
        $r = Invoke-WithInputAtEnd -Arguments $arguments -Environment @{ LOCALAPPDATA = Join-Path $work 'Local' }
        $r.Ended | Should -BeTrue -Because 'a wizard waiting for a value would never end'
        $r.ExitCode | Should -Not -Be 0
        $r.StdErr | Should -Match "missing parameter -$Name"
        $r.StdOut | Should -Not -Match 'Supply values'
        Test-Path -LiteralPath (Join-Path $work 'Local') | Should -BeFalse
    }

    # Under AllSigned, a script signed by a publisher not yet trusted makes
    # the host ask, with "Do not run" as the default, before the script
    # runs; no statement of it can answer. With the input at its end, the
    # host's prompt fails at once (docs/lockdown.md), which this shows of
    # PowerShell 7's console host, the same prompt and choices asked of it.
    It 'a host prompt whose input is at its end fails at once instead of waiting' {
        $script = Join-Path $work 'prompt.ps1'
        [System.IO.File]::WriteAllText($script, @'
$ErrorActionPreference = 'Stop'
$choices = New-Object 'System.Collections.ObjectModel.Collection[System.Management.Automation.Host.ChoiceDescription]'
foreach ($label in '&Never run', '&Do not run', '&Run once', '&Always run') {
    $choices.Add((New-Object System.Management.Automation.Host.ChoiceDescription $label))
}
$answer = $Host.UI.PromptForChoice('Do you want to run software from this untrusted publisher?', 'wizard.ps1', $choices, 1)
"answered $answer"
'@)
        $r = Invoke-WithInputAtEnd -Arguments $script
        $r.Ended | Should -BeTrue -Because 'a prompt left waiting never ends'
        $r.ExitCode | Should -Not -Be 0
        $r.StdOut | Should -Not -Match 'answered'
        $r.StdErr | Should -Match 'PromptForChoice'
    }
}

