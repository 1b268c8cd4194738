# What a fresh Windows PowerShell 5.1 session has before a script's first
# line, as the framework check knows it: the cmdlets of its own modules
# (support/FrameworkCmdlets.psd1, from their 5.1 reference pages) and the
# assemblies it has loaded. Each line is checked as a script of its own:
# lines 5.1 runs as 7 does give no finding, lines it reads, binds or runs
# otherwise give one that names the construct and why. What it proves and
# what it leaves: docs/framework-check.md.
BeforeAll {
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Join-Path $PSScriptRoot 'support/FrameworkApi.ps1')
    $api = Initialize-FrameworkApi

    # The findings for a script of that one line.
    function Get-LineFindings {
        param([string]$Text)
        $path = Join-Path $TestDrive 'line.ps1'
        [System.IO.File]::WriteAllText($path, $Text + "`r`n", [System.Text.UTF8Encoding]::new($true))
        $findings = @((Get-FrameworkApiReport -Path $path -Api $api).Findings)
        $findings | ForEach-Object { Write-Host "  line $($_.Line): $($_.Call): $($_.Problem)" }
        return , $findings
    }
}

Describe 'the cmdlets of Windows PowerShell 5.1''s own modules' {
    It 'takes <Line> as 5.1 does (<Family>)' -ForEach @(
        # Help, debugging, manifests and history (Core).
        @{ Family = 'Core'; Line = 'New-PSSessionConfigurationFile -Path ''C:\x.pssc'' -SessionType RestrictedRemoteServer -LanguageMode NoLanguage -ExecutionPolicy RemoteSigned -RoleDefinitions @{ a = @{} }; New-PSRoleCapabilityFile ''C:\x.psrc'' -VisibleCmdlets Get-Date -EnvironmentVariables @{ a = ''b'' }' }
        @{ Family = 'Core'; Line = 'Get-PSSession | Disconnect-PSSession -OutputBufferingMode Drop -IdleTimeoutSec 86400 | Connect-PSSession; $s = Connect-PSSession -ComputerName x -Name y; $r = Receive-PSSession -ComputerName x -Name y -OutTarget Job -JobName z' }
        @{ Family = 'Core'; Line = '$t = New-PSTransportOption -MaxSessions 40 -OutputBufferingMode Block; Register-PSSessionConfiguration -Name x -TransportOption $t -ThreadApartmentState STA -AccessMode Local -MaximumReceivedObjectSizeMB 20 -Force; Set-PSSessionConfiguration x -ThreadOptions ReuseThread' }
        @{ Family = 'Core'; Line = 'Get-PSSessionConfiguration -Name x* | Disable-PSSessionConfiguration -Force; Enable-PSSessionConfiguration x -SkipNetworkProfileCheck; Unregister-PSSessionConfiguration x -NoServiceRestart; $n = (Test-PSSessionConfigurationFile -Path ''C:\x.pssc'').CompareTo($true)' }
        @{ Family = 'Core'; Line = '$c = Get-PSSessionCapability -ConfigurationName x -Username y -Full; $n = (Export-Console -Path ''C:\x.psc1'').Length' }
        @{ Family = 'CimCmdlets'; Line = 'Get-CimInstance -ClassName Win32_LogicalDisk | Get-CimAssociatedInstance -ResultClassName Win32_DiskPartition -KeyOnly | Export-BinaryMiLog -Path ''C:\x.bmil''; $n = Import-BinaryMiLog ''C:\x.bmil''' }
        @{ Family = 'CimCmdlets'; Line = 'Register-CimIndicationEvent -ClassName Win32_ProcessStartTrace -SourceIdentifier x -Action { 1 } -MaxTriggerCount 1; rcie -Query ''SELECT * FROM x'' y' }
        @{ Family = 'Diagnostics'; Line = 'Get-Counter -Counter ''\Processor(*)\% Processor Time'' | Export-Counter -Path ''C:\x.blg'' -FileFormat CSV -Force; $s = Import-Counter ''C:\x.blg'' -Summary; $l = Import-Counter -Path ''C:\x.blg'' -ListSet *' }
        @{ Family = 'WSMan'; Line = 'Connect-WSMan -ComputerName x -Authentication Kerberos; $o = New-WSManSessionOption -OperationTimeout 30000 -ProxyAccessType ProxyAutoDetect; Disconnect-WSMan x' }
        @{ Family = 'WSMan'; Line = '$n = (Get-WSManInstance -ResourceURI winrm/config/listener -SelectorSet @{ Address = ''*'' }).LocalName; Get-WSManInstance wmicimv2/* -Enumerate -ReturnType epr -Shallow | Out-Null' }
        @{ Family = 'WSMan'; Line = 'Set-WSManQuickConfig -Force -SkipNetworkProfileCheck; $e = Enable-WSManCredSSP Client x -Force; Disable-WSManCredSSP -Role Server; Get-WSManCredSSP' }
        @{ Family = 'WSMan'; Line = 'Invoke-WSManAction -Action startservice -ResourceURI wmicimv2/win32_service -SelectorSet @{ name = ''spooler'' } -Authentication Default; Remove-WSManInstance winrm/config/Listener @{ Address = ''x'' }' }
        @{ Family = 'WSMan'; Line = '$n = (New-WSManInstance winrm/config/Listener -SelectorSet @{ Transport = ''HTTPS'' } -ValueSet @{ Hostname = ''x'' }).Name; Set-WSManInstance -ResourceURI winrm/config -ValueSet @{ MaxEnvelopeSizekb = ''200'' }' }
        @{ Family = 'Core'; Line = 'Enter-PSHostProcess -Name powershell_ise; Exit-PSHostProcess; Get-Process -Id $PID | Enter-PSHostProcess; $i = Get-PSHostProcessInfo -Id 1' }
        @{ Family = 'Core'; Line = 'Get-PSSnapin -Registered | Add-PSSnapin -PassThru | Remove-PSSnapin -WhatIf' }
        @{ Family = 'CimCmdlets'; Line = '$i = New-CimInstance -ClassName Win32_Environment -Property @{ Name = ''x'' } -ClientOnly; Set-CimInstance -InputObject $i -Property @{ VariableValue = ''y'' } -PassThru | Out-Null; scim -Query ''SELECT * FROM Win32_Environment'' -Property @{ a = 1 }' }
        @{ Family = 'CimCmdlets'; Line = '$o = New-CimSessionOption -Protocol Dcom; $w = New-CimSessionOption -UseSsl -Encoding Utf8 -ProxyType WinHttp; $d = New-CimSessionOption -Impersonation Delegate -PacketPrivacy' }
        @{ Family = 'Core'; Line = '$o = New-PSSessionOption -OpenTimeout 120000 -SkipCACheck -ProxyAccessType IEConfig -OutputBufferingMode Drop; $n = $o.OpenTimeout.TotalSeconds; Enable-PSRemoting -Force -SkipNetworkProfileCheck; Disable-PSRemoting -Force' }
        @{ Family = 'CimCmdlets'; Line = '$s = Get-CimSession -ComputerName x; Get-CimInstance -ClassName Win32_Environment | Remove-CimInstance -WhatIf; rcim -Query ''SELECT * FROM Win32_Environment'' -Namespace root/cimv2' }
        @{ Family = 'Diagnostics'; Line = 'New-WinEvent -ProviderName Microsoft-Windows-PowerShell -Id 45090 -Payload @(''a'', ''b''); New-WinEvent x 1 -Version 2' }
        @{ Family = 'Core'; Line = 'New-ModuleManifest -Path ''C:\x.psd1'' -ModuleVersion 1.2 -ProcessorArchitecture Amd64 -CompatiblePSEditions Desktop; $t = New-ModuleManifest ''C:\y.psd1'' -PassThru; $n = $t.Length' }
        @{ Family = 'Core'; Line = 'Get-Job -State Running | Suspend-Job -Force -Wait | Resume-Job; Resume-Job -State Suspended; Debug-Job -Id 3' }
        @{ Family = 'Diagnostics'; Line = '$c = Get-Counter -Counter ''\Processor(_Total)\% Processor Time'' -SampleInterval 2 -MaxSamples 3; $l = Get-Counter -ListSet Memory -ComputerName x' }
        @{ Family = 'Core'; Line = '$h = Get-Help -Name Get-Date -Full; Set-PSDebug -Trace 1; Set-PSDebug -Off; Register-ArgumentCompleter -CommandName x -ParameterName y -ScriptBlock { 1 }' }
        @{ Family = 'Core'; Line = '$n = (Test-ModuleManifest -Path ''C:\x.psd1'').Version; Update-Help -Module x -UICulture en-US -Force; Save-Help -DestinationPath ''C:\h'' -Module x' }
        @{ Family = 'Core'; Line = 'Clear-History -Count 5 -Newest; Add-History -InputObject (Get-History -Count 1) -Passthru | Out-Null; Invoke-History -Id 2; r 3' }
        # Remoting sessions (Core).
        @{ Family = 'Core'; Line = '$s = New-PSSession -ComputerName x -Port 5985 -Authentication Negotiate; Enter-PSSession -Session $s; Exit-PSSession; Get-PSSession -State Opened | Remove-PSSession' }
        @{ Family = 'Core'; Line = 'Enter-PSSession x -Credential u -UseSSL; $n = (New-PSSession -ConnectionUri ''https://x/wsman'' -AllowRedirection).ComputerName; Remove-PSSession -Id 1' }
        @{ Family = 'Diagnostics'; Line = '$e = Get-WinEvent -LogName Application -MaxEvents 5; $f = Get-WinEvent -FilterHashtable @{ LogName = ''System'' } -MaxEvents 1 -Oldest; $l = Get-WinEvent -ListLog *' }
        @{ Family = 'CimCmdlets'; Line = '$c = New-CimSession -ComputerName x -Authentication Kerberos; Invoke-CimMethod -ClassName Win32_Process -MethodName Create -Arguments @{ CommandLine = ''a'' }; icim Win32_Process @{ a = 1 } Create; Remove-CimSession -CimSession $c; $k = Get-CimClass Win32_Process' }
        @{ Family = 'WSMan'; Line = 'Test-WSMan -ComputerName x -Authentication Default -UseSSL; Test-WSMan x -auth Kerberos -cred u' }
        @{ Family = 'Core'; Line = '$n = 1, 2 | ForEach-Object { $_ * 2 } | Where-Object { $_ -gt 2 }' }
        @{ Family = 'Core'; Line = '$n = ''a'', ''bb'' | ForEach-Object Length | Where-Object Length -GT 0' }
        @{ Family = 'Core'; Line = '$n = ''a.b'' | ForEach-Object Split ''.''; 1 | Out-Null' }
        @{ Family = 'Management'; Line = 'if (Test-Path -LiteralPath $env:TEMP -PathType Container) { $n = (Test-Path $env:TEMP).CompareTo($true) }' }
        @{ Family = 'Management'; Line = '$n = (Split-Path -Path ''C:\a\b.txt'' -Leaf).StartsWith(''b'') -or (Split-Path ''C:\a'' -IsAbsolute)' }
        @{ Family = 'Management'; Line = '$n = Get-ChildItem -LiteralPath $env:TEMP -File -Recurse -Depth 2 -ErrorAction SilentlyContinue' }
        @{ Family = 'Management'; Line = 'New-Item -ItemType Directory -Path ''C:\x'' -Force | Out-Null; Remove-Item -LiteralPath ''C:\x'' -Recurse -Force' }
        @{ Family = 'Management'; Line = 'Set-Content -LiteralPath ''C:\x.txt'' -Value ''a'' -Encoding UTF8 -NoNewline; $n = Get-Item -LiteralPath ''C:\x.txt''' }
        @{ Family = 'Management'; Line = '$p = Start-Process -FilePath ''a.exe'' -ArgumentList ''/s'' -WindowStyle Hidden -Wait -PassThru; $n = $p.ExitCode' }
        @{ Family = 'Utility'; Line = '$n = 3, 1 | Sort-Object -Descending | Select-Object -First 1 -Skip 1' }
        @{ Family = 'Utility'; Line = '$n = (1, 2, 3 | Select-Object -SkipLast 1 | Measure-Object -Sum -Maximum).Sum' }
        @{ Family = 'Utility'; Line = 'Write-Host ''a'' -NoNewline -ForegroundColor DarkGreen; ''a'' | Out-File -FilePath ''C:\x.txt'' -Encoding utf8 -Append' }
        @{ Family = 'Utility'; Line = '$n = (Get-Date).AddDays(1).ToString(''yyyy'') + (Get-Date -Format ''yyyy'').PadLeft(6)' }
        @{ Family = 'Management'; Line = '$n = (Get-Process -Id $PID -ComputerName ''.'').MainWindowHandle; Get-Process -Id $PID | Stop-Process -WhatIf' }
        @{ Family = 'Management'; Line = 'Push-Location -LiteralPath $env:TEMP; $n = (Convert-Path -LiteralPath .).Length; Pop-Location' }
        @{ Family = 'Management'; Line = 'Set-ItemProperty -Path ''HKCU:\Software\x'' -Name ''y'' -Value 1 -Type DWord; Remove-ItemProperty -Path ''HKCU:\Software\x'' -Name ''y''' }
        @{ Family = 'Utility'; Line = '$n = @{ a = 1 } | ConvertTo-Json -Depth 3 -Compress | ConvertFrom-Json; Write-Verbose ''a''; Write-Warning ''b''' }
        @{ Family = 'Security'; Line = '$n = (Get-AuthenticodeSignature -FilePath ''C:\x.ps1'').Status; $m = Get-ExecutionPolicy -Scope CurrentUser' }
        @{ Family = 'Archive'; Line = 'Expand-Archive -LiteralPath ''C:\a.zip'' -DestinationPath ''C:\b'' -Force; Compress-Archive -Path ''C:\a'' ''C:\b.zip'' -Update' }
        @{ Family = 'Core'; Line = 'Set-StrictMode -Version Latest; $n = (Get-Command -Name ''x'' -CommandType Cmdlet -ErrorAction SilentlyContinue)' }
        @{ Family = 'Utility'; Line = '$n = (''a'' | Select-String -Pattern ''a'' -Quiet) -and (Get-Variable -Name n -ValueOnly); Write-Progress ''a'' -Completed' }
        # 5.1's aliases are its cmdlets, bound as those are.
        @{ Family = 'aliases'; Line = '$n = 1, 2 | % { $_ } | ? { $_ } | sort -Descending | select -First 1; ls -LiteralPath $env:TEMP | measure' }
        @{ Family = 'Core'; Line = '$m = Import-Module -Name ''C:\x\x.psd1'' -PassThru -DisableNameChecking; $n = (Get-Module -ListAvailable -Name x).Version' }
        @{ Family = 'Core'; Line = 'Get-ChildItem | Format-Table -AutoSize -Wrap | Out-Host -Paging; 1 | Out-Default' }
        @{ Family = 'Utility'; Line = '$n = (Measure-Command { Invoke-Expression ''1'' }).TotalSeconds + (Get-Random -Maximum 10 -SetSeed 1)' }
        @{ Family = 'Utility'; Line = '$o = [pscustomobject]@{}; Add-Member -InputObject $o -NotePropertyName a -NotePropertyValue 1; $o | Add-Member b 2' }
        @{ Family = 'Utility'; Line = '$n = 1, 1, 2 | Tee-Object -Variable t | Get-Unique -AsString; Compare-Object $n $t -PassThru | Format-List * | Out-String' }
        @{ Family = 'aliases'; Line = '1, 1 | gu | fl; Get-ChildItem | fw -Column 3' }
        # Aliases the later 5.1 pages' NOTES and Get-Alias's example name.
        @{ Family = 'aliases'; Line = '[System.Net.ServicePointManager]::SecurityProtocol = [System.Net.SecurityProtocolType]::Tls12; Get-ChildItem | ft Name -AutoSize; $n = iex ''1''; $r = iwr ''https://x'' -UseBasicParsing; $d = compare 1 2; $e = diff 1 2 -IncludeEqual; 1 | gm -MemberType Method; $a = gal ls' }
        @{ Family = 'aliases'; Line = '1 | tee -Variable t | Out-Null; ''a'' | fhx -Encoding UTF8 | Out-Null; $s = gcs; sbp -Script x.ps1 -Line 1; 1 | epcsv ''C:\x.csv'' -NoTypeInformation -Encoding UTF8; clhy; $h = h -Count 2' }
        @{ Family = 'aliases'; Line = '$m = ipmo x -PassThru; $l = gmo -ListAvailable; $s = gsn; etsn -Session $s; si env:X 1; asnp x; rsnp x' }
        @{ Family = 'aliases'; Line = '$w = gwmi Win32_OperatingSystem; gwmi Win32_Process | rwmi; iwmi -Class Win32_Process -Name Create -ArgumentList x.exe; swmi -Class Win32_WMISetting -Arguments @{ LoggingLevel = 2 }' }
        # The rest of a fresh 5.1 session's aliases, among them the Unix
        # names 7 dropped (curl, wget, man, md, mount) and those of 5.1's
        # built-in functions.
        @{ Family = 'aliases'; Line = 'nal x Get-Date; ii ''C:\x.txt''; $c = ipcsv ''C:\x.csv''; md ''C:\y''; man Get-Date; $d = gdr C; $p = cvpa .; $v = gpv ''HKCU:\Software\x'' -Name a' }
        @{ Family = 'aliases'; Line = '[System.Net.ServicePointManager]::SecurityProtocol = [System.Net.SecurityProtocolType]::Tls12; $r = curl ''https://x'' -UseBasicParsing; $s = wget ''https://x'' -OutFile ''C:\x''; $j = sajb { 1 }; wjb $j; $o = rcjb $j; rjb $j; mount -Name X -PSProvider FileSystem -Root ''C:\''; rdr X' }
        # The built-in functions about_Built-in_Functions (5.1) lists, and
        # the aliases of Clear-Host; Get-Verb bound as its page gives it.
        @{ Family = 'functions'; Line = 'Clear-Host; cls; clear; Pause; cd..; cd\; C:; mkdir ''C:\x'' -Force | Out-Null; help Get-Date -Full; Get-Process | oss; more; prompt; ImportSystemModules' }
        @{ Family = 'functions'; Line = '$v = Get-Verb Get; ''Set'' | Get-Verb -ErrorAction Stop | Out-Null; $c = TabExpansion2 -inputScript ''Get-'' -cursorColumn 4' }
        @{ Family = 'Utility'; Line = '$n = (New-TimeSpan -Start (Get-Date) -End (Get-Date)).TotalSeconds + (Get-Culture).TextInfo.ListSeparator.Length; $h = (Get-Host).Version' }
        @{ Family = 'Security'; Line = '$s = ConvertTo-SecureString ''x'' -AsPlainText -Force; $t = ConvertFrom-SecureString $s; $c = Get-Credential -Message ''a'' -UserName ''b''' }
        @{ Family = 'Security'; Line = 'Set-ExecutionPolicy -ExecutionPolicy Bypass -Scope Process -Force; $a = Get-Acl -LiteralPath ''C:\x''; Set-Acl -LiteralPath ''C:\y'' -AclObject $a' }
        @{ Family = 'Security'; Line = '$n = (Set-AuthenticodeSignature -FilePath ''C:\x.ps1'' -Certificate ''C:\c.pfx'' -TimestampServer ''http://t'').Status' }
        @{ Family = 'Management'; Line = '$n = (Get-Service -Name ''x'' -ErrorAction SilentlyContinue).Status; gsv -DisplayName ''y'' -DependentServices' }
        @{ Family = 'Utility'; Line = 'Set-Alias -Name x -Value Get-Date; New-Alias y Get-Date -Force; $n = (Get-Alias -Name x).Definition; Clear-Variable -Name n; Remove-Variable -Name n -Scope Script' }
        @{ Family = 'Management'; Line = '$d = New-PSDrive -Name X -PSProvider FileSystem -Root ''C:\x''; $n = (Get-PSDrive -Name C).Root' }
        @{ Family = 'Management'; Line = 'if (Test-Connection -ComputerName ''x'' -Count 1 -Quiet) { Test-Connection x -TTL 64 -BufferSize 32 }' }
        @{ Family = 'Utility'; Line = '[System.Net.ServicePointManager]::SecurityProtocol = [System.Net.SecurityProtocolType]::Tls12; $r = Invoke-WebRequest -Uri ''https://x'' -UseBasicParsing -Method Get -Headers @{ a = ''b'' } -TimeoutSec 5; $j = irm ''https://x'' -Method Post -Body ''{}''' }
        @{ Family = 'Core'; Line = '$j = Start-Job -ScriptBlock { 1 } -ArgumentList 2; Wait-Job -Job $j -Timeout 5 | Receive-Job -Keep; Get-Job -State Completed | Remove-Job -Force' }
        @{ Family = 'Core'; Line = '$s = New-PSSession -ComputerName x; $n = Invoke-Command -ScriptBlock { param($a) $a } -ArgumentList 1; icm -ComputerName x { 1 } -HideComputerName; Invoke-Command -Session $s -FilePath ''C:\x.ps1''' }
        @{ Family = 'Management'; Line = '$n = Get-WmiObject -Class Win32_OperatingSystem -ComputerName . -Filter ''x''; $m = Get-CimInstance -ClassName Win32_Process -Filter ''x'' -OperationTimeoutSec 5' }
        @{ Family = 'Utility'; Line = '$n = (Get-History -Count 1).CommandLine; $e = Get-Event -SourceIdentifier x; $t = New-Object System.Timers.Timer; Register-ObjectEvent -InputObject $t -EventName Elapsed -SourceIdentifier y -Action { 1 }' }
        @{ Family = 'Utility'; Line = '$n = (New-Guid).ToString(''N'') + (New-TemporaryFile).FullName + (Get-UICulture).Name; Write-Information -MessageData ''a'' -Tags b' }
        @{ Family = 'Utility'; Line = '$h = ConvertFrom-StringData -StringData ''a = b''; $d = Import-PowerShellDataFile -LiteralPath ''C:\x.psd1''; $n = $h.ContainsKey(''a'') -or $d.ContainsKey(''b'')' }
        @{ Family = 'Host'; Line = '$n = (Start-Transcript -LiteralPath ''C:\x.log'' -Append).Length; Stop-Transcript | Out-Null' }
        @{ Family = 'Utility'; Line = '1 | Export-Clixml -LiteralPath ''C:\x.xml'' -Depth 3 -Encoding UTF8; $n = Import-Clixml -Path ''C:\x.xml'' -First 1' }
        @{ Family = 'Management'; Line = 'Stop-Service -Name x -Force -NoWait; Start-Service -Name x -PassThru | Out-Null; sasv x; Restart-Service -DisplayName y; $n = (Get-PSProvider FileSystem).Home' }
        @{ Family = 'Core'; Line = 'Invoke-Item -LiteralPath ''C:\x.txt''; Remove-Module -Name x -Force; Get-Job | Stop-Job -PassThru | Out-Null' }
        @{ Family = 'Management'; Line = 'Set-Item -Path env:X -Value 1; Clear-Item Variable:x; Set-Clipboard -Value ''a'' -Append; $n = (Get-Clipboard -Format Text -Raw) + (Get-TimeZone).Id' }
        @{ Family = 'Security'; Line = '$c = Get-PfxCertificate -FilePath ''C:\x.pfx''; $n = $c.Thumbprint + $c.GetNameInfo(''SimpleName'', $false)' }
        @{ Family = 'Utility'; Line = '$x = Select-Xml -Content ''<a/>'' -XPath ''/a''; $d = (1 | ConvertTo-Xml).DocumentElement; $s = (1 | ConvertTo-Xml -As String).Length; $f = (Get-PSCallStack)[0].Command' }
        @{ Family = 'Utility'; Line = 'Register-EngineEvent -SourceIdentifier PowerShell.Exiting -SupportEvent -Action { 1 }; New-Event x -MessageData 1 | Out-Null; $e = Wait-Event x -Timeout 1; Remove-Event -SourceIdentifier x; Get-EventSubscriber -Force | Unregister-Event -Force' }
        @{ Family = 'Management'; Line = '$k = ''HKCU:\Software\x''; Copy-ItemProperty $k ''HKCU:\Software\y'' a; mp $k ''HKCU:\Software\y'' b; Rename-ItemProperty -Path $k -Name c -NewName d; Clear-ItemProperty -LiteralPath $k -Name e' }
        @{ Family = 'Core'; Line = '$m = New-Module -Name x -ScriptBlock { function f { 1 } }; $n = $m.ExportedFunctions.Count; nmo { 1 } -ReturnResult | Out-Null; ''a'' | Format-Hex -Encoding UTF8 | Out-Null' }
        @{ Family = 'Management'; Line = 'Set-Service -Name x -StartupType Manual -Status Running -PassThru | Out-GridView -OutputMode Single | Out-Null' }
        @{ Family = 'Utility'; Line = 'Get-Process | Export-Csv -LiteralPath ''C:\x.csv'' -NoTypeInformation -Encoding UTF8; $n = Import-Csv -Path ''C:\x.csv'' -Delimiter '';''; $m = 1 | ConvertTo-Csv -NoTypeInformation | ConvertFrom-Csv -Header a' }
        @{ Family = 'Management'; Line = 'Write-EventLog -LogName Application -Source x -EventId 1 -EntryType Warning -Message m; $n = (Get-EventLog -LogName System -Newest 5 -EntryType Error).Count; $l = (Get-EventLog -List)[0].Log' }
        @{ Family = 'Management'; Line = 'Restart-Computer -ComputerName x -Wait -For PowerShell -Delay 2; Stop-Computer -Force; Rename-Computer -NewName y -Restart; Remove-PSDrive -Name X' }
        @{ Family = 'Management'; Line = 'New-Service -Name x -BinaryPathName ''C:\x.exe'' -StartupType Automatic | Suspend-Service -PassThru | Out-Null; New-EventLog -LogName x -Source y; Remove-EventLog x' }
        @{ Family = 'Utility'; Line = '$h = Get-Process | ConvertTo-Html -Property Name -Title ''a'' -PreContent ''<p>''; $f = Get-Date | ConvertTo-Html -Fragment -As List; Send-MailMessage ''a@b'' ''s'' ''b'' ''x'' -From ''c@d'' -Port 587 -UseSsl -Priority High -DeliveryNotificationOption OnSuccess, OnFailure -Encoding UTF8' }
        @{ Family = 'Security'; Line = '$c = Protect-CmsMessage -To ''cn=x'' -Content ''a''; $m = Get-CmsMessage -Content $c; $t = (Unprotect-CmsMessage -Content $c -To ''cn=x'').Length' }
        @{ Family = 'Management'; Line = 'Resume-Service x -PassThru | Out-Null; Clear-EventLog Application; Limit-EventLog -LogName x -OverflowAction OverwriteOlder -MaximumSize 64kb; $n = Get-HotFix -Id KB1; Set-TimeZone -Id UTC -PassThru' }
        @{ Family = 'Utility'; Line = '$b = Set-PSBreakpoint -Script x.ps1 -Line 1, 5 -Column 2; $b | Disable-PSBreakpoint -PassThru | Enable-PSBreakpoint; Get-PSBreakpoint -Type Line, Command | Remove-PSBreakpoint; Remove-PSBreakpoint -Id 2' }
        @{ Family = 'Utility'; Line = '$h = Import-LocalizedData -FileName x -UICulture en-US; $n = $h.ContainsKey(''a''); $t = (Get-TypeData -TypeName System.DateTime).Members; Get-Process | Format-Custom -Depth 2 Name' }
        @{ Family = 'Utility'; Line = 'Update-TypeData -TypeName System.DateTime -MemberType ScriptProperty -MemberName Q -Value { 1 } -Force; Update-FormatData -PrependPath ''C:\x.format.ps1xml''; Get-TypeData System.DateTime | Remove-TypeData; $f = (Get-FormatData x).TypeName' }
        @{ Family = 'Utility'; Line = 'Export-Alias ''C:\a.csv'' -As Script -NoClobber; $n = (Import-Alias ''C:\a.csv'' -Force -PassThru).Definition; Clear-RecycleBin C -Force; Get-Process x | Debug-Process' }
        @{ Family = 'Management'; Line = 'Start-Transaction -Timeout 2 -RollbackPreference Never; Use-Transaction { 1 } -UseTransaction; $n = (Get-Transaction).SubscriberCount; Undo-Transaction; Checkpoint-Computer ''a'' MODIFY_SETTINGS; Restore-Computer 253 -Confirm' }
        @{ Family = 'Management'; Line = 'Invoke-WmiMethod -Path Win32_Process -Name Create -ArgumentList ''x.exe''; Get-WmiObject Win32_Process | Remove-WmiObject; Set-WmiInstance -Class Win32_WMISetting -Arguments @{ LoggingLevel = 2 }; Register-WmiEvent Win32_ProcessStartTrace y' }
        @{ Family = 'Management'; Line = '$p = New-WebServiceProxy ''http://x/s.asmx?WSDL'' Calc WSProxy -UseDefaultCredential; $q = New-WebServiceProxy -WSDL ''C:\s.wsdl'' -NS x -FN y -Cred u' }
        @{ Family = 'Management'; Line = 'Add-Computer -DomainName d -Credential ''d\a'' -Restart; Remove-Computer ''d\a'' -WorkgroupName W -Force; if (Test-ComputerSecureChannel -Server x) { Get-ControlPanelItem -Name ''*Fire*'' | Show-ControlPanelItem }' }
        @{ Family = 'Utility'; Line = 'Trace-Command -Name Metadata, ParameterBinding -Expression { 1 } -PSHost -Option ExecutionFlow; Set-TraceSource ParameterBinding -RemoveListener Host; $n = (Get-TraceSource -Name ''*provider*'')[0].Name; Get-FormatData x | Export-FormatData -Path ''C:\a.ps1xml''' }
        @{ Family = 'Utility'; Line = '''a'' | Out-Printer ''p''; $c = Show-Command Get-Process -Height 700 -PassThru; $r = (Get-Runspace -Id 1).InstanceId; Debug-Runspace -Name x; Enable-RunspaceDebug -BreakAll; $h = Update-List -Remove 43 -Add 42; $n = $h.Count' }
        @{ Family = 'Security'; Line = '$f = (New-FileCatalog -Path ''C:\m'' -CatalogFilePath ''C:\m.cat'' -CatalogVersion 2).FullName; $s = Test-FileCatalog ''C:\m.cat'' ''C:\m'' -Detailed' }
        @{ Family = 'Utility'; Line = '$n = (''Evan Narvaez'' | Convert-String -Example ''Patti Fuller=Fuller, P.'').Length; $o = ''Hello World'' | ConvertFrom-String -Delimiter ''ll'' -PropertyNames A, B' }
        @{ Family = 'Utility'; Line = '$s = $null; $m = Import-PSSession -Session $s -CommandName Get-Date -AllowClobber -Prefix R; $n = $m.ExportedFunctions.Count; $f = (Export-PSSession $s M -Encoding UTF8 -CommandType Cmdlet).FullName' }
    ) {
        # Counted: Pester takes a list of one finding for none.
        (Get-LineFindings $Line).Count | Should -Be 0
    }

    It 'reports <Call> in <Line> (<Family>)' -ForEach @(
        @{ Family = 'Core'; Line = 'New-ModuleManifest -Path ''C:\x.psd1'' -Prerelease beta'
            Call = 'New-ModuleManifest -Prerelease'; Problem = 'New-ModuleManifest has no parameter -Prerelease \(PowerShell 7''s has\)' }
        @{ Family = 'Core'; Line = 'New-ModuleManifest -Path ''C:\x.psd1'' -ProcessorArchitecture Arm64'
            Call = 'New-ModuleManifest -ProcessorArchitecture Arm64'; Problem = 'ProcessorArchitecture \(.*\); ''Arm64'' is none of them' }
        @{ Family = 'Core'; Line = 'Debug-Job -Id 3 -BreakAll'
            Call = 'Debug-Job -BreakAll'; Problem = 'Debug-Job has no parameter -BreakAll' }
        # 5.1's Resume-Job has no Force, Suspend-Job has.
        @{ Family = 'Core'; Line = 'Resume-Job -Name x -Force'
            Call = 'Resume-Job -Force'; Problem = 'Resume-Job has no parameter -Force' }
        @{ Family = 'Diagnostics'; Line = '$l = Get-Counter -ListSet Memory -MaxSamples 2'
            Call = 'Get-Counter'; Problem = 'no parameter set of Windows PowerShell 5.1''s Get-Counter takes -ListSet -MaxSamples together' }
        @{ Family = 'Core'; Line = '$o = New-PSSessionOption -ProxyAccessType Manual'
            Call = 'New-PSSessionOption -ProxyAccessType Manual'; Problem = 'ProxyAccessType \(.*\); ''Manual'' is none of them' }
        # What New-PSSessionOption writes has .NET Framework's members.
        @{ Family = 'Core'; Line = '$n = (New-PSSessionOption).OpenTimeout.TotalNanoseconds'
            Call = '(New-PSSessionOption).OpenTimeout.TotalNanoseconds'; Problem = 'TotalNanoseconds on System.TimeSpan' }
        @{ Family = 'Diagnostics'; Line = 'New-WinEvent -ProviderName x -Id 1 -Version ''v2'''
            Call = 'New-WinEvent -Version ''v2'''; Problem = 'takes a System.Byte; ''v2'' does not read as a number' }
        @{ Family = 'CimCmdlets'; Line = '$o = New-CimSessionOption -Protocol WinRM'
            Call = 'New-CimSessionOption -Protocol WinRM'; Problem = 'ProtocolType \(Dcom, Default, Wsman\); ''WinRM'' is none of them' }
        # Set-CimInstance's sets keep Query and InputObject apart.
        @{ Family = 'CimCmdlets'; Line = 'Set-CimInstance -Query ''q'' -InputObject (Get-CimInstance -ClassName x) -Property @{ a = 1 }'
            Call = 'Set-CimInstance'; Problem = 'no parameter set of Windows PowerShell 5.1''s Set-CimInstance takes -InputObject -Property -Query together' }
        # 7's Enter-PSHostProcess also takes a pipe name.
        @{ Family = 'Core'; Line = 'Enter-PSHostProcess -CustomPipeName x'
            Call = 'Enter-PSHostProcess -CustomPipeName'; Problem = 'Enter-PSHostProcess has no parameter -CustomPipeName \(PowerShell 7''s has\)' }
        @{ Family = 'WSMan'; Line = '$o = New-WSManSessionOption -ProxyAccessType IEConfig'
            Call = 'New-WSManSessionOption -ProxyAccessType IEConfig'; Problem = 'ProxyAccessType \(ProxyIEConfig, .*\); ''IEConfig'' is none of them' }
        # What Get-WSManInstance writes has .NET Framework's members.
        @{ Family = 'WSMan'; Line = '$n = (Get-WSManInstance -ResourceURI winrm/config).SelectNodesAsync(''x'')'
            Call = '(Get-WSManInstance -ResourceURI winrm/config).SelectNodesAsync'; Problem = 'no instance method SelectNodesAsync on System.Xml.XmlElement' }
        # Remove-WSManInstance takes a resource and a selector set, no more.
        @{ Family = 'WSMan'; Line = 'Remove-WSManInstance winrm/config/Listener @{ a = 1 } x'
            Call = 'Remove-WSManInstance x'; Problem = 'takes 2 arguments without a parameter name here \(ResourceURI, SelectorSet\)' }
        @{ Family = 'Diagnostics'; Line = '$s = Import-Counter -Path ''C:\x.blg'' -Summary -MaxSamples 5'
            Call = 'Import-Counter'; Problem = 'no parameter set of Windows PowerShell 5.1''s Import-Counter takes -MaxSamples -Path -Summary together' }
        @{ Family = 'CimCmdlets'; Line = 'Register-CimIndicationEvent -ClassName x -MaxTriggerCount ''once'''
            Call = 'Register-CimIndicationEvent -MaxTriggerCount ''once'''; Problem = '''once'' does not read as a number' }
        @{ Family = 'Core'; Line = '$r = Receive-PSSession -Id 1 -OutTarget Pipeline'
            Call = 'Receive-PSSession -OutTarget Pipeline'; Problem = 'OutTarget \(Default, Host, Job\); ''Pipeline'' is none of them' }
        @{ Family = 'Core'; Line = 'Register-PSSessionConfiguration -Name x -ThreadApartmentState Single'
            Call = 'Register-PSSessionConfiguration -ThreadApartmentState Single'; Problem = 'ApartmentState \(.*\); ''Single'' is none of them' }
        # Only Register-PSSessionConfiguration picks the process's bitness.
        @{ Family = 'Core'; Line = 'Set-PSSessionConfiguration -Name x -ProcessorArchitecture x86'
            Call = 'Set-PSSessionConfiguration -ProcessorArchitecture'; Problem = 'Set-PSSessionConfiguration has no parameter -ProcessorArchitecture' }
        # What Export-Console writes has .NET Framework's members.
        @{ Family = 'Core'; Line = '$n = (Export-Console -Path ''C:\x.psc1'').CreateAsSymbolicLink(''C:\y'')'
            Call = '(Export-Console -Path ''C:\x.psc1'').CreateAsSymbolicLink'; Problem = 'no instance method CreateAsSymbolicLink on System.IO.FileInfo' }
        @{ Family = 'Core'; Line = 'New-PSSessionConfigurationFile -Path ''C:\x.pssc'' -LanguageMode Full'
            Call = 'New-PSSessionConfigurationFile -LanguageMode Full'; Problem = 'PSLanguageMode \(.*\); ''Full'' is none of them' }
        @{ Family = 'Core'; Line = 'New-PSRoleCapabilityFile -Path ''C:\x.psrc'' -EnvironmentVariables ''a=b'''
            Call = 'New-PSRoleCapabilityFile -EnvironmentVariables ''a=b'''; Problem = 'a string is not one' }
        # 7's parameters on 5.1's remoting and help cmdlets: its SSH
        # sessions and Update-Help's scope.
        @{ Family = 'Core'; Line = '$s = New-PSSession -HostName x'
            Call = 'New-PSSession -HostName'; Problem = 'New-PSSession has no parameter -HostName \(PowerShell 7''s has\)' }
        @{ Family = 'Core'; Line = 'Enter-PSSession -HostName x'
            Call = 'Enter-PSSession -HostName'; Problem = 'Enter-PSSession has no parameter -HostName \(PowerShell 7''s has\)' }
        @{ Family = 'Core'; Line = 'Update-Help -Module x -Scope CurrentUser'
            Call = 'Update-Help -Scope'; Problem = 'Update-Help has no parameter -Scope \(PowerShell 7''s has\)' }
        @{ Family = 'Core'; Line = '$s = Get-PSSession -State Connected'
            Call = 'Get-PSSession -State Connected'; Problem = 'SessionFilterState \(All, Opened, Disconnected, Closed, Broken\); ''Connected'' is none of them' }
        @{ Family = 'Core'; Line = 'Get-Help Get-Date -Full -Online'
            Call = 'Get-Help'; Problem = 'no parameter set of Windows PowerShell 5.1''s Get-Help takes -Full -Online together' }
        # r is Invoke-History in 5.1, which takes one argument.
        @{ Family = 'Core'; Line = 'r 1 2'
            Call = 'Invoke-History 2'; Problem = 'takes 1 arguments without a parameter name here \(Id\)' }
        @{ Family = 'Diagnostics'; Line = '$e = Get-WinEvent -LogName System -MaxEvents ''all'''
            Call = 'Get-WinEvent -MaxEvents ''all'''; Problem = '''all'' does not read as a number' }
        @{ Family = 'CimCmdlets'; Line = 'Invoke-CimMethod -ClassName Win32_Process -MethodName Create -Arguments ''CommandLine=a'''
            Call = 'Invoke-CimMethod -Arguments ''CommandLine=a'''; Problem = 'a string is not one' }
        @{ Family = 'CimCmdlets'; Line = '$c = New-CimSession -ComputerName x -Authentication Ntlm'
            Call = 'New-CimSession -Authentication Ntlm'; Problem = 'PasswordAuthenticationMechanism \(.*\); ''Ntlm'' is none of them' }
        # WSMan's enumeration lacks the remoting cmdlets' implicit credential.
        @{ Family = 'WSMan'; Line = 'Test-WSMan -ComputerName x -Authentication NegotiateWithImplicitCredential'
            Call = 'Test-WSMan -Authentication NegotiateWithImplicitCredential'; Problem = 'AuthenticationMechanism \(None, .*\); ''NegotiateWithImplicitCredential'' is none of them' }
        # 7's parameters, on cmdlets of each module 5.1 has.
        @{ Family = 'Core'; Line = '$n = 1, 2 | ForEach-Object -Parallel { $_ }'
            Call = 'ForEach-Object -Parallel'; Problem = 'ForEach-Object has no parameter -Parallel \(PowerShell 7''s has\), so 5.1 stops with "A parameter cannot be found' }
        # 5.1 takes any unambiguous prefix; -Not begins four of its switches.
        @{ Family = 'Core'; Line = '$n = 1, 2 | Where-Object -Not Length'
            Call = 'Where-Object -Not'; Problem = '-Not is ambiguous for Windows PowerShell 5.1''s Where-Object: NotLike/INotLike, NotMatch/INotMatch' }
        @{ Family = 'Management'; Line = '$n = Split-Path -Path ''C:\a\b.txt'' -LeafBase'
            Call = 'Split-Path -LeafBase'; Problem = 'Split-Path has no parameter -LeafBase \(PowerShell 7''s has\)' }
        @{ Family = 'Management'; Line = '$n = Get-ChildItem -LiteralPath $env:TEMP -FollowSymlink'
            Call = 'Get-ChildItem -FollowSymlink'; Problem = 'Get-ChildItem has no parameter -FollowSymlink' }
        # 7 gave -FilePath the alias Path.
        @{ Family = 'Management'; Line = 'Start-Process -Path ''a.exe'''
            Call = 'Start-Process -Path'; Problem = 'Start-Process has no parameter -Path \(PowerShell 7''s has\)' }
        @{ Family = 'Management'; Line = 'if (Test-Path -LiteralPath ''C:\x'' -PathType File) { }'
            Call = 'Test-Path -PathType File'; Problem = 'TestPathType \(Any, Container, Leaf\); ''File'' is none of them' }
        @{ Family = 'Management'; Line = 'Set-Content -LiteralPath ''C:\x'' -Value 1 -AsByteStream'
            Call = 'Set-Content -AsByteStream'; Problem = 'Set-Content has no parameter -AsByteStream' }
        # What a cmdlet of the table writes has .NET Framework's members.
        @{ Family = 'Management'; Line = '$n = (Split-Path ''C:\a\b'' -Leaf).Contains(''b'', [System.StringComparison]::Ordinal)'
            Call = '(Split-Path ''C:\a\b'' -Leaf).Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        @{ Family = 'Utility'; Line = '$n = 3, 1 | Sort-Object -Top 1'
            Call = 'Sort-Object -Top'; Problem = 'Sort-Object has no parameter -Top' }
        @{ Family = 'Utility'; Line = '$n = 3, 1 | Select-Object -SkipIndex 0'
            Call = 'Select-Object -SkipIndex'; Problem = 'Select-Object has no parameter -SkipIndex' }
        @{ Family = 'Utility'; Line = '$n = 3, 1 | Measure-Object -StandardDeviation'
            Call = 'Measure-Object -StandardDeviation'; Problem = 'Measure-Object has no parameter -StandardDeviation' }
        @{ Family = 'Utility'; Line = '$n = Get-Date -AsUTC'
            Call = 'Get-Date -AsUTC'; Problem = 'Get-Date has no parameter -AsUTC' }
        @{ Family = 'Utility'; Line = 'Write-Host ''a'' -ForegroundColor Purple'
            Call = 'Write-Host -ForegroundColor Purple'; Problem = 'System.ConsoleColor \(Black, .*\); ''Purple'' is none of them' }
        @{ Family = 'Utility'; Line = '$n = (Get-Date -Format ''o'').Contains(''T'', [System.StringComparison]::Ordinal)'
            Call = '(Get-Date -Format ''o'').Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        @{ Family = 'Security'; Line = '$n = Get-ExecutionPolicy -Scope Everywhere'
            Call = 'Get-ExecutionPolicy -Scope Everywhere'; Problem = 'ExecutionPolicyScope \(.*\); ''Everywhere'' is none of them' }
        @{ Family = 'Utility'; Line = '$n = ''{}'' | ConvertFrom-Json -AsHashtable'
            Call = 'ConvertFrom-Json -AsHashtable'; Problem = 'ConvertFrom-Json has no parameter -AsHashtable \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = 'Start-Sleep -Duration ([timespan]::FromSeconds(1))'
            Call = 'Start-Sleep -Duration'; Problem = 'Start-Sleep has no parameter -Duration' }
        @{ Family = 'Management'; Line = '$n = (Get-Process -Id $PID).WaitForExitAsync()'
            Call = '(Get-Process -Id $PID).WaitForExitAsync'; Problem = 'no instance method WaitForExitAsync on System.Diagnostics.Process' }
        @{ Family = 'Archive'; Line = 'Expand-Archive -LiteralPath ''C:\a.zip'' -DestinationPath ''C:\b'' -PassThru'
            Call = 'Expand-Archive -PassThru'; Problem = 'Expand-Archive has no parameter -PassThru' }
        @{ Family = 'Utility'; Line = '$n = ''a'' | Select-String -Pattern ''a'' -Raw'
            Call = 'Select-String -Raw'; Problem = 'Select-String has no parameter -Raw \(PowerShell 7''s has\)' }
        # 5.1's sets keep -Force and -Update apart.
        @{ Family = 'Archive'; Line = 'Compress-Archive -Path ''C:\a'' -DestinationPath ''C:\b.zip'' -Force -Update'
            Call = 'Compress-Archive'; Problem = 'no parameter set of Windows PowerShell 5.1''s Compress-Archive takes -DestinationPath -Force -Path -Update together' }
        @{ Family = 'Core'; Line = 'Import-Module -Name x -SkipEditionCheck'
            Call = 'Import-Module -SkipEditionCheck'; Problem = 'Import-Module has no parameter -SkipEditionCheck \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = 'Get-ChildItem | Format-Table -RepeatHeader'
            Call = 'Format-Table -RepeatHeader'; Problem = 'Format-Table has no parameter -RepeatHeader' }
        @{ Family = 'Utility'; Line = '$n = 1, 2 | Get-Random -Shuffle'
            Call = 'Get-Random -Shuffle'; Problem = 'Get-Random has no parameter -Shuffle' }
        @{ Family = 'Utility'; Line = '$n = ''a'', ''A'' | Get-Unique -CaseInsensitive'
            Call = 'Get-Unique -CaseInsensitive'; Problem = 'Get-Unique has no parameter -CaseInsensitive' }
        # 5.1's Tee-Object appends to a file only.
        @{ Family = 'Utility'; Line = '$n = 1 | Tee-Object -Variable t -Append'
            Call = 'Tee-Object'; Problem = 'no parameter set of Windows PowerShell 5.1''s Tee-Object takes -Append -Variable together' }
        @{ Family = 'Security'; Line = '$s = Read-Host -AsSecureString; $t = ConvertFrom-SecureString $s -AsPlainText'
            Call = 'ConvertFrom-SecureString -AsPlainText'; Problem = 'ConvertFrom-SecureString has no parameter -AsPlainText \(PowerShell 7''s has\)' }
        # 5.1 converts no text to a SecureString.
        @{ Family = 'Security'; Line = '$t = ConvertFrom-SecureString -SecureString ''plain'''
            Call = 'ConvertFrom-SecureString -SecureString ''plain'''; Problem = 'a string is not one' }
        @{ Family = 'Security'; Line = '$c = Get-Credential -Title ''a'' -Message ''b'''
            Call = 'Get-Credential -Title'; Problem = 'Get-Credential has no parameter -Title' }
        @{ Family = 'Security'; Line = 'Set-ExecutionPolicy -ExecutionPolicy Everything -Scope Process'
            Call = 'Set-ExecutionPolicy -ExecutionPolicy Everything'; Problem = 'ExecutionPolicy \(.*\); ''Everything'' is none of them' }
        @{ Family = 'Utility'; Line = 'Get-Process | Export-Csv -Path ''C:\x.csv'' -UseQuotes Never'
            Call = 'Export-Csv -UseQuotes'; Problem = 'Export-Csv has no parameter -UseQuotes' }
        @{ Family = 'Utility'; Line = '$n = Get-Culture -Name ''de-DE'''
            Call = 'Get-Culture -Name'; Problem = 'Get-Culture has no parameter -Name' }
        # 7 renamed ComputerName TargetName and added TCP tests.
        @{ Family = 'Management'; Line = '$n = Test-Connection -TargetName ''x'' -Count 1'
            Call = 'Test-Connection -TargetName'; Problem = 'Test-Connection has no parameter -TargetName \(PowerShell 7''s has\)' }
        @{ Family = 'Management'; Line = '$n = Test-Connection ''x'' -TcpPort 443'
            Call = 'Test-Connection -TcpPort'; Problem = 'Test-Connection has no parameter -TcpPort' }
        @{ Family = 'Utility'; Line = '$r = Invoke-WebRequest -Uri ''https://x'' -SkipCertificateCheck'
            Call = 'Invoke-WebRequest -SkipCertificateCheck'; Problem = 'Invoke-WebRequest has no parameter -SkipCertificateCheck' }
        @{ Family = 'Utility'; Line = '$r = Invoke-RestMethod -Uri ''https://x'' -Method Connect'
            Call = 'Invoke-RestMethod -Method Connect'; Problem = 'WebRequestMethod \(.*\); ''Connect'' is none of them' }
        @{ Family = 'Core'; Line = '$j = Start-Job -ScriptBlock { 1 } -WorkingDirectory ''C:\'''
            Call = 'Start-Job -WorkingDirectory'; Problem = 'Start-Job has no parameter -WorkingDirectory' }
        @{ Family = 'Core'; Line = '$j = Get-Job -State Done'
            Call = 'Get-Job -State Done'; Problem = 'JobState \(.*\); ''Done'' is none of them' }
        @{ Family = 'Core'; Line = 'Remove-Job -State Completed -Force'
            Call = 'Remove-Job'; Problem = 'no parameter set of Windows PowerShell 5.1''s Remove-Job takes -Force -State together' }
        @{ Family = 'Core'; Line = 'Invoke-Command -HostName x -ScriptBlock { 1 }'
            Call = 'Invoke-Command -HostName'; Problem = 'Invoke-Command has no parameter -HostName \(PowerShell 7''s has\)' }
        @{ Family = 'Core'; Line = 'Invoke-Command -ScriptBlock { 1 } -Authentication Kerberos5'
            Call = 'Invoke-Command -Authentication Kerberos5'; Problem = 'AuthenticationMechanism \(.*\); ''Kerberos5'' is none of them' }
        @{ Family = 'CimCmdlets'; Line = '$n = Get-CimInstance -ClassName Win32_Process -OperationTimeoutSec ''1s'''
            Call = 'Get-CimInstance -OperationTimeoutSec ''1s'''; Problem = '''1s'' does not read as a number' }
        @{ Family = 'Utility'; Line = '$h = ''a = b'' | ConvertFrom-StringData -Delimiter '':'''
            Call = 'ConvertFrom-StringData -Delimiter'; Problem = 'ConvertFrom-StringData has no parameter -Delimiter \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = '$g = New-Guid -Empty'
            Call = 'New-Guid -Empty'; Problem = 'New-Guid has no parameter -Empty' }
        @{ Family = 'Host'; Line = 'Start-Transcript -Path ''C:\x.log'' -UseMinimalHeader'
            Call = 'Start-Transcript -UseMinimalHeader'; Problem = 'Start-Transcript has no parameter -UseMinimalHeader' }
        # What those cmdlets write has .NET Framework's members.
        @{ Family = 'Utility'; Line = '$n = (New-TemporaryFile).CreateAsSymbolicLink(''C:\x'')'
            Call = '(New-TemporaryFile).CreateAsSymbolicLink'; Problem = 'no instance method CreateAsSymbolicLink on System.IO.FileInfo' }
        # 5.1's Stop-Service has NoWait, its Restart-Service not.
        @{ Family = 'Management'; Line = 'Restart-Service -Name x -NoWait'
            Call = 'Restart-Service -NoWait'; Problem = 'Restart-Service has no parameter -NoWait' }
        @{ Family = 'Security'; Line = '$c = Get-PfxCertificate -FilePath ''C:\x.pfx'' -NoPromptForPassword'
            Call = 'Get-PfxCertificate -NoPromptForPassword'; Problem = 'Get-PfxCertificate has no parameter -NoPromptForPassword' }
        @{ Family = 'Management'; Line = '$n = Get-Clipboard -Format Video'
            Call = 'Get-Clipboard -Format Video'; Problem = 'ClipboardFormat \(Text, FileDropList, Image, Audio\); ''Video'' is none of them' }
        # What a cmdlet writes may hang on a parameter's value.
        @{ Family = 'Utility'; Line = '$n = (1 | ConvertTo-Xml -As String).Contains(''a'', [System.StringComparison]::Ordinal)'
            Call = '(1 | ConvertTo-Xml -As String).Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        # Without names, 5.1 takes Path, Destination and Name, no more.
        @{ Family = 'Management'; Line = 'Move-ItemProperty ''HKCU:\Software\x'' ''HKCU:\Software\y'' a b'
            Call = 'Move-ItemProperty b'; Problem = 'takes 3 arguments without a parameter name here \(Path, Destination, Name\)' }
        @{ Family = 'Utility'; Line = 'Format-Hex -Path ''C:\x.bin'' -Count 16'
            Call = 'Format-Hex -Count'; Problem = 'Format-Hex has no parameter -Count' }
        @{ Family = 'Management'; Line = 'Set-Service -Name x -SecurityDescriptorSddl ''D:'''
            Call = 'Set-Service -SecurityDescriptorSddl'; Problem = 'Set-Service has no parameter -SecurityDescriptorSddl' }
        @{ Family = 'Utility'; Line = '$n = 1 | Out-GridView -OutputMode Many'
            Call = 'Out-GridView -OutputMode Many'; Problem = 'OutputModeOption \(None, Single, Multiple\); ''Many'' is none of them' }
        @{ Family = 'Utility'; Line = '$n = (Measure-Command { }).TotalNanoseconds'
            Call = '(Measure-Command { }).TotalNanoseconds'; Problem = 'TotalNanoseconds on System.TimeSpan' }
        @{ Family = 'aliases'; Line = '$n = ls -LiteralPath $env:TEMP -FollowSymlink'
            Call = 'Get-ChildItem -FollowSymlink'; Problem = 'Get-ChildItem has no parameter -FollowSymlink' }
        @{ Family = 'aliases'; Line = '$r = iwr ''https://x'' -SkipCertificateCheck'
            Call = 'Invoke-WebRequest -SkipCertificateCheck'; Problem = 'Invoke-WebRequest has no parameter -SkipCertificateCheck \(PowerShell 7''s has\)' }
        # An alias of 7 for a command 5.1 lacks stops 5.1, and so does one
        # for a command 5.1 has under no such alias (SevenAlias: one that 7
        # on Windows has, added to a copy of this 7's aliases); one for a
        # CimCmdlets command that no 5.1 page names is not known to be 5.1's.
        @{ Family = 'aliases'; Line = '$e = gerr -Newest 1'
            Call = 'gerr'; Problem = 'gerr is PowerShell 7''s alias of Get-Error, which Windows PowerShell 5.1 lacks, so 5.1 stops with "The term ''gerr'' is not recognized' }
        @{ Family = 'aliases'; Line = '$t = gcb'; SevenAlias = @{ gcb = 'Get-Clipboard' }
            Call = 'gcb'; Problem = 'gcb is PowerShell 7''s alias of Get-Clipboard, which Windows PowerShell 5.1 has under no such alias .*not recognized.*; write Get-Clipboard' }
        @{ Family = 'aliases'; Line = '$c = gcls Win32_Process'; SevenAlias = @{ gcls = 'Get-CimClass' }
            Call = 'gcls'; Problem = 'gcls is PowerShell 7''s alias of Get-CimClass, which no Windows PowerShell 5.1 page .* names among 5.1''s aliases, so what 5.1 runs for it is not known; write Get-CimClass' }
        # 5.1's Get-Verb is a function of one parameter; 7's a cmdlet.
        @{ Family = 'functions'; Line = '$v = Get-Verb -Group Security'
            Call = 'Get-Verb -Group'; Problem = 'Get-Verb has no parameter -Group \(PowerShell 7''s has\)' }
        @{ Family = 'functions'; Line = '$v = Get-Verb Get Set'
            Call = 'Get-Verb Set'; Problem = 'takes 1 arguments without a parameter name here \(verb\); Set is the 2nd' }
        @{ Family = 'functions'; Line = 'cd~'
            Call = 'cd~'; Problem = 'cd~ is a built-in function of PowerShell 7 that Windows PowerShell 5.1 lacks' }
        # A command 5.1 lacks is named as 7's; one of 5.1's that the table
        # holds no row for (Without: a row taken out of a copy of the table)
        # says so; one neither has is not in the table.
        @{ Family = 'Utility'; Line = '$n = ''a'', ''b'' | Join-String -Separator '','''
            Call = 'Join-String'; Problem = 'a command of PowerShell 7''s Microsoft.PowerShell.Utility that Windows PowerShell 5.1 lacks, so 5.1 stops with "The term ''Join-String'' is not recognized' }
        @{ Family = 'Management'; Line = '$p = New-WebServiceProxy -Uri ''http://x/s.asmx'''; Without = 'New-WebServiceProxy'
            Call = 'New-WebServiceProxy'; Problem = 'a command of Windows PowerShell 5.1''s Microsoft.PowerShell.Management, but the check''s table .* does not hold its 5.1 parameters' }
        # 5.1's New-WebServiceProxy takes one kind of credential, and no
        # timeout (7 has no such cmdlet at all).
        @{ Family = 'Management'; Line = '$p = New-WebServiceProxy -Uri ''http://x/s.asmx'' -Credential u -UseDefaultCredential'
            Call = 'New-WebServiceProxy'; Problem = 'no parameter set of Windows PowerShell 5.1''s New-WebServiceProxy takes -Credential -Uri -UseDefaultCredential together' }
        @{ Family = 'Management'; Line = '$p = New-WebServiceProxy ''http://x/s.asmx'' -Timeout 5'
            Call = 'New-WebServiceProxy -Timeout'; Problem = 'New-WebServiceProxy has no parameter -Timeout, so 5.1 stops' }
        @{ Family = 'none'; Line = 'Invoke-Frobnicate ''C:\x'''
            Call = 'Invoke-Frobnicate'; Problem = 'neither a function of the script nor in the table of Windows PowerShell 5.1''s commands' }
        # 7's New-Service sets a security descriptor; 5.1's has no such parameter.
        @{ Family = 'Management'; Line = 'New-Service -Name x -BinaryPathName ''C:\x.exe'' -SecurityDescriptorSddl ''D:'''
            Call = 'New-Service -SecurityDescriptorSddl'; Problem = 'New-Service has no parameter -SecurityDescriptorSddl' }
        @{ Family = 'Management'; Line = 'Write-EventLog -LogName Application -Source x -EventId 1 -EntryType Info -Message m'
            Call = 'Write-EventLog -EntryType Info'; Problem = 'EventLogEntryType \(Error, .*\); ''Info'' is none of them' }
        @{ Family = 'Utility'; Line = 'Get-Date | ConvertTo-Html -Fragment -Meta @{ a = ''b'' }'
            Call = 'ConvertTo-Html -Meta'; Problem = 'ConvertTo-Html has no parameter -Meta \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = 'Send-MailMessage -To ''a@b'' -From ''c@d'' -Subject ''s'' -ReplyTo ''e@f'''
            Call = 'Send-MailMessage -ReplyTo'; Problem = 'Send-MailMessage has no parameter -ReplyTo \(PowerShell 7''s has\)' }
        @{ Family = 'Management'; Line = 'Limit-EventLog -LogName x -OverflowAction Overwrite'
            Call = 'Limit-EventLog -OverflowAction Overwrite'; Problem = 'OverflowAction \(.*\); ''Overwrite'' is none of them' }
        @{ Family = 'Utility'; Line = 'Set-PSBreakpoint -Script x.ps1 -Line 1 -Runspace ([runspace]::DefaultRunspace)'
            Call = 'Set-PSBreakpoint -Runspace'; Problem = 'Set-PSBreakpoint has no parameter -Runspace \(PowerShell 7''s has\)' }
        # What those cmdlets write has .NET Framework's members.
        @{ Family = 'Utility'; Line = '$n = (Set-Date -Adjust ''0:1:0'' -WhatIf).Microsecond'
            Call = '(Set-Date -Adjust ''0:1:0'' -WhatIf).Microsecond'; Problem = 'Microsecond on System.DateTime' }
        # 7 gave LiteralPath the alias LP.
        @{ Family = 'Utility'; Line = 'Export-Alias -LP ''C:\a.csv'''
            Call = 'Export-Alias -LP'; Problem = 'Export-Alias has no parameter -LP \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = 'Update-TypeData -TypeName System.DateTime -MemberType Frob -MemberName Q -Value 1'
            Call = 'Update-TypeData -MemberType Frob'; Problem = 'PSMemberTypes \(.*\); ''Frob'' is none of them' }
        @{ Family = 'Management'; Line = 'Restore-Computer -RestorePoint latest'
            Call = 'Restore-Computer -RestorePoint latest'; Problem = '''latest'' does not read as a number' }
        @{ Family = 'Management'; Line = 'Start-Transaction -RollbackPreference Always'
            Call = 'Start-Transaction -RollbackPreference Always'; Problem = 'RollbackSeverity \(.*\); ''Always'' is none of them' }
        @{ Family = 'Management'; Line = 'Set-WmiInstance -Class Win32_WMISetting -Arguments ''LoggingLevel=2'''
            Call = 'Set-WmiInstance -Arguments ''LoggingLevel=2'''; Problem = 'takes a System.Collections.Hashtable; a string is not one' }
        @{ Family = 'Utility'; Line = 'Debug-Runspace -Id 2 -BreakAll'
            Call = 'Debug-Runspace -BreakAll'; Problem = 'Debug-Runspace has no parameter -BreakAll \(PowerShell 7''s has\)' }
        @{ Family = 'Utility'; Line = 'Show-Command -Name Get-Process -Height tall'
            Call = 'Show-Command -Height tall'; Problem = '''tall'' does not read as a number' }
        @{ Family = 'Security'; Line = '$f = (New-FileCatalog -CatalogFilePath ''C:\m.cat'' -Path ''C:\m'').CreateAsSymbolicLink(''C:\x'')'
            Call = '(New-FileCatalog -CatalogFilePath ''C:\m.cat'' -Path ''C:\m'').CreateAsSymbolicLink'; Problem = 'no instance method CreateAsSymbolicLink on System.IO.FileInfo' }
        @{ Family = 'Utility'; Line = '$s = $null; Import-PSSession -Session $s -CommandType Everything'
            Call = 'Import-PSSession -CommandType Everything'; Problem = 'CommandTypes \(.*\); ''Everything'' is none of them' }
    ) {
        $table = $script:FrameworkApiCmdlets
        if ($Without) {
            $script:FrameworkApiCmdlets = $table.Clone()
            $script:FrameworkApiCmdlets.Remove($Without)
            $table.ContainsKey($Without) | Should -BeTrue -Because 'the row taken out is one the table holds'
        }
        $seven = Get-SevenCommands
        if ($SevenAlias) {
            $script:FrameworkApiSevenCommands = $seven.Clone()
            $script:FrameworkApiSevenCommands.Aliases = $seven.Aliases.Clone()
            foreach ($alias in $SevenAlias.GetEnumerator()) { $script:FrameworkApiSevenCommands.Aliases[$alias.Key] = $alias.Value }
        }
        try { $findings = Get-LineFindings $Line } finally { $script:FrameworkApiCmdlets = $table; $script:FrameworkApiSevenCommands = $seven }
        $findings.Count | Should -Be 1
        $findings[0].Line | Should -Be 1
        $findings[0].Call | Should -BeExactly $Call
        $findings[0].Problem | Should -Match $Problem
    }

    # The table's rows are read from the data file: every 5.1 module holds
    # the commands its page lists, and every row is a command of one of them.
    It 'holds each row''s cmdlet among the commands of 5.1''s modules' {
        $script:FrameworkApiCmdlets.Count | Should -BeGreaterThan 20
        foreach ($name in $script:FrameworkApiCmdlets.Keys) { $script:FrameworkApiCommandModules[$name] | Should -Not -BeNullOrEmpty -Because $name }
        $script:FrameworkApiCommandModules['Get-WmiObject'] | Should -Be 'Microsoft.PowerShell.Management'
        $script:FrameworkApiCommandModules['Join-String'] | Should -BeNullOrEmpty
    }

    # Each alias stands for a command 5.1 has: one of its modules' or one of
    # its built-in functions, which are none of its modules' commands.
    It 'holds each alias''s command among 5.1''s commands and built-in functions' {
        $aliases = $script:FrameworkApiCmdletData.Aliases
        $aliases.Count | Should -BeGreaterThan 100
        foreach ($alias in $aliases.GetEnumerator()) {
            ($script:FrameworkApiCommandModules.ContainsKey($alias.Value) -or $script:FrameworkApiFunctions.ContainsKey($alias.Value)) | Should -BeTrue -Because "$($alias.Key) stands for $($alias.Value)"
        }
        $script:FrameworkApiFunctions.Count | Should -Be (12 + 26)
        foreach ($name in $script:FrameworkApiFunctions.Keys) { $script:FrameworkApiCommandModules[$name] | Should -BeNullOrEmpty -Because $name }
    }
}

Describe 'the assemblies a fresh Windows PowerShell 5.1 session has loaded' {
    It 'takes <Line> as 5.1 does' -ForEach @(
        @{ Line = '$x = New-Object System.Xml.XmlDocument; [void]$x.CreateElement(''a'')' }
        @{ Line = '$n = [System.Xml.XmlDocument]::new().CreateElement(''a'').Name' }
        @{ Line = '$n = [System.Numerics.BigInteger]::Parse(''12'')' }
        @{ Line = '$n = [System.Management.ManagementPath]::DefaultPath' }
        @{ Line = '$n = [System.DirectoryServices.DirectoryEntry]' }
        # Generic types named as text, as 5.1 reads them: accelerators in
        # the arguments, the CLR's own form, several arguments.
        @{ Line = '$l = New-Object ''System.Collections.Generic.List[string]''; $l.Add(''a''); $n = $l.Count' }
        @{ Line = '$d = New-Object -TypeName ''System.Collections.Generic.Dictionary[string,int]''; $d.Add(''a'', 1)' }
        @{ Line = '$l = New-Object ''System.Collections.Generic.List`1[System.String]''; $l.Add(''a'')' }
        @{ Line = '$s = New-Object ''System.Collections.Generic.HashSet[string]'' -ArgumentList ([System.StringComparer]::OrdinalIgnoreCase); [void]$s.Add(''a'')' }
        # A library the script loads itself.
        @{ Line = 'Add-Type -AssemblyName System.Windows.Forms; $l = New-Object ''System.Collections.Generic.List[System.Windows.Forms.Form]''' }
    ) {
        # Counted: Pester takes a list of one finding for none.
        (Get-LineFindings $Line).Count | Should -Be 0
    }

    It 'reports <Call> in <Line>' -ForEach @(
        # Loaded only on request: Windows Forms, Drawing, Web.
        @{ Line = '$f = New-Object System.Windows.Forms.Form'
            Call = 'New-Object System.Windows.Forms.Form'; Problem = 'is in System.Windows.Forms, which neither Windows PowerShell 5.1 nor the script loads' }
        @{ Line = '$p = [System.Drawing.Point]::Empty'
            Call = '[System.Drawing.Point]'; Problem = 'is in System.Drawing, which neither' }
        @{ Line = '$l = New-Object ''System.Collections.Generic.List[System.Windows.Forms.Form]'''
            Call = '[System.Windows.Forms.Form]'; Problem = 'is in System.Windows.Forms, which neither' }
        @{ Line = '$l = New-Object ''System.Collections.Generic.List[Frob]'''
            Call = '[Frob]'; Problem = 'no type Frob in .NET Framework 4.5 or Windows PowerShell 5.1' }
        # A generic type as text has its members: List.Slice came with .NET 8.
        @{ Line = '$l = New-Object ''System.Collections.Generic.List[string]''; $n = $l.Slice(0, 1)'
            Call = '$l.Slice'; Problem = 'no instance method Slice on System.Collections.Generic.List\[System.String\]' }
        @{ Line = '$x = New-Object System.Xml.XmlDocument; $n = $x.CreateElement(''a'', ''b'', ''c'', ''d'')'
            Call = '$x.CreateElement'; Problem = 'no overload of System.Xml.XmlDocument.CreateElement taking 4 arguments' }
    ) {
        $findings = Get-LineFindings $Line
        $findings.Count | Should -Be 1
        $findings[0].Line | Should -Be 1
        $findings[0].Call | Should -BeExactly $Call
        $findings[0].Problem | Should -Match $Problem
    }
}
