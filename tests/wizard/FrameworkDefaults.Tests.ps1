# The defaults Windows PowerShell 5.1 sets otherwise than PowerShell 7, as
# the framework check knows them (support/FrameworkDefaults.ps1): a line that
# leaves such a default to 5.1 runs there without complaint and writes,
# reads or asks otherwise than the tests, which run 7, see. Each default has
# a line that relies on it, which must give one finding naming the cmdlet
# or operator, what 5.1 does and the explicit form, and that explicit form,
# which must give none and be looked at. What it proves and what it leaves:
# docs/framework-check.md.
BeforeAll {
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Join-Path $PSScriptRoot 'support/FrameworkApi.ps1')
    $api = Initialize-FrameworkApi
    $report = Get-FrameworkApiReport -Path $WizardScriptPath -Api $api
    $scriptLines = [System.IO.File]::ReadAllLines($WizardScriptPath)
    . (Join-Path $PSScriptRoot 'support/ChangedCopy.ps1')

    # The report for a script of that one line.
    function Get-LineReport {
        param([string]$Text)
        $path = Join-Path $TestDrive 'line.ps1'
        [System.IO.File]::WriteAllText($path, $Text + "`r`n", [System.Text.UTF8Encoding]::new($true))
        $result = Get-FrameworkApiReport -Path $path -Api $api
        $result.Findings | ForEach-Object { Write-Host "  line $($_.Line): $($_.Call): $($_.Problem)" }
        return $result
    }
}

Describe 'the defaults Windows PowerShell 5.1 sets otherwise than PowerShell 7' {
    It 'finds no default left to 5.1 in the real script' {
        @($report.Findings | ForEach-Object { "line $($_.Line): $($_.Call): $($_.Problem)" }) | Should -BeNullOrEmpty
    }

    # Each row: a line that relies on the default (Relies), the finding it
    # gives (Call, Problem), and the explicit form (Explicit), which gives
    # none; Target and Member name the check the explicit form must have
    # been through, so that a check that skipped the call would fail.
    It '<Default>: reports "<Relies>", takes "<Explicit>"' -ForEach @(
        # Encodings of the cmdlets that write files.
        @{ Default = 'Set-Content''s encoding'
            Relies = '$log = ''C:\x.log''; Set-Content -LiteralPath $log -Value ''已安装'''
            Call = 'Set-Content'; Problem = 'Set-Content writes a new or empty file in the ANSI code page .* where PowerShell 7 uses UTF-8 without a byte-order mark; name the encoding both read alike: -Encoding UTF8'
            Explicit = '$log = ''C:\x.log''; Set-Content -LiteralPath $log -Value ''已安装'' -Encoding UTF8'; Target = 'Set-Content'; Member = 'Encoding' }
        @{ Default = 'Set-Content''s Default, the ANSI code page in 5.1 alone'
            Relies = 'Set-Content -LiteralPath ''C:\x.log'' -Value ''已安装'' -Encoding Default'
            Call = 'Set-Content -Encoding Default'; Problem = 'names the ANSI code page in Windows PowerShell 5.1 and UTF-8 in PowerShell 7'
            Explicit = 'Set-Content -LiteralPath ''C:\x.log'' -Value ''已安装'' -Encoding Unicode'; Target = 'Set-Content'; Member = 'Encoding' }
        @{ Default = 'the file system encoding''s number for Default'
            Relies = 'sc ''C:\x.log'' ''已安装'' -Encoding 9'
            Call = 'Set-Content -Encoding 9'; Problem = 'names the ANSI code page in Windows PowerShell 5.1'
            Explicit = 'sc ''C:\x.log'' ''已安装'' -Encoding 5'; Target = 'Set-Content'; Member = 'Encoding' }
        @{ Default = 'Add-Content''s encoding'
            Relies = 'Add-Content -LiteralPath ''C:\x.log'' -Value ''已安装'''
            Call = 'Add-Content'; Problem = 'appends in the encoding of the file''s byte-order mark, and without one \(or to a new file\) in the ANSI code page'
            Explicit = 'ac ''C:\x.log'' ''已安装'' -Encoding UTF8'; Target = 'Add-Content'; Member = 'Encoding' }
        @{ Default = 'Out-File''s encoding'
            Relies = '''已安装'' | Out-File -FilePath ''C:\x.log'' -Append'
            Call = 'Out-File'; Problem = 'Out-File writes UTF-16LE with a byte-order mark, also when it appends'
            Explicit = '''已安装'' | Out-File ''C:\x.log'' UTF8 -Append'; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'the encoding of > (Out-File''s)'
            Relies = '$log = ''C:\x.log''; ''已安装'' > $log'
            Call = '> $log'; Problem = '5.1''s > writes the file as its Out-File does: UTF-16LE .* write \| Out-File -FilePath \$log -Encoding UTF8, or give the script \$PSDefaultParameterValues\[''Out-File:Encoding''\]'
            Explicit = '$log = ''C:\x.log''; ''已安装'' | Out-File -FilePath $log -Encoding UTF8'; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'the encoding of >> (Out-File''s)'
            Relies = '''已安装'' >> ''C:\x.log'''
            Call = '>> ''C:\x.log'''; Problem = '5.1''s >> writes the file as its Out-File does.* -Encoding UTF8 -Append'
            Explicit = '$PSDefaultParameterValues[''Out-File:Encoding''] = ''UTF8''; ''已安装'' >> ''C:\x.log'''; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'the encoding of 2> (Out-File''s)'
            Relies = 'Remove-Item -LiteralPath ''C:\x'' 2> ''C:\err.log'''
            Call = '2> ''C:\err.log'''; Problem = '5.1''s 2> writes the file as its Out-File does'
            Explicit = '$PSDefaultParameterValues = @{ ''*:Encoding'' = ''UTF8'' }; Remove-Item -LiteralPath ''C:\x'' 2> ''C:\err.log'''; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'an Out-File default the script gives that 5.1 reads otherwise'
            Relies = '$PSDefaultParameterValues.Add(''Out-File:Encoding'', ''Default''); ''已安装'' > ''C:\x.log'''
            Call = '> ''C:\x.log'''; Problem = '\(''Out-File:Encoding'' names the ANSI code page in Windows PowerShell 5.1 and UTF-8 in PowerShell 7\)'
            Explicit = '$PSDefaultParameterValues.Add(''Out-File:Encoding'', ''Unicode''); ''已安装'' > ''C:\x.log'''; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'Export-Csv''s encoding'
            Relies = 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv'' -NoTypeInformation'
            Call = 'Export-Csv'; Problem = 'Export-Csv writes ASCII \(every other character as a question mark\)'
            Explicit = 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv'' -NoTypeInformation -Encoding UTF8'; Target = 'Export-Csv'; Member = 'Encoding' }
        @{ Default = 'Export-Csv''s encoding, through 5.1''s alias'
            Relies = '1 | epcsv ''C:\x.csv'' -NoTypeInformation'
            Call = 'Export-Csv'; Problem = 'Export-Csv writes ASCII'
            Explicit = '$PSDefaultParameterValues[''Export-Csv:Encoding''] = ''UTF8''; 1 | epcsv ''C:\x.csv'' -NoTypeInformation'; Target = 'Export-Csv'; Member = 'Encoding' }
        @{ Default = 'Export-Clixml''s encoding'
            Relies = '1 | Export-Clixml -LiteralPath ''C:\x.xml'' -Depth 3'
            Call = 'Export-Clixml'; Problem = 'Export-Clixml writes UTF-16LE with a byte-order mark'
            Explicit = '1 | Export-Clixml -LiteralPath ''C:\x.xml'' -Depth 3 -Encoding Unicode'; Target = 'Export-Clixml'; Member = 'Encoding' }
        @{ Default = 'Send-MailMessage''s encoding'
            Relies = 'Send-MailMessage -To ''a@b'' -From ''c@d'' -Subject ''已安装'' -SmtpServer x'
            Call = 'Send-MailMessage'; Problem = 'Send-MailMessage encodes the message in the ANSI code page .*Send-MailMessage \(5.1\) says ASCII\), where PowerShell 7 uses ASCII'
            Explicit = 'Send-MailMessage -To ''a@b'' -From ''c@d'' -Subject ''已安装'' -SmtpServer x -BE UTF8'; Target = 'Send-MailMessage'; Member = 'Encoding' }
        @{ Default = 'Tee-Object''s file, which 5.1 gives no -Encoding'
            Relies = '$n = 1 | Tee-Object -FilePath ''C:\x.log'''
            Call = 'Tee-Object'; Problem = 'Tee-Object writes its file in UTF-16LE with a byte-order mark and has no -Encoding .*tee to a variable \(-Variable\) and write it with Out-File -Encoding UTF8'
            Explicit = '$n = 1 | Tee-Object -Variable t; $t | Out-File -FilePath ''C:\x.log'' -Encoding UTF8'; Target = 'Out-File'; Member = 'Encoding' }
        @{ Default = 'Format-Hex''s encoding of a string'
            Relies = '''已安装'' | Format-Hex'
            Call = 'Format-Hex'; Problem = 'Format-Hex shows the bytes of a string''s ASCII encoding .*where PowerShell 7 uses its UTF-8'
            Explicit = '''已安装'' | fhx -Encoding UTF8'; Target = 'Format-Hex'; Member = 'Encoding' }
        # The encoding of the cmdlet that reads text.
        @{ Default = 'Get-Content''s encoding'
            Relies = '$settings = Get-Content -LiteralPath ''C:\x.ini'''
            Call = 'Get-Content'; Problem = 'Get-Content reads a file without a byte-order mark in the ANSI code page .*where PowerShell 7 uses UTF-8 there'
            Explicit = '$settings = gc ''C:\x.ini'' -Encoding UTF8'; Target = 'Get-Content'; Member = 'Encoding' }
        # Switches whose default was turned over.
        @{ Default = 'Export-Csv''s type line'
            Relies = 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv'' -Encoding UTF8'
            Call = 'Export-Csv'; Problem = 'Export-Csv without -NoTypeInformation writes "#TYPE" .*where PowerShell 7 writes none; write -NoTypeInformation'
            Explicit = 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv'' -Encoding UTF8 -NTI'; Target = 'Export-Csv'; Member = 'NoTypeInformation' }
        @{ Default = 'ConvertTo-Csv''s type line'
            Relies = '$c = 1 | ConvertTo-Csv'
            Call = 'ConvertTo-Csv'; Problem = 'ConvertTo-Csv without -NoTypeInformation gives "#TYPE"'
            Explicit = '$c = 1 | ConvertTo-Csv -NoTypeInformation:$false'; Target = 'ConvertTo-Csv'; Member = 'NoTypeInformation' }
        # What 5.1 takes from the machine.
        @{ Default = 'Invoke-WebRequest''s parsing'
            Relies = '$r = Invoke-WebRequest -Uri ''http://x'''
            Call = 'Invoke-WebRequest'; Problem = 'Invoke-WebRequest without -UseBasicParsing parses the response with Internet Explorer''s engine'
            Explicit = '$r = Invoke-WebRequest -Uri ''http://x'' -UseBasicParsing'; Target = 'Invoke-WebRequest'; Member = 'UseBasicParsing' }
        @{ Default = 'Invoke-WebRequest''s parsing of a response written to a file and passed on'
            Relies = '$r = iwr ''http://x'' -OutFile ''C:\x.zip'' -PassThru'
            Call = 'Invoke-WebRequest'; Problem = 'without -UseBasicParsing parses the response'
            Explicit = 'iwr ''http://x'' -OutFile ''C:\x.zip'''; Target = 'Invoke-WebRequest'; Member = 'OutFile' }
        @{ Default = 'the TLS versions of Invoke-WebRequest'
            Relies = '$r = Invoke-WebRequest -Uri ''https://x'' -UseBasicParsing'
            Call = 'Invoke-WebRequest'; Problem = 'Invoke-WebRequest offers the TLS versions that the machine''s .NET Framework and its registry settings give .*set \[System.Net.ServicePointManager\]::SecurityProtocol = \[System.Net.SecurityProtocolType\]::Tls12'
            Explicit = '[System.Net.ServicePointManager]::SecurityProtocol = [System.Net.SecurityProtocolType]::Tls12; $r = Invoke-WebRequest -Uri ''https://x'' -UseBasicParsing'; Target = 'Invoke-WebRequest'; Member = 'SecurityProtocol' }
        @{ Default = 'the TLS versions of Invoke-RestMethod, set without TLS 1.2'
            Relies = '[Net.ServicePointManager]::SecurityProtocol = [Net.SecurityProtocolType]::Tls; $r = irm $env:UPDATE_URL'
            Call = 'Invoke-RestMethod'; Problem = 'offers only the TLS versions the script gives \[System.Net.ServicePointManager\]::SecurityProtocol, TLS 1.2 not among them'
            Explicit = '[Net.ServicePointManager]::SecurityProtocol = [Net.ServicePointManager]::SecurityProtocol -bor [Net.SecurityProtocolType]::Tls12; $r = irm $env:UPDATE_URL'; Target = 'Invoke-RestMethod'; Member = 'SecurityProtocol' }
        @{ Default = 'the TLS versions of a WebClient'
            Relies = '$w = New-Object System.Net.WebClient; $w.DownloadFile($env:UPDATE_URL, ''C:\x.zip'')'
            Call = 'New-Object System.Net.WebClient'; Problem = '5.1''s WebClient offers the TLS versions that the machine''s'
            Explicit = '[System.Net.ServicePointManager]::SecurityProtocol = 3072; $w = New-Object System.Net.WebClient; $w.DownloadFile($env:UPDATE_URL, ''C:\x.zip'')'; Target = ''; Member = '' }
        # The common parameters that turned over.
        @{ Default = '-Verbose over the error preference'
            Relies = '$ErrorActionPreference = ''Stop''; Remove-Item -LiteralPath ''C:\x'' -Verbose'
            Call = 'Remove-Item -Verbose'; Problem = 'lets -Verbose override \$ErrorActionPreference for this call .*give the call its -ErrorAction'
            Explicit = '$ErrorActionPreference = ''Stop''; Remove-Item -LiteralPath ''C:\x'' -Verbose -ErrorAction Stop'; Target = ''; Member = '' }
        @{ Default = '-Debug''s preference, on Write-Debug too'
            Relies = 'Write-Debug ''a'' -Debug'
            Call = 'Write-Debug -Debug'; Problem = '-Debug sets the call''s debug preference to Inquire'
            Explicit = '$DebugPreference = ''Continue''; Write-Debug ''a'''; Target = ''; Member = '' }
        @{ Default = 'a file system path written with its provider'
            Relies = 'Set-Content -LiteralPath FileSystem::C:\x.log -Value ''已安装'''
            Call = 'Set-Content'; Problem = 'ANSI code page'
            Explicit = 'Set-Content -LiteralPath FileSystem::C:\x.log -Value ''已安装'' -Encoding UTF8'; Target = 'Set-Content'; Member = 'Encoding' }
        @{ Default = '-Debug''s preference'
            Relies = 'Remove-Item -LiteralPath ''C:\x'' -Debug'
            Call = 'Remove-Item -Debug'; Problem = '-Debug sets the call''s debug preference to Inquire.*set \$DebugPreference = ''Continue'''
            Explicit = '$DebugPreference = ''Continue''; Remove-Item -LiteralPath ''C:\x'' -Debug:$false'; Target = ''; Member = '' }
        @{ Default = 'the encoding of text piped into a program'
            Relies = '$exe = Join-Path $env:TEMP ''setup.exe''; ''已安装'' | & $exe /quiet'
            Call = '& $exe /quiet'; Problem = '5.1 sends the text piped into a program in ASCII \(\$OutputEncoding, about_Preference_Variables \(5.1\)\).*set \$OutputEncoding = \[System.Text.UTF8Encoding\]::new\(\$false\)'
            Explicit = '$OutputEncoding = [System.Text.UTF8Encoding]::new($false); $exe = Join-Path $env:TEMP ''setup.exe''; ''已安装'' | & $exe /quiet'; Target = ''; Member = '' }
        # .NET's defaults.
        @{ Default = '.NET''s Encoding.Default'
            Relies = '[System.IO.File]::WriteAllText(''C:\x.log'', ''已安装'', [System.Text.Encoding]::Default)'
            Call = '[System.Text.Encoding]::Default'; Problem = 'Encoding.Default is the ANSI code page of the system locale, and .NET''s \(PowerShell 7''s\) UTF-8'
            Explicit = '[System.IO.File]::WriteAllText(''C:\x.log'', ''已安装'', [System.Text.UTF8Encoding]::new($false))'; Target = ''; Member = '' }
        @{ Default = 'Process.Start through the shell'
            Relies = '[void][System.Diagnostics.Process]::Start(''https://x'')'
            Call = '[System.Diagnostics.Process]::Start(''https://x'')'; Problem = 'starts Process.Start with a file name through the shell .*UseShellExecute'
            Explicit = 'Start-Process -FilePath ''https://x'''; Target = ''; Member = '' }
        @{ Default = 'a ProcessStartInfo''s UseShellExecute'
            Relies = '$p = New-Object System.Diagnostics.ProcessStartInfo ''x.exe''; [void][System.Diagnostics.Process]::Start($p)'
            Call = 'New-Object System.Diagnostics.ProcessStartInfo ''x.exe'''; Problem = 'a ProcessStartInfo whose UseShellExecute the script leaves as it is through the shell'
            Explicit = '$p = [System.Diagnostics.ProcessStartInfo]::new(''x.exe''); $p.UseShellExecute = $false; [void][System.Diagnostics.Process]::Start($p)'; Target = ''; Member = '' }
    ) {
        $relies = Get-LineReport $Relies
        $relies.Findings.Count | Should -Be 1
        $relies.Findings[0].Line | Should -Be 1
        $relies.Findings[0].Call | Should -BeExactly $Call
        $relies.Findings[0].Problem | Should -Match $Problem
        $explicit = Get-LineReport $Explicit
        $explicit.Findings.Count | Should -Be 0
        if ($Target) { Assert-Looked $explicit 'default' $Target $Member "the explicit form names $Member" }
    }

    # Lines that 5.1 runs as 7 does, near the ones above: every encoding
    # name of 5.1's but Default, a stream redirected to nothing or into
    # another, a file's bytes, a download to a file, switches turned off.
    It 'takes "<Line>" as 5.1 does' -ForEach @(
        @{ Line = 'Set-Content -LiteralPath ''C:\x.log'' -Value ''a'' -Encoding BigEndianUTF32; Add-Content -LiteralPath ''C:\x.log'' -Value ''a'' -Encoding Oem; ''a'' | Out-File ''C:\x.log'' -Encoding String' }
        @{ Line = '$e = ''UTF8''; Set-Content -LiteralPath ''C:\x.log'' -Value ''a'' -Encoding $e; Get-Content -LiteralPath ''C:\x.log'' -Encoding Byte -TotalCount 3 | Out-Null' }
        @{ Line = 'Remove-Item -LiteralPath ''C:\x'' 2> $null; Remove-Item -LiteralPath ''C:\y'' 2>&1 > $null; $n = Get-Item -LiteralPath ''C:\z'' *>&1' }
        @{ Line = 'Format-Hex -LiteralPath ''C:\x.bin'' | Out-Null; Format-Hex ''C:\y.bin'' | Out-Null' }
        @{ Line = 'Invoke-WebRequest -Uri ''http://x'' -OutFile ''C:\x.zip''; $r = Invoke-WebRequest ''http://x'' -UseBasicParsing:$true' }
        @{ Line = 'Remove-Item -LiteralPath ''C:\x'' -Verbose:$false; Remove-Item -LiteralPath ''C:\y'' -Debug:$false; Write-Verbose ''a''; Write-Verbose ''b'' -Verbose' }
        # Items of other providers, which have no -Encoding in 5.1.
        @{ Line = '$p = Get-Content env:PATH; Set-Content -Path variable:x -Value 1; Add-Content -LiteralPath Registry::HKEY_CURRENT_USER\x -Value 1' }
        @{ Line = '$PSDefaultParameterValues[''*:Encoding''] = ''UTF8''; Set-Content -LiteralPath ''C:\x.log'' -Value ''a''; ''a'' > ''C:\y.log''; $t = Get-Content -LiteralPath ''C:\x.log''' }
        @{ Line = '$exe = Join-Path $env:TEMP ''setup.exe''; & $exe /quiet; $block = { param($x) $x }; ''a'' | & $block' }
        @{ Line = '$n = 1 | Tee-Object -Variable t; [System.IO.File]::WriteAllText(''C:\x.log'', ''a''); $e = [System.Text.Encoding]::UTF8.GetBytes(''a'')' }
    ) {
        (Get-LineReport $Line).Findings.Count | Should -Be 0
    }

    # Every encoding name of 5.1's that 7 reads as the same encoding, the
    # byte-order mark apart (5.1's UTF8 writes one, 7's utf8 none).
    It 'takes -Encoding <Name> as both read it' -ForEach @(
        'UTF8', 'utf8', 'Unicode', 'String', 'Unknown', 'BigEndianUnicode', 'UTF32', 'BigEndianUTF32', 'UTF7', 'Ascii', 'Oem' | ForEach-Object { @{ Name = $_ } }
    ) {
        $line = "Set-Content -LiteralPath 'C:\x.log' -Value 'a' -Encoding $Name; Add-Content 'C:\x.log' 'a' -Encoding $Name; `$t = Get-Content 'C:\x.log' -Encoding $Name"
        (Get-LineReport $line).Findings.Count | Should -Be 0
    }

    # A call leaves each of its defaults to 5.1 on its own.
    It 'reports each default a call leaves: Export-Csv without both' {
        $findings = @((Get-LineReport 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv''').Findings)
        $findings.Count | Should -Be 2
        @($findings | ForEach-Object { $_.Call } | Sort-Object -Unique) | Should -Be @('Export-Csv')
        $findings[0].Problem | Should -Match 'writes ASCII'
        $findings[1].Problem | Should -Match 'without -NoTypeInformation'
    }

    # A line that 5.1 refuses or reads otherwise already has the finding to
    # mend first: none of its defaults is added.
    It 'adds no default to a line with another finding: <Why>' -ForEach @(
        @{ Why = 'a parameter 5.1''s cmdlet lacks'; Line = 'Set-Content -LiteralPath ''C:\x.log'' -Value ''a'' -AsByteStream'; Call = 'Set-Content -AsByteStream' }
        @{ Why = 'a member .NET Framework lacks'; Line = '$n = (Get-Content -LiteralPath ''C:\x.log'' -TotalCount 1).Contains(''a'', [System.StringComparison]::Ordinal)'; Call = '(Get-Content -LiteralPath ''C:\x.log'' -TotalCount 1).Contains' }
        @{ Why = 'a variable 5.1 reads as $null'; Line = 'Set-Content -LiteralPath $IsWindows -Value ''a'''; Call = '$IsWindows' }
        @{ Why = '7''s encoding name'; Line = 'Set-Content -LiteralPath ''C:\x.log'' -Value ''a'' -Encoding utf8NoBOM'; Call = 'Set-Content -Encoding utf8NoBOM' }
    ) {
        $findings = @((Get-LineReport $Line).Findings)
        $findings.Count | Should -Be 1
        $findings[0].Call | Should -BeExactly $Call
    }

    # Copies of the wizard with a line added that writes its log: the
    # issue's own example among them.
    It 'reports <Call> put in for "<Find>"' -ForEach @(
        @{ Find = '$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA ''Programs'') $App'
            Put = '$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA ''Programs'') $App; Set-Content -LiteralPath (Join-Path $env:TEMP ''install.log'') -Value ''已安装'''
            Call = 'Set-Content'; Problem = 'ANSI code page' }
        @{ Find = 'if ($cb) { & $cb 100 ''安装完成'' }'
            Put = 'Add-Content -LiteralPath (Join-Path $dir ''install.log'') -Value ''安装完成'''
            Call = 'Add-Content'; Problem = 'ANSI code page' }
        @{ Find = 'if ($cb) { & $cb 100 ''安装完成'' }'
            Put = '''安装完成'' >> (Join-Path $dir ''install.log'')'
            Call = '>> (Join-Path $dir ''install.log'')'; Problem = 'as its Out-File does: UTF-16LE' }
    ) {
        Assert-OneFinding $Find $Put $Call $Problem
    }

    It 'takes "<Put>" as 5.1 does' -ForEach @(
        @{ Find = '$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA ''Programs'') $App'
            Put = '$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA ''Programs'') $App; Set-Content -LiteralPath (Join-Path $env:TEMP ''install.log'') -Value ''已安装'' -Encoding UTF8' }
        @{ Find = 'if ($cb) { & $cb 100 ''安装完成'' }'
            Put = 'Add-Content -LiteralPath (Join-Path $dir ''install.log'') -Value ''安装完成'' -Encoding UTF8' }
        @{ Find = 'if ($cb) { & $cb 100 ''安装完成'' }'
            Put = '''安装完成'' | Out-File -FilePath (Join-Path $dir ''install.log'') -Encoding UTF8 -Append' }
    ) {
        (Get-ChangedCopyReport $Find $Put).Findings.Count | Should -Be 0
    }
}
