# Checks the wizard script against the API it meets on users' machines:
# Windows PowerShell 5.1 on .NET Framework 4.5 or later. The other suites run
# the script on PowerShell 7 and .NET 10, whose API is a superset, so a call
# that exists only there passes all of them and fails on Windows.
#
# The reference assemblies of .NET Framework 4.5 (and the reference of
# PowerShell 5.1's System.Management.Automation) are read with
# MetadataLoadContext, loaded into this PowerShell itself with Add-Type -Path.
# The check follows the syntax tree step by step (the type of one expression
# decides which member the next one is looked up on), which stays plain code
# here; a separate program would need a query protocol and its own build for
# the same answers. MetadataLoadContext only reads metadata, so none of the
# framework's code is ever run on .NET 10.
#
# Initialize-FrameworkApi fetches the packages into build/ once and opens the
# assemblies; Get-FrameworkApiReport gives the findings for one script file.
# The script's syntax is checked in FrameworkSyntax.ps1, its commands in
# FrameworkCmdlets.ps1, the defaults it leaves to 5.1 in FrameworkDefaults.ps1.

. (Join-Path $PSScriptRoot 'FrameworkSyntax.ps1')
. (Join-Path $PSScriptRoot 'FrameworkCmdlets.ps1')
. (Join-Path $PSScriptRoot 'FrameworkReading.ps1')

$script:FrameworkApiPackages = [ordered]@{
    # The floor of what users have: Windows PowerShell 5.1 needs .NET
    # Framework 4.5.2, whose API is 4.5's with few additions, so a call that
    # 4.5 lacks may be missing on a user's machine.
    'Microsoft.NETFramework.ReferenceAssemblies.net45' = '1.0.2'
    # System.Management.Automation as Windows PowerShell 5.1 has it; the
    # script's [switch], [scriptblock] and [Parameter] live there.
    'PowerShellStandard.Library'                       = '5.1.1'
    # Loaded into the running PowerShell, so its major version must be that
    # of PowerShell's .NET: a later one binds to a newer System.Reflection.Metadata
    # than the runtime carries and does not load (11.0.0 asks for 11.0.0.0).
    'System.Reflection.MetadataLoadContext'            = '10.0.15'
}

# The assemblies a Windows PowerShell 5.1 session has loaded before the
# script's first line, as a fresh 5.1 console lists them (PoshCode/Pansies
# issue 12 on GitHub: mscorlib, System, System.Core,
# System.Management.Automation, and, for the type accelerators [xml],
# [wmi], [adsi] and [bigint], System.Xml, System.Management,
# System.DirectoryServices and System.Numerics), less the host's own and
# Microsoft.Management.Infrastructure, which no reference holds. Any other
# one (System.Windows.Forms, System.Drawing, System.Web) the script must load
# itself.
$script:FrameworkApiCoreAssemblies = @('mscorlib', 'System', 'System.Core', 'System.Management.Automation',
    'System.Xml', 'System.Management', 'System.DirectoryServices', 'System.Numerics')

# Members that PowerShell (3.0 and later, so 5.1 too) gives every value
# itself, whatever its .NET type: a scalar's Count and Length, the ForEach
# and Where methods, and the views of its wrapper.
$script:FrameworkApiIntrinsicMembers = @('Count', 'Length', 'ForEach', 'Where', 'PSObject', 'PSBase', 'PSAdapted',
    'PSExtended', 'PSTypeNames')

# Values whose members PowerShell makes at run time, none of them .NET's:
# a [pscustomobject]'s note properties, whatever Add-Member gave a PSObject.
$script:FrameworkApiDynamicTypes = @('System.Management.Automation.PSObject', 'System.Management.Automation.PSCustomObject')

# Fetches the packages into CacheDir (once; a later run finds them there) and
# opens the reference assemblies. Gives the handle Get-FrameworkApiReport takes.
function Initialize-FrameworkApi {
    param([string]$CacheDir = (Join-Path (Split-Path -Parent (Split-Path -Parent (Split-Path -Parent $PSScriptRoot))) 'build/framework-api'))
    $packages = Join-Path $CacheDir 'packages'
    $stamp = Join-Path $packages 'fetched.txt'
    $want = ($script:FrameworkApiPackages.GetEnumerator() | ForEach-Object { "$($_.Key) $($_.Value)" }) -join "`n"
    if (-not (Test-Path -LiteralPath $stamp) -or [System.IO.File]::ReadAllText($stamp) -ne $want) {
        Save-FrameworkApiPackages -CacheDir $CacheDir -Want $want
    }

    $version = $script:FrameworkApiPackages['System.Reflection.MetadataLoadContext']
    $runtime = 'net{0}.0' -f [System.Environment]::Version.Major
    $mlc = Join-Path $packages "system.reflection.metadataloadcontext/$version/lib/$runtime/System.Reflection.MetadataLoadContext.dll"
    if (-not (Test-Path -LiteralPath $mlc)) {
        throw "System.Reflection.MetadataLoadContext $version has no build for $runtime; pin a version of the same major as this PowerShell's .NET"
    }
    if (-not ('System.Reflection.MetadataLoadContext' -as [type])) { Add-Type -Path $mlc }

    $refVersion = $script:FrameworkApiPackages['Microsoft.NETFramework.ReferenceAssemblies.net45']
    $ref = Join-Path $packages "microsoft.netframework.referenceassemblies.net45/$refVersion/build/.NETFramework/v4.5"
    $sma = Join-Path $packages ('powershellstandard.library/{0}/lib/net452/System.Management.Automation.dll' -f $script:FrameworkApiPackages['PowerShellStandard.Library'])
    $files = @(Get-ChildItem -LiteralPath $ref -Filter *.dll) + @(Get-ChildItem -LiteralPath (Join-Path $ref 'Facades') -Filter *.dll)
    $paths = [string[]](@($files.FullName) + $sma)
    $resolver = [System.Reflection.PathAssemblyResolver]::new($paths)
    $context = [System.Reflection.MetadataLoadContext]::new($resolver, 'mscorlib')
    return [pscustomobject]@{
        Context   = $context
        Framework = '.NET Framework 4.5'
        # Every assembly by its simple name, opened when first asked for.
        Paths     = @{} + ($paths | Group-Object { [System.IO.Path]::GetFileNameWithoutExtension($_) } -AsHashTable -AsString)
        # The framework's own libraries, without the facades that only
        # forward types to them, to tell where a type the script lacks is.
        Libraries = @(@($files | Where-Object { $_.Directory.Name -ne 'Facades' }).BaseName | Sort-Object) + 'System.Management.Automation'
        Opened    = @{}
        Index     = @{}
        Members   = @{}
        Types     = @{}
        # What 5.1's parser knows, read from the reference when first asked.
        Language  = $null
    }
}

# Restores a throw-away project whose only job is to have NuGet fetch the
# packages (PackageDownload takes packages that are no library reference),
# into a folder of its own that then takes the place of the old one, so an
# interrupted fetch never looks complete.
function Save-FrameworkApiPackages {
    param([string]$CacheDir, [string]$Want)
    $dotnet = (Get-Command dotnet -CommandType Application -ErrorAction SilentlyContinue | Select-Object -First 1).Source
    if (-not $dotnet) { throw 'dotnet is needed to fetch the .NET Framework reference assemblies from NuGet' }
    $work = Join-Path $CacheDir ('restore-' + $PID)
    if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }
    [void][System.IO.Directory]::CreateDirectory($work)
    $sdk = (& $dotnet --version) -replace '^(\d+\.\d+).*', '$1'
    $items = foreach ($p in $script:FrameworkApiPackages.GetEnumerator()) {
        "    <PackageDownload Include=`"$($p.Key)`" Version=`"[$($p.Value)]`" />"
    }
    $project = @(
        '<Project Sdk="Microsoft.NET.Sdk">'
        "  <PropertyGroup><TargetFramework>net$sdk</TargetFramework></PropertyGroup>"
        '  <ItemGroup>'
        $items
        '  </ItemGroup>'
        '</Project>'
    ) -join "`n"
    $proj = Join-Path $work 'fetch.csproj'
    [System.IO.File]::WriteAllText($proj, $project)

    $psi = [System.Diagnostics.ProcessStartInfo]::new($dotnet)
    foreach ($a in 'restore', $proj, '--packages', (Join-Path $work 'packages')) { $psi.ArgumentList.Add($a) }
    $psi.Environment['DOTNET_CLI_TELEMETRY_OPTOUT'] = '1'
    $psi.Environment['DOTNET_NOLOGO'] = '1'
    $psi.Environment['DOTNET_SKIP_FIRST_TIME_EXPERIENCE'] = '1'
    # Invoke-Captured comes from Wizard.ps1, which the suite loads first.
    $restore = Invoke-Captured $psi
    if ($restore.ExitCode -ne 0) {
        throw "dotnet restore of the .NET Framework reference packages failed ($($restore.ExitCode)):`n$($restore.StdOut)$($restore.StdErr)"
    }
    [System.IO.File]::WriteAllText((Join-Path $work 'packages/fetched.txt'), $Want)
    $packages = Join-Path $CacheDir 'packages'
    if (Test-Path -LiteralPath $packages) { Remove-Item -LiteralPath $packages -Recurse -Force }
    Move-Item -LiteralPath (Join-Path $work 'packages') -Destination $packages
    Remove-Item -LiteralPath $work -Recurse -Force
}

# ---- the framework's side: assemblies, types, members ----

function Get-ApiAssembly {
    param($Api, [string]$Name)
    if ($Api.Opened.ContainsKey($Name)) { return $Api.Opened[$Name] }
    $assembly = $null
    if ($Api.Paths.ContainsKey($Name)) {
        try { $assembly = $Api.Context.LoadFromAssemblyPath(@($Api.Paths[$Name])[0]) } catch { $assembly = $null }
    }
    $Api.Opened[$Name] = $assembly
    return $assembly
}

# The full names of an assembly's public types, by their name in any case.
function Get-ApiTypeIndex {
    param($Api, [string]$Name)
    if (-not $Api.Index.ContainsKey($Name)) {
        $index = @{}
        try {
            foreach ($t in (Get-ApiAssembly $Api $Name).GetTypes()) {
                if ($t.IsPublic -or $t.IsNestedPublic) { $index[$t.FullName] = $t.FullName }
            }
        } catch {
            # An assembly whose own references are not all in the reference
            # set cannot list its types; names written in their exact case
            # are still found in it.
        }
        $Api.Index[$Name] = $index
    }
    return $Api.Index[$Name]
}

# The type of that CLR name in the assemblies given, or $null.
function Find-ApiType {
    param($Api, [string[]]$Assemblies, [string]$FullName)
    foreach ($name in $Assemblies) {
        $assembly = Get-ApiAssembly $Api $name
        if ($null -eq $assembly) { continue }
        $type = $assembly.GetType($FullName, $false, $false)
        if ($null -eq $type) {
            # PowerShell takes type names in any case; MetadataLoadContext
            # only looks them up as written.
            $exact = (Get-ApiTypeIndex $Api $name)[$FullName]
            if ($exact) { $type = $assembly.GetType($exact, $false, $false) }
        }
        if ($null -ne $type) { return $type }
    }
    return $null
}

function Get-TypeLabel {
    param($Type)
    if ($Type.IsArray) { return (Get-TypeLabel $Type.GetElementType()) + '[]' }
    if ($Type.IsGenericType -and -not $Type.IsGenericTypeDefinition) {
        $definition = $Type.GetGenericTypeDefinition().FullName -replace '`\d+$', ''
        return $definition + '[' + (@($Type.GetGenericArguments() | ForEach-Object { Get-TypeLabel $_ }) -join ', ') + ']'
    }
    return $Type.FullName
}

# The type, its base types and, for an interface, the interfaces it extends:
# where PowerShell finds a member of a value of that type.
function Get-TypeChain {
    param($Type)
    $chain = [System.Collections.Generic.List[object]]::new()
    for ($t = $Type; $null -ne $t; $t = $t.BaseType) { $chain.Add($t) }
    if ($Type.IsInterface) { foreach ($i in $Type.GetInterfaces()) { $chain.Add($i) } }
    return , $chain
}

# Public members of that name (any case, as PowerShell finds them), static or
# instance, each as Kind (Method, Property, Field, Event), Info and Type (what
# reading it gives).
function Get-ApiMembers {
    param($Type, [string]$Name, [bool]$Static, $Api)
    $key = "$($Type.AssemblyQualifiedName)|$Name|$Static"
    if ($null -ne $Api -and $Api.Members.ContainsKey($key)) { return , $Api.Members[$key] }
    $flags = [System.Reflection.BindingFlags]::Public -bor [System.Reflection.BindingFlags]::DeclaredOnly
    if ($Static) { $flags = $flags -bor [System.Reflection.BindingFlags]::Static }
    else { $flags = $flags -bor [System.Reflection.BindingFlags]::Instance }
    $members = [System.Collections.Generic.List[object]]::new()
    $seen = @{}
    foreach ($t in (Get-TypeChain $Type)) {
        foreach ($m in $t.GetMethods($flags)) {
            # An override shows once, as its most derived declaration.
            if ($m.Name -eq $Name -and -not $seen.ContainsKey($m.ToString())) {
                $seen[$m.ToString()] = $true
                $members.Add([pscustomobject]@{ Kind = 'Method'; Info = $m; Type = $m.ReturnType })
            }
        }
        foreach ($p in $t.GetProperties($flags)) {
            if ($p.Name -eq $Name) { $members.Add([pscustomobject]@{ Kind = 'Property'; Info = $p; Type = $p.PropertyType }) }
        }
        foreach ($f in $t.GetFields($flags)) {
            if ($f.Name -eq $Name) { $members.Add([pscustomobject]@{ Kind = 'Field'; Info = $f; Type = $f.FieldType }) }
        }
        foreach ($e in $t.GetEvents($flags)) {
            if ($e.Name -eq $Name) { $members.Add([pscustomobject]@{ Kind = 'Event'; Info = $e; Type = $null }) }
        }
    }
    if ($null -ne $Api) { $Api.Members[$key] = $members }
    return , $members
}

# What one element of a collection of that type is: an array's element type,
# or T of the IEnumerable<T> it implements; $null otherwise.
function Get-ElementType {
    param($Type)
    if ($null -eq $Type) { return $null }
    if ($Type.IsArray) { return $Type.GetElementType() }
    $all = @($Type) + @($Type.GetInterfaces())
    foreach ($i in $all) {
        if ($i.IsGenericType -and $i.GetGenericTypeDefinition().FullName -eq 'System.Collections.Generic.IEnumerable`1') {
            return $i.GetGenericArguments()[0]
        }
    }
    return $null
}

function Format-Overload {
    param($Method, [string]$Name)
    $parameters = foreach ($p in $Method.GetParameters()) {
        $label = Get-TypeLabel $p.ParameterType
        if (Test-ParamArray $p) { $label = 'params ' + $label }
        $label
    }
    return $Name + '(' + (@($parameters) -join ', ') + ')'
}

function Test-ParamArray {
    param($Parameter)
    foreach ($a in $Parameter.CustomAttributes) {
        if ($a.AttributeType.FullName -eq 'System.ParamArrayAttribute') { return $true }
    }
    return $false
}

$script:FrameworkApiNumeric = @('System.SByte', 'System.Byte', 'System.Int16', 'System.UInt16', 'System.Int32',
    'System.UInt32', 'System.Int64', 'System.UInt64', 'System.Single', 'System.Double', 'System.Decimal')

# Whether an argument of that shape fits a parameter of that type as it is:
# the same type, a derived one, any number for a number, a one-character
# string literal for a character, an enumeration's names for that
# enumeration, $null for a reference. Anything else PowerShell converts, and
# a value that fits only that way may make 5.1 bind another overload than 7
# does. An argument of unknown type fits all.
function Test-ArgumentFits {
    param($Shape, $ParameterType)
    if ($null -eq $Shape) { return $true }
    if ($ParameterType.IsByRef -or $ParameterType.FullName -eq 'System.Object') { return $true }
    if ($Shape.Null) { return -not $ParameterType.IsValueType }
    if ($Shape.AnyArray) { return $ParameterType.IsArray }
    $type = $Shape.Type
    if ($type.FullName -eq $ParameterType.FullName) { return $true }
    if ($Shape.CharLiteral -and $ParameterType.FullName -eq 'System.Char') { return $true }
    # An enumeration's value may be written as its names ('Ordinal', 'A, B').
    if ($null -ne $Shape.Literal -and $ParameterType.IsEnum) {
        $names = @($ParameterType.GetFields() | Where-Object { $_.IsStatic } | ForEach-Object { $_.Name })
        $given = @($Shape.Literal -split ',' | ForEach-Object { $_.Trim() })
        if (@($given | Where-Object { $names -notcontains $_ }).Count -eq 0) { return $true }
    }
    if ($type.FullName -in $script:FrameworkApiNumeric -and $ParameterType.FullName -in $script:FrameworkApiNumeric) { return $true }
    try { return [bool]$ParameterType.IsAssignableFrom($type) } catch { return $false }
}

# Whether the overload takes those arguments: by count (optional parameters
# and a params array allowed for), and each argument of known shape fitting,
# in the overload's normal or its expanded params form. Gives 'count' when
# the count is wrong, 'shape' when only the shapes are, 'ok' otherwise.
function Test-Overload {
    param($Method, [object[]]$Shapes)
    $parameters = @($Method.GetParameters())
    $n = $Shapes.Count
    $required = @($parameters | Where-Object { -not $_.IsOptional -and -not (Test-ParamArray $_) }).Count
    $params = $parameters.Count -gt 0 -and (Test-ParamArray $parameters[-1])
    $normal = $n -ge $required -and $n -le $parameters.Count
    $expanded = $params -and $n -ge $parameters.Count - 1
    if (-not $normal -and -not $expanded) { return 'count' }
    if ($normal) {
        $fits = $true
        for ($k = 0; $k -lt $n; $k++) { if (-not (Test-ArgumentFits $Shapes[$k] $parameters[$k].ParameterType)) { $fits = $false } }
        if ($fits) { return 'ok' }
    }
    if ($expanded) {
        $fits = $true
        $element = $parameters[-1].ParameterType.GetElementType()
        for ($k = 0; $k -lt $n; $k++) {
            $target = if ($k -lt $parameters.Count - 1) { $parameters[$k].ParameterType } else { $element }
            if (-not (Test-ArgumentFits $Shapes[$k] $target)) { $fits = $false }
        }
        if ($fits) { return 'ok' }
    }
    return 'shape'
}

# ---- the script's side ----

# The report for one script: Findings (Line, Call, Problem), everything that
# was looked up (Checked: Line, Call, Kind, Target, Member) and the member
# uses left alone because the type of the value they are used on is not
# plain from the script (Unchecked: Line, Call).
function Get-FrameworkApiReport {
    param([Parameter(Mandatory = $true)][string]$Path, [Parameter(Mandatory = $true)]$Api)
    $tokens = $null
    $errors = $null
    $ast = [System.Management.Automation.Language.Parser]::ParseFile($Path, [ref]$tokens, [ref]$errors)
    if ($errors.Count -gt 0) { throw "$Path does not parse: $($errors[0])" }

    $ctx = @{
        Api       = $Api
        Root      = $ast
        Findings  = [System.Collections.Generic.List[object]]::new()
        Checked   = [System.Collections.Generic.List[object]]::new()
        Unchecked = [System.Collections.Generic.List[object]]::new()
        Loaded    = [System.Collections.Generic.List[string]]::new()
        Defs      = @{}
        VarTypes  = @{}
        Resolving = @{}
        Functions = @{}
        Built     = @{}
        Accelerators = [psobject].Assembly.GetType('System.Management.Automation.TypeAccelerators')::Get
    }
    foreach ($a in $script:FrameworkApiCoreAssemblies) { $ctx.Loaded.Add($a) }
    Test-ScriptSyntax $ctx $ast $tokens
    foreach ($f in $ast.FindAll({ $args[0] -is [System.Management.Automation.Language.FunctionDefinitionAst] }, $true)) {
        $ctx.Functions[$f.Name] = $f
    }
    Read-Definitions $ctx

    # The libraries the script loads come first: the types are looked up in them.
    $commands = @($ast.FindAll({ $args[0] -is [System.Management.Automation.Language.CommandAst] }, $true))
    foreach ($c in $commands) {
        if ((Get-CommandBaseName $c) -ne 'Add-Type') { continue }
        $value = Get-CmdletArgument $c 'AssemblyName'
        foreach ($element in @(Get-ConstantStrings $value)) {
            # No -AssemblyName (a type compiled from source), or names known only at run time.
            if ($null -eq $element) { continue }
            $line = $c.Extent.StartLineNumber
            if ($null -eq (Get-ApiAssembly $Api $element)) {
                Add-Finding $ctx $line "Add-Type -AssemblyName $element" "$($Api.Framework) has no assembly $element"
            } else {
                $ctx.Loaded.Add($element)
                Add-Checked $ctx $line "Add-Type -AssemblyName $element" 'assembly' $element $null
            }
        }
    }

    Read-ScriptDefaults $ctx $ast
    foreach ($c in $commands) { [void](Test-Command $ctx $c) }
    Test-PreferenceValues $ctx

    $typeAsts = $ast.FindAll({
            $args[0] -is [System.Management.Automation.Language.TypeExpressionAst] -or
            $args[0] -is [System.Management.Automation.Language.TypeConstraintAst] -or
            $args[0] -is [System.Management.Automation.Language.AttributeAst] }, $true)
    foreach ($t in $typeAsts) {
        $attribute = $t -is [System.Management.Automation.Language.AttributeAst]
        $type = Resolve-ScriptType $ctx $t.TypeName $t.Extent.StartLineNumber $attribute
        if ($attribute -and $null -ne $type) {
            # The attribute's named arguments are properties it must have.
            foreach ($named in $t.NamedArguments) {
                [void](Test-Member $ctx $type $named.ArgumentName $false $false @() $named.Extent.StartLineNumber "[$($t.TypeName.FullName)($($named.ArgumentName))]")
            }
        }
    }

    $memberAsts = $ast.FindAll({ $args[0] -is [System.Management.Automation.Language.MemberExpressionAst] }, $true)
    foreach ($m in $memberAsts) { [void](Test-MemberExpression $ctx $m) }
    Test-ScriptReading $ctx $ast $tokens
    Test-ScriptDefaults $ctx $ast
    Add-DefaultFindings $ctx

    return [pscustomobject]@{
        Findings  = @($ctx.Findings | Sort-Object Line)
        Checked   = @($ctx.Checked)
        Unchecked = @($ctx.Unchecked)
    }
}

function Add-Finding {
    param($ctx, [int]$Line, [string]$Call, [string]$Problem)
    $ctx.Findings.Add([pscustomobject]@{ Line = $Line; Call = $Call; Problem = $Problem })
}

function Add-Checked {
    param($ctx, [int]$Line, [string]$Call, [string]$Kind, [string]$Target, [string]$Member)
    $ctx.Checked.Add([pscustomobject]@{ Line = $Line; Call = $Call; Kind = $Kind; Target = $Target; Member = $Member })
}

# A script type name as PowerShell 5.1 resolves it: an accelerator's full
# name (the table of this PowerShell; one that 5.1 lacks names a type that
# 5.1's assemblies lack as well), the name itself, or with "System." put in
# front; an attribute's name also with "Attribute" after it. Looked up in the
# assemblies the script has loaded; a type found only in another assembly of
# the framework is a finding of its own. Records the check; gives the type
# or $null.
function Resolve-ScriptType {
    param($ctx, $TypeName, [int]$Line, [bool]$Attribute = $false)
    if ($TypeName -is [System.Management.Automation.Language.ArrayTypeName]) {
        $element = Resolve-ScriptType $ctx $TypeName.ElementType $Line
        if ($null -eq $element) { return $null }
        if ($TypeName.Rank -eq 1) { return $element.MakeArrayType() }
        return $element.MakeArrayType($TypeName.Rank)
    }
    if ($TypeName -is [System.Management.Automation.Language.GenericTypeName]) {
        $arguments = @(foreach ($a in $TypeName.GenericArguments) { Resolve-ScriptType $ctx $a $Line })
        if ($arguments.Count -ne $TypeName.GenericArguments.Count -or $arguments -contains $null) { return $null }
        # The CLR's form names the count of arguments itself (List`1[...]).
        $definitionName = $TypeName.TypeName.FullName
        if ($definitionName -notmatch '`\d+$') { $definitionName += '`' + $arguments.Count }
        $definition = Resolve-TypeText $ctx $definitionName $Line $false
        if ($null -eq $definition) { return $null }
        return $definition.MakeGenericType([type[]]$arguments)
    }
    return Resolve-TypeText $ctx $TypeName.FullName $Line $Attribute
}

function Resolve-TypeText {
    param($ctx, [string]$Name, [int]$Line, [bool]$Attribute, [string]$Call = "[$Name]")
    # A generic type named as text ('System.Collections.Generic.List[string]')
    # is read as a type literal, as 5.1 converts text to a type: its
    # arguments by the same rules, accelerators included.
    $generic = Read-GenericTypeText $Name
    if ($null -ne $generic) {
        $type = Resolve-Quietly $ctx $generic
        if ($null -ne $type) {
            Add-Checked $ctx $Line $Call 'type' (Get-TypeLabel $type) $null
            return $type
        }
        return Resolve-ScriptType $ctx $generic $Line
    }
    if ($Name.EndsWith('[]')) {
        $element = Resolve-TypeText $ctx $Name.Substring(0, $Name.Length - 2) $Line $false
        if ($null -eq $element) { return $null }
        return $element.MakeArrayType()
    }
    $candidates = [System.Collections.Generic.List[string]]::new()
    foreach ($n in @($Name) + @(if ($Attribute) { $Name + 'Attribute' })) {
        if ($ctx.Accelerators.ContainsKey($n)) { $candidates.Add($ctx.Accelerators[$n].FullName) }
        $candidates.Add($n)
        $candidates.Add('System.' + $n)
    }
    $key = $Name + '|' + $Attribute + '|' + ($ctx.Loaded -join ',')
    if (-not $ctx.Api.Types.ContainsKey($key)) {
        $found = $null
        $elsewhere = $null
        foreach ($c in $candidates) {
            $found = Find-ApiType $ctx.Api $ctx.Loaded $c
            if ($null -ne $found) { break }
        }
        if ($null -eq $found) {
            foreach ($assembly in $ctx.Api.Libraries) {
                foreach ($c in $candidates) {
                    if ($null -ne (Find-ApiType $ctx.Api @($assembly) $c)) { $elsewhere = $assembly; break }
                }
                if ($elsewhere) { break }
            }
        }
        $ctx.Api.Types[$key] = @{ Type = $found; Elsewhere = $elsewhere }
    }
    $entry = $ctx.Api.Types[$key]
    if ($null -ne $entry.Type) {
        Add-Checked $ctx $Line $Call 'type' $entry.Type.FullName $null
        return $entry.Type
    }
    if ($entry.Elsewhere) {
        Add-Finding $ctx $Line $Call "type $Name is in $($entry.Elsewhere), which neither Windows PowerShell 5.1 nor the script loads"
    } else {
        Add-Finding $ctx $Line $Call "no type $Name in $($ctx.Api.Framework) or Windows PowerShell 5.1"
    }
    return $null
}

# The type name of a text that names a generic type (with its arguments in
# brackets, in PowerShell's or the CLR's form), or $null.
function Read-GenericTypeText {
    param([string]$Name)
    if ($Name -notmatch '^[^\[]+(`\d+)?\[.*[^\[]\]$') { return $null }
    $tokens = $null
    $errors = $null
    $ast = [System.Management.Automation.Language.Parser]::ParseInput("[$Name]", [ref]$tokens, [ref]$errors)
    if ($errors.Count -gt 0) { return $null }
    $literal = $ast.Find({ $args[0] -is [System.Management.Automation.Language.TypeExpressionAst] }, $true)
    if ($null -eq $literal -or $literal.TypeName -isnot [System.Management.Automation.Language.GenericTypeName]) { return $null }
    return $literal.TypeName
}

# ---- what the script makes plain about a value's type ----

# The scope a node belongs to: the nearest script block around it (the
# script itself, a function's body, a handler's or callback's block).
function Get-Scope {
    param($Node)
    $child = $Node
    for ($p = $Node.Parent; $null -ne $p; $p = $p.Parent) {
        if ($p -is [System.Management.Automation.Language.ScriptBlockAst]) { return $p }
        # A function's parameters written after its name belong to its body.
        if ($p -is [System.Management.Automation.Language.FunctionDefinitionAst] -and $child -ne $p.Body) { return $p.Body }
        $child = $p
    }
    return $null
}

# Every place a variable gets its value, by scope and name: parameters (with
# their type, if they have one), assignments, foreach loops. A variable whose
# declared type is given keeps it whatever is assigned, as in PowerShell.
function Read-Definitions {
    param($ctx)
    $nodes = $ctx.Root.FindAll({
            $args[0] -is [System.Management.Automation.Language.ParameterAst] -or
            $args[0] -is [System.Management.Automation.Language.AssignmentStatementAst] -or
            $args[0] -is [System.Management.Automation.Language.ForEachStatementAst] }, $true)
    foreach ($node in $nodes) {
        $scope = Get-Scope $node
        if ($node -is [System.Management.Automation.Language.ParameterAst]) {
            $def = @{ Kind = 'Unknown' }
            if ($node.StaticType -ne [object]) {
                $constraint = @($node.Attributes | Where-Object { $_ -is [System.Management.Automation.Language.TypeConstraintAst] })[0]
                $def = @{ Kind = 'Declared'; TypeName = $constraint.TypeName; Line = $constraint.Extent.StartLineNumber }
            }
            Add-Definition $ctx $scope $node.Name.VariablePath $def
        } elseif ($node -is [System.Management.Automation.Language.ForEachStatementAst]) {
            Add-Definition $ctx $scope $node.Variable.VariablePath @{ Kind = 'Each'; Source = $node.Condition; Scope = $scope }
        } else {
            $left = $node.Left
            if ($left -is [System.Management.Automation.Language.ConvertExpressionAst] -and $left.Child -is [System.Management.Automation.Language.VariableExpressionAst]) {
                Add-Definition $ctx $scope $left.Child.VariablePath @{ Kind = 'Declared'; TypeName = $left.Type.TypeName; Line = $left.Extent.StartLineNumber }
            } elseif ($left -is [System.Management.Automation.Language.VariableExpressionAst]) {
                $kind = if ($node.Operator -eq 'Equals') { 'Value' } elseif ($node.Operator -eq 'PlusEquals') { 'Append' } else { 'Unknown' }
                Add-Definition $ctx $scope $left.VariablePath @{ Kind = $kind; Source = $node.Right; Scope = $scope }
            } elseif ($left -is [System.Management.Automation.Language.ArrayLiteralAst]) {
                foreach ($v in $left.Elements) {
                    if ($v -is [System.Management.Automation.Language.VariableExpressionAst]) { Add-Definition $ctx $scope $v.VariablePath @{ Kind = 'Unknown' } }
                }
            }
        }
    }
}

function Add-Definition {
    param($ctx, $Scope, $VariablePath, $Def)
    # $script:x lives in the script's own scope, wherever it is assigned.
    if ($VariablePath.IsScript) { $Scope = $ctx.Root }
    $name = ($VariablePath.UserPath -replace "^[^:]*:", "").ToLowerInvariant()
    if (-not $ctx.Defs.ContainsKey($Scope)) { $ctx.Defs[$Scope] = @{} }
    if (-not $ctx.Defs[$Scope].ContainsKey($name)) { $ctx.Defs[$Scope][$name] = [System.Collections.Generic.List[object]]::new() }
    $ctx.Defs[$Scope][$name].Add($Def)
}

# A variable's type where one is plain: its declared type, else the one type
# that every value it is given has. A variable that the scope does not give
# a value is looked up in the scope around it, as PowerShell reads the
# caller's variables (the script's functions are called from its own level).
function Get-VariableType {
    param($ctx, $Variable)
    $path = $Variable.VariablePath
    $name = ($path.UserPath -replace "^[^:]*:", "").ToLowerInvariant()
    if ($path.IsDriveQualified) {
        if ($path.DriveName -eq 'env') { return Find-ApiType $ctx.Api @('mscorlib') 'System.String' }
        return $null
    }
    $scope = Find-VariableScope $ctx $Variable $name
    if ($null -eq $scope) { return $null }
    $key = [string]$scope.GetHashCode() + ':' + $scope.Extent.StartOffset + ':' + $name
    if ($ctx.VarTypes.ContainsKey($key)) { return $ctx.VarTypes[$key] }
    # A variable whose value depends on itself has no plain type.
    if ($ctx.Resolving.ContainsKey($key)) { return $null }
    $ctx.Resolving[$key] = $true
    $defs = $ctx.Defs[$scope][$name]
    $result = $null
    $declared = @($defs | Where-Object { $_.Kind -eq 'Declared' })
    if ($declared.Count -gt 0) {
        $result = Resolve-Quietly $ctx $declared[0].TypeName
    } elseif (-not @($defs | Where-Object { $_.Kind -eq 'Unknown' })) {
        $types = foreach ($d in $defs) {
            if ($d.Kind -eq 'Value') { , (Get-StatementType $ctx $d.Source) }
            elseif ($d.Kind -eq 'Each') { , (Get-ElementType (Get-ExpressionType $ctx $d.Source)) }
        }
        $types = @($types)
        if ($types.Count -gt 0 -and $types -notcontains $null) {
            $names = @($types | ForEach-Object { $_.FullName } | Sort-Object -Unique)
            if ($names.Count -eq 1) { $result = $types[0] }
        }
        # Adding to a string keeps it a string; to anything else, unknown.
        if ($null -ne $result -and @($defs | Where-Object { $_.Kind -eq 'Append' }) -and $result.FullName -ne 'System.String') { $result = $null }
    }
    $ctx.Resolving.Remove($key)
    $ctx.VarTypes[$key] = $result
    return $result
}

# The scope whose definitions a variable of that (lower-case) name reads:
# its own, or the nearest around it that gives the name a value; $null.
function Find-VariableScope {
    param($ctx, $Variable, [string]$Name)
    $scope = if ($Variable.VariablePath.IsScript) { $ctx.Root } else { Get-Scope $Variable }
    while ($null -ne $scope -and -not ($ctx.Defs.ContainsKey($scope) -and $ctx.Defs[$scope].ContainsKey($Name))) {
        $scope = Get-Scope $scope
    }
    return $scope
}

# Whether a value comes from a cmdlet of the table whose objects carry note
# properties its provider adds at run time (Get-Content's lines): written
# in parentheses, an element of that, or a variable given it somewhere.
function Test-ProviderValue {
    param($ctx, $Expression)
    $e = Unwrap-Paren $Expression
    if ($e -is [System.Management.Automation.Language.IndexExpressionAst]) { return Test-ProviderValue $ctx $e.Target }
    $sources = @()
    if ($e -is [System.Management.Automation.Language.ParenExpressionAst]) { $sources = @($e.Pipeline) }
    elseif ($e -is [System.Management.Automation.Language.VariableExpressionAst] -and -not $e.VariablePath.IsDriveQualified) {
        $name = ($e.VariablePath.UserPath -replace "^[^:]*:", "").ToLowerInvariant()
        $scope = Find-VariableScope $ctx $e $name
        if ($null -eq $scope) { return $false }
        $sources = @($ctx.Defs[$scope][$name] | Where-Object { $_.Kind -eq 'Value' -or $_.Kind -eq 'Each' } | ForEach-Object { $_.Source })
    }
    foreach ($source in $sources) {
        $last = if ($source -is [System.Management.Automation.Language.PipelineAst]) { $source.PipelineElements[-1] } else { $source }
        if ($last -isnot [System.Management.Automation.Language.CommandAst]) { continue }
        $name = Get-CommandBaseName $last
        if ($ctx.Functions.ContainsKey($name)) { continue }
        $entry = Get-CmdletEntry $name
        if ($null -ne $entry -and $entry.Notes) { return $true }
    }
    return $false
}

# What a script run in a fresh session of this PowerShell writes, as a set
# of strings compared without regard to case: what the session itself
# holds, asked apart from the suite's own changes to it.
function Get-FreshSessionSet {
    param([string]$Script)
    $ps = [powershell]::Create()
    try {
        $found = @($ps.AddScript($Script).Invoke())
    } finally {
        $ps.Dispose()
    }
    return , [System.Collections.Generic.HashSet[string]]::new([string[]]$found, [System.StringComparer]::OrdinalIgnoreCase)
}

# The members PowerShell's extended type system adds to a type or those it
# derives from (FileInfo's BaseName, DateTime's DateTime), as this
# PowerShell's type table has them, asked once. 5.1's own table is in no
# reference, so a member named in this one is not judged: 5.1 may add it
# too, or not.
$script:FrameworkApiExtendedMembers = $null
function Test-ExtendedMember {
    param($Type, [string]$Name)
    if ($null -eq $script:FrameworkApiExtendedMembers) {
        $script:FrameworkApiExtendedMembers = Get-FreshSessionSet 'Get-TypeData | ForEach-Object { $t = $_.TypeName; foreach ($m in $_.Members.Keys) { "$t|$m" } }'
    }
    foreach ($t in (Get-TypeChain $Type)) {
        if ($script:FrameworkApiExtendedMembers.Contains("$($t.FullName)|$Name")) { return $true }
    }
    return $false
}

# The type a declaration names, found without recording it again (the type
# expressions themselves are checked once each, where they are written).
function Resolve-Quietly {
    param($ctx, $TypeName)
    $findings = $ctx.Findings.Count
    $checked = $ctx.Checked.Count
    $type = Resolve-ScriptType $ctx $TypeName 0
    while ($ctx.Findings.Count -gt $findings) { $ctx.Findings.RemoveAt($ctx.Findings.Count - 1) }
    while ($ctx.Checked.Count -gt $checked) { $ctx.Checked.RemoveAt($ctx.Checked.Count - 1) }
    return $type
}

function Get-StatementType {
    param($ctx, $Statement)
    if ($Statement -is [System.Management.Automation.Language.PipelineAst]) {
        # A pipeline gives what its last command writes.
        $last = $Statement.PipelineElements[-1]
        if ($Statement.PipelineElements.Count -gt 1 -and $last -isnot [System.Management.Automation.Language.CommandAst]) { return $null }
        return Get-StatementType $ctx $last
    }
    if ($Statement -is [System.Management.Automation.Language.CommandExpressionAst]) {
        return Get-ExpressionType $ctx $Statement.Expression
    }
    if ($Statement -is [System.Management.Automation.Language.CommandAst]) {
        return Get-CommandType $ctx $Statement
    }
    return $null
}

# What a command gives: a function of the script that returns what
# New-Object built from a name it was given (New-Control 'Button' ... builds a
# System.Windows.Forms.Button), New-Object with a type name written out, or
# a cmdlet of the table whose output is one plain type for the parameters
# given (Join-Path's string, Get-Content's lines, Add-Type -PassThru's types).
function Get-CommandType {
    param($ctx, $Command)
    $name = Get-CommandBaseName $Command
    if (-not $name) { return $null }
    # The script's own functions come before cmdlets of the same name.
    if ($ctx.Functions.ContainsKey($name)) {
        $built = Get-BuiltKind $ctx $name
        if ($null -eq $built) { return $null }
        $kind = Get-ConstantStrings (Get-CommandArguments $Command $built.Parameter $built.Position).Value
        if ($kind -isnot [string]) { return $null }
        return Resolve-Quietly $ctx ([System.Management.Automation.Language.TypeName]::new($Command.Extent, $built.Prefix + $kind))
    }
    $entry = Get-CmdletEntry $name
    if ($null -eq $entry) { return $null }
    if ($entry.Name -eq 'New-Object') {
        $binding = Get-CmdletBinding $Command $entry
        if ($null -eq $binding.Set -or $binding.Bound.ContainsKey('ComObject')) { return $null }
        $typeName = Get-ConstantStrings $binding.Bound['TypeName']
        if ($typeName -isnot [string]) { return $null }
        return Resolve-Quietly $ctx ([System.Management.Automation.Language.TypeName]::new($Command.Extent, $typeName))
    }
    $output = Get-CmdletOutputName $entry (Get-CmdletBinding $Command $entry)
    if (-not $output) { return $null }
    if ($output.EndsWith('[]')) {
        $element = Find-ApiType $ctx.Api $script:FrameworkApiCoreAssemblies $output.Substring(0, $output.Length - 2)
        if ($null -eq $element) { return $null }
        return $element.MakeArrayType()
    }
    return Find-ApiType $ctx.Api $script:FrameworkApiCoreAssemblies $output
}

# For a function of the script whose body does "$v = New-Object ('Prefix.' +
# $param)" and "return $v": the prefix, and the parameter's name and position.
function Get-BuiltKind {
    param($ctx, [string]$Name)
    if (-not $ctx.Functions.ContainsKey($Name)) { return $null }
    if (-not $ctx.Built.ContainsKey($Name)) { $ctx.Built[$Name] = Find-BuiltKind $ctx $Name }
    return $ctx.Built[$Name]
}

function Find-BuiltKind {
    param($ctx, [string]$Name)
    $function = $ctx.Functions[$Name]
    $parameters = @(Get-FunctionParameters $function)
    foreach ($assignment in $function.Body.FindAll({ $args[0] -is [System.Management.Automation.Language.AssignmentStatementAst] }, $false)) {
        $right = $assignment.Right
        if ($right -isnot [System.Management.Automation.Language.PipelineAst] -or $right.PipelineElements.Count -ne 1) { continue }
        $command = $right.PipelineElements[0]
        if ($command -isnot [System.Management.Automation.Language.CommandAst] -or (Get-CommandBaseName $command) -ne 'New-Object') { continue }
        $argument = Unwrap-Paren (Get-CmdletArgument $command 'TypeName')
        if ($argument -isnot [System.Management.Automation.Language.BinaryExpressionAst] -or $argument.Operator -ne 'Plus') { continue }
        if ($argument.Left -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) { continue }
        if ($argument.Right -isnot [System.Management.Automation.Language.VariableExpressionAst]) { continue }
        $position = [array]::IndexOf([string[]]@($parameters | ForEach-Object { $_.ToLowerInvariant() }), $argument.Right.VariablePath.UserPath.ToLowerInvariant())
        if ($position -lt 0) { continue }
        $variable = $assignment.Left.Extent.Text
        $returned = $function.Body.FindAll({
                $args[0] -is [System.Management.Automation.Language.ReturnStatementAst] -and $null -ne $args[0].Pipeline -and
                $args[0].Pipeline.Extent.Text -eq $variable }, $false)
        if (@($returned).Count -eq 0) { continue }
        return @{ Prefix = $argument.Left.Value; Parameter = $parameters[$position]; Position = $position }
    }
    return $null
}

function Get-FunctionParameters {
    param($Function)
    $list = if ($Function.Parameters) { $Function.Parameters } elseif ($Function.Body.ParamBlock) { $Function.Body.ParamBlock.Parameters } else { @() }
    return @($list | ForEach-Object { $_.Name.VariablePath.UserPath })
}

function Unwrap-Paren {
    param($Expression)
    while ($Expression -is [System.Management.Automation.Language.ParenExpressionAst]) {
        $pipeline = $Expression.Pipeline
        if ($pipeline -isnot [System.Management.Automation.Language.PipelineAst] -or $pipeline.PipelineElements.Count -ne 1 -or
            $pipeline.PipelineElements[0] -isnot [System.Management.Automation.Language.CommandExpressionAst]) { return $Expression }
        $Expression = $pipeline.PipelineElements[0].Expression
    }
    return $Expression
}

# An expression's type where the script makes it plain: string literals, a
# cast or "-as", a variable of plain type, a member of a value of plain type (what
# that property, field or overload gives), an element of an array, a string
# with something added, what a command in parentheses gives. $null where it
# is not plain.
function Get-ExpressionType {
    param($ctx, $Expression)
    $e = Unwrap-Paren $Expression
    $core = @('mscorlib')
    switch ($e) {
        { $_ -is [System.Management.Automation.Language.StringConstantExpressionAst] -or
            $_ -is [System.Management.Automation.Language.ExpandableStringExpressionAst] } { return Find-ApiType $ctx.Api $core 'System.String' }
        { $_ -is [System.Management.Automation.Language.ConstantExpressionAst] } {
            if ($null -eq $_.Value) { return $null }
            return Find-ApiType $ctx.Api $core $_.Value.GetType().FullName
        }
        { $_ -is [System.Management.Automation.Language.ConvertExpressionAst] } { return Resolve-Quietly $ctx $_.Type.TypeName }
        { $_ -is [System.Management.Automation.Language.VariableExpressionAst] } {
            $n = $_.VariablePath.UserPath
            if ($n -eq 'true' -or $n -eq 'false') { return Find-ApiType $ctx.Api $core 'System.Boolean' }
            return Get-VariableType $ctx $_
        }
        { $_ -is [System.Management.Automation.Language.IndexExpressionAst] } {
            # Several indexes at once give an array of what each gives.
            if ($_.Index -is [System.Management.Automation.Language.ArrayLiteralAst]) { return $null }
            $target = Get-ExpressionType $ctx $_.Target
            if ($null -eq $target) { return $null }
            if ($target.IsArray) { return $target.GetElementType() }
            return Get-IndexerType $target
        }
        { $_ -is [System.Management.Automation.Language.BinaryExpressionAst] } {
            # "-as [T]" gives a T (or $null, on which no member is called either).
            if ($_.Operator -eq 'As' -and $_.Right -is [System.Management.Automation.Language.TypeExpressionAst]) {
                return Resolve-Quietly $ctx $_.Right.TypeName
            }
            if ($_.Operator -eq 'Plus') {
                $left = Get-ExpressionType $ctx $_.Left
                if ($null -ne $left -and $left.FullName -eq 'System.String') { return $left }
            }
            return $null
        }
        { $_ -is [System.Management.Automation.Language.MemberExpressionAst] } { return Get-MemberType $ctx $_ }
        { $_ -is [System.Management.Automation.Language.ParenExpressionAst] } { return Get-StatementType $ctx $_.Pipeline }
    }
    return $null
}

# What indexing a value of that type gives, through its indexer (a list's
# Item, a string's Chars), where that is a type of its own: an indexer of
# Object (a hashtable's) says nothing of the value.
function Get-IndexerType {
    param($Type)
    $flags = [System.Reflection.BindingFlags]'Public, Instance, DeclaredOnly'
    foreach ($t in (Get-TypeChain $Type)) {
        foreach ($p in $t.GetProperties($flags)) {
            if (@($p.GetIndexParameters()).Count -ne 1) { continue }
            if ($p.PropertyType.FullName -eq 'System.Object' -or $p.PropertyType.ContainsGenericParameters) { return $null }
            return $p.PropertyType
        }
    }
    return $null
}

# Shapes of a call's arguments, for choosing among overloads.
function Get-ArgumentShape {
    param($ctx, $Expression)
    $e = Unwrap-Paren $Expression
    if ($e -is [System.Management.Automation.Language.StringConstantExpressionAst]) {
        return @{ Type = Find-ApiType $ctx.Api @('mscorlib') 'System.String'; CharLiteral = ($e.Value.Length -eq 1); Literal = $e.Value; Label = 'System.String' }
    }
    if ($e -is [System.Management.Automation.Language.VariableExpressionAst] -and $e.VariablePath.UserPath -eq 'null') {
        return @{ Null = $true; Label = '$null' }
    }
    if ($e -is [System.Management.Automation.Language.ArrayExpressionAst] -or $e -is [System.Management.Automation.Language.ArrayLiteralAst]) {
        return @{ AnyArray = $true; Label = 'Object[]' }
    }
    $type = Get-ExpressionType $ctx $e
    if ($null -eq $type) { return $null }
    return @{ Type = $type; Label = (Get-TypeLabel $type) }
}

# ---- the checks ----

# The type a member expression's own member gives, without recording it
# (member expressions are checked once each, in Test-MemberExpression).
function Get-MemberType {
    param($ctx, $Member)
    $findings = $ctx.Findings.Count
    $checked = $ctx.Checked.Count
    $unchecked = $ctx.Unchecked.Count
    $type = Test-MemberExpression $ctx $Member
    while ($ctx.Findings.Count -gt $findings) { $ctx.Findings.RemoveAt($ctx.Findings.Count - 1) }
    while ($ctx.Checked.Count -gt $checked) { $ctx.Checked.RemoveAt($ctx.Checked.Count - 1) }
    while ($ctx.Unchecked.Count -gt $unchecked) { $ctx.Unchecked.RemoveAt($ctx.Unchecked.Count - 1) }
    return $type
}

# Checks one member use ([T]::M(...), [T]::P, $x.M(...), $x.P, [T]::new(...))
# and gives the type it yields where that is plain.
function Test-MemberExpression {
    param($ctx, $Member)
    $line = $Member.Extent.StartLineNumber
    if ($Member.Member -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) {
        $ctx.Unchecked.Add([pscustomobject]@{ Line = $line; Call = $Member.Extent.Text })
        return $null
    }
    $name = $Member.Member.Value
    $invoke = $Member -is [System.Management.Automation.Language.InvokeMemberExpressionAst]
    # A call without arguments has none rather than an empty list.
    $arguments = [object[]]@()
    if ($invoke -and $null -ne $Member.Arguments) { $arguments = [object[]]@($Member.Arguments) }
    if ($Member.Static) {
        # A type held in a variable ($t::Member) is known only at run time.
        if ($Member.Expression -isnot [System.Management.Automation.Language.TypeExpressionAst]) {
            $ctx.Unchecked.Add([pscustomobject]@{ Line = $line; Call = $Member.Extent.Text })
            return $null
        }
        $type = Resolve-Quietly $ctx $Member.Expression.TypeName
        # An unknown type is already a finding where it is written.
        if ($null -eq $type) { return $null }
        $call = "[$($Member.Expression.TypeName.FullName)]::$name"
        if ($invoke -and $name -eq 'new') { return Test-Constructor $ctx $type $arguments $line $call }
        return Test-Member $ctx $type $name $true $invoke $arguments $line $call
    }
    $receiver = Get-ExpressionType $ctx $Member.Expression
    $call = $Member.Expression.Extent.Text + '.' + $name
    if ($null -eq $receiver) {
        # Nothing in the script says what this value is (a COM object, a
        # handler's argument, a function's result): 5.1 and 7 resolve the
        # member on the object at run time, and this check leaves it alone.
        $ctx.Unchecked.Add([pscustomobject]@{ Line = $line; Call = $call })
        return $null
    }
    return Test-Member $ctx $receiver $name $false $invoke $arguments $line $call $Member.Expression
}

# One member of a type: it exists (a property, field or event when read or
# set, a method when called, with an overload for that many arguments and,
# where the arguments' shapes are plain, one that takes them as they are).
# Gives what the member yields, if plain. A member missing from a collection
# is looked up on its elements, as PowerShell enumerates it. Left alone
# (Unchecked): any member of a PSObject, a property of a dictionary that its
# type lacks (a key), members the extended type system adds, and properties
# of a cmdlet's objects that its provider adds (Receiver: the expression
# the member is used on, where there is one).
function Test-Member {
    param($ctx, $Type, [string]$Name, [bool]$Static, [bool]$Invoke, [object[]]$Arguments, [int]$Line, [string]$Call, $Receiver = $null)
    if (-not $Static -and $Type.FullName -in $script:FrameworkApiDynamicTypes) {
        $ctx.Unchecked.Add([pscustomobject]@{ Line = $Line; Call = $Call })
        return $null
    }
    $label = Get-TypeLabel $Type
    $kind = if ($Static) { 'static' } else { 'instance' }
    $members = Get-ApiMembers $Type $Name $Static $ctx.Api
    $invoke = $Invoke
    if ($invoke) { $members = @($members | Where-Object { $_.Kind -eq 'Method' }) }
    else { $members = @($members | Where-Object { $_.Kind -ne 'Method' }) }
    if ($members.Count -eq 0) {
        if (-not $Static -and $Name -in $script:FrameworkApiIntrinsicMembers) {
            Add-Checked $ctx $Line $Call 'intrinsic' $label $Name
            if ($Name -eq 'Count' -or $Name -eq 'Length') { return Find-ApiType $ctx.Api @('mscorlib') 'System.Int32' }
            return $null
        }
        $element = if ($Static) { $null } else { Get-ElementType $Type }
        if ($null -ne $element -and (Get-ApiMembers $element $Name $false $ctx.Api).Count -gt 0) {
            [void](Test-Member $ctx $element $Name $false $Invoke $Arguments $Line $Call)
            # What member enumeration gives is an array of whatever it found.
            return $null
        }
        $dictionary = $Type.FullName -eq 'System.Collections.IDictionary' -or
            @($Type.GetInterfaces() | Where-Object { $_.FullName -eq 'System.Collections.IDictionary' }).Count -gt 0
        if (-not $Static -and ((-not $invoke -and ($dictionary -or ($null -ne $Receiver -and (Test-ProviderValue $ctx $Receiver)))) -or
                (Test-ExtendedMember $Type $Name))) {
            $ctx.Unchecked.Add([pscustomobject]@{ Line = $Line; Call = $Call })
            return $null
        }
        $what = if ($invoke) { 'method' } else { 'property or field' }
        Add-Finding $ctx $Line $Call "$($ctx.Api.Framework) has no $kind $what $Name on $label"
        return $null
    }
    Add-Checked $ctx $Line $Call $kind $label $Name
    if (-not $invoke) {
        # A property overridden along the chain shows once for each type that declares it.
        $types = @($members | Where-Object { $null -ne $_.Type } | ForEach-Object { $_.Type })
        $names = @($types | ForEach-Object { $_.FullName } | Sort-Object -Unique)
        if ($names.Count -eq 1 -and -not $types[0].ContainsGenericParameters) { return $types[0] }
        return $null
    }
    return Test-Overloads $ctx @($members | ForEach-Object { $_.Info }) $Arguments $Line $Call "$label.$Name" $Name
}

function Test-Constructor {
    param($ctx, $Type, $Arguments, [int]$Line, [string]$Call)
    $label = Get-TypeLabel $Type
    $constructors = @($Type.GetConstructors())
    if ($constructors.Count -eq 0) {
        Add-Finding $ctx $Line $Call "$($ctx.Api.Framework) has no public constructor of $label"
        return $null
    }
    Add-Checked $ctx $Line $Call 'constructor' $label '.ctor'
    [void](Test-Overloads $ctx $constructors $Arguments $Line $Call "new $label" $Type.Name)
    return $Type
}

# Among overloads: one for that many arguments, then one that takes the
# arguments' plain shapes as they are; gives the return type that all the
# fitting overloads share, if any.
function Test-Overloads {
    param($ctx, [object[]]$Methods, $Arguments, [int]$Line, [string]$Call, [string]$What, [string]$Name)
    $shapes = @(foreach ($a in $Arguments) { , (Get-ArgumentShape $ctx $a) })
    $results = @(foreach ($m in $Methods) { Test-Overload $m $shapes })
    $list = (@($Methods | ForEach-Object { Format-Overload $_ $Name } | Sort-Object -Unique) -join '; ')
    if ($results -notcontains 'ok' -and $results -notcontains 'shape') {
        Add-Finding $ctx $Line $Call "$($ctx.Api.Framework) has no overload of $What taking $($shapes.Count) arguments; it has $list"
        return $null
    }
    if ($results -notcontains 'ok') {
        $given = (@($shapes | ForEach-Object { if ($null -eq $_) { '?' } else { $_.Label } }) -join ', ')
        $counted = (@(for ($k = 0; $k -lt $Methods.Count; $k++) { if ($results[$k] -eq 'shape') { Format-Overload $Methods[$k] $Name } }) | Sort-Object -Unique) -join '; '
        Add-Finding $ctx $Line $Call "$($ctx.Api.Framework) has no overload of $What that takes ($given) as given, so Windows PowerShell 5.1 converts the arguments for one of: $counted"
        return $null
    }
    $returns = @(for ($k = 0; $k -lt $Methods.Count; $k++) {
            if ($results[$k] -eq 'ok' -and $Methods[$k] -is [System.Reflection.MethodInfo]) { $Methods[$k].ReturnType }
        })
    $names = @($returns | ForEach-Object { $_.FullName } | Sort-Object -Unique)
    if ($returns.Count -gt 0 -and $names.Count -eq 1 -and -not $returns[0].ContainsGenericParameters) { return $returns[0] }
    return $null
}
