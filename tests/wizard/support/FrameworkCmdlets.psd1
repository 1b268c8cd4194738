# Windows PowerShell 5.1's cmdlets, as its reference pages give them
# (learn.microsoft.com, view=powershell-5.1; their source is the 5.1 folder
# of the PowerShell documentation). Read by FrameworkCmdlets.ps1; how each
# part is used and what it leaves: docs/framework-check.md.
@{
    # Every command each module of 5.1's own folder ($PSHOME\Modules) has,
    # loaded when first used, as the module's 5.1 page lists it. A command
    # named here and not in Cmdlets below is a 5.1 command whose parameters
    # the check does not know yet: a finding says so, not that 5.1 lacks it.
    Modules = @{
        'Microsoft.PowerShell.Core'       = @(
            'Add-History', 'Add-PSSnapin', 'Clear-History', 'Connect-PSSession', 'Debug-Job', 'Disable-PSRemoting',
            'Disable-PSSessionConfiguration', 'Disconnect-PSSession', 'Enable-PSRemoting', 'Enable-PSSessionConfiguration',
            'Enter-PSHostProcess', 'Enter-PSSession', 'Exit-PSHostProcess', 'Exit-PSSession', 'Export-Console',
            'Export-ModuleMember', 'ForEach-Object', 'Get-Command', 'Get-Help', 'Get-History', 'Get-Job', 'Get-Module',
            'Get-PSHostProcessInfo', 'Get-PSSession', 'Get-PSSessionCapability', 'Get-PSSessionConfiguration', 'Get-PSSnapin',
            'Import-Module', 'Invoke-Command', 'Invoke-History', 'New-Module', 'New-ModuleManifest', 'New-PSRoleCapabilityFile',
            'New-PSSession', 'New-PSSessionConfigurationFile', 'New-PSSessionOption', 'New-PSTransportOption', 'Out-Default',
            'Out-Host', 'Out-Null', 'Receive-Job', 'Receive-PSSession', 'Register-ArgumentCompleter',
            'Register-PSSessionConfiguration', 'Remove-Job', 'Remove-Module', 'Remove-PSSession', 'Remove-PSSnapin',
            'Resume-Job', 'Save-Help', 'Set-PSDebug', 'Set-PSSessionConfiguration', 'Set-StrictMode', 'Start-Job', 'Stop-Job',
            'Suspend-Job', 'Test-ModuleManifest', 'Test-PSSessionConfigurationFile', 'Unregister-PSSessionConfiguration',
            'Update-Help', 'Wait-Job', 'Where-Object')
        'Microsoft.PowerShell.Management' = @(
            'Add-Computer', 'Add-Content', 'Checkpoint-Computer', 'Clear-Content', 'Clear-EventLog', 'Clear-Item',
            'Clear-ItemProperty', 'Clear-RecycleBin', 'Complete-Transaction', 'Convert-Path', 'Copy-Item', 'Copy-ItemProperty',
            'Debug-Process', 'Disable-ComputerRestore', 'Enable-ComputerRestore', 'Get-ChildItem', 'Get-Clipboard',
            'Get-ComputerInfo', 'Get-ComputerRestorePoint', 'Get-Content', 'Get-ControlPanelItem', 'Get-EventLog', 'Get-HotFix',
            'Get-Item', 'Get-ItemProperty', 'Get-ItemPropertyValue', 'Get-Location', 'Get-Process', 'Get-PSDrive',
            'Get-PSProvider', 'Get-Service', 'Get-TimeZone', 'Get-Transaction', 'Get-WmiObject', 'Invoke-Item',
            'Invoke-WmiMethod', 'Join-Path', 'Limit-EventLog', 'Move-Item', 'Move-ItemProperty', 'New-EventLog', 'New-Item',
            'New-ItemProperty', 'New-PSDrive', 'New-Service', 'New-WebServiceProxy', 'Pop-Location', 'Push-Location',
            'Register-WmiEvent', 'Remove-Computer', 'Remove-EventLog', 'Remove-Item', 'Remove-ItemProperty', 'Remove-PSDrive',
            'Remove-WmiObject', 'Rename-Computer', 'Rename-Item', 'Rename-ItemProperty', 'Reset-ComputerMachinePassword',
            'Resolve-Path', 'Restart-Computer', 'Restart-Service', 'Restore-Computer', 'Resume-Service', 'Set-Clipboard',
            'Set-Content', 'Set-Item', 'Set-ItemProperty', 'Set-Location', 'Set-Service', 'Set-TimeZone', 'Set-WmiInstance',
            'Show-ControlPanelItem', 'Show-EventLog', 'Split-Path', 'Start-Process', 'Start-Service', 'Start-Transaction',
            'Stop-Computer', 'Stop-Process', 'Stop-Service', 'Suspend-Service', 'Test-ComputerSecureChannel', 'Test-Connection',
            'Test-Path', 'Undo-Transaction', 'Use-Transaction', 'Wait-Process', 'Write-EventLog')
        'Microsoft.PowerShell.Utility'    = @(
            'Add-Member', 'Add-Type', 'Clear-Variable', 'Compare-Object', 'Convert-String', 'ConvertFrom-Csv', 'ConvertFrom-Json',
            'ConvertFrom-SddlString', 'ConvertFrom-String', 'ConvertFrom-StringData', 'ConvertTo-Csv', 'ConvertTo-Html',
            'ConvertTo-Json', 'ConvertTo-Xml', 'Debug-Runspace', 'Disable-PSBreakpoint', 'Disable-RunspaceDebug',
            'Enable-PSBreakpoint', 'Enable-RunspaceDebug', 'Export-Alias', 'Export-Clixml', 'Export-Csv', 'Export-FormatData',
            'Export-PSSession', 'Format-Custom', 'Format-Hex', 'Format-List', 'Format-Table', 'Format-Wide', 'Get-Alias',
            'Get-Culture', 'Get-Date', 'Get-Event', 'Get-EventSubscriber', 'Get-FileHash', 'Get-FormatData', 'Get-Host',
            'Get-Member', 'Get-PSBreakpoint', 'Get-PSCallStack', 'Get-Random', 'Get-Runspace', 'Get-RunspaceDebug',
            'Get-TraceSource', 'Get-TypeData', 'Get-UICulture', 'Get-Unique', 'Get-Variable', 'Group-Object', 'Import-Alias',
            'Import-Clixml', 'Import-Csv', 'Import-LocalizedData', 'Import-PowerShellDataFile', 'Import-PSSession',
            'Invoke-Expression', 'Invoke-RestMethod', 'Invoke-WebRequest', 'Measure-Command', 'Measure-Object', 'New-Alias',
            'New-Event', 'New-Guid', 'New-Object', 'New-TemporaryFile', 'New-TimeSpan', 'New-Variable', 'Out-File',
            'Out-GridView', 'Out-Printer', 'Out-String', 'Read-Host', 'Register-EngineEvent', 'Register-ObjectEvent',
            'Remove-Event', 'Remove-PSBreakpoint', 'Remove-TypeData', 'Remove-Variable', 'Select-Object', 'Select-String',
            'Select-Xml', 'Send-MailMessage', 'Set-Alias', 'Set-Date', 'Set-PSBreakpoint', 'Set-TraceSource', 'Set-Variable',
            'Show-Command', 'Sort-Object', 'Start-Sleep', 'Tee-Object', 'Trace-Command', 'Unblock-File', 'Unregister-Event',
            'Update-FormatData', 'Update-List', 'Update-TypeData', 'Wait-Debugger', 'Wait-Event', 'Write-Debug', 'Write-Error',
            'Write-Host', 'Write-Information', 'Write-Output', 'Write-Progress', 'Write-Verbose', 'Write-Warning')
        'Microsoft.PowerShell.Security'   = @(
            'ConvertFrom-SecureString', 'ConvertTo-SecureString', 'Get-Acl', 'Get-AuthenticodeSignature', 'Get-CmsMessage',
            'Get-Credential', 'Get-ExecutionPolicy', 'Get-PfxCertificate', 'New-FileCatalog', 'Protect-CmsMessage', 'Set-Acl',
            'Set-AuthenticodeSignature', 'Set-ExecutionPolicy', 'Test-FileCatalog', 'Unprotect-CmsMessage')
        'Microsoft.PowerShell.Archive'    = @('Compress-Archive', 'Expand-Archive')
        'Microsoft.PowerShell.Diagnostics' = @('Export-Counter', 'Get-Counter', 'Get-WinEvent', 'Import-Counter', 'New-WinEvent')
        'Microsoft.PowerShell.Host'       = @('Start-Transcript', 'Stop-Transcript')
        'CimCmdlets'                      = @(
            'Export-BinaryMiLog', 'Get-CimAssociatedInstance', 'Get-CimClass', 'Get-CimInstance', 'Get-CimSession',
            'Import-BinaryMiLog', 'Invoke-CimMethod', 'New-CimInstance', 'New-CimSession', 'New-CimSessionOption',
            'Register-CimIndicationEvent', 'Remove-CimInstance', 'Remove-CimSession', 'Set-CimInstance')
        'Microsoft.WSMan.Management'      = @(
            'Connect-WSMan', 'Disable-WSManCredSSP', 'Disconnect-WSMan', 'Enable-WSManCredSSP', 'Get-WSManCredSSP',
            'Get-WSManInstance', 'Invoke-WSManAction', 'New-WSManInstance', 'New-WSManSessionOption', 'Remove-WSManInstance',
            'Set-WSManInstance', 'Set-WSManQuickConfig', 'Test-WSMan')
    }

    # Windows PowerShell 5.1's built-in aliases of those commands, as the
    # NOTES of each cmdlet's 5.1 page and about_Aliases name them. 5.1 runs
    # an alias before a function of that name, so a call is bound as the
    # cmdlet's; 7 on Linux lacks some of them (ls, cat, sort, sc).
    Aliases = @{
        # Invoke-History's NOTES and the pages of Invoke-CimMethod,
        # Remove-CimInstance, Set-CimInstance and Register-CimIndicationEvent
        # (5.1).
        'r' = 'Invoke-History'; 'ihy' = 'Invoke-History'; 'icim' = 'Invoke-CimMethod'; 'rcim' = 'Remove-CimInstance'; 'scim' = 'Set-CimInstance'; 'rcie' = 'Register-CimIndicationEvent'
        '%' = 'ForEach-Object'; 'foreach' = 'ForEach-Object'; '?' = 'Where-Object'; 'where' = 'Where-Object'
        'ac' = 'Add-Content'; 'clc' = 'Clear-Content'; 'cat' = 'Get-Content'; 'gc' = 'Get-Content'; 'type' = 'Get-Content'; 'sc' = 'Set-Content'
        'cd' = 'Set-Location'; 'chdir' = 'Set-Location'; 'sl' = 'Set-Location'; 'gl' = 'Get-Location'; 'pwd' = 'Get-Location'; 'pushd' = 'Push-Location'; 'popd' = 'Pop-Location'
        'copy' = 'Copy-Item'; 'cp' = 'Copy-Item'; 'cpi' = 'Copy-Item'; 'move' = 'Move-Item'; 'mv' = 'Move-Item'; 'mi' = 'Move-Item'
        'del' = 'Remove-Item'; 'erase' = 'Remove-Item'; 'rd' = 'Remove-Item'; 'ri' = 'Remove-Item'; 'rm' = 'Remove-Item'; 'rmdir' = 'Remove-Item'
        'dir' = 'Get-ChildItem'; 'gci' = 'Get-ChildItem'; 'ls' = 'Get-ChildItem'; 'gi' = 'Get-Item'; 'ni' = 'New-Item'
        'ren' = 'Rename-Item'; 'rni' = 'Rename-Item'; 'gp' = 'Get-ItemProperty'; 'sp' = 'Set-ItemProperty'; 'rp' = 'Remove-ItemProperty'
        'rvpa' = 'Resolve-Path'; 'echo' = 'Write-Output'; 'write' = 'Write-Output'; 'measure' = 'Measure-Object'
        'select' = 'Select-Object'; 'sls' = 'Select-String'; 'group' = 'Group-Object'; 'gv' = 'Get-Variable'; 'sv' = 'Set-Variable'; 'nv' = 'New-Variable'; 'set' = 'Set-Variable'; 'sort' = 'Sort-Object'; 'sleep' = 'Start-Sleep'; 'start' = 'Start-Process'; 'saps' = 'Start-Process'
        'gcm' = 'Get-Command'; 'ps' = 'Get-Process'; 'gps' = 'Get-Process'; 'kill' = 'Stop-Process'; 'spps' = 'Stop-Process'
        'gu' = 'Get-Unique'; 'fl' = 'Format-List'; 'fw' = 'Format-Wide'; 'gsv' = 'Get-Service'; 'clv' = 'Clear-Variable'; 'rv' = 'Remove-Variable'; 'sal' = 'Set-Alias'; 'irm' = 'Invoke-RestMethod'; 'gjb' = 'Get-Job'; 'icm' = 'Invoke-Command'; 'gcim' = 'Get-CimInstance'; 'sasv' = 'Start-Service'; 'spsv' = 'Stop-Service'; 'cli' = 'Clear-Item'; 'clp' = 'Clear-ItemProperty'; 'mp' = 'Move-ItemProperty'; 'nmo' = 'New-Module'; 'ogv' = 'Out-GridView'
        # The later edition of the 5.1 pages, whose NOTES begin "Windows
        # PowerShell includes the following aliases for ...": Format-Table,
        # Format-Hex, Invoke-Expression, Invoke-WebRequest (iwr alone; curl
        # and wget are named on no 5.1 page), Compare-Object, Get-Member,
        # Get-Alias, Tee-Object, Export-Csv, Get-PSCallStack,
        # Set-PSBreakpoint, Add-PSSnapin, Remove-PSSnapin, Get-Module,
        # Import-Module, Get-PSSession, Enter-PSSession, Set-Item,
        # Get-WmiObject, Invoke-WmiMethod, Remove-WmiObject, Set-WmiInstance.
        'ft' = 'Format-Table'; 'fhx' = 'Format-Hex'; 'iex' = 'Invoke-Expression'; 'iwr' = 'Invoke-WebRequest'; 'compare' = 'Compare-Object'; 'diff' = 'Compare-Object'; 'gm' = 'Get-Member'; 'gal' = 'Get-Alias'
        'tee' = 'Tee-Object'; 'epcsv' = 'Export-Csv'; 'gcs' = 'Get-PSCallStack'; 'sbp' = 'Set-PSBreakpoint'; 'asnp' = 'Add-PSSnapin'; 'rsnp' = 'Remove-PSSnapin'; 'gmo' = 'Get-Module'; 'ipmo' = 'Import-Module'
        'gsn' = 'Get-PSSession'; 'etsn' = 'Enter-PSSession'; 'si' = 'Set-Item'; 'gwmi' = 'Get-WmiObject'; 'iwmi' = 'Invoke-WmiMethod'; 'rwmi' = 'Remove-WmiObject'; 'swmi' = 'Set-WmiInstance'
        # Get-Alias (5.1), Example 1's output, begins with clhy and with
        # clear for the built-in function Clear-Host, whose own 5.1 page
        # names cls ("You can use the function name or its alias, CLS").
        'clhy' = 'Clear-History'; 'clear' = 'Clear-Host'; 'cls' = 'Clear-Host'
        # about_History (5.1), its table of the history cmdlets: h (and r
        # and clhy, above).
        'h' = 'Get-History'
        # The rest of a fresh 5.1 session's Get-Alias (5.1.19041 on Windows 10),
        # as a public article lists it whole beside 7.3.6's ("PowerShell
        # cmdlet aliases, checked on 5.1 and 7.3.6", akiGAMEBOY/haretokidoki_zn,
        # articles/0ebdf55e609899.md): every alias above is in it too, but for
        # CimCmdlets', which a session lists once that module is loaded. Its
        # ise stands for powershell_ise.exe, a program rather than a command.
        'cnsn' = 'Connect-PSSession'; 'CFS' = 'ConvertFrom-String'; 'cvpa' = 'Convert-Path'; 'cpp' = 'Copy-ItemProperty'
        'dbp' = 'Disable-PSBreakpoint'; 'dnsn' = 'Disconnect-PSSession'; 'ebp' = 'Enable-PSBreakpoint'; 'exsn' = 'Exit-PSSession'
        'epal' = 'Export-Alias'; 'epsn' = 'Export-PSSession'; 'fc' = 'Format-Custom'; 'ghy' = 'Get-History'; 'history' = 'Get-History'
        'gpv' = 'Get-ItemPropertyValue'; 'gbp' = 'Get-PSBreakpoint'; 'gdr' = 'Get-PSDrive'; 'gsnp' = 'Get-PSSnapIn'; 'man' = 'help'
        'ipal' = 'Import-Alias'; 'ipcsv' = 'Import-Csv'; 'ipsn' = 'Import-PSSession'; 'ii' = 'Invoke-Item'; 'curl' = 'Invoke-WebRequest'
        'wget' = 'Invoke-WebRequest'; 'md' = 'mkdir'; 'nal' = 'New-Alias'; 'mount' = 'New-PSDrive'; 'ndr' = 'New-PSDrive'
        'nsn' = 'New-PSSession'; 'npssc' = 'New-PSSessionConfigurationFile'; 'oh' = 'Out-Host'; 'lp' = 'Out-Printer'; 'rcjb' = 'Receive-Job'
        'rcsn' = 'Receive-PSSession'; 'rjb' = 'Remove-Job'; 'rmo' = 'Remove-Module'; 'rbp' = 'Remove-PSBreakpoint'; 'rdr' = 'Remove-PSDrive'
        'rsn' = 'Remove-PSSession'; 'rnp' = 'Rename-ItemProperty'; 'rujb' = 'Resume-Job'; 'shcm' = 'Show-Command'; 'sajb' = 'Start-Job'
        'spjb' = 'Stop-Job'; 'sujb' = 'Suspend-Job'; 'trcm' = 'Trace-Command'; 'wjb' = 'Wait-Job'
    }

    # The functions every Windows PowerShell 5.1 session defines, in no
    # module, as about_Built-in_Functions (5.1) lists them: cd.., cd\,
    # Pause, Get-Verb, help, ImportSystemModules, prompt, more, Clear-Host,
    # TabExpansion2, oss, mkdir and one for each drive letter, A: to Z:.
    # A call of one is no finding. '' marks one no 5.1 page gives the
    # parameters of: any call of it is taken as it is written. Clear-Host
    # (5.1) is "a simple function, not an advanced function" with no
    # parameters, so 5.1 puts whatever it is given into $args. Get-Verb has
    # a row as the cmdlets do, from its 5.1 page: SYNTAX "Get-Verb [[-verb]
    # <String[]>]", the parameter at the page's place 1 taking the
    # pipeline's objects; a [Parameter] attribute is what gives pipeline
    # input, and it makes the function an advanced one, so the common
    # parameters are in its set. Outputs: objects of Verb and Group note
    # properties ("Selected.Microsoft.PowerShell.Commands.MemberDefinition"),
    # so no one type. 7's Get-Verb is a cmdlet with -Group as well.
    Functions = @{
        'cd..' = ''; 'cd\' = ''; 'Pause' = ''; 'help' = ''; 'ImportSystemModules' = ''; 'prompt' = ''; 'more' = ''
        'Clear-Host' = ''; 'TabExpansion2' = ''; 'oss' = ''; 'mkdir' = ''
        'Get-Verb' = @{
            Output = ''
            Sets   = @(, 'verb@1<value>')
        }
        'A:' = ''; 'B:' = ''; 'C:' = ''; 'D:' = ''; 'E:' = ''; 'F:' = ''; 'G:' = ''; 'H:' = ''; 'I:' = ''; 'J:' = ''; 'K:' = ''; 'L:' = ''; 'M:' = ''
        'N:' = ''; 'O:' = ''; 'P:' = ''; 'Q:' = ''; 'R:' = ''; 'S:' = ''; 'T:' = ''; 'U:' = ''; 'V:' = ''; 'W:' = ''; 'X:' = ''; 'Y:' = ''; 'Z:' = ''
    }

    # The cmdlets whose 5.1 parameters the check knows, each one complete:
    # its parameter sets as its 5.1 page's SYNTAX block writes them (default
    # set first), each parameter "[Type]Name/alias/alias@N*<value,name>" as
    # FrameworkCmdlets.ps1 reads it, with the aliases, position and pipeline
    # input of the page's PARAMETERS section (drafted from PowerShell 7's
    # metadata of the same cmdlet, then corrected to the 5.1 page; see
    # docs/framework-check.md); and Output, the one plain type
    # of what it writes ('' for none or no one type), or a list of
    # "parameters => type", the first whose parameters are all given taken.
    Cmdlets = @{
        # Add-Type (5.1): FromSource, FromMember, FromPath, FromLiteralPath,
        # FromAssemblyName; none takes pipeline input. Outputs: none, or
        # System.Type with PassThru.
        'Add-Type'         = @{
            Output = @('PassThru => System.Type')
            Sets   = @(
                '[System.CodeDom.Compiler.CodeDomProvider]CodeDomProvider/Provider [System.CodeDom.Compiler.CompilerParameters]CompilerParameters/CP TypeDefinition@0 [Microsoft.PowerShell.Commands.Language]Language ReferencedAssemblies/RA OutputAssembly/OA [Microsoft.PowerShell.Commands.OutputAssemblyType]OutputType/OT [switch]PassThru [switch]IgnoreWarnings'
                '[System.CodeDom.Compiler.CodeDomProvider]CodeDomProvider/Provider [System.CodeDom.Compiler.CompilerParameters]CompilerParameters/CP Name@0 MemberDefinition@1 Namespace/NS UsingNamespace/Using [Microsoft.PowerShell.Commands.Language]Language ReferencedAssemblies/RA OutputAssembly/OA [Microsoft.PowerShell.Commands.OutputAssemblyType]OutputType/OT [switch]PassThru [switch]IgnoreWarnings'
                '[System.CodeDom.Compiler.CompilerParameters]CompilerParameters/CP Path@0 ReferencedAssemblies/RA OutputAssembly/OA [Microsoft.PowerShell.Commands.OutputAssemblyType]OutputType/OT [switch]PassThru [switch]IgnoreWarnings'
                '[System.CodeDom.Compiler.CompilerParameters]CompilerParameters/CP LiteralPath/PSPath ReferencedAssemblies/RA OutputAssembly/OA [Microsoft.PowerShell.Commands.OutputAssemblyType]OutputType/OT [switch]PassThru [switch]IgnoreWarnings'
                'AssemblyName/AN [switch]PassThru [switch]IgnoreWarnings'
            )
        }
        # Get-Help (5.1, Microsoft.PowerShell.Core): AllUsersView (with Full
        # or none), DetailedView, Examples, Parameters, Online, ShowWindow,
        # each of the last five with its switch (or Parameter) required, so
        # no two of them go together. Category is a String[] of the
        # page's listed names, so untyped. Outputs: help objects of several
        # kinds, or a string for a conceptual article, so no one type.
        'Get-Help'         = @{
            Output = ''
            Sets   = @(
                'Name@0<name> Path Category Component Functionality Role [switch]Full'
                'Name@0<name> Path Category Component Functionality Role [switch]Detailed'
                'Name@0<name> Path Category Component Functionality Role [switch]Examples'
                'Name@0<name> Path Category Component Functionality Role Parameter'
                'Name@0<name> Path Category Component Functionality Role [switch]Online'
                'Name@0<name> Path Category Component Functionality Role [switch]ShowWindow'
            )
        }
        # Set-PSDebug (5.1, Microsoft.PowerShell.Core): on, off. Outputs:
        # none.
        'Set-PSDebug'      = @{
            Output = ''
            Sets   = @(
                '[System.Int32]Trace [switch]Step [switch]Strict'
                '[switch]Off'
            )
        }
        # Register-ArgumentCompleter (5.1, Microsoft.PowerShell.Core):
        # NativeSet, PowerShellSet, in the page's order (it marks no default
        # set); nothing by position or from the pipeline. Outputs: none.
        'Register-ArgumentCompleter' = @{
            Output = ''
            Sets   = @(
                'CommandName ScriptBlock [switch]Native'
                'CommandName ParameterName ScriptBlock'
            )
        }
        # Test-ModuleManifest (5.1, Microsoft.PowerShell.Core): one set.
        # Outputs: PSModuleInfo, even for a manifest with errors.
        'Test-ModuleManifest' = @{
            Output = 'System.Management.Automation.PSModuleInfo'
            Sets   = @(, 'Path@0<value,name>')
        }
        # Update-Help (5.1, Microsoft.PowerShell.Core): Path, LiteralPath.
        # The page's INPUTS name a folder and a PSModuleInfo piped, but no
        # parameter takes one by value in its PARAMETERS (Module and
        # LiteralPath by property name); the row follows the PARAMETERS.
        # Outputs: none.
        'Update-Help'      = @{
            Output = ''
            Sets   = @(
                'Module/Name@0<name> FullyQualifiedModule<name> SourcePath@1 [switch]Recurse UICulture@2 Credential [switch]UseDefaultCredentials [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'Module/Name@0<name> FullyQualifiedModule<name> LiteralPath/PSPath<name> [switch]Recurse UICulture@2 Credential [switch]UseDefaultCredentials [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Save-Help (5.1, Microsoft.PowerShell.Core): Path, LiteralPath; no
        # WhatIf or Confirm. Outputs: none.
        'Save-Help'        = @{
            Output = ''
            Sets   = @(
                'DestinationPath@0 Module/Name@1<value,name> FullyQualifiedModule<name> UICulture@2 Credential [switch]UseDefaultCredentials [switch]Force'
                'LiteralPath/PSPath Module/Name@1<value,name> FullyQualifiedModule<name> UICulture@2 Credential [switch]UseDefaultCredentials [switch]Force'
            )
        }
        # Exit-PSSession (5.1, Microsoft.PowerShell.Core): the common
        # parameters alone. Outputs: none.
        'Exit-PSSession'   = @{
            Output = ''
            Sets   = @(, '')
        }
        # Remove-PSSession (5.1, Microsoft.PowerShell.Core): Id, Session,
        # ContainerId, VMId, VMName, InstanceId, Name, ComputerName; every
        # parameter takes its property by name, Session its objects too.
        # Outputs: none.
        'Remove-PSSession' = @{
            Output = ''
            Sets   = @(
                'Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Session@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'ContainerId<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'VMId/VMGuid<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'VMName<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Name<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/Cn@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-WinEvent (5.1, Microsoft.PowerShell.Diagnostics): GetLogSet,
        # ListLogSet, ListProviderSet, GetProviderSet, FileSet, HashQuerySet,
        # XmlQuerySet. FilterHashtable (Hashtable[]) and FilterXml (an
        # XmlDocument) carry no type: an array, and System.Xml is none of
        # the references the check reads parameter types from. Outputs:
        # event records, log configurations or provider metadata, no one
        # type.
        'Get-WinEvent'     = @{
            Output = ''
            Sets   = @(
                'LogName@0<value,name> [System.Int64]MaxEvents ComputerName/Cn Credential FilterXPath [switch]Force [switch]Oldest'
                'ListLog@0 ComputerName/Cn Credential [switch]Force'
                'ListProvider@0 ComputerName/Cn Credential'
                'ProviderName@0<name> [System.Int64]MaxEvents ComputerName/Cn Credential FilterXPath [switch]Force [switch]Oldest'
                'Path/PSPath@0<name> [System.Int64]MaxEvents Credential FilterXPath [switch]Oldest'
                '[System.Int64]MaxEvents ComputerName/Cn Credential FilterHashtable@0 [switch]Force [switch]Oldest'
                '[System.Int64]MaxEvents ComputerName/Cn Credential FilterXml@0 [switch]Oldest'
            )
        }
        # New-PSSession (5.1, Microsoft.PowerShell.Core): ComputerName,
        # VMId, Uri, VMName, Session, ContainerId; 7's SSH sets (HostName,
        # SSHTransport, KeyFilePath, ...) are not there. SessionOption takes
        # a PSSessionOption or a hashtable of its options, so no type.
        # Outputs: PSSession.
        'New-PSSession'    = @{
            Output = 'System.Management.Automation.Runspaces.PSSession'
            Sets   = @(
                'ComputerName/Cn@0<value,name> Credential<name> Name [switch]EnableNetworkAccess ConfigurationName<name> [System.Int32]Port [switch]UseSSL ApplicationName<name> [System.Int32]ThrottleLimit SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint'
                'Credential<name> Name ConfigurationName<name> VMId/VMGuid@0<name> [System.Int32]ThrottleLimit'
                'Credential<name> Name [switch]EnableNetworkAccess ConfigurationName<name> [System.Int32]ThrottleLimit ConnectionUri/URI/CU@0<name> [switch]AllowRedirection SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint'
                'Credential<name> Name ConfigurationName<name> VMName<name> [System.Int32]ThrottleLimit'
                'Session@0<value,name> Name [switch]EnableNetworkAccess [System.Int32]ThrottleLimit'
                'Name ConfigurationName<name> ContainerId<name> [switch]RunAsAdministrator [System.Int32]ThrottleLimit'
            )
        }
        # Enter-PSSession (5.1, Microsoft.PowerShell.Core): ComputerName,
        # Session, Uri, InstanceId, Id, Name, VMId, VMName, ContainerId; 7's
        # SSH sets are not there. ConnectionUri has the place 1 in its
        # PARAMETERS (no parameter of the Uri set has the place 0), which
        # the row keeps. InstanceId and VMId (a Guid) and ConnectionUri (a
        # Uri) convert from text, so no type. Outputs: none.
        'Enter-PSSession'  = @{
            Output = ''
            Sets   = @(
                'ComputerName/Cn@0<value,name> [switch]EnableNetworkAccess Credential<name> ConfigurationName<name> [System.Int32]Port [switch]UseSSL ApplicationName<name> SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint'
                '[System.Management.Automation.Runspaces.PSSession]Session@0<value,name>'
                'ConnectionUri/URI/CU@1<name> [switch]EnableNetworkAccess Credential<name> ConfigurationName<name> [switch]AllowRedirection SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint'
                'InstanceId<name>'
                '[System.Int32]Id@0<name>'
                'Name<name>'
                'VMId/VMGuid@0<value,name> Credential<name> ConfigurationName<name>'
                'VMName@0<value,name> Credential<name> ConfigurationName<name>'
                'ContainerId@0<value,name> ConfigurationName<name> [switch]RunAsAdministrator'
            )
        }
        # Get-PSSession (5.1, Microsoft.PowerShell.Core): Name,
        # ComputerName, ComputerInstanceId, ConnectionUriInstanceId,
        # ConnectionUri, VMIdInstanceId, ContainerId, ContainerIdInstanceId,
        # VMId, VMName, VMNameInstanceId, InstanceId, Id. State takes All,
        # Opened, Disconnected, Closed or Broken. Outputs: PSSession.
        'Get-PSSession'    = @{
            Output = 'System.Management.Automation.Runspaces.PSSession'
            Sets   = @(
                'Name<name>'
                'ComputerName/Cn@0<name> ApplicationName<name> ConfigurationName<name> Name<name> Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL [System.Int32]ThrottleLimit [System.Management.Automation.Runspaces.SessionFilterState]State SessionOption'
                'ComputerName/Cn@0<name> ApplicationName<name> ConfigurationName<name> InstanceId Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL [System.Int32]ThrottleLimit [System.Management.Automation.Runspaces.SessionFilterState]State SessionOption'
                'ConnectionUri/URI/CU@0<name> ConfigurationName<name> [switch]AllowRedirection InstanceId Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]ThrottleLimit [System.Management.Automation.Runspaces.SessionFilterState]State SessionOption'
                'ConnectionUri/URI/CU@0<name> ConfigurationName<name> [switch]AllowRedirection Name<name> Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]ThrottleLimit [System.Management.Automation.Runspaces.SessionFilterState]State SessionOption'
                'ConfigurationName<name> InstanceId [System.Management.Automation.Runspaces.SessionFilterState]State VMId/VMGuid<name>'
                'ConfigurationName<name> Name<name> [System.Management.Automation.Runspaces.SessionFilterState]State ContainerId<name>'
                'ConfigurationName<name> InstanceId [System.Management.Automation.Runspaces.SessionFilterState]State ContainerId<name>'
                'ConfigurationName<name> Name<name> [System.Management.Automation.Runspaces.SessionFilterState]State VMId/VMGuid<name>'
                'ConfigurationName<name> Name<name> [System.Management.Automation.Runspaces.SessionFilterState]State VMName<name>'
                'ConfigurationName<name> InstanceId [System.Management.Automation.Runspaces.SessionFilterState]State VMName<name>'
                'InstanceId'
                'Id@0<name>'
            )
        }
        # Clear-History (5.1, Microsoft.PowerShell.Core): IDParameter,
        # CommandLineParameter. Outputs: none.
        'Clear-History'    = @{
            Output = ''
            Sets   = @(
                'Id@0 [System.Int32]Count@1 [switch]Newest [switch]WhatIf/wi [switch]Confirm/cf'
                'CommandLine [System.Int32]Count@1 [switch]Newest [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Invoke-CimMethod (5.1, CimCmdlets; alias icim): ClassNameComputerSet,
        # ClassNameSessionSet, ResourceUriComputerSet, CimInstanceSessionSet,
        # CimInstanceComputerSet, ResourceUriSessionSet, CimClassComputerSet,
        # CimClassSessionSet, QueryComputerSet, QuerySessionSet. The page is
        # unclear on ResourceUri: its "Parameter Sets" line names only the
        # CimInstance sets, its "Required" line and SYNTAX the ResourceUri
        # sets too; the row follows the SYNTAX. CimSession, CimClass and
        # InputObject are of Microsoft.Management.Infrastructure, which no
        # reference holds, so no type. Outputs: PSCustomObject.
        'Invoke-CimMethod' = @{
            Output = ''
            Sets   = @(
                'ClassName/Class@0<name> ComputerName/CN/ServerName<name> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'ClassName/Class@0<name> CimSession<value> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> ComputerName/CN/ServerName<name> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> InputObject/CimInstance@0<value> CimSession<value> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> InputObject/CimInstance@0<value> ComputerName/CN/ServerName<name> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> CimSession<value> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'CimClass@0<value> ComputerName/CN/ServerName<name> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'CimClass@0<value> CimSession<value> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'Query<name> QueryDialect<name> ComputerName/CN/ServerName<name> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
                'Query<name> QueryDialect<name> CimSession<value> [System.Collections.IDictionary]Arguments@1<name> MethodName/Name@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # New-CimSession (5.1, CimCmdlets): CredentialParameterSet,
        # CertificatePrameterSet (the page's spelling). Its SYNTAX writes
        # Credential before ComputerName, its PARAMETERS give them the
        # places 2 and 1; the row follows the PARAMETERS, so a name without
        # a parameter is the computer's. Authentication's
        # PasswordAuthenticationMechanism takes the page's listed values;
        # SessionOption (a CimSessionOptions) has no type the check reads.
        # Outputs: CimSession, of Microsoft.Management.Infrastructure, which
        # no reference holds, so no type.
        'New-CimSession'   = @{
            Output = ''
            Sets   = @(
                '[Microsoft.Management.Infrastructure.Options.PasswordAuthenticationMechanism]Authentication<name> Credential@2 ComputerName/CN/ServerName@1<name> Name<name> [System.UInt32]OperationTimeoutSec/OT<name> [switch]SkipTestConnection<name> [System.UInt32]Port<name> SessionOption<name>'
                'CertificateThumbprint<name> ComputerName/CN/ServerName@1<name> Name<name> [System.UInt32]OperationTimeoutSec/OT<name> [switch]SkipTestConnection<name> [System.UInt32]Port<name> SessionOption<name>'
            )
        }
        # Remove-CimSession (5.1, CimCmdlets): CimSessionSet,
        # ComputerNameSet, SessionIdSet, InstanceIdSet, NameSet. Outputs:
        # the page's System.Object, no one type.
        'Remove-CimSession' = @{
            Output = ''
            Sets   = @(
                'CimSession@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/CN/ServerName@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Name<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Test-WSMan (5.1, Microsoft.WSMan.Management): one set. Its
        # Authentication is WSMan's own AuthenticationMechanism (None,
        # Default, Digest, Negotiate, Basic, Kerberos, ClientCertificate,
        # Credssp), not the remoting cmdlets'. Outputs: the page gives none
        # (the identity it shows is an XML element), so no type.
        'Test-WSMan'       = @{
            Output = ''
            Sets   = @(, 'ComputerName/cn@0<value> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am [System.Int32]Port [switch]UseSSL ApplicationName Credential/cred/c<name> CertificateThumbprint')
        }
        # Add-History (5.1, Microsoft.PowerShell.Core): one set; the page
        # spells its switch Passthru. Outputs: none, or HistoryInfo with
        # Passthru.
        'Add-History'      = @{
            Output = @('Passthru => Microsoft.PowerShell.Commands.HistoryInfo', ' => ')
            Sets   = @(, 'InputObject@0<value> [switch]Passthru')
        }
        # Invoke-History (5.1, Microsoft.PowerShell.Core; aliases r, ihy):
        # one set; Id is a String, a number or the start of a command.
        # Outputs: what the command it runs writes.
        'Invoke-History'   = @{
            Output = ''
            Sets   = @(, 'Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Get-CimClass (5.1, CimCmdlets): ComputerSet, SessionSet; the page
        # gives ClassName and Namespace the places 1 and 2. Outputs:
        # CimClass, of Microsoft.Management.Infrastructure, which no
        # reference holds, so no type.
        'Get-CimClass'     = @{
            Output = ''
            Sets   = @(
                'ClassName@1<name> Namespace@2<name> [System.UInt32]OperationTimeoutSec/OT<name> ComputerName/CN/ServerName<name> MethodName<name> PropertyName<name> QualifierName<name>'
                'ClassName@1<name> Namespace@2<name> [System.UInt32]OperationTimeoutSec/OT<name> CimSession<value> MethodName<name> PropertyName<name> QualifierName<name>'
            )
        }
        # New-ModuleManifest (5.1, Microsoft.PowerShell.Core): one set; 7's
        # Prerelease, RequireLicenseAcceptance and
        # ExternalModuleDependencies are not there. Path has the place 1,
        # the only one. The versions, Guid and URIs convert from text, and
        # CompatiblePSEditions is a String[] of Desktop and Core, so no
        # type; ProcessorArchitecture is the framework's enumeration.
        # Outputs: none, or the manifest's text with PassThru.
        'New-ModuleManifest' = @{
            Output = @('PassThru => System.String', ' => ')
            Sets   = @(, 'Path@1 NestedModules Guid Author CompanyName Copyright RootModule/ModuleToProcess ModuleVersion Description [System.Reflection.ProcessorArchitecture]ProcessorArchitecture PowerShellVersion ClrVersion DotNetFrameworkVersion PowerShellHostName PowerShellHostVersion RequiredModules TypesToProcess FormatsToProcess ScriptsToProcess RequiredAssemblies FileList ModuleList FunctionsToExport AliasesToExport VariablesToExport CmdletsToExport DscResourcesToExport CompatiblePSEditions PrivateData Tags ProjectUri LicenseUri IconUri ReleaseNotes HelpInfoUri [switch]PassThru DefaultCommandPrefix [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Suspend-Job (5.1, Microsoft.PowerShell.Core): SessionIdParameterSet,
        # JobParameterSet, NameParameterSet, InstanceIdParameterSet,
        # FilterParameterSet, StateParameterSet; Filter (a Hashtable) is
        # untyped as on the other job cmdlets. Outputs: the jobs, no one
        # public type.
        'Suspend-Job'      = @{
            Output = ''
            Sets   = @(
                '[switch]Force/F [switch]Wait Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Job@0<value,name> [switch]Force/F [switch]Wait [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force/F [switch]Wait Name@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force/F [switch]Wait InstanceId@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force/F [switch]Wait Filter@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force/F [switch]Wait [System.Management.Automation.JobState]State@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Resume-Job (5.1, Microsoft.PowerShell.Core): as Suspend-Job's sets
        # without Force, State before Filter. The page's OUTPUTS speak of a
        # PassThru that neither its SYNTAX nor its PARAMETERS have; the row
        # has none. Outputs: the jobs, no one public type.
        'Resume-Job'       = @{
            Output = ''
            Sets   = @(
                '[switch]Wait Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Job@0<value,name> [switch]Wait [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Wait Name@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Wait InstanceId@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Wait [System.Management.Automation.JobState]State@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Wait Filter@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Debug-Job (5.1, Microsoft.PowerShell.Core): JobParameterSet,
        # JobNameParameterSet, JobIdParameterSet, JobInstanceIdParameterSet;
        # 7's BreakAll is not there. Only Job takes pipeline input. Outputs:
        # the page's OUTPUTS are empty, so no type.
        'Debug-Job'        = @{
            Output = ''
            Sets   = @(
                'Job@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0 [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]Id@0 [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId@0 [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-Counter (5.1, Microsoft.PowerShell.Diagnostics): GetCounterSet,
        # ListSetSet. Outputs: counter sets or sample sets of the
        # Diagnostics module's own library, so no type.
        'Get-Counter'      = @{
            Output = ''
            Sets   = @(
                'Counter@0<value,name> [System.Int32]SampleInterval [System.Int64]MaxSamples [switch]Continuous ComputerName/Cn'
                'ListSet@0<value> ComputerName/Cn'
            )
        }
        # New-PSSessionOption (5.1, Microsoft.PowerShell.Core): one set, all
        # by name. The cultures and ApplicationArguments (a hashtable
        # becomes a PSPrimitiveDictionary) convert, so no type. Outputs:
        # PSSessionOption.
        'New-PSSessionOption' = @{
            Output = 'System.Management.Automation.Remoting.PSSessionOption'
            Sets   = @(, '[System.Int32]MaximumRedirection [switch]NoCompression [switch]NoMachineProfile Culture UICulture [System.Int32]MaximumReceivedDataSizePerCommand [System.Int32]MaximumReceivedObjectSize [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode [System.Int32]MaxConnectionRetryCount ApplicationArguments [System.Int32]OpenTimeout/OpenTimeoutMSec [System.Int32]CancelTimeout/CancelTimeoutMSec [System.Int32]IdleTimeout/IdleTimeoutMSec [System.Management.Automation.Remoting.ProxyAccessType]ProxyAccessType [System.Management.Automation.Runspaces.AuthenticationMechanism]ProxyAuthentication ProxyCredential [switch]SkipCACheck [switch]SkipCNCheck [switch]SkipRevocationCheck [System.Int32]OperationTimeout/OperationTimeoutMSec [switch]NoEncryption [switch]UseUTF16 [switch]IncludePortInSPN')
        }
        # Enable-PSRemoting (5.1, Microsoft.PowerShell.Core): one set.
        # Outputs: strings that describe what it did.
        'Enable-PSRemoting' = @{
            Output = 'System.String'
            Sets   = @(, '[switch]Force [switch]SkipNetworkProfileCheck [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Disable-PSRemoting (5.1, Microsoft.PowerShell.Core): one set.
        # Outputs: none.
        'Disable-PSRemoting' = @{
            Output = ''
            Sets   = @(, '[switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # New-WinEvent (5.1, Microsoft.PowerShell.Diagnostics): one set; the
        # page gives ProviderName, Id and Payload the places 1 to 3.
        # Outputs: none.
        'New-WinEvent'     = @{
            Output = ''
            Sets   = @(, 'ProviderName@1 [System.Int32]Id@2 [System.Byte]Version Payload@3')
        }
        # Get-CimSession (5.1, CimCmdlets): ComputerNameSet, SessionIdSet,
        # InstanceIdSet, NameSet. Outputs: CimSession, which no reference
        # holds, so no type.
        'Get-CimSession'   = @{
            Output = ''
            Sets   = @(
                'ComputerName/CN/ServerName@1<name>'
                'Id@1<name>'
                'InstanceId<name>'
                'Name<name>'
            )
        }
        # Remove-CimInstance (5.1, CimCmdlets; alias rcim):
        # CimInstanceComputerSet, CimInstanceSessionSet, QuerySessionSet,
        # QueryComputerSet. Its INPUTS say nothing is piped, its PARAMETERS
        # that InputObject takes objects by value; the row follows the
        # PARAMETERS. Outputs: none.
        'Remove-CimInstance' = @{
            Output = ''
            Sets   = @(
                'ResourceUri<name> ComputerName/CN/ServerName [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@1<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'CimSession<value> ResourceUri<name> [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@1<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'CimSession<value> Namespace@2<name> [System.UInt32]OperationTimeoutSec/OT Query@1<name> QueryDialect<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/CN/ServerName Namespace@2<name> [System.UInt32]OperationTimeoutSec/OT Query@1<name> QueryDialect<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # New-CimInstance (5.1, CimCmdlets): ClassNameComputerSet,
        # ClassNameSessionSet, ResourceUriSessionSet, ResourceUriComputerSet,
        # CimClassSessionSet, CimClassComputerSet; ClassName or CimClass has
        # the place 1, Property (alias Arguments) the place 2. Outputs: the
        # page's System.Object, a CimInstance, so no type.
        'New-CimInstance'  = @{
            Output = ''
            Sets   = @(
                'ClassName@1<name> Key<name> [System.Collections.IDictionary]Property/Arguments@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT ComputerName/CN/ServerName<name> [switch]ClientOnly/Local [switch]WhatIf/wi [switch]Confirm/cf'
                'ClassName@1<name> Key<name> [System.Collections.IDictionary]Property/Arguments@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT CimSession<value> [switch]ClientOnly/Local [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> Key<name> [System.Collections.IDictionary]Property/Arguments@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT CimSession<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'ResourceUri<name> Key<name> [System.Collections.IDictionary]Property/Arguments@2<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT ComputerName/CN/ServerName<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'CimClass@1<value> [System.Collections.IDictionary]Property/Arguments@2<name> [System.UInt32]OperationTimeoutSec/OT CimSession<value> [switch]ClientOnly/Local [switch]WhatIf/wi [switch]Confirm/cf'
                'CimClass@1<value> [System.Collections.IDictionary]Property/Arguments@2<name> [System.UInt32]OperationTimeoutSec/OT ComputerName/CN/ServerName<name> [switch]ClientOnly/Local [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Set-CimInstance (5.1, CimCmdlets; alias scim):
        # CimInstanceComputerSet, CimInstanceSessionSet, QuerySessionSet,
        # QueryComputerSet. Outputs: none, or the CimInstance with PassThru,
        # which no reference holds, so no type.
        'Set-CimInstance'  = @{
            Output = ''
            Sets   = @(
                'ComputerName/CN/ServerName ResourceUri<name> [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@0<value> [System.Collections.IDictionary]Property/Arguments<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'CimSession<value> ResourceUri<name> [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@0<value> [System.Collections.IDictionary]Property/Arguments<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'CimSession<value> Namespace<name> [System.UInt32]OperationTimeoutSec/OT Query@0<name> QueryDialect<name> [System.Collections.IDictionary]Property/Arguments<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/CN/ServerName Namespace<name> [System.UInt32]OperationTimeoutSec/OT Query@0<name> QueryDialect<name> [System.Collections.IDictionary]Property/Arguments<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # New-CimSessionOption (5.1, CimCmdlets): ProtocolTypeSet,
        # WSManParameterSet, DcomParameterSet. The page names its
        # enumerations without their namespace (ProtocolType, PacketEncoding,
        # PasswordAuthenticationMechanism, ProxyType, ImpersonationType);
        # the rows use the CIM library's, and the values its "Accepted
        # values". Protocol has the place 1. Outputs: CimSessionOptions,
        # which no reference holds, so no type.
        'New-CimSessionOption' = @{
            Output = ''
            Sets   = @(
                '[Microsoft.Management.Infrastructure.CimCmdlets.ProtocolType]Protocol@1<name> UICulture<name> Culture<name>'
                '[switch]NoEncryption [switch]SkipCACheck<name> [switch]SkipCNCheck<name> [switch]SkipRevocationCheck<name> [switch]EncodePortInServicePrincipalName<name> [Microsoft.Management.Infrastructure.Options.PacketEncoding]Encoding<name> HttpPrefix<name> [System.UInt32]MaxEnvelopeSizeKB<name> [Microsoft.Management.Infrastructure.Options.PasswordAuthenticationMechanism]ProxyAuthentication<name> ProxyCertificateThumbprint<name> ProxyCredential [Microsoft.Management.Infrastructure.Options.ProxyType]ProxyType<name> [switch]UseSsl<name> UICulture<name> Culture<name>'
                '[Microsoft.Management.Infrastructure.Options.ImpersonationType]Impersonation [switch]PacketIntegrity [switch]PacketPrivacy UICulture<name> Culture<name>'
            )
        }
        # Get-CimAssociatedInstance (5.1, CimCmdlets): ComputerSet,
        # SessionSet. Its SYNTAX writes Association first, its PARAMETERS
        # give InputObject the place 1 and Association the place 2; the row
        # follows the PARAMETERS. Outputs: the page's System.Object, CIM
        # instances, so no type.
        'Get-CimAssociatedInstance' = @{
            Output = ''
            Sets   = @(
                'Association@2<name> ResultClassName InputObject/CimInstance@1<value> Namespace<name> [System.UInt32]OperationTimeoutSec/OT<name> ResourceUri ComputerName/CN/ServerName [switch]KeyOnly'
                'Association@2<name> ResultClassName InputObject/CimInstance@1<value> Namespace<name> [System.UInt32]OperationTimeoutSec/OT<name> ResourceUri CimSession<value> [switch]KeyOnly'
            )
        }
        # Register-CimIndicationEvent (5.1, CimCmdlets; alias rcie):
        # ClassNameComputerSet, ClassNameSessionSet, QueryExpressionSessionSet,
        # QueryExpressionComputerSet; nothing from the pipeline. The page is
        # unclear on places: its PARAMETERS give SourceIdentifier and Action
        # both the place 1; the row gives Action the place 2, as its SYNTAX
        # writes it after SourceIdentifier. Outputs: an EventSubscription
        # (the page's System.Object), so no type.
        'Register-CimIndicationEvent' = @{
            Output = ''
            Sets   = @(
                'Namespace ClassName@0 [System.UInt32]OperationTimeoutSec/OT ComputerName/CN/ServerName SourceIdentifier@1 Action@2 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
                'Namespace ClassName@0 [System.UInt32]OperationTimeoutSec/OT CimSession SourceIdentifier@1 Action@2 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
                'Namespace Query@0 QueryDialect [System.UInt32]OperationTimeoutSec/OT CimSession SourceIdentifier@1 Action@2 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
                'Namespace Query@0 QueryDialect [System.UInt32]OperationTimeoutSec/OT ComputerName/CN/ServerName SourceIdentifier@1 Action@2 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
            )
        }
        # Export-BinaryMiLog (5.1, CimCmdlets): one set. Outputs: the page's
        # System.Object, so no type.
        'Export-BinaryMiLog' = @{
            Output = ''
            Sets   = @(, 'InputObject<value> Path@0')
        }
        # Import-BinaryMiLog (5.1, CimCmdlets): one set. Outputs: the page's
        # System.Object, the saved CIM instances, so no type.
        'Import-BinaryMiLog' = @{
            Output = ''
            Sets   = @(, 'Path@0')
        }
        # Export-Counter (5.1, Microsoft.PowerShell.Diagnostics): one set;
        # FileFormat is a String of CSV, TSV or BLG. Outputs: none.
        'Export-Counter'   = @{
            Output = ''
            Sets   = @(, 'Path/PSPath@0<name> FileFormat [System.UInt32]MaxSize InputObject<value,name> [switch]Force [switch]Circular')
        }
        # Import-Counter (5.1, Microsoft.PowerShell.Diagnostics):
        # GetCounterSet, ListSetSet, SummarySet; Path has the place 1.
        # Outputs: sample sets, counter sets or a file summary of the
        # Diagnostics module's own library, so no type.
        'Import-Counter'   = @{
            Output = ''
            Sets   = @(
                'Path/PSPath@1<value,name> StartTime EndTime Counter [System.Int64]MaxSamples'
                'Path/PSPath@1<value,name> ListSet'
                'Path/PSPath@1<value,name> [switch]Summary'
            )
        }
        # Connect-WSMan (5.1, Microsoft.WSMan.Management): ComputerName, URI.
        # The page says a computer name may be piped, its PARAMETERS that
        # nothing takes pipeline input but Credential by name; the row
        # follows the PARAMETERS. OptionSet (a Hashtable) and SessionOption
        # (WSMan's own SessionOption) carry no type. Outputs: none.
        'Connect-WSMan'    = @{
            Output = ''
            Sets   = @(
                'ApplicationName ComputerName/cn@0 OptionSet/os [System.Int32]Port SessionOption/so [switch]UseSSL Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'ConnectionURI OptionSet/os [System.Int32]Port SessionOption/so Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # Disconnect-WSMan (5.1, Microsoft.WSMan.Management): one set; its
        # text says a computer name may be piped, its PARAMETERS not (the
        # row follows them). Outputs: none.
        'Disconnect-WSMan' = @{
            Output = ''
            Sets   = @(, 'ComputerName@0')
        }
        # New-WSManSessionOption (5.1, Microsoft.WSMan.Management): one set.
        # ProxyAccessType and ProxyAuthentication are WSMan's own
        # enumerations, whose values the page lists. Outputs: WSMan's
        # SessionOption, which no reference holds, so no type.
        'New-WSManSessionOption' = @{
            Output = ''
            Sets   = @(, '[Microsoft.WSMan.Management.ProxyAccessType]ProxyAccessType [Microsoft.WSMan.Management.ProxyAuthentication]ProxyAuthentication ProxyCredential [switch]SkipCACheck [switch]SkipCNCheck [switch]SkipRevocationCheck [System.Int32]SPNPort [System.Int32]OperationTimeout/OperationTimeoutMSec [switch]NoEncryption [switch]UseUTF16')
        }
        # Get-WSManInstance (5.1, Microsoft.WSMan.Management): GetInstance,
        # Enumerate. Its INPUTS say nothing is piped, its PARAMETERS that
        # ResourceURI and OptionSet take objects by value and by property
        # name; the row follows the PARAMETERS. ReturnType is a String of
        # object, epr or objectandepr. Outputs: XmlElement.
        'Get-WSManInstance' = @{
            Output = 'System.Xml.XmlElement'
            Sets   = @(
                'ApplicationName ComputerName/CN ConnectionURI/CURI/CU Dialect Fragment OptionSet/OS<value,name> [System.Int32]Port ResourceURI/RURI@0<value,name> SelectorSet SessionOption/SO [switch]UseSSL/SSL Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'ApplicationName [switch]BasePropertiesOnly/UBPO/Base ComputerName/CN ConnectionURI/CURI/CU Dialect [switch]Enumerate Filter OptionSet/OS<value,name> [System.Int32]Port [switch]Associations ResourceURI/RURI@0<value,name> ReturnType/RT SessionOption/SO [switch]Shallow [switch]UseSSL/SSL Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # Set-WSManQuickConfig (5.1, Microsoft.WSMan.Management): one set.
        # Outputs: none.
        'Set-WSManQuickConfig' = @{
            Output = ''
            Sets   = @(, '[switch]UseSSL [switch]Force [switch]SkipNetworkProfileCheck')
        }
        # Enable-WSManCredSSP (5.1, Microsoft.WSMan.Management): one set; Role
        # (a String of Client or Server) has the place 0, DelegateComputer
        # the place 1. Outputs: XmlElement.
        'Enable-WSManCredSSP' = @{
            Output = 'System.Xml.XmlElement'
            Sets   = @(, 'DelegateComputer@1 [switch]Force Role@0')
        }
        # Disable-WSManCredSSP (5.1, Microsoft.WSMan.Management): one set.
        # Outputs: none.
        'Disable-WSManCredSSP' = @{
            Output = ''
            Sets   = @(, 'Role@0')
        }
        # Get-WSManCredSSP (5.1, Microsoft.WSMan.Management): the common
        # parameters alone. Outputs: the page gives none (it shows the
        # configuration as text), so no type.
        'Get-WSManCredSSP' = @{
            Output = ''
            Sets   = @(, '')
        }
        # Invoke-WSManAction (5.1, Microsoft.WSMan.Management): URI,
        # ComputerName. Its PARAMETERS give ResourceURI the place 0, Action
        # the place 1 and SelectorSet the place 2, though its SYNTAX writes
        # Action first; the row follows the PARAMETERS. OptionSet,
        # SelectorSet and ValueSet are Hashtables, untyped. Outputs: the page
        # gives none (its examples show an XML element), so no type.
        'Invoke-WSManAction' = @{
            Output = ''
            Sets   = @(
                'Action@1 ConnectionURI/CURI/CU FilePath OptionSet/os<value,name> SelectorSet@2<value,name> SessionOption/so ValueSet ResourceURI/ruri@0<value,name> Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'Action@1 ApplicationName ComputerName/cn FilePath OptionSet/os<value,name> [System.Int32]Port SelectorSet@2<value,name> SessionOption/so [switch]UseSSL ValueSet ResourceURI/ruri@0<value,name> Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # Remove-WSManInstance (5.1, Microsoft.WSMan.Management):
        # ComputerName, URI; only SelectorSet takes pipeline input. Outputs:
        # none.
        'Remove-WSManInstance' = @{
            Output = ''
            Sets   = @(
                'ApplicationName ComputerName/cn OptionSet/os [System.Int32]Port ResourceURI/ruri@0 SelectorSet@1<value,name> SessionOption/so [switch]UseSSL/ssl Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'ConnectionURI OptionSet/os ResourceURI/ruri@0 SelectorSet@1<value,name> SessionOption/so Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # New-WSManInstance (5.1, Microsoft.WSMan.Management): ComputerName,
        # URI; SelectorSet takes a Hashtable by value. Outputs: XmlElement.
        'New-WSManInstance' = @{
            Output = 'System.Xml.XmlElement'
            Sets   = @(
                'ApplicationName ComputerName/cn FilePath OptionSet/os [System.Int32]Port ResourceURI/ruri@0 SelectorSet@1<value> SessionOption/so [switch]UseSSL ValueSet Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'ConnectionURI/CURI/CU FilePath OptionSet/os ResourceURI/ruri@0 SelectorSet@1<value> SessionOption/so ValueSet Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # Set-WSManInstance (5.1, Microsoft.WSMan.Management): ComputerName,
        # URI. Outputs: the page gives none (its examples show the changed
        # XML element), so no type.
        'Set-WSManInstance' = @{
            Output = ''
            Sets   = @(
                'ApplicationName ComputerName/cn Dialect FilePath<name> Fragment OptionSet/os [System.Int32]Port ResourceURI/ruri@0 SelectorSet@1<value,name> SessionOption/so [switch]UseSSL/ssl ValueSet<name> Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
                'ConnectionURI Dialect FilePath<name> Fragment OptionSet/os ResourceURI/ruri@0 SelectorSet@1<value,name> SessionOption/so ValueSet<name> Credential/cred/c<name> [Microsoft.WSMan.Management.AuthenticationMechanism]Authentication/auth/am CertificateThumbprint'
            )
        }
        # Enter-PSHostProcess (5.1, Microsoft.PowerShell.Core):
        # ProcessIdParameterSet, ProcessParameterSet, ProcessNameParameterSet,
        # PSHostProcessInfoParameterSet; 7's CustomPipeName set is not
        # there. The stored 5.1 page links to the 7.1 view online, but its
        # sets are 5.1's (no pipe name). Outputs: the page gives none.
        'Enter-PSHostProcess' = @{
            Output = ''
            Sets   = @(
                '[System.Int32]Id@0 AppDomainName@1'
                '[System.Diagnostics.Process]Process@0<value> AppDomainName@1'
                'Name@0 AppDomainName@1'
                'HostProcessInfo@0<value> AppDomainName@1'
            )
        }
        # Exit-PSHostProcess (5.1, Microsoft.PowerShell.Core): the common
        # parameters alone. Outputs: none.
        'Exit-PSHostProcess' = @{
            Output = ''
            Sets   = @(, '')
        }
        # Get-PSHostProcessInfo (5.1, Microsoft.PowerShell.Core):
        # ProcessNameParameterSet, ProcessParameterSet, ProcessIdParameterSet.
        # The page describes nothing and its OUTPUTS are empty, so no type.
        'Get-PSHostProcessInfo' = @{
            Output = ''
            Sets   = @(
                'Name@0'
                'Process@0<value>'
                'Id@0'
            )
        }
        # Get-PSSnapin (5.1, Microsoft.PowerShell.Core): one set. Outputs:
        # PSSnapInInfo, which 5.1's reference leaves out, so no type.
        'Get-PSSnapin'     = @{
            Output = ''
            Sets   = @(, 'Name@0 [switch]Registered')
        }
        # Add-PSSnapin (5.1, Microsoft.PowerShell.Core): one set. Outputs:
        # none, or with PassThru a PSSnapInInfo, which 5.1's reference
        # leaves out, so no type.
        'Add-PSSnapin'     = @{
            Output = ''
            Sets   = @(, 'Name@0<name> [switch]PassThru')
        }
        # Remove-PSSnapin (5.1, Microsoft.PowerShell.Core): one set; Name
        # takes a snap-in's Name by property. Outputs: none, or with
        # PassThru a PSSnapInInfo, which 5.1's reference leaves out, so no
        # type.
        'Remove-PSSnapin'  = @{
            Output = ''
            Sets   = @(, 'Name@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Connect-PSSession (5.1, Microsoft.PowerShell.Core): Name, Session,
        # ComputerName, ComputerNameGuid, ConnectionUri, ConnectionUriGuid,
        # InstanceId, Id. Outputs: PSSession.
        'Connect-PSSession' = @{
            Output = 'System.Management.Automation.Runspaces.PSSession'
            Sets   = @(
                'Name [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'Session@0<value,name> [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/Cn@0 ApplicationName<name> ConfigurationName<name> Name Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL SessionOption [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/Cn@0 ApplicationName<name> ConfigurationName<name> InstanceId Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL SessionOption [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'ConfigurationName<name> ConnectionUri/URI/CU@0<name> [switch]AllowRedirection Name Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint SessionOption [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'ConfigurationName<name> ConnectionUri/URI/CU@0<name> [switch]AllowRedirection InstanceId Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint SessionOption [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]ThrottleLimit Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Disconnect-PSSession (5.1, Microsoft.PowerShell.Core): Session,
        # Name, InstanceId, Id; Session and Id have the place 1, the only
        # one of their sets. Outputs: PSSession.
        'Disconnect-PSSession' = @{
            Output = 'System.Management.Automation.Runspaces.PSSession'
            Sets   = @(
                'Session@1<value,name> [System.Int32]IdleTimeoutSec [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]IdleTimeoutSec [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode [System.Int32]ThrottleLimit Name<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]IdleTimeoutSec [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode [System.Int32]ThrottleLimit InstanceId<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]IdleTimeoutSec [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode [System.Int32]ThrottleLimit Id@1<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Receive-PSSession (5.1, Microsoft.PowerShell.Core): Session, Id,
        # ComputerSessionName, ComputerInstanceId, ConnectionUriSessionName,
        # ConnectionUriInstanceId, InstanceId, SessionName. The page is
        # unclear on Name: its PARAMETERS give it no place, its SYNTAX writes
        # [-Name] as positional, after ComputerName or ConnectionUri; the
        # row follows the SYNTAX (the place 1 there, 0 in SessionName), so a
        # call 5.1 may take is not refused. Outputs: a job or what the
        # session's commands wrote, so no type.
        'Receive-PSSession' = @{
            Output = ''
            Sets   = @(
                '[System.Management.Automation.Runspaces.PSSession]Session@0<value,name> [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]Id@0<value,name> [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/Cn@0<name> ApplicationName<name> ConfigurationName<name> Name@1 [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL SessionOption [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/Cn@0<name> ApplicationName<name> ConfigurationName<name> InstanceId [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint [System.Int32]Port [switch]UseSSL SessionOption [switch]WhatIf/wi [switch]Confirm/cf'
                'ConfigurationName<name> ConnectionUri/URI/CU@0<name> [switch]AllowRedirection Name@1 [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint SessionOption [switch]WhatIf/wi [switch]Confirm/cf'
                'ConfigurationName<name> ConnectionUri/URI/CU@0<name> [switch]AllowRedirection InstanceId [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName Credential [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication CertificateThumbprint SessionOption [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0 [Microsoft.PowerShell.Commands.OutTarget]OutTarget JobName [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Export-Console (5.1, Microsoft.PowerShell.Core): one set. Outputs:
        # the console file's FileInfo.
        'Export-Console'   = @{
            Output = 'System.IO.FileInfo'
            Sets   = @(, 'Path/PSPath@0<value,name> [switch]Force [switch]NoClobber/NoOverwrite [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # New-PSTransportOption (5.1, Microsoft.PowerShell.Core): one set,
        # each option by name and by property name. Outputs:
        # WSManConfigurationOption.
        'New-PSTransportOption' = @{
            Output = 'Microsoft.PowerShell.Commands.WSManConfigurationOption'
            Sets   = @(, '[System.Int32]MaxIdleTimeoutSec<name> [System.Int32]ProcessIdleTimeoutSec<name> [System.Int32]MaxSessions<name> [System.Int32]MaxConcurrentCommandsPerSession<name> [System.Int32]MaxSessionsPerUser<name> [System.Int32]MaxMemoryPerSessionMB<name> [System.Int32]MaxProcessesPerSession<name> [System.Int32]MaxConcurrentUsers<name> [System.Int32]IdleTimeoutSec<name> [System.Management.Automation.Runspaces.OutputBufferingMode]OutputBufferingMode<name>')
        }
        # Get-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core): one
        # set. Outputs: session configuration objects whose properties are
        # note properties, so no type.
        'Get-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(, 'Name@0 [switch]Force')
        }
        # Get-PSSessionCapability (5.1, Microsoft.PowerShell.Core): one set.
        # Outputs: commands, or an InitialSessionState with Full, so no one
        # type.
        'Get-PSSessionCapability' = @{
            Output = ''
            Sets   = @(, 'ConfigurationName@0 Username@1 [switch]Full')
        }
        # Unregister-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core):
        # one set. Outputs: none.
        'Unregister-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(, 'Name@0<name> [switch]Force [switch]NoServiceRestart [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Enable-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core): one
        # set. Outputs: none.
        'Enable-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(, 'Name@0<value,name> [switch]Force SecurityDescriptorSddl [switch]SkipNetworkProfileCheck [switch]NoServiceRestart [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Disable-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core): one
        # set. Outputs: none.
        'Disable-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(, 'Name@0<value,name> [switch]Force [switch]NoServiceRestart [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Test-PSSessionConfigurationFile (5.1, Microsoft.PowerShell.Core):
        # one set. Outputs: System.Boolean.
        'Test-PSSessionConfigurationFile' = @{
            Output = 'System.Boolean'
            Sets   = @(, 'Path@0<value,name>')
        }
        # Register-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core):
        # NameParameterSet, AssemblyNameParameterSet, SessionConfigurationFile.
        # The page is unclear on SessionType: its text lists Empty, Default
        # and RestrictedRemoteServer (a session configuration file's types),
        # its "Accepted values" DefaultRemoteShell and Workflow; the row
        # takes the accepted values, the cmdlet's PSSessionType. The
        # processor architecture is a String (x86, amd64), the transport
        # and session type options objects of their own, so no type.
        # Outputs: WSMan's WSManConfigContainerElement, which no reference
        # holds, so no type.
        'Register-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(
                'ProcessorArchitecture/PA [Microsoft.PowerShell.Commands.PSSessionType]SessionType Name@0<name> ApplicationBase RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart PSVersion/PowerShellVersion SessionTypeOption TransportOption ModulesToImport [switch]WhatIf/wi [switch]Confirm/cf'
                'ProcessorArchitecture/PA Name@0<name> AssemblyName@1 ApplicationBase ConfigurationTypeName@2 RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart PSVersion/PowerShellVersion SessionTypeOption TransportOption ModulesToImport [switch]WhatIf/wi [switch]Confirm/cf'
                'ProcessorArchitecture/PA Name@0<name> RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart TransportOption Path [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Set-PSSessionConfiguration (5.1, Microsoft.PowerShell.Core):
        # NameParameterSet, AssemblyNameParameterSet, SessionConfigurationFile;
        # no ProcessorArchitecture or SessionType, which only
        # Register-PSSessionConfiguration has. The data sizes are nullable
        # Doubles, numbers. Outputs: WSMan's WSManConfigLeafElement, which no
        # reference holds, so no type.
        'Set-PSSessionConfiguration' = @{
            Output = ''
            Sets   = @(
                'Name@0<name> ApplicationBase RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart PSVersion/PowerShellVersion SessionTypeOption TransportOption ModulesToImport [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0<name> AssemblyName@1 ApplicationBase ConfigurationTypeName@2 RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart PSVersion/PowerShellVersion SessionTypeOption TransportOption ModulesToImport [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0<name> RunAsCredential [System.Threading.ApartmentState]ThreadApartmentState [System.Management.Automation.Runspaces.PSThreadOptions]ThreadOptions [System.Management.Automation.Runspaces.PSSessionConfigurationAccessMode]AccessMode [switch]UseSharedProcess StartupScript [System.Double]MaximumReceivedDataSizePerCommandMB [System.Double]MaximumReceivedObjectSizeMB SecurityDescriptorSddl [switch]ShowSecurityDescriptorUI [switch]Force [switch]NoServiceRestart TransportOption Path [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # New-PSSessionConfigurationFile (5.1, Microsoft.PowerShell.Core): one
        # set, Path the only place. SessionType takes Empty,
        # RestrictedRemoteServer or Default, LanguageMode and ExecutionPolicy
        # 5.1's own enumerations; the versions and Guid convert from text and
        # the definition lists are arrays, so no type. Outputs: none.
        'New-PSSessionConfigurationFile' = @{
            Output = ''
            Sets   = @(, 'Path@0 SchemaVersion Guid Author Description CompanyName Copyright [System.Management.Automation.Remoting.SessionType]SessionType TranscriptDirectory [switch]RunAsVirtualAccount RunAsVirtualAccountGroups [switch]MountUserDrive [System.Int64]UserDriveMaximumSize GroupManagedServiceAccount ScriptsToProcess [System.Collections.IDictionary]RoleDefinitions [System.Collections.IDictionary]RequiredGroups [System.Management.Automation.PSLanguageMode]LanguageMode [Microsoft.PowerShell.ExecutionPolicy]ExecutionPolicy PowerShellVersion ModulesToImport VisibleAliases VisibleCmdlets VisibleFunctions VisibleExternalCommands VisibleProviders AliasDefinitions FunctionDefinitions VariableDefinitions [System.Collections.IDictionary]EnvironmentVariables TypesToProcess FormatsToProcess AssembliesToLoad [switch]Full')
        }
        # New-PSRoleCapabilityFile (5.1, Microsoft.PowerShell.Core): one set,
        # Path the only place. Outputs: the page's OUTPUTS are empty (it
        # writes the file), so no type.
        'New-PSRoleCapabilityFile' = @{
            Output = ''
            Sets   = @(, 'Path@0 Guid Author Description CompanyName Copyright ModulesToImport VisibleAliases VisibleCmdlets VisibleFunctions VisibleExternalCommands VisibleProviders ScriptsToProcess AliasDefinitions FunctionDefinitions VariableDefinitions [System.Collections.IDictionary]EnvironmentVariables TypesToProcess FormatsToProcess AssembliesToLoad')
        }
        # New-Object (5.1): the .NET set (TypeName, then ArgumentList) and
        # the COM set; no pipeline input. Outputs: the object built, whose
        # type the check takes from TypeName.
        'New-Object'       = @{
            Output = ''
            Sets   = @(
                'TypeName@0 ArgumentList/Args@1 [System.Collections.IDictionary]Property'
                'ComObject@0 [switch]Strict [System.Collections.IDictionary]Property'
            )
        }
        # New-ItemProperty (5.1): every parameter but Path and the filters
        # takes its property by name. The page types PropertyType as String
        # and lists the registry's value kinds; the registry provider reads
        # it as the framework's RegistryValueKind, so that decides. Outputs:
        # a PSCustomObject with the item's properties.
        'New-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0 Name/PSProperty@1<name> [Microsoft.Win32.RegistryValueKind]PropertyType/Type<name> Value<name> [switch]Force Filter Include Exclude Credential<name> [switch]UseTransaction/usetx [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> Name/PSProperty@1<name> [Microsoft.Win32.RegistryValueKind]PropertyType/Type<name> Value<name> [switch]Force Filter Include Exclude Credential<name> [switch]UseTransaction/usetx [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Copy-Item (5.1), with its remoting session parameters. Outputs:
        # none, or the copied item with PassThru.
        'Copy-Item'        = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Destination@1<name> [switch]Container [switch]Force Filter Include Exclude [switch]Recurse [switch]PassThru Credential<name> [switch]UseTransaction/usetx [System.Management.Automation.Runspaces.PSSession]FromSession [System.Management.Automation.Runspaces.PSSession]ToSession [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> Destination@1<name> [switch]Container [switch]Force Filter Include Exclude [switch]Recurse [switch]PassThru Credential<name> [switch]UseTransaction/usetx [System.Management.Automation.Runspaces.PSSession]FromSession [System.Management.Automation.Runspaces.PSSession]ToSession [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Join-Path (5.1): one child path, nothing taking further arguments
        # (7 added AdditionalChildPath for those). Outputs: System.String.
        'Join-Path'        = @{
            Output = 'System.String'
            Sets   = @('Path/PSPath@0<value,name> ChildPath@1<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx')
        }
        # Get-Content (5.1), with the file system provider's parameters
        # (Encoding Byte reads bytes there). Outputs: System.Byte with
        # Encoding Byte (a System.Byte[] with Raw too), else System.String,
        # one a line or the whole text with Raw; with ReadCount, arrays.
        'Get-Content'      = @{
            Output = @('ReadCount => ', 'Encoding=Byte Raw => System.Byte[]', 'Encoding=Byte => System.Byte', ' => System.String')
            Notes  = $true
            Sets   = @(
                '[System.Int64]ReadCount<name> [System.Int64]TotalCount/First/Head<name> [System.Int32]Tail/Last<name> Path@0<name> Filter Include Exclude [switch]Force Credential<name> [switch]UseTransaction/usetx Delimiter [switch]Wait [switch]Raw [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
                '[System.Int64]ReadCount<name> [System.Int64]TotalCount/First/Head<name> [System.Int32]Tail/Last<name> LiteralPath/PSPath<name> Filter Include Exclude [switch]Force Credential<name> [switch]UseTransaction/usetx Delimiter [switch]Wait [switch]Raw [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
            )
        }
        # ForEach-Object (5.1): ScriptBlockSet, PropertyAndMethodSet; 7's
        # Parallel set is not there. Outputs: what the blocks write.
        'ForEach-Object'   = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Begin Process@0 End RemainingScripts* [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value> MemberName@0 ArgumentList/Args* [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Where-Object (5.1): the EqualSet first, the ScriptBlockSet, then a
        # set for each comparison switch; 7's Not set is not there.
        'Where-Object'     = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Property@0 Value@1 [switch]EQ/IEQ'
                'InputObject<value> FilterScript@0'
                'InputObject<value> Property@0 Value@1 [switch]Match/IMatch'
                'InputObject<value> Property@0 Value@1 [switch]CEQ'
                'InputObject<value> Property@0 Value@1 [switch]NE/INE'
                'InputObject<value> Property@0 Value@1 [switch]CNE'
                'InputObject<value> Property@0 Value@1 [switch]GT/IGT'
                'InputObject<value> Property@0 Value@1 [switch]CGT'
                'InputObject<value> Property@0 Value@1 [switch]LT/ILT'
                'InputObject<value> Property@0 Value@1 [switch]CLT'
                'InputObject<value> Property@0 Value@1 [switch]GE/IGE'
                'InputObject<value> Property@0 Value@1 [switch]CGE'
                'InputObject<value> Property@0 Value@1 [switch]LE/ILE'
                'InputObject<value> Property@0 Value@1 [switch]CLE'
                'InputObject<value> Property@0 Value@1 [switch]Like/ILike'
                'InputObject<value> Property@0 Value@1 [switch]CLike'
                'InputObject<value> Property@0 Value@1 [switch]NotLike/INotLike'
                'InputObject<value> Property@0 Value@1 [switch]CNotLike'
                'InputObject<value> Property@0 Value@1 [switch]CMatch'
                'InputObject<value> Property@0 Value@1 [switch]NotMatch/INotMatch'
                'InputObject<value> Property@0 Value@1 [switch]CNotMatch'
                'InputObject<value> Property@0 Value@1 [switch]Contains/IContains'
                'InputObject<value> Property@0 Value@1 [switch]CContains'
                'InputObject<value> Property@0 Value@1 [switch]NotContains/INotContains'
                'InputObject<value> Property@0 Value@1 [switch]CNotContains'
                'InputObject<value> Property@0 Value@1 [switch]In/IIn'
                'InputObject<value> Property@0 Value@1 [switch]CIn'
                'InputObject<value> Property@0 Value@1 [switch]NotIn/INotIn'
                'InputObject<value> Property@0 Value@1 [switch]CNotIn'
                'InputObject<value> Property@0 Value@1 [switch]Is'
                'InputObject<value> Property@0 Value@1 [switch]IsNot'
            )
        }
        # Split-Path (5.1): ParentSet, NoQualifierSet, LeafSet, QualifierSet,
        # IsAbsoluteSet, LiteralPathSet; 7's LeafBase and Extension are not
        # there. Outputs: System.String, System.Boolean with IsAbsolute.
        'Split-Path'       = @{
            Output = @('IsAbsolute => System.Boolean', ' => System.String')
            Sets   = @(
                'Path@0<value,name> [switch]Parent<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx'
                'Path@0<value,name> [switch]NoQualifier<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx'
                'Path@0<value,name> [switch]Leaf<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx'
                'Path@0<value,name> [switch]Qualifier<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx'
                'Path@0<value,name> [switch]Resolve [switch]IsAbsolute Credential<name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]Resolve Credential<name> [switch]UseTransaction/usetx'
            )
        }
        # Test-Path (5.1), with the file system provider's OlderThan and
        # NewerThan. Outputs: System.Boolean.
        'Test-Path'        = @{
            Output = 'System.Boolean'
            Sets   = @(
                'Path@0<value,name> Filter Include Exclude [Microsoft.PowerShell.Commands.TestPathType]PathType/Type [switch]IsValid Credential<name> [switch]UseTransaction/usetx OlderThan NewerThan'
                'LiteralPath/PSPath<name> Filter Include Exclude [Microsoft.PowerShell.Commands.TestPathType]PathType/Type [switch]IsValid Credential<name> [switch]UseTransaction/usetx OlderThan NewerThan'
            )
        }
        # Get-ChildItem (5.1): Items, LiteralItems, with the file system
        # provider's attribute switches; 7's FollowSymlink is not there.
        # Outputs: the names with Name, else files and folders, no one type.
        'Get-ChildItem'    = @{
            Output = @('Name => System.String', ' => ')
            Sets   = @(
                'Path@0<value,name> Filter@1 Include Exclude [switch]Recurse/s [System.UInt32]Depth [switch]Force [switch]Name [switch]UseTransaction/usetx Attributes [switch]Directory/ad/d [switch]File/af [switch]Hidden/ah/h [switch]ReadOnly/ar [switch]System/as'
                'Filter@1 LiteralPath/PSPath<name> Include Exclude [switch]Recurse/s [System.UInt32]Depth [switch]Force [switch]Name [switch]UseTransaction/usetx Attributes [switch]Directory/ad/d [switch]File/af [switch]Hidden/ah/h [switch]ReadOnly/ar [switch]System/as'
            )
        }
        # Get-Item (5.1), with the file system provider's Stream. Outputs:
        # the item, no one type.
        'Get-Item'         = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Filter Include Exclude [switch]Force Credential<name> [switch]UseTransaction/usetx Stream'
                'LiteralPath/PSPath<name> Filter Include Exclude [switch]Force Credential<name> [switch]UseTransaction/usetx Stream'
            )
        }
        # New-Item (5.1): pathSet, nameSet. Outputs: the item made.
        'New-Item'         = @{
            Output = ''
            Sets   = @(
                'Path@0<name> ItemType/Type<name> Value/Target<value,name> [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'Path@0<name> Name<name> ItemType/Type<name> Value/Target<value,name> [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Remove-Item (5.1), with the file system provider's Stream.
        'Remove-Item'      = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Filter Include Exclude [switch]Recurse [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Stream'
                'LiteralPath/PSPath<name> Filter Include Exclude [switch]Recurse [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Stream'
            )
        }
        # Set-Content (5.1), with the file system provider's NoNewline,
        # Encoding and Stream; 7's AsByteStream is not there. Outputs: none,
        # or the content's strings with PassThru.
        'Set-Content'      = @{
            Output = @('PassThru => System.String', ' => ')
            Sets   = @(
                'Path@0<name> Value@1<value,name> [switch]PassThru Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [switch]NoNewline [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
                'Value@1<value,name> LiteralPath/PSPath<name> [switch]PassThru Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [switch]NoNewline [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
            )
        }
        # Sort-Object (5.1): one set; 7's Top, Bottom and Stable are not
        # there. Outputs: the objects sorted.
        'Sort-Object'      = @{
            Output = ''
            Sets   = @(, 'Property@0 [switch]Descending [switch]Unique InputObject<value> Culture [switch]CaseSensitive')
        }
        # Select-Object (5.1): DefaultParameter, SkipLastParameter,
        # IndexParameter; 7's SkipIndex and CaseInsensitive are not there.
        'Select-Object'    = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Property@0 ExcludeProperty ExpandProperty [switch]Unique [System.Int32]Last [System.Int32]First [System.Int32]Skip [switch]Wait'
                'InputObject<value> Property@0 ExcludeProperty ExpandProperty [switch]Unique [System.Int32]SkipLast'
                'InputObject<value> [switch]Unique [switch]Wait Index'
            )
        }
        # Measure-Object (5.1): GenericMeasure, TextMeasure; 7's
        # StandardDeviation and AllStats are not there. Outputs: the
        # measure's objects of the cmdlets' own library.
        'Measure-Object'   = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Property@0 [switch]Sum [switch]Average [switch]Maximum [switch]Minimum'
                'InputObject<value> Property@0 [switch]Line [switch]Word [switch]Character [switch]IgnoreWhiteSpace'
            )
        }
        # Out-File (5.1): ByPath, ByLiteralPath; its Encoding is a String of
        # the page's listed names. Outputs: none.
        'Out-File'         = @{
            Output = ''
            Sets   = @(
                'FilePath@0 Encoding@1 [switch]Append [switch]Force [switch]NoClobber/NoOverwrite [System.Int32]Width [switch]NoNewline InputObject<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> Encoding@1 [switch]Append [switch]Force [switch]NoClobber/NoOverwrite [System.Int32]Width [switch]NoNewline InputObject<value> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Start-Process (5.1): Default, UseShellExecute; 7's Environment and
        # FilePath's alias Path are not there. Outputs: none, or
        # System.Diagnostics.Process with PassThru.
        'Start-Process'    = @{
            Output = @('PassThru => System.Diagnostics.Process', ' => ')
            Sets   = @(
                'FilePath/PSPath@0 ArgumentList/Args@1 Credential/RunAs WorkingDirectory [switch]LoadUserProfile/Lup [switch]NoNewWindow/nnw [switch]PassThru RedirectStandardError/RSE RedirectStandardInput/RSI RedirectStandardOutput/RSO [System.Diagnostics.ProcessWindowStyle]WindowStyle [switch]Wait [switch]UseNewEnvironment'
                'FilePath/PSPath@0 ArgumentList/Args@1 WorkingDirectory [switch]PassThru Verb [System.Diagnostics.ProcessWindowStyle]WindowStyle [switch]Wait'
            )
        }
        # Get-Date (5.1): Net, UFormat; 7's AsUTC and UnixTimeSeconds are not
        # there. DisplayHint takes Date, Time or DateTime. Outputs: System.String with Format or UFormat, else
        # System.DateTime.
        'Get-Date'         = @{
            Output = @('Format => System.String', 'UFormat => System.String', ' => System.DateTime')
            Sets   = @(
                'Date/LastWriteTime@0<value,name> [System.Int32]Year [System.Int32]Month [System.Int32]Day [System.Int32]Hour [System.Int32]Minute [System.Int32]Second [System.Int32]Millisecond [Microsoft.PowerShell.Commands.DisplayHintType]DisplayHint Format'
                'Date/LastWriteTime@0<value,name> [System.Int32]Year [System.Int32]Month [System.Int32]Day [System.Int32]Hour [System.Int32]Minute [System.Int32]Second [System.Int32]Millisecond [Microsoft.PowerShell.Commands.DisplayHintType]DisplayHint UFormat'
            )
        }
        # Out-Null (5.1): one set. Outputs: none.
        'Out-Null'         = @{
            Output = ''
            Sets   = @(, 'InputObject<value>')
        }
        # Write-Host (5.1): one set. Outputs: none (to the host).
        'Write-Host'       = @{
            Output = ''
            Sets   = @(, 'Object@0<value> [switch]NoNewline Separator [System.ConsoleColor]ForegroundColor [System.ConsoleColor]BackgroundColor')
        }
        # Get-AuthenticodeSignature (5.1, Microsoft.PowerShell.Security):
        # ByPath, ByLiteralPath, ByContent. Outputs: Signature objects.
        'Get-AuthenticodeSignature' = @{
            Output = 'System.Management.Automation.Signature'
            Sets   = @(
                'FilePath@0<value,name>'
                'LiteralPath/PSPath<name>'
                'SourcePathOrExtension<value,name> Content<name>'
            )
        }
        # Get-ExecutionPolicy (5.1, Microsoft.PowerShell.Security): one set.
        # Outputs: an ExecutionPolicy, or with List a table of scopes.
        'Get-ExecutionPolicy' = @{
            Output = @('List => ', ' => Microsoft.PowerShell.ExecutionPolicy')
            Sets   = @(, '[Microsoft.PowerShell.ExecutionPolicyScope]Scope@0<name> [switch]List')
        }
        # Out-String (5.1): one set; 7's NoNewline is not there. Outputs:
        # System.String (one a line with Stream).
        'Out-String'       = @{
            Output = 'System.String'
            Sets   = @(, '[switch]Stream [System.Int32]Width InputObject<value>')
        }
        # Write-Output (5.1): one set. Outputs: what it is given.
        'Write-Output'     = @{
            Output = ''
            Sets   = @(, 'InputObject@0<value> [switch]NoEnumerate')
        }
        # Write-Warning (5.1): one set. Outputs: none.
        'Write-Warning'    = @{
            Output = ''
            Sets   = @(, 'Message/Msg@0<value>')
        }
        # Write-Error (5.1): NoException, WithException, ErrorRecord. The
        # page's PARAMETERS give Message no position, its example 2 gives it
        # the first place in NoException, as 5.1 binds it; Exception and
        # ErrorRecord by name. Outputs: none.
        'Write-Error'      = @{
            Output = ''
            Sets   = @(
                'Message/Msg@0<value> [System.Management.Automation.ErrorCategory]Category ErrorId TargetObject RecommendedAction CategoryActivity/Activity CategoryReason/Reason CategoryTargetName/TargetName CategoryTargetType/TargetType'
                'Exception Message/Msg<value> [System.Management.Automation.ErrorCategory]Category ErrorId TargetObject RecommendedAction CategoryActivity/Activity CategoryReason/Reason CategoryTargetName/TargetName CategoryTargetType/TargetType'
                'ErrorRecord RecommendedAction CategoryActivity/Activity CategoryReason/Reason CategoryTargetName/TargetName CategoryTargetType/TargetType'
            )
        }
        # Start-Sleep (5.1): Seconds, Milliseconds, both Int32; 7's Duration
        # is not there. Outputs: none.
        'Start-Sleep'      = @{
            Output = ''
            Sets   = @(
                '[System.Int32]Seconds@0<value,name>'
                '[System.Int32]Milliseconds<name>'
            )
        }
        # Add-Content (5.1), with the file system provider's NoNewline,
        # Encoding and Stream; 7's AsByteStream is not there. Outputs: none,
        # or the content's strings with PassThru.
        'Add-Content'      = @{
            Output = @('PassThru => System.String', ' => ')
            Sets   = @(
                'Value@1<value,name> [switch]PassThru Path@0<name> Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [switch]NoNewline [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
                'Value@1<value,name> [switch]PassThru LiteralPath/PSPath<name> Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [switch]NoNewline [Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding]Encoding Stream'
            )
        }
        # Resolve-Path (5.1): Path, LiteralPath; 7's RelativeBasePath is not
        # there. Outputs: System.String with Relative, else PathInfo.
        'Resolve-Path'     = @{
            Output = @('Relative => System.String', ' => System.Management.Automation.PathInfo')
            Sets   = @(
                'Path@0<value,name> [switch]Relative Credential<name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]Relative Credential<name> [switch]UseTransaction/usetx'
            )
        }
        # Move-Item (5.1): Path, LiteralPath. Outputs: none, or the moved
        # item with PassThru.
        'Move-Item'        = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Destination@1<name> [switch]Force Filter Include Exclude [switch]PassThru Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Destination@1<name> [switch]Force Filter Include Exclude [switch]PassThru Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Rename-Item (5.1): ByPath, ByLiteralPath, one path each. Outputs:
        # none, or the item with PassThru.
        'Rename-Item'      = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> NewName@1<name> [switch]Force [switch]PassThru Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> NewName@1<name> [switch]Force [switch]PassThru Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Get-ItemProperty (5.1): Path, LiteralPath. Outputs: an object of
        # the item's properties, no one type.
        'Get-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@1 Filter Include Exclude Credential<name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@1 Filter Include Exclude Credential<name> [switch]UseTransaction/usetx'
            )
        }
        # Set-ItemProperty (5.1): a name and value, or an object, for a path
        # or a literal path; with the registry provider's Type, the value's
        # kind (about_Registry_Provider, 5.1, which this page's SYNTAX leaves
        # out). Outputs: none, or the property with PassThru.
        'Set-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<name> Name/PSProperty@1<name> Value@2<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [Microsoft.Win32.RegistryValueKind]Type'
                'Path@0<name> InputObject<value,name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [Microsoft.Win32.RegistryValueKind]Type'
                'LiteralPath/PSPath<name> Name/PSProperty@1<name> Value@2<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [Microsoft.Win32.RegistryValueKind]Type'
                'LiteralPath/PSPath<name> InputObject<value,name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx [Microsoft.Win32.RegistryValueKind]Type'
            )
        }
        # Remove-ItemProperty (5.1): Path, LiteralPath. Outputs: none.
        'Remove-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@1<name> [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@1<name> [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # ConvertTo-Json (5.1): one set; 7's EnumsAsStrings, AsArray and
        # EscapeHandling are not there. Outputs: System.String.
        'ConvertTo-Json'   = @{
            Output = 'System.String'
            Sets   = @(, 'InputObject@0<value> [System.Int32]Depth [switch]Compress')
        }
        # ConvertFrom-Json (5.1): one set; 7's AsHashtable, Depth,
        # NoEnumerate and DateKind are not there. Outputs: PSCustomObject.
        'ConvertFrom-Json' = @{
            Output = ''
            Sets   = @(, 'InputObject@0<value>')
        }
        # Write-Verbose (5.1): one set. Outputs: none.
        'Write-Verbose'    = @{
            Output = ''
            Sets   = @(, 'Message/Msg@0<value>')
        }
        # Set-Location (5.1): Path, LiteralPath, Stack. Outputs: none, or
        # with PassThru a PathInfo (a PathInfoStack with StackName).
        'Set-Location'     = @{
            Output = @('PassThru StackName => System.Management.Automation.PathInfoStack', 'PassThru => System.Management.Automation.PathInfo', ' => ')
            Sets   = @(
                'Path@0<value,name> [switch]PassThru [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]PassThru [switch]UseTransaction/usetx'
                '[switch]PassThru StackName<name> [switch]UseTransaction/usetx'
            )
        }
        # Get-Location (5.1): Location, Stack. Outputs: PathInfo, or with
        # Stack or StackName a PathInfoStack.
        'Get-Location'     = @{
            Output = @('Stack => System.Management.Automation.PathInfoStack', 'StackName => System.Management.Automation.PathInfoStack', ' => System.Management.Automation.PathInfo')
            Sets   = @(
                'PSProvider<name> PSDrive<name> [switch]UseTransaction/usetx'
                '[switch]Stack StackName<name> [switch]UseTransaction/usetx'
            )
        }
        # Push-Location (5.1): Path, LiteralPath. Outputs: none, or a
        # PathInfo with PassThru.
        'Push-Location'    = @{
            Output = @('PassThru => System.Management.Automation.PathInfo', ' => ')
            Sets   = @(
                'Path@0<value,name> [switch]PassThru StackName<name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]PassThru StackName<name> [switch]UseTransaction/usetx'
            )
        }
        # Pop-Location (5.1): one set. Outputs: none, or a PathInfo with
        # PassThru.
        'Pop-Location'     = @{
            Output = @('PassThru => System.Management.Automation.PathInfo', ' => ')
            Sets   = @(, '[switch]PassThru StackName<name> [switch]UseTransaction/usetx')
        }
        # Convert-Path (5.1): Path, LiteralPath. Outputs: System.String.
        'Convert-Path'     = @{
            Output = 'System.String'
            Sets   = @(
                'Path@0<value,name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]UseTransaction/usetx'
            )
        }
        # Get-Process (5.1): Name, NameWithUserName, Id, IdWithUserName,
        # InputObject, InputObjectWithUserName; ComputerName is 5.1's alone.
        # Outputs: Process, FileVersionInfo with FileVersionInfo,
        # ProcessModule with Module.
        'Get-Process'      = @{
            Output = @('FileVersionInfo => System.Diagnostics.FileVersionInfo', 'Module => System.Diagnostics.ProcessModule', ' => System.Diagnostics.Process')
            Sets   = @(
                'Name/ProcessName@0<name> ComputerName/Cn<name> [switch]Module [switch]FileVersionInfo/FV/FVI'
                'Name/ProcessName@0<name> [switch]IncludeUserName'
                'Id/PID<name> ComputerName/Cn<name> [switch]Module [switch]FileVersionInfo/FV/FVI'
                'Id/PID<name> [switch]IncludeUserName'
                'InputObject<value> ComputerName/Cn<name> [switch]Module [switch]FileVersionInfo/FV/FVI'
                'InputObject<value> [switch]IncludeUserName'
            )
        }
        # Stop-Process (5.1): Id, Name, InputObject. Outputs: none, or the
        # Process with PassThru.
        'Stop-Process'     = @{
            Output = @('PassThru => System.Diagnostics.Process', ' => ')
            Sets   = @(
                'Id@0<name> [switch]PassThru [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'Name/ProcessName<name> [switch]PassThru [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject@0<value> [switch]PassThru [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Expand-Archive (5.1, Microsoft.PowerShell.Archive): Path,
        # LiteralPath; the later module's PassThru is not there. Outputs:
        # files and folders, no one type.
        'Expand-Archive'   = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> DestinationPath@1 [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> DestinationPath@1 [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-Member (5.1): one set. Outputs: the member definitions of the
        # cmdlets' own library.
        'Get-Member'       = @{
            Output = ''
            Sets   = @(, 'InputObject<value> Name@0 [System.Management.Automation.PSMemberTypes]MemberType/Type [System.Management.Automation.PSMemberViewTypes]View [switch]Static [switch]Force')
        }
        # Get-Command (5.1): CmdletSet, AllCommandSet; 7's fuzzy matching
        # is not there. Outputs: CommandInfo of several derived kinds (an
        # application's Path is not a CommandInfo's), so no one type.
        'Get-Command'      = @{
            Output = ''
            Sets   = @(
                'Verb<name> Noun<name> Module/PSSnapin<name> FullyQualifiedModule<name> [System.Int32]TotalCount<name> [switch]Syntax<name> [switch]ShowCommandInfo ArgumentList/Args@1 [switch]All<name> [switch]ListImported<name> ParameterName ParameterType'
                'Name@0<value,name> Module/PSSnapin<name> FullyQualifiedModule<name> [System.Management.Automation.CommandTypes]CommandType/Type<name> [System.Int32]TotalCount<name> [switch]Syntax<name> [switch]ShowCommandInfo ArgumentList/Args@1 [switch]All<name> [switch]ListImported<name> ParameterName ParameterType'
            )
        }
        # Set-StrictMode (5.1): Version, Off. Outputs: none.
        'Set-StrictMode'   = @{
            Output = ''
            Sets   = @(
                'Version/v'
                '[switch]Off'
            )
        }
        # Read-Host (5.1): one set; 7's MaskInput is not there, and its
        # Prompt takes one argument. Outputs: System.String, or a
        # SecureString with AsSecureString.
        'Read-Host'        = @{
            Output = @('AsSecureString => System.Security.SecureString', ' => System.String')
            Sets   = @(, 'Prompt@0 [switch]AsSecureString')
        }
        # Get-FileHash (5.1): Path (no pipeline input), LiteralPath, Stream.
        # Outputs: the module's own FileHash objects.
        'Get-FileHash'     = @{
            Output = ''
            Sets   = @(
                'Path@0 Algorithm'
                'LiteralPath/PSPath<name> Algorithm'
                'InputStream Algorithm'
            )
        }
        # Select-String (5.1): File, Object, LiteralFile; 7's Raw,
        # NoEmphasis and Culture are not there. Outputs: System.Boolean with
        # Quiet, else MatchInfo objects of the cmdlets' own library.
        'Select-String'    = @{
            Output = @('Quiet => System.Boolean', ' => ')
            Sets   = @(
                'Pattern@0 Path@1<name> [switch]SimpleMatch [switch]CaseSensitive [switch]Quiet [switch]List Include Exclude [switch]NotMatch [switch]AllMatches Encoding Context'
                'InputObject<value> Pattern@0 [switch]SimpleMatch [switch]CaseSensitive [switch]Quiet [switch]List Include Exclude [switch]NotMatch [switch]AllMatches Encoding Context'
                'Pattern@0 LiteralPath/PSPath<name> [switch]SimpleMatch [switch]CaseSensitive [switch]Quiet [switch]List Include Exclude [switch]NotMatch [switch]AllMatches Encoding Context'
            )
        }
        # Get-Variable (5.1): one set. Outputs: PSVariable, or with
        # ValueOnly the values, no one type.
        'Get-Variable'     = @{
            Output = @('ValueOnly => ', ' => System.Management.Automation.PSVariable')
            Sets   = @(, 'Name@0<value,name> [switch]ValueOnly Include Exclude Scope')
        }
        # Set-Variable (5.1): one set; 7's Append is not there. Outputs:
        # none, or the PSVariable with PassThru.
        'Set-Variable'     = @{
            Output = @('PassThru => System.Management.Automation.PSVariable', ' => ')
            Sets   = @(, 'Name@0<name> Value@1<value,name> Include Exclude Description [System.Management.Automation.ScopedItemOptions]Option [switch]Force [System.Management.Automation.SessionStateEntryVisibility]Visibility [switch]PassThru Scope [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Group-Object (5.1): one set. Outputs: a Hashtable with AsHashTable,
        # else GroupInfo objects of the cmdlets' own library.
        'Group-Object'     = @{
            Output = @('AsHashTable => System.Collections.Hashtable', ' => ')
            Sets   = @(, '[switch]NoElement [switch]AsHashTable/AHT [switch]AsString InputObject<value> Property@0 Culture [switch]CaseSensitive')
        }
        # Write-Progress (5.1): one set, Activity first. Outputs: none.
        'Write-Progress'   = @{
            Output = ''
            Sets   = @(, 'Activity@0 Status@1 [System.Int32]Id@2 [System.Int32]PercentComplete [System.Int32]SecondsRemaining CurrentOperation [System.Int32]ParentId [switch]Completed [System.Int32]SourceId')
        }
        # Clear-Content (5.1), with the file system provider's Stream.
        # Outputs: none.
        'Clear-Content'    = @{
            Output = ''
            Sets   = @(
                'Path@0<name> Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Stream'
                'LiteralPath/PSPath<name> Filter Include Exclude [switch]Force Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Stream'
            )
        }
        # Unblock-File (5.1): ByPath (no pipeline input), ByLiteralPath.
        # Outputs: none.
        'Unblock-File'     = @{
            Output = ''
            Sets   = @(
                'Path@0 [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Compress-Archive (5.1, Microsoft.PowerShell.Archive): Path and
        # LiteralPath, each alone, with Update or with Force; the later
        # module's PassThru is not there. Outputs: none.
        'Compress-Archive' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> DestinationPath@1 CompressionLevel [switch]WhatIf/wi [switch]Confirm/cf'
                'Path@0<value,name> DestinationPath@1 CompressionLevel [switch]Update [switch]WhatIf/wi [switch]Confirm/cf'
                'Path@0<value,name> DestinationPath@1 CompressionLevel [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> DestinationPath@1 CompressionLevel [switch]Update [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> DestinationPath@1 CompressionLevel [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> DestinationPath@1 CompressionLevel [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Write-Debug (5.1): one set. Outputs: none.
        'Write-Debug'      = @{
            Output = ''
            Sets   = @(, 'Message/Msg@0<value>')
        }
        # New-Variable (5.1): one set. Outputs: none, or the PSVariable with
        # PassThru.
        'New-Variable'     = @{
            Output = @('PassThru => System.Management.Automation.PSVariable', ' => ')
            Sets   = @(, 'Name@0<name> Value@1<value,name> Description [System.Management.Automation.ScopedItemOptions]Option [System.Management.Automation.SessionStateEntryVisibility]Visibility [switch]Force [switch]PassThru Scope [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Wait-Process (5.1): Name, Id, InputObject, each with a Timeout in
        # seconds; 7's Any and PassThru are not there. Outputs: none.
        'Wait-Process'     = @{
            Output = ''
            Sets   = @(
                'Name/ProcessName@0<name> [System.Int32]Timeout/TimeoutSec@1'
                'Id/PID/ProcessId@0<name> [System.Int32]Timeout/TimeoutSec@1'
                '[System.Int32]Timeout/TimeoutSec@1 InputObject<value>'
            )
        }
        # Get-ItemPropertyValue (5.1): Path, LiteralPath. Outputs: the
        # properties' values, no one type.
        'Get-ItemPropertyValue' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@1 Filter Include Exclude Credential<name> [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@1 Filter Include Exclude Credential<name> [switch]UseTransaction/usetx'
            )
        }
        # Import-Module (5.1, Microsoft.PowerShell.Core): Name, PSSession,
        # CimSession, FullyQualifiedName, FullyQualifiedNameAndPSSession,
        # Assembly, ModuleInfo; 7's SkipEditionCheck and
        # UseWindowsPowerShell are not there. Scope takes Local or Global
        # (a string the cmdlet checks). Outputs: none, a PSModuleInfo with
        # PassThru, a PSCustomObject with AsCustomObject.
        'Import-Module'    = @{
            Output = @('AsCustomObject => ', 'PassThru => System.Management.Automation.PSModuleInfo', ' => ')
            Sets   = @(
                '[switch]Global Prefix Name@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject MinimumVersion/Version MaximumVersion RequiredVersion ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope'
                '[switch]Global Prefix Name@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject MinimumVersion/Version MaximumVersion RequiredVersion ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope [System.Management.Automation.Runspaces.PSSession]PSSession'
                '[switch]Global Prefix Name@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject MinimumVersion/Version MaximumVersion RequiredVersion ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope CimSession CimResourceUri CimNamespace'
                '[switch]Global Prefix FullyQualifiedName@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope'
                '[switch]Global Prefix FullyQualifiedName@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope [System.Management.Automation.Runspaces.PSSession]PSSession'
                '[switch]Global Prefix Assembly@0<value> Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope'
                '[switch]Global Prefix Function Cmdlet Variable Alias [switch]Force [switch]PassThru [switch]AsCustomObject ModuleInfo@0<value> ArgumentList/Args [switch]DisableNameChecking [switch]NoClobber/NoOverwrite Scope'
            )
        }
        # Get-Module (5.1, Microsoft.PowerShell.Core): Loaded, Available,
        # PsSession, CimSession; 7's SkipEditionCheck is not there. The page
        # gives ListAvailable twice: required in Available, optional in
        # PsSession and CimSession, and PSEdition no text. Outputs:
        # PSModuleInfo (ModuleInfoGrouping, derived from it, with
        # ListAvailable).
        'Get-Module'       = @{
            Output = 'System.Management.Automation.PSModuleInfo'
            Sets   = @(
                'Name@0<value> FullyQualifiedName<name> [switch]All'
                'Name@0<value> FullyQualifiedName<name> [switch]All [switch]ListAvailable PSEdition [switch]Refresh'
                'Name@0<value> FullyQualifiedName<name> [switch]ListAvailable PSEdition [switch]Refresh [System.Management.Automation.Runspaces.PSSession]PSSession'
                'Name@0<value> FullyQualifiedName<name> [switch]ListAvailable [switch]Refresh CimSession CimResourceUri CimNamespace'
            )
        }
        # Out-Host (5.1, Microsoft.PowerShell.Core): one set. Outputs: none.
        'Out-Host'         = @{
            Output = ''
            Sets   = @(, '[switch]Paging InputObject<value>')
        }
        # Out-Default (5.1, Microsoft.PowerShell.Core): one set. Outputs:
        # none.
        'Out-Default'      = @{
            Output = ''
            Sets   = @(, '[switch]Transcript InputObject<value>')
        }
        # Invoke-Expression (5.1): one set. Outputs: what the command writes.
        'Invoke-Expression' = @{
            Output = ''
            Sets   = @(, 'Command@0<value>')
        }
        # Tee-Object (5.1): File, LiteralFile, Variable; Append only with
        # FilePath; 7's Encoding, and FilePath's alias Path, are not there.
        # Outputs: the objects it is given.
        'Tee-Object'       = @{
            Output = ''
            Sets   = @(
                'InputObject<value> FilePath@0 [switch]Append'
                'InputObject<value> LiteralPath/PSPath'
                'InputObject<value> Variable'
            )
        }
        # Measure-Command (5.1): one set. Outputs: System.TimeSpan.
        'Measure-Command'  = @{
            Output = 'System.TimeSpan'
            Sets   = @(, 'InputObject<value> Expression@0')
        }
        # Get-Random (5.1): RandomNumberParameterSet, RandomListItemParameterSet;
        # 7's Shuffle set is not there. Maximum and Minimum are Objects (an
        # integer or a double). Outputs: an Int32, Int64 or Double, or the
        # objects chosen, no one type.
        'Get-Random'       = @{
            Output = ''
            Sets   = @(
                '[System.Int32]SetSeed Maximum@0 Minimum'
                '[System.Int32]SetSeed InputObject@0<value> [System.Int32]Count'
            )
        }
        # Add-Member (5.1): TypeNameSet, MemberSet, NotePropertySingleMemberSet,
        # NotePropertyMultiMemberSet. MemberType is a PSMemberTypes, but
        # carries no type here: 5.1 binds "Add-Member Status Done" (the page's
        # example 1) to the note property set once "Status" fails as a member
        # type, while the check judges the first set that takes the
        # arguments. TypeName is required in TypeNameSet only. Outputs: none,
        # or the object with PassThru.
        'Add-Member'       = @{
            Output = ''
            Sets   = @(
                'InputObject<value> TypeName [switch]PassThru'
                'InputObject<value> MemberType/Type@0 Name@1 Value@2 SecondValue@3 TypeName [switch]Force [switch]PassThru'
                'InputObject<value> TypeName [switch]Force [switch]PassThru NotePropertyName@0 NotePropertyValue@1'
                'InputObject<value> TypeName [switch]Force [switch]PassThru [System.Collections.IDictionary]NotePropertyMembers@0'
            )
        }
        # Format-Table (5.1): one set; 7's RepeatHeader is not there.
        # Outputs: format objects of the cmdlets' own library.
        'Format-Table'     = @{
            Output = ''
            Sets   = @(, 'Property@0 [switch]AutoSize [switch]HideTableHeaders [switch]Wrap GroupBy View [switch]ShowError [switch]DisplayError [switch]Force Expand InputObject<value>')
        }
        # Format-List (5.1): one set. Outputs: format objects.
        'Format-List'      = @{
            Output = ''
            Sets   = @(, 'Property@0 GroupBy View [switch]ShowError [switch]DisplayError [switch]Force Expand InputObject<value>')
        }
        # Format-Wide (5.1): one set. Outputs: format objects.
        'Format-Wide'      = @{
            Output = ''
            Sets   = @(, 'Property@0 [switch]AutoSize [System.Int32]Column GroupBy View [switch]ShowError [switch]DisplayError [switch]Force Expand InputObject<value>')
        }
        # Get-Unique (5.1): AsString, UniqueByType; 7's CaseInsensitive is
        # not there. Outputs: the objects it is given.
        'Get-Unique'       = @{
            Output = ''
            Sets   = @(
                'InputObject<value> [switch]AsString'
                'InputObject<value> [switch]OnType'
            )
        }
        # Compare-Object (5.1): one set; the difference objects come from
        # the pipeline. Outputs: PSCustomObjects, or with PassThru the
        # objects compared, no one type.
        'Compare-Object'   = @{
            Output = ''
            Sets   = @(, 'ReferenceObject@0 DifferenceObject@1<value> [System.Int32]SyncWindow Property [switch]ExcludeDifferent [switch]IncludeEqual [switch]PassThru Culture [switch]CaseSensitive')
        }
        # New-TimeSpan (5.1): Date, Time; 7's Milliseconds is not there.
        # Outputs: System.TimeSpan.
        'New-TimeSpan'     = @{
            Output = 'System.TimeSpan'
            Sets   = @(
                'Start/LastWriteTime@0<value,name> End@1<name>'
                '[System.Int32]Days [System.Int32]Hours [System.Int32]Minutes [System.Int32]Seconds'
            )
        }
        # Get-Culture (5.1): no parameters; 7's Name, ListAvailable and
        # NoUserOverrides are not there. Outputs: CultureInfo.
        'Get-Culture'      = @{
            Output = 'System.Globalization.CultureInfo'
            Sets   = @(, '')
        }
        # Get-Host (5.1): no parameters. Outputs: the host's InternalHost,
        # which the cmdlets' library does not make public; its base PSHost
        # lacks members it shows (IsRunspacePushed, Runspace), so no type.
        'Get-Host'         = @{
            Output = ''
            Sets   = @(, '')
        }
        # ConvertTo-SecureString (5.1, Microsoft.PowerShell.Security):
        # Secure, PlainText, Open. The page gives the switches AsPlainText
        # and Force the places 1 and 2. Outputs: SecureString.
        'ConvertTo-SecureString' = @{
            Output = 'System.Security.SecureString'
            Sets   = @(
                'String@0<value> [System.Security.SecureString]SecureKey@1'
                'String@0<value> [switch]AsPlainText@1 [switch]Force@2'
                'String@0<value> Key'
            )
        }
        # ConvertFrom-SecureString (5.1, Microsoft.PowerShell.Security):
        # Secure, Open; 7's AsPlainText is not there. Outputs: System.String.
        'ConvertFrom-SecureString' = @{
            Output = 'System.String'
            Sets   = @(
                '[System.Security.SecureString]SecureString@0<value> [System.Security.SecureString]SecureKey@1'
                '[System.Security.SecureString]SecureString@0<value> Key'
            )
        }
        # Get-Credential (5.1, Microsoft.PowerShell.Security): CredentialSet,
        # MessageSet; 7's Title is not there. The page gives Credential and
        # UserName the place 1, the only place of each set. Outputs:
        # PSCredential.
        'Get-Credential'   = @{
            Output = 'System.Management.Automation.PSCredential'
            Sets   = @(
                'Credential@1'
                'Message UserName@1'
            )
        }
        # Set-ExecutionPolicy (5.1, Microsoft.PowerShell.Security): one set.
        # Outputs: none.
        'Set-ExecutionPolicy' = @{
            Output = ''
            Sets   = @(, '[Microsoft.PowerShell.ExecutionPolicy]ExecutionPolicy@0<value> [Microsoft.PowerShell.ExecutionPolicyScope]Scope@1<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Get-Service (5.1, Microsoft.PowerShell.Management): Default,
        # DisplayName, InputObject; ComputerName is 5.1's alone. Outputs:
        # ServiceController objects, of System.ServiceProcess, an assembly
        # the check does not load, so no type.
        'Get-Service'      = @{
            Output = ''
            Sets   = @(
                'Name/ServiceName@0<value,name> ComputerName/Cn<name> [switch]DependentServices/DS [switch]RequiredServices/SDO/ServicesDependedOn Include Exclude'
                'ComputerName/Cn<name> [switch]DependentServices/DS [switch]RequiredServices/SDO/ServicesDependedOn DisplayName Include Exclude'
                'ComputerName/Cn<name> [switch]DependentServices/DS [switch]RequiredServices/SDO/ServicesDependedOn Include Exclude InputObject<value>'
            )
        }
        # Get-Acl (5.1, Microsoft.PowerShell.Security): ByPath,
        # ByInputObject (by name only, no pipeline input), ByLiteralPath.
        # Outputs: a FileSecurity, DirectorySecurity or RegistrySecurity,
        # by the item, so no one type.
        'Get-Acl'          = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> [switch]Audit [switch]AllCentralAccessPolicies Filter Include Exclude [switch]UseTransaction/usetx'
                'InputObject [switch]Audit [switch]AllCentralAccessPolicies Filter Include Exclude [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<value,name> [switch]Audit [switch]AllCentralAccessPolicies Filter Include Exclude [switch]UseTransaction/usetx'
            )
        }
        # Set-Acl (5.1, Microsoft.PowerShell.Security): ByPath,
        # ByInputObject, ByLiteralPath; the page writes Passthru so. The
        # security object comes from the pipeline. Outputs: none, or with
        # Passthru the item's security object, no one type.
        'Set-Acl'          = @{
            Output = ''
            Sets   = @(
                'Path@0<name> AclObject@1<value> CentralAccessPolicy@2<name> [switch]ClearCentralAccessPolicy [switch]Passthru Filter Include Exclude [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'InputObject@0<name> AclObject@1<value> [switch]Passthru Filter Include Exclude [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> AclObject@1<value> CentralAccessPolicy@2<name> [switch]ClearCentralAccessPolicy [switch]Passthru Filter Include Exclude [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Set-AuthenticodeSignature (5.1, Microsoft.PowerShell.Security):
        # ByPath, ByLiteralPath, ByContent. The page is unclear on places:
        # its PARAMETERS give Certificate and FilePath both the place 1, its
        # SYNTAX writes both without a name; FilePath takes the first here,
        # as on Get-AuthenticodeSignature's page. Certificate carries no
        # type: 5.1 converts a file name to an X509Certificate2 through its
        # constructor. Outputs: Signature objects.
        'Set-AuthenticodeSignature' = @{
            Output = 'System.Management.Automation.Signature'
            Sets   = @(
                'Certificate@1 IncludeChain TimestampServer HashAlgorithm [switch]Force FilePath@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Certificate@1 IncludeChain TimestampServer HashAlgorithm [switch]Force LiteralPath/PSPath<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Certificate@1 IncludeChain TimestampServer HashAlgorithm [switch]Force SourcePathOrExtension<value,name> Content<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # ConvertTo-Csv (5.1): Delimiter, UseCulture; 7's IncludeTypeInformation,
        # QuoteFields, UseQuotes and NoHeader are not there. Delimiter is a
        # Char, which a one-character string converts to. Outputs:
        # System.String, one a line.
        'ConvertTo-Csv'    = @{
            Output = 'System.String'
            Sets   = @(
                'InputObject@0<value,name> Delimiter@1 [switch]NoTypeInformation/NTI'
                'InputObject@0<value,name> [switch]UseCulture [switch]NoTypeInformation/NTI'
            )
        }
        # ConvertFrom-Csv (5.1): Delimiter, UseCulture. Outputs:
        # PSCustomObjects of the header's properties.
        'ConvertFrom-Csv'  = @{
            Output = ''
            Sets   = @(
                'InputObject@0<value,name> Delimiter@1 Header'
                'InputObject@0<value,name> [switch]UseCulture Header'
            )
        }
        # Export-Csv (5.1): Delimiter, UseCulture; Encoding is a String of
        # the page's listed names (7's utf8NoBOM and code pages are not
        # among them); 7's IncludeTypeInformation, QuoteFields, UseQuotes
        # and NoHeader are not there. Outputs: none.
        'Export-Csv'       = @{
            Output = ''
            Sets   = @(
                'InputObject<value,name> Path@0 LiteralPath/PSPath [switch]Force [switch]NoClobber/NoOverwrite Encoding [switch]Append Delimiter@1 [switch]NoTypeInformation/NTI [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value,name> Path@0 LiteralPath/PSPath [switch]Force [switch]NoClobber/NoOverwrite Encoding [switch]Append [switch]UseCulture [switch]NoTypeInformation/NTI [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Import-Csv (5.1): Delimiter, UseCulture; Encoding a String of the
        # page's names. Outputs: PSCustomObjects of the header's properties.
        'Import-Csv'       = @{
            Output = ''
            Sets   = @(
                'Path@0<value> Delimiter@1 LiteralPath/PSPath<name> Header Encoding'
                'Path@0<value> [switch]UseCulture LiteralPath/PSPath<name> Header Encoding'
            )
        }
        # Clear-Variable (5.1): one set. Outputs: none, or the PSVariable
        # with PassThru.
        'Clear-Variable'   = @{
            Output = @('PassThru => System.Management.Automation.PSVariable', ' => ')
            Sets   = @(, 'Name@0<name> Include Exclude [switch]Force [switch]PassThru Scope [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Remove-Variable (5.1): one set. Outputs: none.
        'Remove-Variable'  = @{
            Output = ''
            Sets   = @(, 'Name@0<name> Include Exclude [switch]Force Scope [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Get-Alias (5.1): Default, Definition. Outputs: AliasInfo.
        'Get-Alias'        = @{
            Output = 'System.Management.Automation.AliasInfo'
            Sets   = @(
                'Name@0<value,name> Exclude Scope'
                'Exclude Scope Definition'
            )
        }
        # Set-Alias (5.1): one set. Outputs: none, or the AliasInfo with
        # PassThru.
        'Set-Alias'        = @{
            Output = @('PassThru => System.Management.Automation.AliasInfo', ' => ')
            Sets   = @(, 'Name@0<name> Value@1<name> Description [System.Management.Automation.ScopedItemOptions]Option [switch]PassThru Scope [switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # New-Alias (5.1): one set. Outputs: none, or the AliasInfo with
        # PassThru.
        'New-Alias'        = @{
            Output = @('PassThru => System.Management.Automation.AliasInfo', ' => ')
            Sets   = @(, 'Name@0<name> Value@1<name> Description [System.Management.Automation.ScopedItemOptions]Option [switch]PassThru Scope [switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Get-PSDrive (5.1, Microsoft.PowerShell.Management): Name,
        # LiteralName. Outputs: PSDriveInfo.
        'Get-PSDrive'      = @{
            Output = 'System.Management.Automation.PSDriveInfo'
            Sets   = @(
                'Name@0<name> Scope<name> PSProvider<name> [switch]UseTransaction/usetx'
                'LiteralName@0<name> Scope<name> PSProvider<name> [switch]UseTransaction/usetx'
            )
        }
        # New-PSDrive (5.1, Microsoft.PowerShell.Management): one set; every
        # parameter but the common ones and UseTransaction takes its
        # property by name. Outputs: PSDriveInfo.
        'New-PSDrive'      = @{
            Output = 'System.Management.Automation.PSDriveInfo'
            Sets   = @(, 'Name@0<name> PSProvider@1<name> Root@2<name> Description<name> Scope<name> [switch]Persist<name> Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx')
        }
        # Test-Connection (5.1, Microsoft.PowerShell.Management): Default,
        # Source, Quiet; ComputerName is 5.1's (7 renamed it TargetName and
        # dropped the WMI parameters). DcomAuthentication and Impersonation
        # are System.Management enumerations, which the check does not read,
        # so they carry no type. Outputs: System.Boolean with Quiet; else
        # Win32_PingStatus objects (their properties come from WMI) or a job.
        'Test-Connection'  = @{
            Output = @('Quiet => System.Boolean', ' => ')
            Sets   = @(
                '[switch]AsJob DcomAuthentication/Authentication WsmanAuthentication Protocol [System.Int32]BufferSize/Size/Bytes/BS ComputerName/CN/IPAddress/__SERVER/Server/Destination@0<name> [System.Int32]Count Impersonation [System.Int32]ThrottleLimit [System.Int32]TimeToLive/TTL [System.Int32]Delay'
                '[switch]AsJob DcomAuthentication/Authentication WsmanAuthentication Protocol [System.Int32]BufferSize/Size/Bytes/BS ComputerName/CN/IPAddress/__SERVER/Server/Destination@0<name> [System.Int32]Count Credential Source/FCN/SRC@1 Impersonation [System.Int32]ThrottleLimit [System.Int32]TimeToLive/TTL [System.Int32]Delay'
                'DcomAuthentication/Authentication WsmanAuthentication Protocol [System.Int32]BufferSize/Size/Bytes/BS ComputerName/CN/IPAddress/__SERVER/Server/Destination@0<name> [System.Int32]Count Impersonation [System.Int32]TimeToLive/TTL [System.Int32]Delay [switch]Quiet'
            )
        }
        # Invoke-WebRequest (5.1): one set; 7's SkipCertificateCheck,
        # Authentication, Token, Form, Resume, CustomMethod, NoProxy and the
        # rest are not there, and Method takes the page's names only.
        # Outputs: an HtmlWebResponseObject (a BasicHtmlWebResponseObject
        # with UseBasicParsing), or none with OutFile, no one type.
        'Invoke-WebRequest' = @{
            Output = ''
            Sets   = @(, '[switch]UseBasicParsing Uri@0 WebSession SessionVariable/SV Credential [switch]UseDefaultCredentials CertificateThumbprint Certificate UserAgent [switch]DisableKeepAlive [System.Int32]TimeoutSec [System.Collections.IDictionary]Headers [System.Int32]MaximumRedirection [Microsoft.PowerShell.Commands.WebRequestMethod]Method Proxy ProxyCredential [switch]ProxyUseDefaultCredentials Body<value> ContentType TransferEncoding InFile OutFile [switch]PassThru')
        }
        # Invoke-RestMethod (5.1): one set, as Invoke-WebRequest's; 7's
        # ResponseHeadersVariable, StatusCodeVariable, FollowRelLink and the
        # rest are not there. Outputs: what the response holds (a number, a
        # string, an XmlDocument, objects from JSON), no one type.
        'Invoke-RestMethod' = @{
            Output = ''
            Sets   = @(, '[Microsoft.PowerShell.Commands.WebRequestMethod]Method [switch]UseBasicParsing Uri@0 WebSession SessionVariable/SV Credential [switch]UseDefaultCredentials CertificateThumbprint Certificate UserAgent [switch]DisableKeepAlive [System.Int32]TimeoutSec [System.Collections.IDictionary]Headers [System.Int32]MaximumRedirection Proxy ProxyCredential [switch]ProxyUseDefaultCredentials Body<value> ContentType TransferEncoding InFile OutFile [switch]PassThru')
        }
        # Start-Job (5.1, Microsoft.PowerShell.Core): ComputerName,
        # DefinitionName, FilePathComputerName, LiteralFilePathComputerName;
        # 7's WorkingDirectory is not there, nor a trailing & for a job.
        # Outputs: a PSRemotingJob, which the reference does not make
        # public, so no type.
        'Start-Job'        = @{
            Output = ''
            Sets   = @(
                'Name<name> ScriptBlock/Command@0 Credential Authentication InitializationScript@1 [switch]RunAs32 PSVersion InputObject<value> ArgumentList/Args'
                'DefinitionName@0 DefinitionPath@1 Type@2'
                'Name<name> Credential FilePath@0 Authentication InitializationScript@1 [switch]RunAs32 PSVersion InputObject<value> ArgumentList/Args'
                'Name<name> Credential LiteralPath/PSPath Authentication InitializationScript@1 [switch]RunAs32 PSVersion InputObject<value> ArgumentList/Args'
            )
        }
        # Wait-Job (5.1, Microsoft.PowerShell.Core): SessionIdParameterSet,
        # JobParameterSet, NameParameterSet, InstanceIdParameterSet,
        # StateParameterSet, FilterParameterSet. Outputs: the jobs, no one
        # public type.
        'Wait-Job'         = @{
            Output = ''
            Sets   = @(
                '[switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force Id@0<name>'
                'Job@0<value,name> [switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force'
                '[switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force Name@0<name>'
                '[switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force InstanceId@0<name>'
                '[switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force [System.Management.Automation.JobState]State@0<name>'
                '[switch]Any [System.Int32]Timeout/TimeoutSec [switch]Force Filter@0<name>'
            )
        }
        # Receive-Job (5.1, Microsoft.PowerShell.Core): Location, Session,
        # ComputerName, NameParameterSet, InstanceIdParameterSet,
        # SessionIdParameterSet. Outputs: what the jobs wrote.
        'Receive-Job'      = @{
            Output = ''
            Sets   = @(
                'Job@0<value,name> Location@1 [switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults'
                'Job@0<value,name> Session@1<name> [switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults'
                'Job@0<value,name> ComputerName/Cn@1<name> [switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults'
                '[switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults Name@0<name>'
                '[switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults InstanceId@0<name>'
                '[switch]Keep [switch]NoRecurse [switch]Force [switch]Wait [switch]AutoRemoveJob [switch]WriteEvents [switch]WriteJobInResults Id@0<name>'
            )
        }
        # Get-Job (5.1, Microsoft.PowerShell.Core): SessionIdParameterSet,
        # CommandParameterSet, InstanceIdParameterSet, NameParameterSet,
        # StateParameterSet, FilterParameterSet. Outputs: the jobs, no one
        # public type.
        'Get-Job'          = @{
            Output = ''
            Sets   = @(
                '[switch]IncludeChildJob [System.Management.Automation.JobState]ChildJobState HasMoreData Before After [System.Int32]Newest Id@0<name>'
                '[switch]IncludeChildJob [System.Management.Automation.JobState]ChildJobState HasMoreData Before After [System.Int32]Newest Command<name>'
                '[switch]IncludeChildJob [System.Management.Automation.JobState]ChildJobState HasMoreData Before After [System.Int32]Newest InstanceId@0<name>'
                '[switch]IncludeChildJob [System.Management.Automation.JobState]ChildJobState HasMoreData Before After [System.Int32]Newest Name@0<name>'
                '[switch]IncludeChildJob [System.Management.Automation.JobState]ChildJobState HasMoreData Before After [System.Int32]Newest [System.Management.Automation.JobState]State@0<name>'
                'Filter@0<name>'
            )
        }
        # Remove-Job (5.1, Microsoft.PowerShell.Core): SessionIdParameterSet,
        # JobParameterSet, NameParameterSet, InstanceIdParameterSet,
        # FilterParameterSet, StateParameterSet, CommandParameterSet; Force
        # (alias F) not with State or Command. Outputs: none.
        'Remove-Job'       = @{
            Output = ''
            Sets   = @(
                'Id@0<name> [switch]Force/F [switch]WhatIf/wi [switch]Confirm/cf'
                'Job@0<value,name> [switch]Force/F [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0<name> [switch]Force/F [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId@0<name> [switch]Force/F [switch]WhatIf/wi [switch]Confirm/cf'
                'Filter@0<name> [switch]Force/F [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Management.Automation.JobState]State@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Command<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Invoke-Command (5.1, Microsoft.PowerShell.Core): InProcess,
        # Session, FilePathRunspace, FilePathComputerName, ComputerName, Uri,
        # FilePathUri, VMId, VMName, FilePathVMId, FilePathVMName,
        # ContainerId, FilePathContainerId; 7's SSH sets (HostName,
        # SSHTransport, KeyFilePath, ...) are not there. The page is unclear
        # on places: its PARAMETERS give ScriptBlock the place 0 in every
        # set, where ComputerName, Session, ConnectionUri and VMId have it
        # too; the row gives ScriptBlock the place 1 in the remote sets, the
        # place FilePath has, as the SYNTAX writes it after those. Outputs:
        # what the command writes, a job or a PSSession, no one type.
        'Invoke-Command'   = @{
            Output = ''
            Sets   = @(
                'ScriptBlock/Command@0 [switch]NoNewScope InputObject<value> ArgumentList/Args'
                'Session@0 [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN JobName ScriptBlock/Command@1 InputObject<value> ArgumentList/Args'
                'Session@0 [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN JobName FilePath/PSPath@1 InputObject<value> ArgumentList/Args'
                'ComputerName/Cn@0 Credential<name> [System.Int32]Port [switch]UseSSL ConfigurationName<name> ApplicationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]InDisconnectedSession/Disconnected SessionName [switch]HideComputerName/HCN JobName FilePath/PSPath@1 SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication [switch]EnableNetworkAccess InputObject<value> ArgumentList/Args'
                'ComputerName/Cn@0 Credential<name> [System.Int32]Port [switch]UseSSL ConfigurationName<name> ApplicationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]InDisconnectedSession/Disconnected SessionName [switch]HideComputerName/HCN JobName ScriptBlock/Command@1 SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication [switch]EnableNetworkAccess InputObject<value> ArgumentList/Args CertificateThumbprint'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit ConnectionUri/URI/CU@0 [switch]AsJob [switch]InDisconnectedSession/Disconnected [switch]HideComputerName/HCN JobName ScriptBlock/Command@1 [switch]AllowRedirection SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication [switch]EnableNetworkAccess InputObject<value> ArgumentList/Args CertificateThumbprint'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit ConnectionUri/URI/CU@0 [switch]AsJob [switch]InDisconnectedSession/Disconnected [switch]HideComputerName/HCN JobName FilePath/PSPath@1 [switch]AllowRedirection SessionOption [System.Management.Automation.Runspaces.AuthenticationMechanism]Authentication [switch]EnableNetworkAccess InputObject<value> ArgumentList/Args'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN ScriptBlock/Command@1 InputObject<value> ArgumentList/Args VMId/VMGuid@0<name>'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN ScriptBlock/Command@1 InputObject<value> ArgumentList/Args VMName<name>'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN FilePath/PSPath@1 InputObject<value> ArgumentList/Args VMId/VMGuid@0<name>'
                'Credential<name> ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN FilePath/PSPath@1 InputObject<value> ArgumentList/Args VMName<name>'
                'ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN JobName ScriptBlock/Command@1 [switch]RunAsAdministrator InputObject<value> ArgumentList/Args ContainerId<name>'
                'ConfigurationName<name> [System.Int32]ThrottleLimit [switch]AsJob [switch]HideComputerName/HCN JobName FilePath/PSPath@1 [switch]RunAsAdministrator InputObject<value> ArgumentList/Args ContainerId<name>'
            )
        }
        # Get-WmiObject (5.1, Microsoft.PowerShell.Management; PowerShell 7
        # has no WMI cmdlets): query, list, WQLQuery, class, path. The page
        # is unclear on the last two: its SYNTAX gives them only the
        # parameters every set has, and no parameter names them in its
        # PARAMETERS. Impersonation and Authentication are System.Management
        # enumerations, which the check does not read, so they carry no
        # type. Outputs: WMI objects, whose properties come from the class
        # asked for, or a job, so no type.
        'Get-WmiObject'    = @{
            Output = ''
            Sets   = @(
                'Class/ClassName@0 Property@1 Filter [switch]Amended [switch]DirectRead [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS'
                'Class/ClassName@0 [switch]Recurse [switch]Amended [switch]List [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS'
                '[switch]Amended [switch]DirectRead Query [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS'
                '[switch]Amended [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS'
                '[switch]Amended [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS'
            )
        }
        # Get-CimInstance (5.1, CimCmdlets): ClassNameComputerSet,
        # ResourceUriSessionSet, QuerySessionSet, ClassNameSessionSet,
        # CimInstanceSessionSet, CimInstanceComputerSet,
        # ResourceUriComputerSet, QueryComputerSet. Outputs: CimInstance
        # objects, of Microsoft.Management.Infrastructure, which no
        # reference holds, so no type.
        'Get-CimInstance'  = @{
            Output = ''
            Sets   = @(
                'ClassName@0<name> ComputerName/CN/ServerName<name> [switch]KeyOnly Namespace<name> [System.UInt32]OperationTimeoutSec/OT QueryDialect<name> [switch]Shallow Filter<name> Property/SelectProperties<name>'
                'CimSession<value> ResourceUri<name> [switch]KeyOnly Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]Shallow Filter<name> Property/SelectProperties<name>'
                'CimSession<value> ResourceUri<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT Query<name> QueryDialect<name> [switch]Shallow'
                'CimSession<value> ClassName@0<name> [switch]KeyOnly Namespace<name> [System.UInt32]OperationTimeoutSec/OT QueryDialect<name> [switch]Shallow Filter<name> Property/SelectProperties<name>'
                'CimSession<value> ResourceUri<name> [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@0<value>'
                'ResourceUri<name> ComputerName/CN/ServerName<name> [System.UInt32]OperationTimeoutSec/OT InputObject/CimInstance@0<value>'
                'ResourceUri<name> ComputerName/CN/ServerName<name> [switch]KeyOnly Namespace<name> [System.UInt32]OperationTimeoutSec/OT [switch]Shallow Filter<name> Property/SelectProperties<name>'
                'ResourceUri<name> ComputerName/CN/ServerName<name> Namespace<name> [System.UInt32]OperationTimeoutSec/OT Query<name> QueryDialect<name> [switch]Shallow'
            )
        }
        # Get-History (5.1, Microsoft.PowerShell.Core): one set. Outputs:
        # HistoryInfo.
        'Get-History'      = @{
            Output = 'Microsoft.PowerShell.Commands.HistoryInfo'
            Sets   = @(, 'Id@0<value> [System.Int32]Count@1')
        }
        # Get-Event (5.1): BySource, ById. Outputs: PSEventArgs.
        'Get-Event'        = @{
            Output = 'System.Management.Automation.PSEventArgs'
            Sets   = @(
                'SourceIdentifier@0<name>'
                '[System.Int32]EventIdentifier/Id@0<name>'
            )
        }
        # Register-ObjectEvent (5.1): one set, the places 0, 1, 100 and 101
        # as the page gives them; no pipeline input. Outputs: none, or a
        # PSEventJob with Action.
        'Register-ObjectEvent' = @{
            Output = @('Action => System.Management.Automation.PSEventJob', ' => ')
            Sets   = @(, 'InputObject@0 EventName@1 SourceIdentifier@100 Action@101 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount')
        }
        # Write-Information (5.1): one set; no pipeline input. Outputs: none
        # (to the information stream).
        'Write-Information' = @{
            Output = ''
            Sets   = @(, 'MessageData/Msg@0 Tags@1')
        }
        # New-Guid (5.1): no parameters; 7's Empty and InputObject are not
        # there. Outputs: System.Guid.
        'New-Guid'         = @{
            Output = 'System.Guid'
            Sets   = @(, '')
        }
        # New-TemporaryFile (5.1): one set. Outputs: System.IO.FileInfo.
        'New-TemporaryFile' = @{
            Output = 'System.IO.FileInfo'
            Sets   = @(, '[switch]WhatIf/wi [switch]Confirm/cf')
        }
        # ConvertFrom-StringData (5.1): one set; 7's Delimiter is not there.
        # Outputs: System.Collections.Hashtable.
        'ConvertFrom-StringData' = @{
            Output = 'System.Collections.Hashtable'
            Sets   = @(, 'StringData@0<value>')
        }
        # Import-PowerShellDataFile (5.1): ByPath (no pipeline input),
        # ByLiteralPath; 7's SkipLimitCheck is not there. Outputs: the
        # page's OUTPUTS is empty; its description gives a hashtable.
        'Import-PowerShellDataFile' = @{
            Output = 'System.Collections.Hashtable'
            Sets   = @(
                'Path@0'
                'LiteralPath/PSPath<name>'
            )
        }
        # Get-UICulture (5.1): no parameters. Outputs: CultureInfo.
        'Get-UICulture'    = @{
            Output = 'System.Globalization.CultureInfo'
            Sets   = @(, '')
        }
        # Start-Transcript (5.1, Microsoft.PowerShell.Host): ByPath,
        # ByLiteralPath, ByOutputDirectory, each path at the first place;
        # 7's UseMinimalHeader is not there. Outputs: System.String.
        'Start-Transcript' = @{
            Output = 'System.String'
            Sets   = @(
                'Path@0 [switch]Append [switch]Force [switch]NoClobber/NoOverwrite [switch]IncludeInvocationHeader [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath@0 [switch]Append [switch]Force [switch]NoClobber/NoOverwrite [switch]IncludeInvocationHeader [switch]WhatIf/wi [switch]Confirm/cf'
                'OutputDirectory@0 [switch]Append [switch]Force [switch]NoClobber/NoOverwrite [switch]IncludeInvocationHeader [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Stop-Transcript (5.1, Microsoft.PowerShell.Host): no parameters.
        # Outputs: System.String.
        'Stop-Transcript'  = @{
            Output = 'System.String'
            Sets   = @(, '')
        }
        # Export-Clixml (5.1): ByPath, ByLiteralPath; Encoding is a String of
        # the page's names. Outputs: System.IO.FileInfo, as the page gives it.
        'Export-Clixml'    = @{
            Output = 'System.IO.FileInfo'
            Sets   = @(
                '[System.Int32]Depth Path@0 InputObject<value> [switch]Force [switch]NoClobber/NoOverwrite Encoding [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]Depth LiteralPath/PSPath InputObject<value> [switch]Force [switch]NoClobber/NoOverwrite Encoding [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Import-Clixml (5.1): ByPath, ByLiteralPath; First and Skip are
        # UInt64. Outputs: the objects deserialized, no one type.
        'Import-Clixml'    = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> [switch]IncludeTotalCount [System.UInt64]Skip [System.UInt64]First'
                'LiteralPath/PSPath<name> [switch]IncludeTotalCount [System.UInt64]Skip [System.UInt64]First'
            )
        }
        # Start-Service (5.1, Microsoft.PowerShell.Management): InputObject
        # (the default), Default, DisplayName. Outputs: none, or with
        # PassThru the ServiceController, of an assembly the check does not
        # load, so no type.
        'Start-Service'    = @{
            Output = ''
            Sets   = @(
                'InputObject@0<value> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                'Name/ServiceName@0<value,name> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]PassThru DisplayName Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Stop-Service (5.1, Microsoft.PowerShell.Management): InputObject,
        # Default, DisplayName. Outputs: as Start-Service's.
        'Stop-Service'     = @{
            Output = ''
            Sets   = @(
                '[switch]Force [switch]NoWait InputObject@0<value> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force [switch]NoWait Name/ServiceName@0<value,name> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force [switch]NoWait [switch]PassThru DisplayName Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Restart-Service (5.1, Microsoft.PowerShell.Management): InputObject,
        # Default, DisplayName; no NoWait. Outputs: as Start-Service's.
        'Restart-Service'  = @{
            Output = ''
            Sets   = @(
                '[switch]Force InputObject@0<value> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force Name/ServiceName@0<value,name> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force [switch]PassThru DisplayName Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-PSProvider (5.1, Microsoft.PowerShell.Management): one set.
        # Outputs: ProviderInfo.
        'Get-PSProvider'   = @{
            Output = 'System.Management.Automation.ProviderInfo'
            Sets   = @(, 'PSProvider@0<name>')
        }
        # Invoke-Item (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath. Outputs: none (what the item opens may write).
        'Invoke-Item'      = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Remove-Module (5.1, Microsoft.PowerShell.Core): name,
        # FullyQualifiedName, ModuleInfo. Outputs: none.
        'Remove-Module'    = @{
            Output = ''
            Sets   = @(
                'Name@0<value> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'FullyQualifiedName@0<value> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'ModuleInfo@0<value> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Stop-Job (5.1, Microsoft.PowerShell.Core): the sets its PARAMETERS
        # name (SessionIdParameterSet, JobParameterSet, NameParameterSet,
        # InstanceIdParameterSet, StateParameterSet, FilterParameterSet),
        # each job selector at the first place. Outputs: none, or the jobs
        # with PassThru, no one public type.
        'Stop-Job'         = @{
            Output = ''
            Sets   = @(
                'Id@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'Job@0<value,name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Management.Automation.JobState]State@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'Filter@0<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Set-Item (5.1, Microsoft.PowerShell.Management): Path, LiteralPath;
        # Options is the alias and function providers' (the page's example
        # 4 gives it; its PARAMETERS leave it out). Outputs: none, or the
        # item with PassThru.
        'Set-Item'         = @{
            Output = ''
            Sets   = @(
                'Path@0<name> Value@1<value,name> [switch]Force [switch]PassThru Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Options'
                'LiteralPath/PSPath<name> Value@1<value,name> [switch]Force [switch]PassThru Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx Options'
            )
        }
        # Get-Clipboard (5.1, Microsoft.PowerShell.Management): one set; 7
        # kept only Raw and added Delimiter. TextFormatType is Windows Forms' TextDataFormat,
        # which the check does not read, so it carries no type. Outputs:
        # strings, files, a stream or an image, by Format.
        'Get-Clipboard'    = @{
            Output = ''
            Sets   = @(, '[Microsoft.PowerShell.Commands.ClipboardFormat]Format TextFormatType [switch]Raw')
        }
        # Set-Clipboard (5.1, Microsoft.PowerShell.Management): String (the
        # default, of no parameter of its own), Value, Path, LiteralPath; 7
        # kept only Value and Append, and added PassThru and AsOSC52.
        # Outputs: none.
        'Set-Clipboard'    = @{
            Output = ''
            Sets   = @(
                '[switch]Append [switch]AsHtml [switch]WhatIf/wi [switch]Confirm/cf'
                'Value@0<value,name> [switch]Append [switch]AsHtml [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Append Path<name> [switch]AsHtml [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Append LiteralPath/PSPath<name> [switch]AsHtml [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Clear-Item (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath. Outputs: none.
        'Clear-Item'       = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Get-PfxCertificate (5.1, Microsoft.PowerShell.Security): ByPath,
        # ByLiteralPath; 7's Password and NoPromptForPassword are not there.
        # Outputs: X509Certificate2.
        'Get-PfxCertificate' = @{
            Output = 'System.Security.Cryptography.X509Certificates.X509Certificate2'
            Sets   = @(
                'FilePath@0<value,name>'
                'LiteralPath/PSPath<name>'
            )
        }
        # Get-TimeZone (5.1, Microsoft.PowerShell.Management): Name, Id,
        # ListAvailable. Outputs: the page writes System.TimeZoneInfo[]; each
        # object written is a TimeZoneInfo.
        'Get-TimeZone'     = @{
            Output = 'System.TimeZoneInfo'
            Sets   = @(
                'Name@0<value>'
                'Id<name>'
                '[switch]ListAvailable'
            )
        }
        # Select-Xml (5.1): Xml, Path, LiteralPath, Content; XPath takes the
        # first place, the XML or its path the second. Outputs: SelectXmlInfo
        # objects of the cmdlets' own library.
        'Select-Xml'       = @{
            Output = ''
            Sets   = @(
                'Xml/Node@1<value,name> XPath@0 Namespace'
                'Path@1<name> XPath@0 Namespace'
                'LiteralPath/PSPath<name> XPath@0 Namespace'
                'Content<value> XPath@0 Namespace'
            )
        }
        # ConvertTo-Xml (5.1): one set; As takes Stream, String or Document
        # (a string the cmdlet checks). Outputs: System.String with As String
        # or Stream, else an XmlDocument.
        'ConvertTo-Xml'    = @{
            Output = @('As=String => System.String', 'As=Stream => System.String', 'As=Document => System.Xml.XmlDocument', 'As => ', ' => System.Xml.XmlDocument')
            Sets   = @(, '[System.Int32]Depth InputObject@0<value> [switch]NoTypeInformation As')
        }
        # Get-PSCallStack (5.1): no parameters. Outputs: CallStackFrame.
        'Get-PSCallStack'  = @{
            Output = 'System.Management.Automation.CallStackFrame'
            Sets   = @(, '')
        }
        # Wait-Event (5.1): one set. Outputs: PSEventArgs.
        'Wait-Event'       = @{
            Output = 'System.Management.Automation.PSEventArgs'
            Sets   = @(, 'SourceIdentifier@0<name> [System.Int32]Timeout/TimeoutSec')
        }
        # Unregister-Event (5.1): BySource, ById. Outputs: none.
        'Unregister-Event' = @{
            Output = ''
            Sets   = @(
                'SourceIdentifier@0<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]SubscriptionId@0<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Remove-Event (5.1): BySource, ByIdentifier. Outputs: none.
        'Remove-Event'     = @{
            Output = ''
            Sets   = @(
                'SourceIdentifier@0 [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]EventIdentifier@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # New-Event (5.1): one set. Outputs: PSEventArgs.
        'New-Event'        = @{
            Output = 'System.Management.Automation.PSEventArgs'
            Sets   = @(, 'SourceIdentifier@0 Sender@1 EventArguments@2 MessageData@3')
        }
        # Get-EventSubscriber (5.1): BySource, ById; the page gives the switch
        # Force the place 1. Outputs: PSEventSubscriber.
        'Get-EventSubscriber' = @{
            Output = 'System.Management.Automation.PSEventSubscriber'
            Sets   = @(
                'SourceIdentifier@0<name> [switch]Force@1'
                '[System.Int32]SubscriptionId/Id@0<name> [switch]Force@1'
            )
        }
        # Register-EngineEvent (5.1): one set, the places 100 and 101 as the
        # page gives them. Outputs: none, or a PSEventJob with Action.
        'Register-EngineEvent' = @{
            Output = @('Action => System.Management.Automation.PSEventJob', ' => ')
            Sets   = @(, 'SourceIdentifier@100 Action@101 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount')
        }
        # Export-ModuleMember (5.1, Microsoft.PowerShell.Core): one set.
        # Outputs: none.
        'Export-ModuleMember' = @{
            Output = ''
            Sets   = @(, 'Function@0<value,name> Cmdlet<name> Variable<name> Alias<name>')
        }
        # Clear-ItemProperty (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath; the page gives Name no alias. Outputs: none, or a
        # PSCustomObject with PassThru.
        'Clear-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Rename-ItemProperty (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath. Outputs: none, or a PSCustomObject with PassThru.
        'Rename-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@1<name> NewName@2<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@1<name> NewName@2<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Copy-ItemProperty (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath. Its SYNTAX writes Name before Destination, its
        # PARAMETERS give Destination the place 1 and Name the place 2; the
        # row follows the PARAMETERS, as Move-ItemProperty's NOTES give
        # that order. Outputs: none, or a PSCustomObject with PassThru.
        'Copy-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@2<name> Destination@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@2<name> Destination@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Move-ItemProperty (5.1, Microsoft.PowerShell.Management): Path,
        # LiteralPath; without names the arguments are Path, Destination,
        # Name (its NOTES). Outputs: none, or a PSCustomObject with PassThru.
        'Move-ItemProperty' = @{
            Output = ''
            Sets   = @(
                'Path@0<value,name> Name/PSProperty@2<name> Destination@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralPath/PSPath<name> Name/PSProperty@2<name> Destination@1<name> [switch]PassThru [switch]Force Filter Include Exclude Credential<name> [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Format-Hex (5.1): Path, LiteralPath, ByInputObject; Encoding is a
        # String of the page's names; 7's Count and Offset are not there.
        # Outputs: ByteCollection objects of the cmdlets' own library.
        'Format-Hex'       = @{
            Output = ''
            Sets   = @(
                'Path@0'
                'LiteralPath/PSPath'
                'InputObject<value> Encoding [switch]Raw'
            )
        }
        # New-Module (5.1, Microsoft.PowerShell.Core): ScriptBlock, Name;
        # the page gives ScriptBlock the place 1 in both. Outputs: a
        # PSModuleInfo, a PSCustomObject with AsCustomObject, what the block
        # writes with ReturnResult.
        'New-Module'       = @{
            Output = @('ReturnResult => ', 'AsCustomObject => ', ' => System.Management.Automation.PSModuleInfo')
            Sets   = @(
                'ScriptBlock@1 Function Cmdlet [switch]ReturnResult [switch]AsCustomObject ArgumentList/Args'
                'Name@0<value> ScriptBlock@1 Function Cmdlet [switch]ReturnResult [switch]AsCustomObject ArgumentList/Args'
            )
        }
        # Out-GridView (5.1): PassThru, Wait, OutputMode. Outputs: none, or
        # with PassThru or OutputMode the rows chosen, no one type.
        'Out-GridView'     = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Title [switch]PassThru'
                'InputObject<value> Title [switch]Wait'
                'InputObject<value> Title [Microsoft.PowerShell.Commands.OutputModeOption]OutputMode'
            )
        }
        # Set-Service (5.1, Microsoft.PowerShell.Management): Name,
        # InputObject; 7's Credential, Force and SecurityDescriptorSddl are
        # not there. StartupType is System.ServiceProcess's ServiceStartMode,
        # which the check does not read (nor 7's AutomaticDelayedStart), so
        # it carries no type; Status takes Paused, Running or Stopped.
        # Outputs: none, or with PassThru the ServiceController.
        'Set-Service'      = @{
            Output = ''
            Sets   = @(
                'ComputerName/cn<name> Name/ServiceName/SN@0<value,name> DisplayName/DN Description StartupType/StartMode/SM/ST Status [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/cn<name> DisplayName/DN Description StartupType/StartMode/SM/ST Status InputObject<value> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-EventLog (5.1, Microsoft.PowerShell.Management): LogName,
        # List. The page gives Source the alias ABO (which AsBaseObject
        # would seem to own); the row keeps the page. EntryType is a String
        # array of the page's names, so it takes any text; InstanceId and
        # Index, arrays of numbers, carry no type (the check judges one
        # value against a type, not a list). Outputs:
        # EventLogEntry objects, EventLog with List, strings with AsString.
        'Get-EventLog'     = @{
            Output = @('AsString => System.String', 'List => System.Diagnostics.EventLog', ' => System.Diagnostics.EventLogEntry')
            Sets   = @(
                'LogName/LN@0 ComputerName/Cn [System.Int32]Newest After Before UserName InstanceId@1 Index EntryType/ET Source/ABO Message/MSG [switch]AsBaseObject'
                'ComputerName/Cn [switch]List [switch]AsString'
            )
        }
        # Write-EventLog (5.1, Microsoft.PowerShell.Management): one set.
        # Its SYNTAX writes EntryType before EventId; the PARAMETERS give
        # LogName 0, Source 1, EventId 2, EntryType 3, Message 4, which the
        # row follows. Outputs: the page names EventLogEntry.
        'Write-EventLog'   = @{
            Output = 'System.Diagnostics.EventLogEntry'
            Sets   = @(, 'LogName/LN@0 Source/SRC@1 [System.Diagnostics.EventLogEntryType]EntryType/ET@3 [System.Int16]Category [System.Int32]EventId/ID/EID@2 Message/MSG@4 RawData/RD ComputerName/CN')
        }
        # New-EventLog (5.1, Microsoft.PowerShell.Management): one set, the
        # places 1 to 3 as its PARAMETERS give them. Outputs: the page names
        # EventLogEntry.
        'New-EventLog'     = @{
            Output = 'System.Diagnostics.EventLogEntry'
            Sets   = @(, 'LogName/LN@1 Source/SRC@2 ComputerName/CN@3 CategoryResourceFile/CRF MessageResourceFile/MRF ParameterResourceFile/PRF')
        }
        # Remove-EventLog (5.1, Microsoft.PowerShell.Management): Default,
        # Source; ComputerName takes the place 1, LogName the place 0, so
        # one argument alone is the log. Outputs: none.
        'Remove-EventLog'  = @{
            Output = ''
            Sets   = @(
                'ComputerName/CN@1 LogName/LN@0 [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName/CN@1 Source/SRC [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Restart-Computer (5.1, Microsoft.PowerShell.Management): DefaultSet,
        # AsJobSet. DcomAuthentication and Impersonation are System.Management's
        # AuthenticationLevel and ImpersonationLevel, For the cmdlets' own
        # WaitForServiceTypes: none is read, so they carry no type. Outputs:
        # none, or a job with AsJob.
        'Restart-Computer' = @{
            Output = ''
            Sets   = @(
                'DcomAuthentication/Authentication Impersonation WsmanAuthentication Protocol ComputerName/CN/__SERVER/Server/IPAddress@0<value,name> Credential@1 [switch]Force/f [switch]Wait [System.Int32]Timeout/TimeoutSec For [System.Int16]Delay [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]AsJob DcomAuthentication/Authentication Impersonation ComputerName/CN/__SERVER/Server/IPAddress@0<value,name> Credential@1 [switch]Force/f [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Stop-Computer (5.1, Microsoft.PowerShell.Management): one set;
        # ComputerName takes its property only (Restart-Computer's takes the
        # object too). The authentication enumerations carry no type, as on
        # Restart-Computer. Outputs: none, or a job with AsJob.
        'Stop-Computer'    = @{
            Output = ''
            Sets   = @(, '[switch]AsJob DcomAuthentication/Authentication WsmanAuthentication Protocol ComputerName/CN/__SERVER/Server/IPAddress@0<name> Credential@1 Impersonation [System.Int32]ThrottleLimit [switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Rename-Computer (5.1, Microsoft.PowerShell.Management): one set;
        # NewName the place 0. Outputs: none, or with PassThru a
        # ComputerChangeInfo of the cmdlets' own library.
        'Rename-Computer'  = @{
            Output = ''
            Sets   = @(, 'ComputerName<name> [switch]PassThru DomainCredential LocalCredential NewName@0<name> [switch]Force [switch]Restart WsmanAuthentication Protocol [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # New-Service (5.1, Microsoft.PowerShell.Management): one set;
        # StartupType is System.ServiceProcess's ServiceStartMode, not read,
        # so it carries no type (as on Set-Service). Outputs: the
        # ServiceController.
        'New-Service'      = @{
            Output = ''
            Sets   = @(, 'Name/ServiceName@0 BinaryPathName@1 DisplayName Description StartupType Credential DependsOn [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # New-WebServiceProxy (5.1, Microsoft.PowerShell.Management):
        # NoCredentials (the default), Credential, UseDefaultCredential; Uri,
        # Class and Namespace take the places 0, 1 and 2 in each, nothing
        # comes from the pipeline. Uri (a System.Uri) converts from text, so
        # no type. Outputs: a proxy of a type generated from the service's
        # description, so no one type. 7 has no such cmdlet.
        'New-WebServiceProxy' = @{
            Output = ''
            Sets   = @(
                'Uri/WL/WSDL/Path@0 Class/FileName/FN@1 Namespace/NS@2'
                'Uri/WL/WSDL/Path@0 Class/FileName/FN@1 Namespace/NS@2 Credential/Cred'
                'Uri/WL/WSDL/Path@0 Class/FileName/FN@1 Namespace/NS@2 [switch]UseDefaultCredential/UDC'
            )
        }
        # Suspend-Service (5.1, Microsoft.PowerShell.Management): InputObject
        # (the default), Default, DisplayName. Outputs: none, or with
        # PassThru the ServiceController.
        'Suspend-Service'  = @{
            Output = ''
            Sets   = @(
                'InputObject@0<value> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                'Name/ServiceName@0<value,name> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]PassThru DisplayName Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Remove-PSDrive (5.1, Microsoft.PowerShell.Management): Name,
        # LiteralName; each takes its property from the pipeline, as do
        # PSProvider and Scope. Outputs: none.
        'Remove-PSDrive'   = @{
            Output = ''
            Sets   = @(
                'Name@0<name> PSProvider<name> Scope<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
                'LiteralName@0<name> PSProvider<name> Scope<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf [switch]UseTransaction/usetx'
            )
        }
        # Resume-Service (5.1, Microsoft.PowerShell.Management): InputObject
        # (the default), Default, DisplayName, as Suspend-Service. Outputs:
        # none, or with PassThru the ServiceController.
        'Resume-Service'   = @{
            Output = ''
            Sets   = @(
                'InputObject@0<value> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                'Name/ServiceName@0<value,name> [switch]PassThru Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]PassThru DisplayName Include Exclude [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Clear-EventLog (5.1, Microsoft.PowerShell.Management): one set. The
        # page gives LogName its property from the pipeline and says a fault
        # keeps 5.1 from taking it; the row keeps the page. Outputs: none.
        'Clear-EventLog'   = @{
            Output = ''
            Sets   = @(, 'LogName/LN@0<name> ComputerName/Cn@1<name> [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Limit-EventLog (5.1, Microsoft.PowerShell.Management): one set;
        # OverflowAction is System.Diagnostics.OverflowAction. Outputs: none.
        'Limit-EventLog'   = @{
            Output = ''
            Sets   = @(, 'LogName/LN@0 ComputerName/CN [System.Int32]RetentionDays/MRD [System.Diagnostics.OverflowAction]OverflowAction/OFA [System.Int64]MaximumSize [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # ConvertTo-Html (5.1, Microsoft.PowerShell.Utility): Page, Fragment.
        # Its SYNTAX writes Body before Head; the PARAMETERS give Property 0,
        # Head 1, Title 2, Body 3, which the row follows. As is a String of
        # Table or List. Outputs: the page names String or XmlDocument
        # without saying when, so no one type.
        'ConvertTo-Html'   = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Property@0 Body@3 Head@1 Title@2 As CssUri/cu/uri PostContent PreContent'
                'InputObject<value> Property@0 As [switch]Fragment PostContent PreContent'
            )
        }
        # Get-CmsMessage (5.1, Microsoft.PowerShell.Security): ByContent,
        # ByPath, ByLiteralPath; Content takes the place 0, Path and
        # LiteralPath the place 1, as the PARAMETERS give them. Outputs: the
        # page names none.
        'Get-CmsMessage'   = @{
            Output = ''
            Sets   = @(
                'Content@0<value>'
                'Path@1'
                'LiteralPath@1'
            )
        }
        # Protect-CmsMessage (5.1, Microsoft.PowerShell.Security): ByContent,
        # ByPath, ByLiteralPath. To is a CmsMessageRecipient, built from a
        # certificate, a path, a thumbprint or a subject, so it carries no
        # type. Outputs: the page names none (the protected text, or nothing
        # with OutFile).
        'Protect-CmsMessage' = @{
            Output = ''
            Sets   = @(
                'To@0 Content@1<value> OutFile@2'
                'To@0 Path@1 OutFile@2'
                'To@0 LiteralPath@1 OutFile@2'
            )
        }
        # Unprotect-CmsMessage (5.1, Microsoft.PowerShell.Security):
        # ByWinEvent (the default), ByContent, ByPath, ByLiteralPath; To
        # carries no type, as on Protect-CmsMessage. Outputs: System.String.
        'Unprotect-CmsMessage' = @{
            Output = 'System.String'
            Sets   = @(
                'EventLogRecord@0<value> [switch]IncludeContext To@1'
                'Content@0<value,name> [switch]IncludeContext To@1'
                'Path@0 [switch]IncludeContext To@1'
                'LiteralPath@0 [switch]IncludeContext To@1'
            )
        }
        # Send-MailMessage (5.1, Microsoft.PowerShell.Utility): one set;
        # Attachments takes the paths from the pipeline as they are (7's
        # takes their property too). Encoding is a System.Text.Encoding that
        # 5.1 also makes from the page's names, so it carries no type.
        # Outputs: none.
        'Send-MailMessage' = @{
            Output = ''
            Sets   = @(, 'Attachments/PsPath<value> Bcc Body@2 [switch]BodyAsHtml/BAH Encoding/BE Cc [System.Net.Mail.DeliveryNotificationOptions]DeliveryNotificationOption/DNO From SmtpServer/ComputerName@3 [System.Net.Mail.MailPriority]Priority Subject/sub@1 To@0 Credential [switch]UseSsl [System.Int32]Port')
        }
        # Get-HotFix (5.1, Microsoft.PowerShell.Management): Default,
        # Description. Outputs: WMI's Win32_QuickFixEngineering objects, no
        # one type.
        'Get-HotFix'       = @{
            Output = ''
            Sets   = @(
                'Id/HFID@0 ComputerName/CN/__Server/IPAddress<name> Credential'
                'Description ComputerName/CN/__Server/IPAddress<name> Credential'
            )
        }
        # Set-TimeZone (5.1, Microsoft.PowerShell.Management): Name, Id,
        # InputObject (a TimeZoneInfo, left untyped: a name given without a
        # parameter binds the Name set first). Outputs: the page names none.
        'Set-TimeZone'     = @{
            Output = ''
            Sets   = @(
                'Name@0 [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'Id<name> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject@0<value> [switch]PassThru [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Import-LocalizedData (5.1, Microsoft.PowerShell.Utility): one set.
        # Outputs: none with BindingVariable (it sets that variable), else
        # the hashtable of the data file.
        'Import-LocalizedData' = @{
            Output = @('BindingVariable => ', ' => System.Collections.Hashtable')
            Sets   = @(, 'BindingVariable/Variable@0 UICulture@1 BaseDirectory FileName SupportedCommand')
        }
        # Format-Custom (5.1, Microsoft.PowerShell.Utility): one set; Expand
        # is a String of CoreOnly, EnumOnly or Both. Its NOTES name the alias
        # fc. Outputs: format objects of the cmdlets' own library.
        'Format-Custom'    = @{
            Output = ''
            Sets   = @(, 'Property@0 [System.Int32]Depth GroupBy View [switch]ShowError [switch]DisplayError [switch]Force Expand InputObject<value>')
        }
        # Set-Date (5.1, Microsoft.PowerShell.Utility): Date, Adjust (a
        # TimeSpan, which 5.1 also reads from text). Outputs: System.DateTime.
        'Set-Date'         = @{
            Output = 'System.DateTime'
            Sets   = @(
                'Date@0<value,name> [Microsoft.PowerShell.Commands.DisplayHintType]DisplayHint [switch]WhatIf/wi [switch]Confirm/cf'
                'Adjust@0<name> [Microsoft.PowerShell.Commands.DisplayHintType]DisplayHint [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Set-PSBreakpoint (5.1, Microsoft.PowerShell.Utility): Line, Command,
        # Variable; 7's Runspace is not there. Outputs: the breakpoint of the
        # set's kind.
        'Set-PSBreakpoint' = @{
            Output = @('Command => System.Management.Automation.CommandBreakpoint', 'Variable => System.Management.Automation.VariableBreakpoint', ' => System.Management.Automation.LineBreakpoint')
            Sets   = @(
                'Action [System.Int32]Column@2 Line@1 Script@0'
                'Action Command/C Script@0'
                'Action Script@0 Variable/V [System.Management.Automation.VariableAccessMode]Mode'
            )
        }
        # Get-PSBreakpoint (5.1, Microsoft.PowerShell.Utility): Script,
        # Variable, Command, Type, Id; Script takes the pipeline's objects in
        # every set but Id. BreakpointType (Line, Variable, Command) is of
        # the cmdlets' own library, so Type carries no type. Outputs:
        # System.Management.Automation.Breakpoint.
        'Get-PSBreakpoint' = @{
            Output = 'System.Management.Automation.Breakpoint'
            Sets   = @(
                'Script<value>'
                'Script<value> Variable'
                'Script<value> Command'
                'Script<value> Type@0<value>'
                'Id@0<value>'
            )
        }
        # Remove-PSBreakpoint (5.1, Microsoft.PowerShell.Utility):
        # Breakpoint, Id; 7's Runspace is not there. Outputs: none.
        'Remove-PSBreakpoint' = @{
            Output = ''
            Sets   = @(
                '[System.Management.Automation.Breakpoint]Breakpoint@0<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Enable-PSBreakpoint (5.1, Microsoft.PowerShell.Utility): Id (the
        # default), Breakpoint. Id's text says no IDs come from the pipeline,
        # its PARAMETERS give them by property name; the row keeps the
        # latter. Outputs: none, or with PassThru the breakpoints.
        'Enable-PSBreakpoint' = @{
            Output = @('PassThru => System.Management.Automation.Breakpoint', ' => ')
            Sets   = @(
                '[switch]PassThru Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]PassThru [System.Management.Automation.Breakpoint]Breakpoint@0<value> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Disable-PSBreakpoint (5.1, Microsoft.PowerShell.Utility): Breakpoint
        # (the default), Id, as on Enable-PSBreakpoint. Outputs: none, or
        # with PassThru the breakpoints.
        'Disable-PSBreakpoint' = @{
            Output = @('PassThru => System.Management.Automation.Breakpoint', ' => ')
            Sets   = @(
                '[switch]PassThru [System.Management.Automation.Breakpoint]Breakpoint@0<value> [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]PassThru Id@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-TypeData (5.1, Microsoft.PowerShell.Utility): one set. Outputs:
        # System.Management.Automation.Runspaces.TypeData.
        'Get-TypeData'     = @{
            Output = 'System.Management.Automation.Runspaces.TypeData'
            Sets   = @(, 'TypeName@0<value>')
        }
        # Update-TypeData (5.1, Microsoft.PowerShell.Utility): FileSet,
        # DynamicTypeSet, TypeDataSet. MemberType is PSMemberTypes, of which
        # the page accepts six (NoteProperty, AliasProperty, ScriptProperty,
        # CodeProperty, ScriptMethod, CodeMethod); the row takes the
        # enumeration's names, as 5.1's binder does before the cmdlet looks.
        # Outputs: none.
        'Update-TypeData'  = @{
            Output = ''
            Sets   = @(
                'AppendPath/PSPath/Path@0<value,name> PrependPath [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Management.Automation.PSMemberTypes]MemberType MemberName Value SecondValue TypeConverter TypeAdapter SerializationMethod TargetTypeForDeserialization [System.Int32]SerializationDepth DefaultDisplayProperty InheritPropertySerializationSet StringSerializationSource DefaultDisplayPropertySet DefaultKeyPropertySet PropertySerializationSet TypeName<value> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]Force TypeData@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Update-FormatData (5.1, Microsoft.PowerShell.Utility): one set.
        # Outputs: none.
        'Update-FormatData' = @{
            Output = ''
            Sets   = @(, 'AppendPath/PSPath/Path@0<value,name> PrependPath [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Remove-TypeData (5.1, Microsoft.PowerShell.Utility):
        # RemoveTypeDataSet, RemoveTypeSet, RemoveFileSet. Outputs: none.
        'Remove-TypeData'  = @{
            Output = ''
            Sets   = @(
                'TypeData<value> [switch]WhatIf/wi [switch]Confirm/cf'
                'TypeName@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Path [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-FormatData (5.1, Microsoft.PowerShell.Utility): one set; the
        # page gives TypeName no pipeline input (7's takes it). Outputs:
        # System.Management.Automation.ExtendedTypeDefinition.
        'Get-FormatData'   = @{
            Output = 'System.Management.Automation.ExtendedTypeDefinition'
            Sets   = @(, 'TypeName@0 PowerShellVersion')
        }
        # Export-Alias (5.1, Microsoft.PowerShell.Utility): ByPath,
        # ByLiteralPath; LiteralPath has the alias PSPath alone (7 added LP).
        # As is the cmdlets' own ExportAliasFormat (Csv, Script), not read,
        # so it carries no type. Outputs: none, or with PassThru the aliases.
        'Export-Alias'     = @{
            Output = @('PassThru => System.Management.Automation.AliasInfo', ' => ')
            Sets   = @(
                'Path@0 Name@1<name> [switch]PassThru As [switch]Append [switch]Force [switch]NoClobber/NoOverwrite Description Scope [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<name> Name@1<name> [switch]PassThru As [switch]Append [switch]Force [switch]NoClobber/NoOverwrite Description Scope [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Import-Alias (5.1, Microsoft.PowerShell.Utility): ByPath,
        # ByLiteralPath. Outputs: none, or with PassThru the aliases.
        'Import-Alias'     = @{
            Output = @('PassThru => System.Management.Automation.AliasInfo', ' => ')
            Sets   = @(
                'Path@0<value,name> Scope [switch]PassThru [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'LiteralPath/PSPath<value,name> Scope [switch]PassThru [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Clear-RecycleBin (5.1, Microsoft.PowerShell.Management): one set;
        # the page describes nothing beyond its SYNTAX and PARAMETERS.
        # Outputs: none.
        'Clear-RecycleBin' = @{
            Output = ''
            Sets   = @(, 'DriveLetter@0<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Debug-Process (5.1, Microsoft.PowerShell.Management): Name, Id,
        # InputObject. Its INPUTS say a process ID may be piped; its
        # PARAMETERS give Id by property name only, which the row follows.
        # Outputs: none.
        'Debug-Process'    = @{
            Output = ''
            Sets   = @(
                'Name/ProcessName@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Id/PID/ProcessId@0<name> [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value> [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Get-ComputerInfo (5.1, Microsoft.PowerShell.Management): one set.
        # Its NOTES name the alias gin. Outputs: a ComputerInfo of the
        # cmdlets' own library.
        'Get-ComputerInfo' = @{
            Output = ''
            Sets   = @(, 'Property@0<value,name>')
        }
        # Show-EventLog (5.1, Microsoft.PowerShell.Management): one set.
        # Outputs: none.
        'Show-EventLog'    = @{
            Output = ''
            Sets   = @(, 'ComputerName/CN@0')
        }
        # Checkpoint-Computer (5.1, Microsoft.PowerShell.Management): one
        # set; RestorePointType is a String of the page's five names.
        # Outputs: none.
        'Checkpoint-Computer' = @{
            Output = ''
            Sets   = @(, 'Description@0 RestorePointType/RPT@1')
        }
        # Get-ComputerRestorePoint (5.1, Microsoft.PowerShell.Management):
        # ID, LastStatus; RestorePoint, an array of numbers, carries no type.
        # Outputs: WMI's SystemRestore objects, a string with LastStatus.
        'Get-ComputerRestorePoint' = @{
            Output = @('LastStatus => System.String', ' => ')
            Sets   = @(
                'RestorePoint@0'
                '[switch]LastStatus'
            )
        }
        # Enable-ComputerRestore (5.1, Microsoft.PowerShell.Management): one
        # set. Outputs: none.
        'Enable-ComputerRestore' = @{
            Output = ''
            Sets   = @(, 'Drive@0 [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Disable-ComputerRestore (5.1, Microsoft.PowerShell.Management): one
        # set. Outputs: none.
        'Disable-ComputerRestore' = @{
            Output = ''
            Sets   = @(, 'Drive@0 [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Restore-Computer (5.1, Microsoft.PowerShell.Management): one set.
        # Outputs: none.
        'Restore-Computer' = @{
            Output = ''
            Sets   = @(, '[System.Int32]RestorePoint/SequenceNumber/SN/RP@0 [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Start-Transaction (5.1, Microsoft.PowerShell.Management): one set;
        # 7 has no transaction cmdlets. Outputs: none.
        'Start-Transaction' = @{
            Output = ''
            Sets   = @(, '[System.Int32]Timeout/TimeoutMins [switch]Independent [System.Management.Automation.RollbackSeverity]RollbackPreference [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Complete-Transaction (5.1, Microsoft.PowerShell.Management): one
        # set. Outputs: none.
        'Complete-Transaction' = @{
            Output = ''
            Sets   = @(, '[switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Undo-Transaction (5.1, Microsoft.PowerShell.Management): one set.
        # Outputs: none.
        'Undo-Transaction' = @{
            Output = ''
            Sets   = @(, '[switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Get-Transaction (5.1, Microsoft.PowerShell.Management): no
        # parameters of its own. Outputs: a PSTransaction, which 5.1's
        # reference leaves out, so no type.
        'Get-Transaction'  = @{
            Output = ''
            Sets   = @(, '')
        }
        # Use-Transaction (5.1, Microsoft.PowerShell.Management): one set.
        # Outputs: what the script block writes.
        'Use-Transaction'  = @{
            Output = ''
            Sets   = @(, 'TransactedScript@0 [switch]UseTransaction/usetx')
        }
        # Invoke-WmiMethod (5.1, Microsoft.PowerShell.Management; PowerShell
        # 7 has no WMI cmdlets): class, object, path, WQLQuery, query, list.
        # As on Get-WmiObject's page, the last three sets name no parameter
        # of their own; Impersonation and Authentication carry no type.
        # Outputs: WMI objects, or a job, so no type.
        'Invoke-WmiMethod' = @{
            Output = ''
            Sets   = @(
                'Class@0 Name@1 ArgumentList/Args [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value> Name@1 ArgumentList/Args [switch]AsJob [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'Path Name@1 ArgumentList/Args [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@1 [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@1 [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@1 [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Remove-WmiObject (5.1, Microsoft.PowerShell.Management): class,
        # object, path, list, WQLQuery, query; the last three name no
        # parameter of their own, as on Get-WmiObject's page. Outputs: none,
        # or a job with AsJob.
        'Remove-WmiObject' = @{
            Output = ''
            Sets   = @(
                'Class@0 [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value> [switch]AsJob [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'Path [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                '[switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Set-WmiInstance (5.1, Microsoft.PowerShell.Management): class,
        # object, path, list, WQLQuery, query; the last three name no
        # parameter of their own, as on Get-WmiObject's page. PutType is
        # System.Management's, not read, so it carries no type. Outputs: the
        # WMI instance, or a job, so no type.
        'Set-WmiInstance'  = @{
            Output = ''
            Sets   = @(
                'Class@0 [System.Collections.Hashtable]Arguments/Args/Property PutType [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'InputObject<value> [System.Collections.Hashtable]Arguments/Args/Property PutType [switch]AsJob [System.Int32]ThrottleLimit [switch]WhatIf/wi [switch]Confirm/cf'
                'Path [System.Collections.Hashtable]Arguments/Args/Property PutType [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'PutType [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'PutType [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
                'PutType [switch]AsJob Impersonation Authentication Locale [switch]EnableAllPrivileges Authority Credential [System.Int32]ThrottleLimit ComputerName/Cn Namespace/NS [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Test-ComputerSecureChannel (5.1, Microsoft.PowerShell.Management):
        # one set. Outputs: System.Boolean.
        'Test-ComputerSecureChannel' = @{
            Output = 'System.Boolean'
            Sets   = @(, '[switch]Repair Server Credential [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Reset-ComputerMachinePassword (5.1, Microsoft.PowerShell.Management):
        # one set. Outputs: none.
        'Reset-ComputerMachinePassword' = @{
            Output = ''
            Sets   = @(, 'Server Credential [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Add-Computer (5.1, Microsoft.PowerShell.Management): Domain,
        # Workgroup. Options is the cmdlets' own JoinOptions, not read, so it
        # carries no type. Outputs: none, or with PassThru a
        # ComputerChangeInfo of the cmdlets' own library.
        'Add-Computer'     = @{
            Output = ''
            Sets   = @(
                'ComputerName<value,name> LocalCredential UnjoinDomainCredential Credential/DomainCredential DomainName/DN/Domain@0 OUPath/OU Server/DC [switch]Unsecure Options [switch]Restart [switch]PassThru NewName<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
                'ComputerName<value,name> LocalCredential Credential/DomainCredential WorkgroupName/WGN@0 [switch]Restart [switch]PassThru NewName<name> [switch]Force [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Remove-Computer (5.1, Microsoft.PowerShell.Management): Local,
        # Remote; UnjoinDomainCredential has the alias Credential and the
        # place 0 in both. Outputs: none, or with PassThru a
        # ComputerChangeInfo of the cmdlets' own library.
        'Remove-Computer'  = @{
            Output = ''
            Sets   = @(
                'UnjoinDomainCredential/Credential@0 [switch]Restart [switch]Force [switch]PassThru WorkgroupName [switch]WhatIf/wi [switch]Confirm/cf'
                'UnjoinDomainCredential/Credential@0 LocalCredential [switch]Restart ComputerName<value,name> [switch]Force [switch]PassThru WorkgroupName [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Register-WmiEvent (5.1, Microsoft.PowerShell.Management): class,
        # query; SourceIdentifier and Action take the places 100 and 101, as
        # on Register-ObjectEvent's page. Outputs: the page names none; its
        # example writes the event job that Action makes, so no type.
        'Register-WmiEvent' = @{
            Output = ''
            Sets   = @(
                'Namespace/NS Credential ComputerName/Cn Class@0 [System.Int64]Timeout/TimeoutMSec SourceIdentifier@100 Action@101 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
                'Namespace/NS Credential ComputerName/Cn Query@0 [System.Int64]Timeout/TimeoutMSec SourceIdentifier@100 Action@101 MessageData [switch]SupportEvent [switch]Forward [System.Int32]MaxTriggerCount'
            )
        }
        # Get-ControlPanelItem (5.1, Microsoft.PowerShell.Management):
        # RegularName, CanonicalName. Outputs: ControlPanelItem objects of
        # the cmdlets' own library (the page's text under them says it
        # writes none; its examples show the items).
        'Get-ControlPanelItem' = @{
            Output = ''
            Sets   = @(
                'Name@0<value,name> Category'
                'CanonicalName Category'
            )
        }
        # Show-ControlPanelItem (5.1, Microsoft.PowerShell.Management):
        # RegularName, CanonicalName, ControlPanelItem; Name and InputObject
        # both take the place 0 and the pipeline's objects, in their sets.
        # Outputs: none.
        'Show-ControlPanelItem' = @{
            Output = ''
            Sets   = @(
                'Name@0<value,name>'
                'CanonicalName'
                'InputObject@0<value>'
            )
        }
        # New-FileCatalog (5.1, Microsoft.PowerShell.Security): one set. The
        # page writes Path's section twice, alike. Outputs: System.IO.FileInfo.
        'New-FileCatalog'  = @{
            Output = 'System.IO.FileInfo'
            Sets   = @(, '[System.Int32]CatalogVersion CatalogFilePath@0<value,name> Path@1<value,name> [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Test-FileCatalog (5.1, Microsoft.PowerShell.Security): one set.
        # Outputs: a CatalogValidationStatus, or CatalogInformation with
        # Detailed, so no one type.
        'Test-FileCatalog' = @{
            Output = ''
            Sets   = @(, '[switch]Detailed FilesToSkip CatalogFilePath@0<value,name> Path@1<value,name> [switch]WhatIf/wi [switch]Confirm/cf')
        }
        # Trace-Command (5.1, Microsoft.PowerShell.Utility): expressionSet,
        # commandSet; FilePath has the alias PSPath alone (7 added Path).
        # Outputs: what the traced command writes.
        'Trace-Command'    = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Name@0 [System.Management.Automation.PSTraceSourceOptions]Option@2 Expression@1 [System.Diagnostics.TraceOptions]ListenerOption FilePath/PSPath [switch]Force [switch]Debugger [switch]PSHost'
                'InputObject<value> Name@0 [System.Management.Automation.PSTraceSourceOptions]Option@2 Command@1 ArgumentList/Args [System.Diagnostics.TraceOptions]ListenerOption FilePath/PSPath [switch]Force [switch]Debugger [switch]PSHost'
            )
        }
        # Set-TraceSource (5.1, Microsoft.PowerShell.Utility): optionsSet,
        # removeAllListenersSet, removeFileListenersSet; FilePath has the
        # alias PSPath alone (7 added Path). Outputs: none, or with PassThru
        # the PSTraceSource.
        'Set-TraceSource'  = @{
            Output = @('PassThru => System.Management.Automation.PSTraceSource', ' => ')
            Sets   = @(
                'Name@0<value,name> [System.Management.Automation.PSTraceSourceOptions]Option@1<name> [System.Diagnostics.TraceOptions]ListenerOption FilePath/PSPath [switch]Force [switch]Debugger [switch]PSHost [switch]PassThru'
                'Name@0<value,name> RemoveListener'
                'Name@0<value,name> RemoveFileListener'
            )
        }
        # Get-TraceSource (5.1, Microsoft.PowerShell.Utility): one set.
        # Outputs: System.Management.Automation.PSTraceSource.
        'Get-TraceSource'  = @{
            Output = 'System.Management.Automation.PSTraceSource'
            Sets   = @(, 'Name@0<value,name>')
        }
        # Export-FormatData (5.1, Microsoft.PowerShell.Utility): ByPath,
        # ByLiteralPath; LiteralPath has the alias PSPath alone (7 added LP).
        # Outputs: none.
        'Export-FormatData' = @{
            Output = ''
            Sets   = @(
                'InputObject<value> Path/FilePath [switch]Force [switch]NoClobber/NoOverwrite [switch]IncludeScriptBlock'
                'InputObject<value> LiteralPath/PSPath [switch]Force [switch]NoClobber/NoOverwrite [switch]IncludeScriptBlock'
            )
        }
        # Out-Printer (5.1, Microsoft.PowerShell.Utility): one set; its
        # NOTES name the alias lp. Outputs: none.
        'Out-Printer'      = @{
            Output = ''
            Sets   = @(, 'Name/PrinterName@0 InputObject<value>')
        }
        # ConvertFrom-SddlString (5.1, Microsoft.PowerShell.Utility): one
        # set; Type is an Object of the page's rights names. Outputs: a
        # PSCustomObject (its DESCRIPTION), so no type.
        'ConvertFrom-SddlString' = @{
            Output = ''
            Sets   = @(, 'Sddl@0<value> Type')
        }
        # Show-Command (5.1, Microsoft.PowerShell.Utility): one set.
        # Outputs: the command's text with PassThru, what the command writes
        # with ErrorPopup, else none.
        'Show-Command'     = @{
            Output = @('ErrorPopup => ', 'PassThru => System.String', ' => ')
            Sets   = @(, 'Name/CommandName@0 [System.Double]Height [System.Double]Width [switch]NoCommonParameter [switch]ErrorPopup [switch]PassThru')
        }
        # Get-Runspace (5.1, Microsoft.PowerShell.Utility): NameParameterSet,
        # IdParameterSet, InstanceIdParameterSet; Id, an array of numbers,
        # and InstanceId, of GUIDs, carry no type. Outputs: the runspaces.
        'Get-Runspace'     = @{
            Output = 'System.Management.Automation.Runspaces.Runspace'
            Sets   = @(
                'Name@0'
                'Id@0'
                'InstanceId@0'
            )
        }
        # Debug-Runspace (5.1, Microsoft.PowerShell.Utility):
        # RunspaceParameterSet, NameParameterSet, IdParameterSet,
        # InstanceIdParameterSet; 7's BreakAll is not there. Runspace carries no
        # type: a name given without a parameter binds the Name set. Outputs: the
        # page names none.
        'Debug-Runspace'   = @{
            Output = ''
            Sets   = @(
                'Runspace@0<value,name> [switch]WhatIf/wi [switch]Confirm/cf'
                'Name@0 [switch]WhatIf/wi [switch]Confirm/cf'
                '[System.Int32]Id@0 [switch]WhatIf/wi [switch]Confirm/cf'
                'InstanceId@0 [switch]WhatIf/wi [switch]Confirm/cf'
            )
        }
        # Wait-Debugger (5.1, Microsoft.PowerShell.Utility): no parameters of
        # its own; the page describes nothing more. Outputs: none.
        'Wait-Debugger'    = @{
            Output = ''
            Sets   = @(, '')
        }
        # Enable-RunspaceDebug (5.1, Microsoft.PowerShell.Utility):
        # RunspaceNameParameterSet, RunspaceParameterSet,
        # RunspaceIdParameterSet, RunspaceInstanceIdParameterSet,
        # ProcessNameParameterSet. The page gives the switch BreakAll the
        # place 1, which the row keeps; RunspaceId (numbers) and
        # RunspaceInstanceId (GUIDs) carry no type. Outputs: none named.
        'Enable-RunspaceDebug' = @{
            Output = ''
            Sets   = @(
                '[switch]BreakAll@1 RunspaceName@0'
                '[switch]BreakAll@1 Runspace@0<value,name>'
                '[switch]BreakAll@1 RunspaceId@0'
                'RunspaceInstanceId@0'
                'ProcessName@0 AppDomainName@1'
            )
        }
        # Disable-RunspaceDebug (5.1, Microsoft.PowerShell.Utility): the sets
        # of Enable-RunspaceDebug without BreakAll. Outputs: none named.
        'Disable-RunspaceDebug' = @{
            Output = ''
            Sets   = @(
                'RunspaceName@0'
                'Runspace@0<value,name>'
                'RunspaceId@0'
                'RunspaceInstanceId@0'
                'ProcessName@0 AppDomainName@1'
            )
        }
        # Get-RunspaceDebug (5.1, Microsoft.PowerShell.Utility): the sets of
        # Disable-RunspaceDebug. Outputs: the page names none (the
        # PSRunspaceDebug objects of the cmdlets' own library).
        'Get-RunspaceDebug' = @{
            Output = ''
            Sets   = @(
                'RunspaceName@0'
                'Runspace@0<value,name>'
                'RunspaceId@0'
                'RunspaceInstanceId@0'
                'ProcessName@0 AppDomainName@1'
            )
        }
        # Update-List (5.1, Microsoft.PowerShell.Utility): AddRemoveSet,
        # ReplaceSet. Outputs: a hashtable of the change, or with Property
        # the updated object.
        'Update-List'      = @{
            Output = @('Property => ', ' => System.Collections.Hashtable')
            Sets   = @(
                'Add Remove InputObject<value> Property@0'
                'Replace InputObject<value> Property@0'
            )
        }
        # Convert-String (5.1, Microsoft.PowerShell.Utility): one set; Example
        # is a List of PSObject, built from text or hashtables, so it carries
        # no type. Outputs: System.String.
        'Convert-String'   = @{
            Output = 'System.String'
            Sets   = @(, 'Example/E InputObject<value>')
        }
        # ConvertFrom-String (5.1, Microsoft.PowerShell.Utility): ByDelimiter,
        # TemplateParsing; 7 has no such cmdlet. Outputs: PSCustomObjects
        # (its examples), so no type.
        'ConvertFrom-String' = @{
            Output = ''
            Sets   = @(
                'Delimiter/DEL PropertyNames/PN InputObject@0<value>'
                'TemplateFile/TF TemplateContent/TC [switch]IncludeExtent/IE [switch]UpdateTemplate/UT InputObject@0<value>'
            )
        }
        # Import-PSSession (5.1, Microsoft.PowerShell.Utility): one set; the
        # page gives Session the place 0, CommandName 2 and FormatTypeName 3,
        # none the place 1 (kept). Outputs: the temporary module's
        # PSModuleInfo.
        'Import-PSSession' = @{
            Output = 'System.Management.Automation.PSModuleInfo'
            Sets   = @(, 'Prefix [switch]DisableNameChecking CommandName/Name@2 [switch]AllowClobber ArgumentList/Args [System.Management.Automation.CommandTypes]CommandType/Type Module/PSSnapin FullyQualifiedModule FormatTypeName@3 Certificate [System.Management.Automation.Runspaces.PSSession]Session@0')
        }
        # Export-PSSession (5.1, Microsoft.PowerShell.Utility): one set;
        # Encoding is a String of the page's names (7's is an Encoding).
        # Session takes the place 0, OutputModule 1, CommandName 2,
        # FormatTypeName 3. Outputs: the module's files.
        'Export-PSSession' = @{
            Output = 'System.IO.FileInfo'
            Sets   = @(, 'OutputModule/PSPath/ModuleName@1 [switch]Force Encoding CommandName/Name@2 [switch]AllowClobber ArgumentList/Args [System.Management.Automation.CommandTypes]CommandType/Type Module/PSSnapin FullyQualifiedModule FormatTypeName@3 Certificate [System.Management.Automation.Runspaces.PSSession]Session@0')
        }
    }
}
