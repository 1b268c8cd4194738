# The commands the script runs, against the cmdlets of Windows PowerShell
# 5.1. The reference of System.Management.Automation holds no cmdlets, so
# what 5.1's cmdlets take and give is written down below from their 5.1
# reference pages; the script's calls are bound to that as 5.1's parameter
# binder binds them: named parameters first, then the arguments without a
# name, in order, to the positions that the named ones leave, then what the
# pipeline brings, by value or by property name, to the parameters left.
# What the arguments and the pipeline give is checked against the
# parameters' types in FrameworkInput.ps1.

. (Join-Path $PSScriptRoot 'FrameworkInput.ps1')
. (Join-Path $PSScriptRoot 'FrameworkDefaults.ps1')

# The cmdlets of Windows PowerShell 5.1 that the check knows, in
# FrameworkCmdlets.psd1, a data file written from their 5.1 reference pages:
# Modules, every command each module of 5.1's own folder has; Cmdlets,
# those whose parameters it holds in full; Aliases, the built-in aliases a
# 5.1 page names; and Functions, the functions 5.1 defines in no module.
# In a row's sets, each parameter
# is "[Type]Name/alias/alias@N*<value,name>":
# - "[switch]" marks one that takes no value; "[Type]" the .NET type of one
#   whose type refuses some values (a number, an enumeration, a dictionary,
#   an object of its own kind), in full, as the page's "Type:" line gives it.
#   A parameter without a type is a String, String[] or Object, which every
#   value converts to, or another type that the check does not judge values
#   against (a script block, a date, a PSCredential, which also takes a
#   user name).
# - "@N" gives its position, "@N*" a position that also takes the remaining
#   arguments, "*" alone one that takes them by name only.
# - "<value>", "<name>", "<value,name>": the page's "Accept pipeline input:
#   True (ByValue, ByPropertyName)", that is, it takes an object from the
#   pipeline as it is, or a property of that name (or alias) of it.
# The common parameters are in every set. Output is the type each object
# the cmdlet writes has, where that is one plain .NET type whose members are
# what a script can call ('' otherwise); where it depends on the parameters
# given, a list of "parameters => type" ("Raw", or "Encoding=Byte" for a
# constant argument, any case), the first whose parameters are all given
# taken, " => type" holding always. Notes marks a cmdlet whose objects carry
# note properties that its provider adds at run time, which no reference
# lists (a line's path, drive and provider, and ReadCount).
$script:FrameworkApiCmdletData = Import-PowerShellDataFile (Join-Path $PSScriptRoot 'FrameworkCmdlets.psd1')
$script:FrameworkApiCmdlets = $script:FrameworkApiCmdletData.Cmdlets
# The built-in functions of a fresh 5.1 session by name: '' for one taken as
# it is called, or a row like a cmdlet's for one whose page gives its
# parameters.
$script:FrameworkApiFunctions = $script:FrameworkApiCmdletData.Functions

# Each command of 5.1's modules by name (any case), to its module.
$script:FrameworkApiCommandModules = @{}
foreach ($module in $script:FrameworkApiCmdletData.Modules.GetEnumerator()) {
    foreach ($command in $module.Value) { $script:FrameworkApiCommandModules[$command] = $module.Key }
}

# about_CommonParameters (5.1); ProgressAction came later. The action
# parameters are of type ActionPreference ("You may use the name or the
# value with the parameter"), OutBuffer an Int32.
$script:FrameworkApiCommonParameters = '[switch]Debug/db [System.Management.Automation.ActionPreference]ErrorAction/ea ErrorVariable/ev ' +
'[System.Management.Automation.ActionPreference]InformationAction/infa InformationVariable/iv OutVariable/ov [System.Int32]OutBuffer/ob ' +
'PipelineVariable/pv [switch]Verbose/vb [System.Management.Automation.ActionPreference]WarningAction/wa WarningVariable/wv'

# Values an enumeration has that its parameters refuse outside a workflow,
# which the script is not: about_CommonParameters (5.1) has the action
# parameters' Suspend "only available for workflows".
$script:FrameworkApiWorkflowValues = @{ 'System.Management.Automation.ActionPreference' = @('Suspend') }

# The enumerations of parameters that live in none of the reference
# assemblies (the cmdlets' own libraries are not among them), as the 5.1
# reference pages list them: by name, with the value where a page gives it
# ("Name=Value"), else names alone.
$script:FrameworkApiPageEnumerations = @{
    # Get-PSSession (5.1), State's "Accepted values": 5.1's
    # SessionFilterState, which its reference leaves out.
    'System.Management.Automation.Runspaces.SessionFilterState'     = 'All Opened Disconnected Closed Broken'
    # Receive-PSSession (5.1), OutTarget's "Accepted values", and
    # Register-PSSessionConfiguration's SessionType: enumerations 5.1's
    # reference leaves out.
    'Microsoft.PowerShell.Commands.OutTarget'                      = 'Default Host Job'
    'Microsoft.PowerShell.Commands.PSSessionType'                  = 'DefaultRemoteShell Workflow'
    # New-CimSession (5.1), Authentication's "Accepted values" (and
    # New-CimSessionOption's ProxyAuthentication).
    'Microsoft.Management.Infrastructure.Options.PasswordAuthenticationMechanism' = 'Default Digest Negotiate Basic Kerberos NtlmDomain CredSsp'
    # New-CimSessionOption (5.1), the "Accepted values" of Protocol,
    # Encoding, ProxyType and Impersonation.
    'Microsoft.Management.Infrastructure.CimCmdlets.ProtocolType'  = 'Dcom Default Wsman'
    'Microsoft.Management.Infrastructure.Options.PacketEncoding'   = 'Default Utf8 Utf16'
    'Microsoft.Management.Infrastructure.Options.ProxyType'        = 'None WinHttp Auto InternetExplorer'
    'Microsoft.Management.Infrastructure.Options.ImpersonationType' = 'Default None Identify Impersonate Delegate'
    # Test-WSMan (5.1), Authentication's "Accepted values": WSMan's own
    # enumeration, not the remoting cmdlets' AuthenticationMechanism.
    'Microsoft.WSMan.Management.AuthenticationMechanism'            = 'None Default Digest Negotiate Basic Kerberos ClientCertificate Credssp'
    # New-WSManSessionOption (5.1), the "Accepted values" of WSMan's own
    # ProxyAccessType and ProxyAuthentication.
    'Microsoft.WSMan.Management.ProxyAccessType'                   = 'ProxyIEConfig ProxyWinHttpConfig ProxyAutoDetect ProxyNoProxyServer'
    'Microsoft.WSMan.Management.ProxyAuthentication'               = 'Negotiate Basic Digest'
    # Get-Content (5.1), Encoding's "Accepted values"; the values from the
    # reference page of the FileSystemCmdletProviderEncoding enumeration.
    'Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding' =
    'Unknown=0 String=1 Unicode=2 Byte=3 BigEndianUnicode=4 UTF8=5 UTF7=6 UTF32=7 Ascii=8 Default=9 Oem=10 BigEndianUTF32=11'
    # Add-Type (5.1), Language's and OutputType's "Accepted values".
    'Microsoft.PowerShell.Commands.Language'                        = 'CSharp CSharpVersion2 CSharpVersion3 JScript VisualBasic'
    'Microsoft.PowerShell.Commands.OutputAssemblyType'              = 'ConsoleApplication Library WindowsApplication'
    # Test-Path (5.1), PathType's "Accepted values".
    'Microsoft.PowerShell.Commands.TestPathType'                    = 'Any Container Leaf'
    # Get-Date (5.1), DisplayHint's "Accepted values".
    'Microsoft.PowerShell.Commands.DisplayHintType'                 = 'Date Time DateTime'
    # Get-Clipboard (5.1), Format's "Accepted values".
    'Microsoft.PowerShell.Commands.ClipboardFormat'                 = 'Text FileDropList Image Audio'
    # Out-GridView (5.1), OutputMode's "Accepted values".
    'Microsoft.PowerShell.Commands.OutputModeOption'                = 'None Single Multiple'
    # Invoke-WebRequest and Invoke-RestMethod (5.1), Method's "Accepted values".
    'Microsoft.PowerShell.Commands.WebRequestMethod'                = 'Default Get Head Post Put Delete Trace Options Merge Patch'
}

# One parameter of a set as written in the table: Name, Names (the name and
# its aliases), Position (-1: by name only), Remaining, Switch, Type (the
# full name of its type where the table gives one, else $null), ByValue and
# ByName (what it takes from the pipeline).
function ConvertFrom-ParameterText {
    param([string]$Text)
    if ($Text -notmatch '^(?:\[(?<type>[A-Za-z][A-Za-z0-9_.]*(?:\[\])?)\])?(?<names>[A-Za-z_][A-Za-z0-9_]*(?:/[A-Za-z_][A-Za-z0-9_]*)*)(?:@(?<position>\d+))?(?<rest>\*)?(?:<(?<pipe>value|name|value,name)>)?$') {
        throw "the cmdlet table's parameter '$Text' is not of the form [Type]Name/alias@N*<value,name>"
    }
    $names = $Matches['names'] -split '/'
    $position = if ($Matches['position']) { [int]$Matches['position'] } else { -1 }
    $switch = $Matches['type'] -eq 'switch'
    $type = if ($Matches['type'] -and -not $switch) { $Matches['type'] } else { $null }
    $pipe = @($Matches['pipe'] -split ',')
    return [pscustomobject]@{
        Name = $names[0]; Names = $names; Position = $position
        Remaining = [bool]$Matches['rest']; Switch = $switch; Type = $type
        ByValue = $pipe -contains 'value'; ByName = $pipe -contains 'name'
    }
}
# A row of the table ready for binding: Name, Output, Notes, Sets and
# Parameters (every one of any set, once). Each set has its Parameters (the common ones
# included), their Names, its Places (the positional ones by position) and
# Rest (the one taking the remaining arguments, if any). Row is the table's
# value for that cmdlet.
function ConvertFrom-CmdletRow {
    param([string]$Name, $Row)
    $common = @($script:FrameworkApiCommonParameters -split '\s+' | ForEach-Object { ConvertFrom-ParameterText $_ })
    $sets = @(foreach ($s in $Row.Sets) {
            $parameters = @($s -split '\s+' | Where-Object { $_ } | ForEach-Object { ConvertFrom-ParameterText $_ }) + $common
            $names = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
            foreach ($p in $parameters) { [void]$names.Add($p.Name) }
            [pscustomobject]@{
                Parameters = $parameters
                Names      = $names
                Places     = @($parameters | Where-Object { $_.Position -ge 0 } | Sort-Object Position)
                Rest       = @($parameters | Where-Object { $_.Remaining })
            }
        })
    $all = [ordered]@{}
    foreach ($set in $sets) { foreach ($p in $set.Parameters) { if (-not $all.Contains($p.Name)) { $all[$p.Name] = $p } } }
    return [pscustomobject]@{ Name = $Name; Output = (ConvertFrom-OutputText $Row.Output); Notes = [bool]$Row.Notes; Sets = $sets; Parameters = @($all.Values) }
}

# A row's Output as Get-CmdletOutputName reads it: $null for none, the type's
# name, or an ordered table from the parameters to the type ($null: none).
function ConvertFrom-OutputText {
    param($Output)
    if ($Output -is [string]) { if ($Output) { return $Output } else { return $null } }
    $table = [ordered]@{}
    foreach ($line in $Output) {
        $when, $type = $line -split '=>', 2
        $type = $type.Trim()
        $table[$when.Trim()] = if ($type) { $type } else { $null }
    }
    return $table
}

$script:FrameworkApiCmdletEntries = @{}

# The table's row for a command name (in any case, as PowerShell finds
# commands), converted once: a cmdlet's, or a built-in function's whose
# parameters a page gives; $null for a command it holds no row for.
function Get-CmdletEntry {
    param([string]$Name)
    # The tables are hashtables, which find their keys in any case.
    if (-not $Name) { return $null }
    $table = $script:FrameworkApiCmdlets
    if (-not $table.ContainsKey($Name)) {
        $table = $script:FrameworkApiFunctions
        if (-not $table.ContainsKey($Name) -or $table[$Name] -isnot [hashtable]) { return $null }
    }
    $entry = $script:FrameworkApiCmdletEntries[$Name]
    if ($null -eq $entry) {
        $key = @($table.Keys | Where-Object { $_ -eq $Name })[0]
        $entry = ConvertFrom-CmdletRow $key $table[$key]
        $script:FrameworkApiCmdletEntries[$key] = $entry
    }
    return $entry
}

# The parameters a name given on the command line means: the one it names
# or is an alias of, else every one that it begins (PowerShell takes any
# unambiguous prefix).
function Find-CmdletParameter {
    param([object[]]$Parameters, [string]$Given)
    $exact = @(foreach ($p in $Parameters) { if ($p.Names -contains $Given) { $p } })
    if ($exact.Count -gt 0) { return $exact }
    return @(foreach ($p in $Parameters) {
            foreach ($n in $p.Names) { if ($n.StartsWith($Given, [System.StringComparison]::OrdinalIgnoreCase)) { $p; break } }
        })
}

# A cmdlet's call bound as Windows PowerShell 5.1's binder binds it.
# Named: each parameter written (Element, the CommandParameterAst, and
# Found, the table's parameters its name may mean). Bound: by parameter
# name, the argument given (an element of the call; $null for a switch
# written alone; a list for one that takes the remaining arguments).
# Positional: each argument without a name and the parameter it binds to.
# Set: the parameter set that takes the call, or $null. Open: an unknown or
# ambiguous name, or splatting, leaves the binding undecided. Conflict: no
# set has all the parameters named. Surplus: the first argument without a
# name that no set has a place for, and Places, the positional parameters
# of the set with the most. Fits: every set that takes the call (Set) with
# the names of the parameters the call binds in it (Names), the one taken
# first: the pipeline may leave only a later one.
function Get-CmdletBinding {
    param($Command, $Entry)
    $named = [System.Collections.Generic.List[object]]::new()
    $bound = @{}
    $loose = [System.Collections.Generic.List[object]]::new()
    $open = $false
    $elements = $Command.CommandElements
    for ($k = 1; $k -lt $elements.Count; $k++) {
        $element = $elements[$k]
        if ($element -is [System.Management.Automation.Language.CommandParameterAst]) {
            $found = @(Find-CmdletParameter $Entry.Parameters $element.ParameterName)
            $named.Add([pscustomobject]@{ Element = $element; Found = $found })
            if ($found.Count -ne 1) { $open = $true; continue }
            $value = $element.Argument
            if ($null -eq $value -and -not $found[0].Switch -and $k + 1 -lt $elements.Count -and
                $elements[$k + 1] -isnot [System.Management.Automation.Language.CommandParameterAst]) {
                $k++
                $value = $elements[$k]
            }
            $bound[$found[0].Name] = $value
        } elseif ($element -is [System.Management.Automation.Language.VariableExpressionAst] -and $element.Splatted) {
            $open = $true
        } else {
            $loose.Add($element)
        }
    }
    $binding = [pscustomobject]@{
        Named = $named; Bound = $bound; Positional = [System.Collections.Generic.List[object]]::new(); Set = $null
        Open = $open; Conflict = $false; Surplus = $null; Places = @()
        Fits = [System.Collections.Generic.List[object]]::new()
    }
    if ($open) { return $binding }

    $sets = @(foreach ($set in $Entry.Sets) {
            $inside = $true
            foreach ($n in $bound.Keys) { if (-not $set.Names.Contains($n)) { $inside = $false } }
            if ($inside) { $set }
        })
    if ($sets.Count -eq 0) { $binding.Conflict = $true; return $binding }
    $best = -1
    $byName = @($bound.Keys)
    foreach ($set in $sets) {
        $places = @(foreach ($p in $set.Places) { if (-not $bound.ContainsKey($p.Name)) { $p } })
        $rest = @(foreach ($p in $set.Rest) { if (-not $bound.ContainsKey($p.Name)) { $p } })
        $taken = if ($rest.Count -gt 0) { $loose.Count } else { [Math]::Min($loose.Count, $places.Count) }
        if ($taken -gt $best) { $best = $taken; $binding.Places = $places }
        if ($taken -lt $loose.Count) { continue }
        $names = [System.Collections.Generic.HashSet[string]]::new([string[]]$byName, [System.StringComparer]::OrdinalIgnoreCase)
        $k = 0
        foreach ($p in $places) {
            if ($k -ge $loose.Count -or $p.Remaining) { break }
            [void]$names.Add($p.Name)
            $k++
        }
        if ($k -lt $loose.Count) { [void]$names.Add($rest[0].Name) }
        $binding.Fits.Add([pscustomobject]@{ Set = $set; Names = $names })
        if ($null -ne $binding.Set) { continue }
        $binding.Set = $set
        $k = 0
        foreach ($p in $places) {
            if ($k -ge $loose.Count -or $p.Remaining) { break }
            $bound[$p.Name] = $loose[$k]
            $binding.Positional.Add([pscustomobject]@{ Element = $loose[$k]; Parameter = $p.Name })
            $k++
        }
        if ($k -lt $loose.Count) {
            $collector = $rest[0]
            $bound[$collector.Name] = $loose.GetRange($k, $loose.Count - $k).ToArray()
            for (; $k -lt $loose.Count; $k++) { $binding.Positional.Add([pscustomobject]@{ Element = $loose[$k]; Parameter = $collector.Name }) }
        }
    }
    if ($null -ne $binding.Set) { return $binding }
    $binding.Surplus = $loose[$best]
    return $binding
}

# The command a call runs, by name: a module-qualified name
# (Microsoft.PowerShell.Utility\Add-Type) is the same cmdlet, and one of
# 5.1's built-in aliases is the command it stands for (5.1 resolves an alias
# before a function of the same name). A name that ends in the backslash
# (the built-in function cd\) names no module.
function Get-CommandBaseName {
    param($Command)
    $name = $Command.GetCommandName()
    if (-not $name) { return $null }
    if ($name -match '\\([^\\]+)$') { $name = $Matches[1] }
    $alias = $script:FrameworkApiCmdletData.Aliases[$name]
    if ($alias) { return $alias }
    return $name
}

# The value a function of the script is given for a parameter: by name (any
# unambiguous prefix of it, as PowerShell takes it) or, failing that, at that
# position among the arguments given without a name (-1: by name only).
# Found tells whether the parameter was named at all. Cmdlets of the table
# are bound by Get-CmdletBinding instead, which knows their switches.
function Get-CommandArguments {
    param($Command, [string]$Parameter, [int]$Position)
    $elements = @($Command.CommandElements | Select-Object -Skip 1)
    $positional = [System.Collections.Generic.List[object]]::new()
    for ($k = 0; $k -lt $elements.Count; $k++) {
        $element = $elements[$k]
        if ($element -is [System.Management.Automation.Language.CommandParameterAst]) {
            $value = $element.Argument
            if ($null -eq $value -and $k + 1 -lt $elements.Count -and $elements[$k + 1] -isnot [System.Management.Automation.Language.CommandParameterAst]) {
                $k++
                $value = $elements[$k]
            }
            if ($Parameter.StartsWith($element.ParameterName, [System.StringComparison]::OrdinalIgnoreCase)) {
                return @{ Found = $true; Value = $value }
            }
        } else {
            $positional.Add($element)
        }
    }
    if ($Position -ge 0 -and $Position -lt $positional.Count) { return @{ Found = $false; Value = $positional[$Position] } }
    return @{ Found = $false; Value = $null }
}

# The argument a call of a cmdlet of the table binds to that parameter, or
# $null (not given, or the binding undecided).
function Get-CmdletArgument {
    param($Command, [string]$Parameter)
    $entry = Get-CmdletEntry (Get-CommandBaseName $Command)
    if ($null -eq $entry) { return $null }
    return (Get-CmdletBinding $Command $entry).Bound[$Parameter]
}

# The strings of a constant argument: a literal, or a list of literals.
function Get-ConstantStrings {
    param($Value)
    $Value = Unwrap-Paren $Value
    if ($Value -is [System.Management.Automation.Language.StringConstantExpressionAst]) { return $Value.Value }
    if ($Value -is [System.Management.Automation.Language.ArrayLiteralAst]) {
        $strings = foreach ($e in $Value.Elements) {
            if ($e -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) { return $null }
            $e.Value
        }
        return $strings
    }
    return $null
}

function Format-Ordinal {
    param([int]$N)
    $suffix = if ($N % 100 -ge 11 -and $N % 100 -le 13) { 'th' } else { @('th', 'st', 'nd', 'rd', 'th', 'th', 'th', 'th', 'th', 'th')[$N % 10] }
    return "$N$suffix"
}

# A command is a function of the script, or a cmdlet in the table above,
# called with parameters it has in 5.1, in one of its parameter sets, and
# with no more arguments without a name than that set has places for.
# New-Object's type, and its arguments when given as a list in parentheses,
# are checked like a constructor call. Commands named at run time
# (& $block) are the script's own blocks.
function Test-Command {
    param($ctx, $Command)
    $name = Get-CommandBaseName $Command
    if (-not $name) { return }
    $line = $Command.Extent.StartLineNumber
    if ($ctx.Functions.ContainsKey($name)) {
        $built = Get-BuiltKind $ctx $name
        if ($null -ne $built) {
            $kind = Get-ConstantStrings (Get-CommandArguments $Command $built.Parameter $built.Position).Value
            if ($kind -is [string]) { [void](Resolve-TypeText $ctx ($built.Prefix + $kind) $line $false "$name $kind") }
        }
        return
    }
    $entry = Get-CmdletEntry $name
    if ($null -eq $entry) {
        if ($script:FrameworkApiFunctions.ContainsKey($name)) {
            Add-Checked $ctx $line $name 'function' $name $null
            return
        }
        Add-Finding $ctx $line $name (Get-UnknownCommandProblem $name)
        return
    }
    Add-Checked $ctx $line $name 'cmdlet' $entry.Name $null
    $before = $ctx.Findings.Count
    $binding = Get-CmdletBinding $Command $entry
    foreach ($n in $binding.Named) {
        $given = $n.Element.ParameterName
        $at = $n.Element.Extent.StartLineNumber
        $call = "$name -$given"
        if ($n.Found.Count -eq 0) {
            $seven = if (Test-SevenParameter $entry.Name $given) { " (PowerShell 7's has)" } else { '' }
            Add-Finding $ctx $at $call "Windows PowerShell 5.1's $name has no parameter -$given$seven, so 5.1 stops with ""A parameter cannot be found that matches parameter name '$given'"""
        } elseif ($n.Found.Count -gt 1) {
            Add-Finding $ctx $at $call "-$given is ambiguous for Windows PowerShell 5.1's ${name}: $(@($n.Found | ForEach-Object { $_.Names -join '/' }) -join ', ')"
        } else {
            Add-Checked $ctx $at $call 'parameter' $entry.Name $n.Found[0].Name
        }
    }
    if ($binding.Conflict) {
        $names = @($binding.Bound.Keys | Sort-Object | ForEach-Object { "-$_" }) -join ' '
        Add-Finding $ctx $line $name "no parameter set of Windows PowerShell 5.1's $name takes $names together"
        return
    }
    if ($null -ne $binding.Surplus) {
        $places = @($binding.Places | ForEach-Object { $_.Name })
        $takes = if ($places.Count -eq 0) { 'no arguments' } else { "$($places.Count) arguments" }
        if ($places.Count -gt 0) { $places = " ($($places -join ', '))" } else { $places = '' }
        $text = $binding.Surplus.Extent.Text
        Add-Finding $ctx $binding.Surplus.Extent.StartLineNumber "$name $text" "Windows PowerShell 5.1's $name takes $takes without a parameter name here$places; $text is the $(Format-Ordinal ($binding.Places.Count + 1)), so 5.1 stops with ""A positional parameter cannot be found"""
        return
    }
    foreach ($p in $binding.Positional) {
        Add-Checked $ctx $p.Element.Extent.StartLineNumber "$name $($p.Element.Extent.Text)" 'position' $entry.Name $p.Parameter
    }
    Test-CmdletInput $ctx $name $entry $binding $Command
    # A call 5.1 refuses does not run, so none of its defaults matter.
    if ($ctx.Findings.Count -eq $before) { Test-CmdletDefaults $ctx $name $entry $binding $Command }
    if ($entry.Name -eq 'New-Object' -and $null -ne $binding.Set -and -not $binding.Bound.ContainsKey('ComObject')) {
        $typeName = Get-ConstantStrings $binding.Bound['TypeName']
        if ($typeName -isnot [string]) { return }
        $type = Resolve-TypeText $ctx $typeName $line $false "New-Object $typeName"
        if ($null -eq $type) { return }
        $list = $binding.Bound['ArgumentList']
        $arguments = @()
        if ($null -ne $list) {
            $inner = Unwrap-Paren $list
            $arguments = if ($inner -is [System.Management.Automation.Language.ArrayLiteralAst]) { @($inner.Elements) } else { @($inner) }
        }
        [void](Test-Constructor $ctx $type $arguments $line "New-Object $typeName")
    }
}

# Why a command that is no function of the script and has no row in the
# table stops or goes unchecked: a 5.1 command whose parameters the table
# does not hold yet; a command, built-in function or alias of PowerShell 7
# that 5.1 lacks; an alias of 7 for a command 5.1 has, which a fresh 5.1
# session lacks too (the table holds that session's whole Get-Alias), or,
# for a CimCmdlets command, whose aliases a session lists only once the
# module is loaded, which no 5.1 page names (5.1 may have it or not); or a
# command neither has.
function Get-UnknownCommandProblem {
    param([string]$Name)
    $module = $script:FrameworkApiCommandModules[$Name]
    if ($module) {
        return "$Name is a command of Windows PowerShell 5.1's $module, but the check's table (FrameworkCmdlets.psd1) does not hold its 5.1 parameters, so this call cannot be checked; add its row from its 5.1 reference page"
    }
    $sevenCommands = Get-SevenCommands
    $notFound = "so 5.1 stops with ""The term '$Name' is not recognized"""
    $seven = $sevenCommands.Modules[$Name]
    if ($seven) {
        return "$Name is a command of PowerShell 7's $seven that Windows PowerShell 5.1 lacks, $notFound"
    }
    if ($sevenCommands.Functions.Contains($Name)) {
        return "$Name is a built-in function of PowerShell 7 that Windows PowerShell 5.1 lacks (about_Built-in_Functions (5.1) does not list it), $notFound"
    }
    $target = $sevenCommands.Aliases[$Name]
    if ($target) {
        $module = $script:FrameworkApiCommandModules[$target]
        if ($module -eq 'CimCmdlets') {
            return "$Name is PowerShell 7's alias of $target, which no Windows PowerShell 5.1 page the check's table was written from names among 5.1's aliases, so what 5.1 runs for it is not known; write $target"
        }
        if ($module -or $script:FrameworkApiFunctions.ContainsKey($target)) {
            return "$Name is PowerShell 7's alias of $target, which Windows PowerShell 5.1 has under no such alias (a fresh 5.1 session's Get-Alias lists none), $notFound; write $target"
        }
        return "$Name is PowerShell 7's alias of $target, which Windows PowerShell 5.1 lacks, $notFound"
    }
    return "$Name is neither a function of the script nor in the table of Windows PowerShell 5.1's commands"
}

# The commands of PowerShell 7's own modules, as a fresh session of this
# PowerShell has them, asked once: Modules, each command's module by name;
# Parameters, "Command|name" for each parameter and alias; Functions, the
# functions it defines in no module (cd~); and Aliases, each alias's
# command by name (gerr). They name what 7 has and 5.1 lacks; what 5.1 has
# is the data file's alone.
$script:FrameworkApiSevenCommands = $null
function Get-SevenCommands {
    if ($null -eq $script:FrameworkApiSevenCommands) {
        # Get-FreshSessionSet comes from FrameworkApi.ps1, which loads this file.
        $lines = Get-FreshSessionSet @'
foreach ($c in Get-Command -CommandType Cmdlet, Function -Module Microsoft.PowerShell.*, CimCmdlets, Microsoft.WSMan.Management -ErrorAction SilentlyContinue) {
    "C|$($c.Name)|$($c.ModuleName)"
    foreach ($p in $c.Parameters.Values) { foreach ($n in @($p.Name) + @($p.Aliases)) { "P|$($c.Name)|$n" } }
}
foreach ($f in Get-Command -CommandType Function) { if (-not $f.ModuleName) { "F|$($f.Name)|" } }
foreach ($a in Get-Alias) { "A|$($a.Name)|$($a.Definition)" }
'@
        $modules = @{}
        $aliases = @{}
        $functions = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
        $parameters = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
        foreach ($l in $lines) {
            $kind, $command, $value = $l -split '\|', 3
            switch ($kind) {
                'C' { $modules[$command] = $value }
                'F' { [void]$functions.Add($command) }
                'A' { $aliases[$command] = $value }
                default { [void]$parameters.Add("$command|$value") }
            }
        }
        $script:FrameworkApiSevenCommands = @{ Modules = $modules; Parameters = $parameters; Functions = $functions; Aliases = $aliases }
    }
    return $script:FrameworkApiSevenCommands
}

# Whether PowerShell 7's cmdlet of that name has a parameter (or alias) the
# name given begins.
function Test-SevenParameter {
    param([string]$Command, [string]$Given)
    foreach ($p in (Get-SevenCommands).Parameters) {
        $c, $n = $p -split '\|', 2
        if ($c -eq $Command -and $n.StartsWith($Given, [System.StringComparison]::OrdinalIgnoreCase)) { return $true }
    }
    return $false
}
