# The window installing onto a volume without the room: the failure box
# gives the room needed and free and what to do, nothing is written, and the
# window stays for another folder, where Install then installs. The
# wizard's free-space lookup is replaced by a stand-in (a global alias comes
# before the function the script defines): the default folder's volume has
# 1 KB free, any other folder's free space cannot be asked.

BeforeAll {
    . (Join-Path $PSScriptRoot 'support/Window.ps1')
}

Describe 'Install onto a volume without the room' {
    BeforeAll {
        $sb = New-WindowSandbox -Root (Join-Path $TestDrive 'room') -Count 3
        $other = Join-Path $sb.Root 'Elsewhere'
        $global:RoomStandInShort = $sb.DefaultDir
        function global:Get-RoomStandInSpace {
            param([string]$path)
            if ($path.StartsWith($global:RoomStandInShort)) { return [pscustomobject]@{ Free = 1KB; Cluster = 4KB } }
            return $null
        }
        Set-Alias -Scope Global -Name Get-VolumeSpace -Value Get-RoomStandInSpace
        $seen = @{}
        try {
            $run = Invoke-WizardWindow -Sandbox $sb -Steps @(
                @{ Click = 'btnInstall' }
                @{ Run = {
                        $seen.Progress = $progress.Value; $seen.Install = $btnInstall.Enabled
                        $seen.Closed = $form.IsClosed; $seen.Made = [System.IO.Directory]::Exists($sb.DefaultDir) } }
                @{ Type = 'txtPath'; Text = $other }
                @{ Click = 'btnInstall' })
        } finally {
            Remove-Item -LiteralPath Alias:\Get-VolumeSpace -Force
        }
    }

    It 'shows the failure box with the room needed and free, and what to do' {
        # Three files and the folders Programs, Tilo and data, 4 KB each.
        $m = $run.Messages[0]
        $m.Text | Should -Be '安装失败：无法安装 Tilo：磁盘空间不足，需要 0.1 MB，可用 0.0 MB。尚未更改任何文件。请释放磁盘空间，或换一个安装位置。'
        $m.Caption | Should -Be '错误'
        $m.WindowOpen | Should -BeTrue
    }

    It 'writes nothing, not even the install folder, and stays open at 5 %' {
        $seen.Made | Should -BeFalse
        $seen.Progress | Should -Be 5
        $seen.Install | Should -BeTrue
        $seen.Closed | Should -BeFalse
    }

    It 'installs into another folder when Install is pressed again' {
        $run.Messages.Count | Should -Be 2
        $run.Messages[1].Text | Should -Be ("安装完成！`n安装位置：" + $other)
        [System.IO.File]::ReadAllText((Join-Path $other 'Tilo.exe')) | Should -Be 'app'
        [System.IO.File]::ReadAllText((Join-Path (Join-Path $other 'data') 'f3.txt')) | Should -Be 'file 3'
        $run.ExitCode | Should -Be 0
    }
}
