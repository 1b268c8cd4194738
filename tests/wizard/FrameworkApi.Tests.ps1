# The script against the API of Windows PowerShell 5.1 on .NET Framework 4.5,
# read from their reference assemblies: the suites around this one run it on
# PowerShell 7 and .NET 10, where every call below the framework's own
# surface also works. The first run on a machine fetches the packages into
# build/framework-api (a few seconds); later runs find them there.
BeforeAll {
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Join-Path $PSScriptRoot 'support/FrameworkApi.ps1')
    $api = Initialize-FrameworkApi
    $report = Get-FrameworkApiReport -Path $WizardScriptPath -Api $api
    $scriptLines = [System.IO.File]::ReadAllLines($WizardScriptPath)
}

Describe 'wizard.ps1 on Windows PowerShell 5.1 and .NET Framework 4.5' {
    It 'names only types, members, overloads, cmdlets and parameters that exist there' {
        $kinds = $report.Checked | Group-Object Kind | Sort-Object Name | ForEach-Object { "$($_.Count) $($_.Name)" }
        Write-Host ("checked: " + ($kinds -join ', ') + "; $($report.Unchecked.Count) member uses on values of no plain type left alone")
        @($report.Findings | ForEach-Object { "line $($_.Line): $($_.Call): $($_.Problem)" }) | Should -BeNullOrEmpty
    }

    # The check is only as good as what it sees: each of these needs the
    # type of a value followed from where the script makes it.
    It 'follows the script''s values to their types: <Kind> <Target> <Member>' -ForEach @(
        @{ Kind = 'assembly'; Target = 'System.IO.Compression.FileSystem'; Member = '' }
        @{ Kind = 'instance'; Target = 'System.String'; Member = 'Split' }
        @{ Kind = 'instance'; Target = 'System.String'; Member = 'StartsWith' }
        @{ Kind = 'instance'; Target = 'System.String'; Member = 'Trim' }
        @{ Kind = 'static'; Target = 'System.IO.Path'; Member = 'GetFullPath' }
        @{ Kind = 'static'; Target = 'System.IO.Compression.ZipFileExtensions'; Member = 'ExtractToFile' }
        @{ Kind = 'constructor'; Target = 'System.String[]'; Member = '.ctor' }
        @{ Kind = 'instance'; Target = 'System.IO.Compression.ZipArchive'; Member = 'Entries' }
        @{ Kind = 'instance'; Target = 'System.Collections.ObjectModel.ReadOnlyCollection[System.IO.Compression.ZipArchiveEntry]'; Member = 'Count' }
        @{ Kind = 'instance'; Target = 'System.IO.Compression.ZipArchiveEntry'; Member = 'FullName' }
        @{ Kind = 'instance'; Target = 'System.IO.Compression.ZipArchive'; Member = 'Dispose' }
        @{ Kind = 'type'; Target = 'System.Windows.Forms.ProgressBar'; Member = '' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.ProgressBar'; Member = 'Value' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.CheckBox'; Member = 'Checked' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.Button'; Member = 'Add_Click' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.Form'; Member = 'Add_FormClosing' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.Control+ControlCollection'; Member = 'Add' }
        @{ Kind = 'instance'; Target = 'System.Windows.Forms.FolderBrowserDialog'; Member = 'SelectedPath' }
        @{ Kind = 'constructor'; Target = 'System.Drawing.Size'; Member = '.ctor' }
        @{ Kind = 'parameter'; Target = 'New-ItemProperty'; Member = 'PropertyType' }
    ) {
        $seen = @($report.Checked | Where-Object { $_.Kind -eq $Kind -and $_.Target -eq $Target -and [string]$_.Member -eq $Member })
        $seen.Count | Should -BeGreaterThan 0 -Because "the script uses $Target $Member"
    }

    # Copies of the script with one line changed to a call that PowerShell 7
    # on .NET 10 runs and Windows PowerShell 5.1 does not (or runs otherwise):
    # each must be reported, at that line, and nothing else.
    It 'reports <Call> put in for "<Find>"' -ForEach @(
        @{ Find = '$dest = [System.IO.Path]::GetFullPath($root + $rel)'
            Put = '$dest = [System.IO.Path]::GetRelativePath($root, $rel)'
            Call = '[System.IO.Path]::GetRelativePath'; Problem = 'no static method GetRelativePath' }
        @{ Find = 'return [System.IO.Path]::Combine([string[]](@($root) + $parts))'
            Put = 'return [System.IO.Path]::Join($root, $relative)'
            Call = '[System.IO.Path]::Join'; Problem = 'no static method Join' }
        @{ Find = '$root = [System.IO.Path]::GetFullPath($dir)'
            Put = '$root = [System.IO.Path]::GetFullPath($dir, $env:LOCALAPPDATA)'
            Call = '[System.IO.Path]::GetFullPath'; Problem = 'taking 2 arguments' }
        @{ Find = '$progs = Join-Path (Get-SpecialFolder ''Programs'') $ShortcutName'
            Put = '$progs = Join-Path (Get-SpecialFolder ''Programs'') $ShortcutName -AdditionalChildPath ''Apps'''
            Call = 'Join-Path -AdditionalChildPath'; Problem = 'no parameter -AdditionalChildPath' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -AsByteStream -TotalCount 4'
            Call = 'Get-Content -AsByteStream'; Problem = 'no parameter -AsByteStream' }
        # .NET Framework has no Split(string): 5.1 splits at each character.
        @{ Find = '$parts = $relative.Split([char[]]@(''\'', ''/''), [System.StringSplitOptions]::RemoveEmptyEntries)'
            Put = '$parts = $relative.Split(''\/'')'
            Call = '$relative.Split'; Problem = 'takes \(System.String\) as given.*Split\(params System.Char\[\]\)' }
        # Contains with a comparison came with .NET Core 2.1.
        @{ Find = 'if (($dest + $sep).StartsWith($root, [System.StringComparison]::OrdinalIgnoreCase)) { $dests[$k] = $dest }'
            Put = 'if (-not $dest.Contains(''~'', [System.StringComparison]::Ordinal)) { $dests[$k] = $dest }'
            Call = '$dest.Contains'; Problem = 'taking 2 arguments' }
        # The framework's third argument is the names' encoding, not "overwrite".
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dest)'
            Put = '[System.IO.Compression.ZipFile]::ExtractToDirectory($zipPath, $dir, $true)'
            Call = '[System.IO.Compression.ZipFile]::ExtractToDirectory'; Problem = 'System.Boolean.*ExtractToDirectory\(System.String, System.String, System.Text.Encoding\)' }
        @{ Find = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog'
            Put = '$picker = New-Object System.Windows.Forms.TaskDialogPage'
            Call = 'New-Object System.Windows.Forms.TaskDialogPage'; Problem = 'no type' }
        # PowerShell 7 finds System.Web without being asked; 5.1 does not.
        @{ Find = '$sep = [string][System.IO.Path]::DirectorySeparatorChar'
            Put = '$sep = [System.Web.HttpUtility]::UrlDecode(''%5C'')'
            Call = '[System.Web.HttpUtility]'; Problem = 'is in System.Web, which' }
        @{ Find = '$startLnk = Join-Path $progs ($ShortcutName + ''.lnk'')'
            Put = '$startLnk = $progs, $ShortcutName | Join-String -Separator ''\'''
            Call = 'Join-String'; Problem = 'nor in the table' }
    ) {
        $at = @(for ($k = 0; $k -lt $scriptLines.Count; $k++) { if ($scriptLines[$k].Trim() -eq $Find) { $k } })
        $at.Count | Should -Be 1 -Because 'the line to change is in the script once'
        $lines = [string[]]$scriptLines.Clone()
        $lines[$at[0]] = ($lines[$at[0]] -replace '\S.*$', '') + $Put
        $copy = Join-Path $TestDrive 'wizard.ps1'
        [System.IO.File]::WriteAllLines($copy, $lines, [System.Text.UTF8Encoding]::new($true))

        $findings = @((Get-FrameworkApiReport -Path $copy -Api $api).Findings)
        $findings | ForEach-Object { Write-Host "  line $($_.Line): $($_.Call): $($_.Problem)" }
        $findings.Count | Should -Be 1
        $findings[0].Line | Should -Be ($at[0] + 1)
        $findings[0].Call | Should -BeExactly $Call
        $findings[0].Problem | Should -Match $Problem
    }
}
