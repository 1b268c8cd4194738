# Stand-ins for the Windows-only pieces the wizard script uses, at the command
# level: dot-source this file and the functions below hide the cmdlets of the
# same name for any script or function run from that scope.
#
#   Add-Type          System.Windows.Forms and System.Drawing are accepted and
#                     do nothing (the window suite compiles its own types under
#                     those names); every other call goes to the real cmdlet.
#   New-Object        -ComObject WScript.Shell and Shell.Application give the
#                     objects described below; every other call goes to the
#                     real cmdlet.
#   New-ItemProperty  paths under HKCU: go to an in-memory registry; others go
#                     to the real cmdlet.
#   Get-SpecialFolder the wizard's own lookup of the user's folders, replaced
#                     by a global alias, since aliases come before functions
#                     even when the script defines the function itself: it
#                     gives State.SpecialFolders[name] ('Programs' | 'Desktop').
#                     Linux has no Start-menu folder for the real one to find.
#
# All recorded state lives in $global:WizardStandIn (see Reset-WizardStandIn),
# so that tests in any scope, and the process bootstrap, see the same thing.
#
#   WScript.Shell     CreateShortcut(path) gives a shortcut whose Save() writes the file as JSON (read it
#                     back with Read-StandInShortcut), opening an existing file
#                     keeps its other fields.
#   Shell.Application Namespace(dir) gives a folder when dir exists, whose
#                     ParseName(name) gives an item when the file exists; the
#                     item's Verbs() are State.Verbs (display names) and DoIt()
#                     appends @{ Path; Verb } to State.DoIt, or throws for a
#                     name listed in State.FailingVerbs.
#   State.ComFails    ProgIDs whose creation fails as an unregistered class.
#   State.AddTypeFails assembly names whose loading fails.

$global:WizardStandInRunKey = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Run'

function Reset-WizardStandIn {
    param([Parameter(Mandatory = $true)][string]$Root)
    $programs = Join-Path $Root 'Programs'
    $desktop = Join-Path $Root 'Desktop'
    [void][System.IO.Directory]::CreateDirectory($programs)
    [void][System.IO.Directory]::CreateDirectory($desktop)
    $registry = @{}
    $registry[$global:WizardStandInRunKey] = @{}
    $global:WizardStandIn = @{
        SpecialFolders = @{ Programs = $programs; Desktop = $desktop }
        Verbs          = @('打开(&O)', '固定到"开始"屏幕(&P)', '固定到任务栏(&K)', '属性(&R)')
        FailingVerbs   = @()
        ComFails       = @()
        AddTypeFails   = @()
        AddType        = [System.Collections.Generic.List[string]]::new()
        ComCreated     = [System.Collections.Generic.List[string]]::new()
        DoIt           = [System.Collections.Generic.List[object]]::new()
        Registry       = $registry
    }
}

# The registry key the autostart value goes to, as the stand-in stores it.
function Get-StandInRunKey {
    return $global:WizardStandIn.Registry[$global:WizardStandInRunKey]
}

function Remove-StandInRunKey {
    $global:WizardStandIn.Registry.Remove($global:WizardStandInRunKey)
}

function Read-StandInShortcut {
    param([Parameter(Mandatory = $true)][string]$Path)
    return [System.IO.File]::ReadAllText($Path) | ConvertFrom-Json
}

# Writes the state as JSON, for a process run to hand back to its test.
function Export-WizardStandIn {
    param([Parameter(Mandatory = $true)][string]$Path)
    $s = $global:WizardStandIn
    $out = [ordered]@{
        SpecialFolders = $s.SpecialFolders
        Verbs          = @($s.Verbs)
        FailingVerbs   = @($s.FailingVerbs)
        ComFails       = @($s.ComFails)
        AddTypeFails   = @($s.AddTypeFails)
        AddType        = @($s.AddType)
        ComCreated     = @($s.ComCreated)
        DoIt           = @($s.DoIt)
        Registry       = $s.Registry
    }
    [System.IO.File]::WriteAllText($Path, ($out | ConvertTo-Json -Depth 6))
}

# Reads a state written by Export-WizardStandIn (or by a test), on top of a
# fresh one rooted at Root.
function Import-WizardStandIn {
    param([Parameter(Mandatory = $true)][string]$Path, [Parameter(Mandatory = $true)][string]$Root)
    Reset-WizardStandIn -Root $Root
    $in = [System.IO.File]::ReadAllText($Path) | ConvertFrom-Json
    $s = $global:WizardStandIn
    if ($in.SpecialFolders) {
        foreach ($p in $in.SpecialFolders.PSObject.Properties) { $s.SpecialFolders[$p.Name] = $p.Value }
    }
    foreach ($name in 'Verbs', 'FailingVerbs', 'ComFails', 'AddTypeFails') {
        if ($null -ne $in.$name) { $s[$name] = @($in.$name) }
    }
    foreach ($name in 'AddType', 'ComCreated') {
        foreach ($v in @($in.$name)) { if ($null -ne $v) { $s[$name].Add($v) } }
    }
    foreach ($v in @($in.DoIt)) { if ($null -ne $v) { $s.DoIt.Add(@{ Path = $v.Path; Verb = $v.Verb }) } }
    if ($null -ne $in.Registry) {
        $s.Registry = @{}
        foreach ($key in $in.Registry.PSObject.Properties) {
            $values = @{}
            foreach ($v in $key.Value.PSObject.Properties) {
                $values[$v.Name] = @{ Value = $v.Value.Value; Type = $v.Value.Type }
            }
            $s.Registry[$key.Name] = $values
        }
    }
}

function Add-Type {
    [CmdletBinding()]
    param(
        [Parameter(Position = 0)][string]$TypeDefinition,
        [string[]]$AssemblyName,
        [string[]]$MemberDefinition,
        [string]$Name,
        [string]$Namespace,
        [string[]]$UsingNamespace,
        [string[]]$Path,
        [string[]]$LiteralPath,
        [string]$Language,
        [string[]]$ReferencedAssemblies,
        [string[]]$CompilerOptions,
        [string]$OutputAssembly,
        [string]$OutputType,
        [switch]$PassThru,
        [switch]$IgnoreWarnings
    )
    if ($PSBoundParameters.ContainsKey('AssemblyName')) {
        $rest = @()
        foreach ($a in $AssemblyName) {
            $global:WizardStandIn.AddType.Add($a)
            if ($global:WizardStandIn.AddTypeFails -contains $a) {
                throw "Cannot find path '$a.dll' because it does not exist."
            }
            if ($a -ne 'System.Windows.Forms' -and $a -ne 'System.Drawing') { $rest += $a }
        }
        if ($rest.Count -eq 0) { return }
        $PSBoundParameters['AssemblyName'] = $rest
    }
    Microsoft.PowerShell.Utility\Add-Type @PSBoundParameters
}

function New-StandInShortcut {
    param([string]$Path)
    $lnk = [pscustomobject]@{ FullName = $Path; TargetPath = ''; WorkingDirectory = '' }
    if ([System.IO.File]::Exists($Path)) {
        foreach ($p in (Read-StandInShortcut $Path).PSObject.Properties) {
            $lnk | Add-Member -NotePropertyName $p.Name -NotePropertyValue $p.Value -Force
        }
        $lnk.FullName = $Path
    }
    $lnk | Add-Member -MemberType ScriptMethod -Name Save -Value {
        $fields = [ordered]@{}
        foreach ($p in $this.PSObject.Properties) {
            if ($p.MemberType -eq 'NoteProperty' -and $p.Name -ne 'FullName') { $fields[$p.Name] = $p.Value }
        }
        [System.IO.File]::WriteAllText($this.FullName, ($fields | ConvertTo-Json))
    }
    return $lnk
}

function global:Get-StandInSpecialFolder {
    param([string]$name)
    return $global:WizardStandIn.SpecialFolders[$name]
}
Set-Alias -Scope Global -Name Get-SpecialFolder -Value Get-StandInSpecialFolder

function New-StandInWScriptShell {
    $shell = [pscustomobject]@{}
    $shell | Add-Member -MemberType ScriptMethod -Name CreateShortcut -Value {
        param($path)
        return New-StandInShortcut $path
    }
    return $shell
}

function New-StandInShellApplication {
    $shell = [pscustomobject]@{}
    $shell | Add-Member -MemberType ScriptMethod -Name Namespace -Value {
        param($dir)
        if (-not [System.IO.Directory]::Exists($dir)) { return $null }
        $folder = [pscustomobject]@{ Path = [string]$dir }
        $folder | Add-Member -MemberType ScriptMethod -Name ParseName -Value {
            param($name)
            $full = Join-Path $this.Path $name
            if (-not [System.IO.File]::Exists($full)) { return $null }
            $item = [pscustomobject]@{ Path = $full }
            $item | Add-Member -MemberType ScriptMethod -Name Verbs -Value {
                $itemPath = $this.Path
                $verbs = foreach ($n in $global:WizardStandIn.Verbs) {
                    $verb = [pscustomobject]@{ Name = $n; ItemPath = $itemPath }
                    $verb | Add-Member -MemberType ScriptMethod -Name DoIt -Value {
                        if ($global:WizardStandIn.FailingVerbs -contains $this.Name) {
                            throw "verb '$($this.Name)' failed"
                        }
                        $global:WizardStandIn.DoIt.Add(@{ Path = $this.ItemPath; Verb = $this.Name })
                    }
                    $verb
                }
                return , @($verbs)
            }
            return $item
        }
        return $folder
    }
    return $shell
}

function New-Object {
    [CmdletBinding(DefaultParameterSetName = 'Net')]
    param(
        [Parameter(ParameterSetName = 'Net', Mandatory = $true, Position = 0)][string]$TypeName,
        [Parameter(ParameterSetName = 'Net', Position = 1)][Alias('Args')][object[]]$ArgumentList,
        [Parameter(ParameterSetName = 'Com', Mandatory = $true)][string]$ComObject,
        [Parameter(ParameterSetName = 'Com')][switch]$Strict,
        [System.Collections.IDictionary]$Property
    )
    if ($PSCmdlet.ParameterSetName -eq 'Net') {
        $made = Microsoft.PowerShell.Utility\New-Object @PSBoundParameters
        # The object itself, not enumerated and not wrapped in a list.
        $PSCmdlet.WriteObject($made, $false)
        return
    }
    $global:WizardStandIn.ComCreated.Add($ComObject)
    if ($global:WizardStandIn.ComFails -contains $ComObject) {
        throw "Retrieving the COM class factory for component with CLSID {$ComObject} failed: Class not registered."
    }
    switch ($ComObject) {
        'WScript.Shell' { return New-StandInWScriptShell }
        'Shell.Application' { return New-StandInShellApplication }
        default { throw "No stand-in for COM object '$ComObject'." }
    }
}

function New-ItemProperty {
    [CmdletBinding()]
    param(
        [Parameter(Mandatory = $true, Position = 0)][string[]]$Path,
        [Parameter(Mandatory = $true, Position = 1)][string]$Name,
        [Parameter(Position = 2)][object]$Value,
        [Alias('Type')][string]$PropertyType,
        [switch]$Force
    )
    if ($Path[0] -notlike 'HKCU:*') {
        Microsoft.PowerShell.Management\New-ItemProperty @PSBoundParameters
        return
    }
    $key = $Path[0].TrimEnd('\')
    $values = $global:WizardStandIn.Registry[$key]
    if ($null -eq $values) {
        throw [System.Management.Automation.ItemNotFoundException]::new("Cannot find path '$key' because it does not exist.")
    }
    if ($values.ContainsKey($Name) -and -not $Force) {
        throw "The property already exists."
    }
    $type = $PropertyType
    if (-not $type) { $type = 'String' }
    $values[$Name] = @{ Value = $Value; Type = $type }
    return [pscustomobject]@{ $Name = $Value; PSPath = $key }
}
