# The script against the language and API of Windows PowerShell 5.1 on .NET
# Framework 4.5, read from their reference assemblies, and against the
# cmdlets of 5.1 as their reference pages give them: the suites around this
# one run it on PowerShell 7 and .NET 10, which parse and run all of it.
# The first run on a machine fetches the packages into build/framework-api
# (a few seconds); later runs find them there. What it proves and what it
# leaves: docs/framework-check.md.
BeforeAll {
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Join-Path $PSScriptRoot 'support/FrameworkApi.ps1')
    $api = Initialize-FrameworkApi
    $report = Get-FrameworkApiReport -Path $WizardScriptPath -Api $api
    $scriptLines = [System.IO.File]::ReadAllLines($WizardScriptPath)

    . (Join-Path $PSScriptRoot 'support/ChangedCopy.ps1')
}

Describe 'wizard.ps1 on Windows PowerShell 5.1 and .NET Framework 4.5' {
    It 'uses only syntax, types, members, overloads, cmdlets, parameters and positions that exist there' {
        $kinds = $report.Checked | Group-Object Kind | Sort-Object Name | ForEach-Object { "$($_.Count) $($_.Name)" }
        Write-Host ("checked: " + ($kinds -join ', ') + "; $($report.Unchecked.Count) member uses on values of no plain type left alone")
        @($report.Findings | ForEach-Object { "line $($_.Line): $($_.Call): $($_.Problem)" }) | Should -BeNullOrEmpty
    }

    # The check is only as good as what it sees: each of these needs the
    # type of a value followed from where the script makes it, an argument
    # bound to its place, or the language compared with 5.1's.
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
        @{ Kind = 'position'; Target = 'Join-Path'; Member = 'ChildPath' }
        @{ Kind = 'position'; Target = 'New-Object'; Member = 'ArgumentList' }
        @{ Kind = 'token'; Target = 'System.Management.Automation.Language.TokenKind'; Member = 'Function' }
        @{ Kind = 'node'; Target = 'System.Management.Automation.Language.TryStatementAst'; Member = '' }
        # A property that 7 added, found by comparing with 5.1's node type.
        @{ Kind = 'node property'; Target = 'System.Management.Automation.Language.InvokeMemberExpressionAst'; Member = 'NullConditional' }
    ) {
        Assert-Looked $report $Kind $Target $Member "the script uses $Target $Member"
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
            Call = 'Join-String'; Problem = 'a command of PowerShell 7''s Microsoft.PowerShell.Utility that Windows PowerShell 5.1 lacks' }
        # Syntax of PowerShell 7.0: 5.1 refuses the whole file.
        @{ Find = 'if ($value -gt 100) { $value = 100 }'
            Put = '$value = ($value -gt 100) ? 100 : $value'
            Call = '($value -gt 100) ? 100 : $value'; Problem = 'no syntax-tree node TernaryExpressionAst' }
        @{ Find = 'if ($null -ne $text) { $control.Text = $text }'
            Put = '$control.Text = $text ?? '''''
            Call = '$text ?? '''''; Problem = 'TokenKind has no QuestionQuestion' }
        @{ Find = '$picker.Dispose()'
            Put = '${picker}?.Dispose()'
            Call = '${picker}?.Dispose()'; Problem = 'InvokeMemberExpressionAst has no property NullConditional' }
        # 7 binds a third argument without a name to -AdditionalChildPath.
        @{ Find = '$defaultDir = Join-Path (Join-Path $env:LOCALAPPDATA ''Programs'') $App'
            Put = '$defaultDir = Join-Path $env:LOCALAPPDATA ''Programs'' $App'
            Call = 'Join-Path $App'; Problem = 'takes 2 arguments without a parameter name here \(Path, ChildPath\); \$App is the 3rd' }
        # Join-Path gives a string, whose members are .NET Framework's.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($progs)'
            Put = 'if ($progs.Contains(''~'', [System.StringComparison]::Ordinal)) { throw $progs }'
            Call = '$progs.Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        @{ Find = '$startLnk = Join-Path $progs ($ShortcutName + ''.lnk'')'
            Put = '$startLnk = (Join-Path $progs $ShortcutName).Replace(''~'', ''-'', [System.StringComparison]::Ordinal)'
            Call = '(Join-Path $progs $ShortcutName).Replace'; Problem = 'System.String.Replace taking 3 arguments' }
    ) {
        Assert-OneFinding $Find $Put $Call $Problem
    }

    # Lines that 5.1 parses and binds as 7 does, written in ways a
    # careless check would take for 7's alone.
    It 'takes "<Put>" as 5.1 does' -ForEach @(
        # 7 gives "default" a token kind of its own; 5.1 reads it as a word.
        @{ Find = 'if ($value -lt 0) { $value = 0 }'
            Put = 'switch ($value) { { $_ -lt 0 } { $value = 0 } default { } }' }
        # Named first: the argument without a name binds to the place left.
        @{ Find = '$progs = Join-Path (Get-SpecialFolder ''Programs'') $ShortcutName'
            Put = '$progs = Join-Path -ChildPath $ShortcutName (Get-SpecialFolder ''Programs'')' }
    ) {
        (Get-ChangedCopyReport $Find $Put).Findings | Should -BeNullOrEmpty
    }
}

# The binder alone, on the table's rows: what each argument binds to, or
# why the call does not bind, in Windows PowerShell 5.1.
Describe 'binding a cmdlet''s arguments as Windows PowerShell 5.1 does' {
    BeforeAll {
        # Bound parameters by name, "name=argument", or "surplus <argument>",
        # "conflict", "open".
        function Format-Binding {
            param([string]$Text, $Entry)
            $tokens = $null
            $errors = $null
            $ast = [System.Management.Automation.Language.Parser]::ParseInput($Text, [ref]$tokens, [ref]$errors)
            $command = $ast.Find({ $args[0] -is [System.Management.Automation.Language.CommandAst] }, $true)
            if ($null -eq $Entry) { $Entry = Get-CmdletEntry (Get-CommandBaseName $command) }
            $binding = Get-CmdletBinding $command $Entry
            if ($binding.Open) { return 'open' }
            if ($binding.Conflict) { return 'conflict' }
            if ($null -ne $binding.Surplus) { return "surplus $($binding.Surplus.Extent.Text)" }
            return (@($binding.Bound.Keys | Sort-Object | ForEach-Object {
                        $value = $binding.Bound[$_]
                        if ($null -eq $value) { $_ } else { "$_=" + (@($value | ForEach-Object { $_.Extent.Text }) -join ',') }
                    }) -join ' ')
        }
    }

    It '<Text> binds as <Bound>' -ForEach @(
        @{ Text = 'Join-Path a b'; Bound = 'ChildPath=b Path=a' }
        @{ Text = 'Join-Path -Pa a b'; Bound = 'ChildPath=b Path=a' }
        @{ Text = 'Join-Path -ChildPath b a'; Bound = 'ChildPath=b Path=a' }
        @{ Text = 'Join-Path a b c'; Bound = 'surplus c' }
        # A switch takes no value: a and b stay arguments without a name.
        @{ Text = 'Join-Path -Resolve a b c'; Bound = 'surplus c' }
        @{ Text = 'Join-Path -Resolve:$false a b'; Bound = 'ChildPath=b Path=a Resolve=$false' }
        @{ Text = 'Copy-Item -LiteralPath a b -Force'; Bound = 'Destination=b Force LiteralPath=a' }
        @{ Text = 'Copy-Item -Path a -LiteralPath b'; Bound = 'conflict' }
        # The default set first; the COM set has no second place.
        @{ Text = 'New-Object System.Drawing.Size(1, 2)'; Bound = 'ArgumentList=(1, 2) TypeName=System.Drawing.Size' }
        @{ Text = 'New-Object -ComObject Shell.Application x'; Bound = 'surplus x' }
        @{ Text = 'Add-Type Name ''member'''; Bound = 'MemberDefinition=''member'' Name=Name' }
        @{ Text = 'Add-Type -AssemblyName System.Drawing System.Windows.Forms'; Bound = 'surplus System.Windows.Forms' }
        @{ Text = 'New-ItemProperty -LiteralPath k n -Value 1'; Bound = 'LiteralPath=k Name=n Value=1' }
        @{ Text = 'Join-Path @parts'; Bound = 'open' }
        @{ Text = 'Join-Path -Child b -Bogus a'; Bound = 'open' }
    ) {
        Format-Binding $Text | Should -BeExactly $Bound
    }

    # The table carries no 5.1 cmdlet that takes the remaining arguments;
    # 7's Join-Path does, which is how it takes what 5.1's refuses.
    It 'gives a parameter that takes the remaining arguments all of them' {
        $seven = ConvertFrom-CmdletRow 'Join-Path' @{ Output = 'System.String'; Sets = @(, 'Path/PSPath@0 ChildPath@1 AdditionalChildPath@2* [switch]Resolve') }
        Format-Binding 'Join-Path a b c d' $seven | Should -BeExactly 'AdditionalChildPath=c,d ChildPath=b Path=a'
        Format-Binding 'Join-Path a b' $seven | Should -BeExactly 'ChildPath=b Path=a'
    }
}

# What the table's cmdlets are given, as 5.1's parameters take it: argument
# values against the parameters' types (the enumerations read from 5.1's and
# .NET Framework's references, or from the 5.1 pages where none holds them),
# and the pipeline's objects bound by value or by property name; and the
# types of what those cmdlets write, and of values whose type the script
# fixes, followed to the members called on them.
Describe 'values, pipeline input and output types of the cmdlets on Windows PowerShell 5.1' {
    # A type written wrong in the table would show only once the script
    # gave that parameter a value.
    It 'finds every parameter type of the cmdlet table in 5.1''s references or its pages' {
        $ctx = @{ Api = $api }
        $typed = @(foreach ($name in $script:FrameworkApiCmdlets.Keys) {
                foreach ($p in (Get-CmdletEntry $name).Parameters) { if ($p.Type) { $p } }
            })
        $typed.Count | Should -BeGreaterThan 10
        foreach ($p in $typed) { (Get-ParameterKind $ctx $p).Kind | Should -BeIn @('enum', 'number', 'dictionary', 'object') -Because $p.Type }
    }

    # An output type written wrong would leave every member called on what
    # the cmdlet writes unchecked, and say nothing.
    It 'finds every output type of the cmdlet table in the assemblies a fresh 5.1 session has' {
        $named = @(foreach ($name in $script:FrameworkApiCmdlets.Keys) {
                $output = (Get-CmdletEntry $name).Output
                $types = if ($output -is [string]) { @($output) } elseif ($null -ne $output) { @($output.Values) } else { @() }
                foreach ($t in $types) { if ($t) { [pscustomobject]@{ Cmdlet = $name; Type = $t -replace '\[\]$', '' } } }
            })
        $named.Count | Should -BeGreaterThan 10
        foreach ($n in $named) { $null -eq (Find-ApiType $api $script:FrameworkApiCoreAssemblies $n.Type) | Should -BeFalse -Because "$($n.Cmdlet) writes $($n.Type)" }
    }

    It 'judges the script''s constant arguments against their parameters'' types' {
        $seen = @($report.Checked | Where-Object { $_.Kind -eq 'value' -and $_.Target -eq 'New-ItemProperty' -and $_.Member -eq 'PropertyType' })
        $seen.Count | Should -BeGreaterThan 0 -Because 'the script gives New-ItemProperty -PropertyType String'
    }

    # Copies of the script with one line changed to one that PowerShell 7
    # takes (or that both refuse, to a careless eye alike): each must be
    # reported, at that line, and nothing else.
    It 'reports <Call> put in for "<Find>"' -ForEach @(
        # 7 added Break to ActionPreference.
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ErrorAction Break'
            Call = 'Copy-Item -ErrorAction Break'; Problem = 'ActionPreference \(.*Suspend\); ''Break'' is none of them' }
        # 5.1 has Suspend for workflows alone, by its name or its value.
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -WarningAction Suspend'
            Call = 'Copy-Item -WarningAction Suspend'; Problem = '''Suspend'' is for workflows only' }
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ErrorAction 5'
            Call = 'Copy-Item -ErrorAction 5'; Problem = '5 is Suspend, for workflows only' }
        # 7's Get-Content takes an Encoding, its names, or a code page.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding utf8NoBOM -TotalCount 1'
            Call = 'Get-Content -Encoding utf8NoBOM'; Problem = 'FileSystemCmdletProviderEncoding \(.*UTF8.*\); ''utf8NoBOM'' is none of them' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding 65001 -TotalCount 1'
            Call = 'Get-Content -Encoding 65001'; Problem = 'FileSystemCmdletProviderEncoding .*; 65001 is none of their values' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding ([System.Text.Encoding]::UTF8) -TotalCount 1'
            Call = 'Get-Content -Encoding ([System.Text.Encoding]::UTF8)'; Problem = 'a System.Text.Encoding converts to none of them' }
        # The registry's value kinds, as the framework's RegistryValueKind names them.
        @{ Find = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Put = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType REG_SZ -Force)'
            Call = 'New-ItemProperty -PropertyType REG_SZ'; Problem = 'Microsoft.Win32.RegistryValueKind \(String, .*\); ''REG_SZ'' is none of them' }
        # Add-Type's languages are its page's list, a source given without -AssemblyName.
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'Add-Type -AssemblyName System.Drawing; Add-Type -TypeDefinition ''public class A {}'' -Language CSharpVersion7'
            Call = 'Add-Type -Language CSharpVersion7'; Problem = 'Microsoft.PowerShell.Commands.Language \(CSharp, .*VisualBasic\); ''CSharpVersion7'' is none of them' }
        # The action preference variables take what -ErrorAction takes.
        @{ Find = '$ErrorActionPreference = ''Stop'''
            Put = '$ErrorActionPreference = ''Break'''
            Call = '$ErrorActionPreference = ''Break'''; Problem = '\$ErrorActionPreference takes a value of System.Management.Automation.ActionPreference \(.*\); ''Break'' is none of them' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -TotalCount ''0b100'''
            Call = 'Get-Content -TotalCount ''0b100'''; Problem = 'takes a System.Int64; ''0b100'' does not read as a number' }
        @{ Find = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog'
            Put = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog -Property ''ShowNewFolderButton=false'''
            Call = 'New-Object -Property ''ShowNewFolderButton=false'''; Problem = 'takes a System.Collections.IDictionary; a string is not one' }
        # The argument without a name binds to -Path, so the piped string
        # has no parameter left: Join-Path's child path comes by name only.
        @{ Find = '$progs = Join-Path (Get-SpecialFolder ''Programs'') $ShortcutName'
            Put = '$progs = [string](Get-SpecialFolder ''Programs'') | Join-Path $ShortcutName'
            Call = '| Join-Path'; Problem = 'as it is to -Path \(bound by the arguments\) or by property name to -ChildPath, -Credential, -Path.*System.String fits none' }
        # Get-Content takes its paths from the pipeline by property name only.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = $zipPath | Get-Content -TotalCount 4'
            Call = '| Get-Content'; Problem = 'by property name to .*-LiteralPath, -Path.*System.String fits none' }
        # A [pscustomobject] written out has the properties written, and no others.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = [pscustomobject]@{ FullName = $zipPath } | Get-Content -TotalCount 4'
            Call = '| Get-Content'; Problem = 'by property name to .*-LiteralPath, -Path.*PSObject fits none' }
        # New-ItemProperty takes its name from the pipeline by property name only.
        @{ Find = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Put = '[void]($name | New-ItemProperty -Path $runKey -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Call = '| New-ItemProperty'; Problem = 'by property name to .*-Name.*System.String fits none' }
        @{ Find = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog'
            Put = '$picker = ''System.Windows.Forms.FolderBrowserDialog'' | New-Object'
            Call = '| New-Object'; Problem = 'New-Object takes nothing from the pipeline' }
        # What the table's cmdlets write, and values the script types, have
        # .NET Framework's members.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = 'if ((Get-Content -LiteralPath $zipPath -TotalCount 1).Contains(''PK'', [System.StringComparison]::Ordinal)) { throw $zipPath }'
            Call = '(Get-Content -LiteralPath $zipPath -TotalCount 1).Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'if ((Add-Type -AssemblyName System.Drawing -PassThru).IsByRefLike) { throw ''System.Drawing'' }'
            Call = '(Add-Type -AssemblyName System.Drawing -PassThru).IsByRefLike'; Problem = 'no instance property or field IsByRefLike on System.Type' }
        @{ Find = '$startLnk = Join-Path $progs ($ShortcutName + ''.lnk'')'
            Put = '$startLnk = ($progs | Join-Path -ChildPath $ShortcutName).Replace(''~'', ''-'', [System.StringComparison]::Ordinal)'
            Call = '($progs | Join-Path -ChildPath $ShortcutName).Replace'; Problem = 'System.String.Replace taking 3 arguments' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($progs)'
            Put = 'if (($App -as [string]).Contains(''~'', [System.StringComparison]::Ordinal)) { throw $App }'
            Call = '($App -as [string]).Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($progs)'
            Put = '[void][System.Text.StringBuilder]::new($App).AppendJoin('','', $names)'
            Call = '[System.Text.StringBuilder]::new($App).AppendJoin'; Problem = 'no instance method AppendJoin on System.Text.StringBuilder' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($progs)'
            Put = '[string]$label = $App; if ($label.Contains(''~'', [System.StringComparison]::Ordinal)) { throw $App }'
            Call = '$label.Contains'; Problem = 'System.String.Contains taking 2 arguments' }
        # An element of a typed collection, through its indexer.
        @{ Find = '$total = $entries.Count'
            Put = '$total = $entries[0].FullName.Contains(''~'', [System.StringComparison]::Ordinal)'
            Call = '$entries[0].FullName.Contains'; Problem = 'System.String.Contains taking 2 arguments' }
    ) {
        Assert-OneFinding $Find $Put $Call $Problem
    }

    # Lines that 5.1 binds as 7 does, close to the ones above.
    It 'takes "<Put>" as 5.1 does' -ForEach @(
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ErrorAction Stop' }
        # Names in any case, through an alias, or as the enumeration's value.
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ea silentlycontinue' }
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ErrorAction ([System.Management.Automation.ActionPreference]::Ignore)' }
        @{ Find = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force'
            Put = 'Copy-Item -LiteralPath $lnkPath -Destination (Join-Path $pinned ([System.IO.Path]::GetFileName($lnkPath))) -Force -ErrorAction 1' }
        @{ Find = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Put = '[void](New-ItemProperty -Path $runKey -Name $name -Value 1 -PropertyType dword -Force)' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding UTF8 -TotalCount 1kb' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding Byte -TotalCount ''0x10'' -ReadCount 0' }
        @{ Find = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog'
            Put = '$picker = New-Object System.Windows.Forms.FolderBrowserDialog -Property @{ ShowNewFolderButton = $false }' }
        # Numbers for enumerations other than ActionPreference, as numbers
        # or as text; '' converts to 0 for a number.
        @{ Find = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Put = '[void](New-ItemProperty -Path $runKey -Name $name -Value 1 -PropertyType 4 -Force)' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding 5 -TotalCount 1' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding ''3'' -TotalCount 1 -OutBuffer ''''' }
        # Add-Type compiling a source names no assembly; 5.1 still has VisualBasic.
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'Add-Type -AssemblyName System.Drawing; Add-Type -TypeDefinition ''public class A {}''' }
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'Add-Type -AssemblyName System.Drawing; Add-Type -TypeDefinition ''public class B {}'' -Language CSharp -OutputType Library' }
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'Add-Type -AssemblyName System.Drawing; Add-Type -TypeDefinition ''Public Class C : End Class'' -Language VisualBasic' }
        @{ Find = '$ErrorActionPreference = ''Stop'''
            Put = '$ErrorActionPreference = ''stop''; $script:ProgressPreference = [System.Management.Automation.ActionPreference]::SilentlyContinue' }
        # Members PowerShell adds: the provider's notes on Get-Content's lines,
        # a PSObject's and a dictionary's own, the extended type system's.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = (Get-Content -LiteralPath $zipPath -Encoding UTF8 -TotalCount 1).ReadCount' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = Get-Content -LiteralPath $zipPath -Encoding UTF8 -TotalCount 1; $from = $head[0].PSPath + $head.PSParentPath' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = [pscustomobject]@{ LiteralPath = $zipPath } | Get-Content -Encoding UTF8 -TotalCount 4' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$n = [hashtable]@{ a = 1 }; $head = ([pscustomobject]@{ A = 1 }).A + $n.a' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '$head = ([System.IO.FileInfo]$zipPath).BaseName + ([datetime]''2020-01-01'').DateTime' }
        # By value to -Path when the child path is named; a FileInfo
        # converts to its path as -Path's strings take it.
        @{ Find = '$progs = Join-Path (Get-SpecialFolder ''Programs'') $ShortcutName'
            Put = '$progs = [string](Get-SpecialFolder ''Programs'') | Join-Path -ChildPath $ShortcutName' }
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = '[System.IO.FileInfo]::new($zipPath) | Copy-Item -Destination $dir' }
        # A FileInfo's Name property binds to -Name.
        @{ Find = '[void](New-ItemProperty -Path $runKey -Name $name -Value (''"'' + $target + ''"'') -PropertyType String -Force)'
            Put = '[void]([System.IO.FileInfo]::new($target) | New-ItemProperty -Path $runKey -Value (''"'' + $target + ''"'') -PropertyType String -Force)' }
        # Members that .NET Framework's String and Type have.
        @{ Find = '[void][System.IO.Directory]::CreateDirectory($dir)'
            Put = 'if ((Get-Content -LiteralPath $zipPath -Encoding UTF8 -TotalCount 1).StartsWith(''PK'', [System.StringComparison]::Ordinal)) { throw $zipPath }' }
        @{ Find = 'Add-Type -AssemblyName System.Drawing'
            Put = 'if (-not (Add-Type -AssemblyName System.Drawing -PassThru).IsPublic) { throw ''System.Drawing'' }' }
        @{ Find = '$total = $entries.Count'
            Put = '$total = $entries[0].FullName.StartsWith(''~'', [System.StringComparison]::Ordinal)' }
    ) {
        (Get-ChangedCopyReport $Find $Put).Findings | Should -BeNullOrEmpty
    }

    # Text given where 5.1 wants a number is read as the language's number
    # literals are; the forms 7 added are not numbers there.
    It 'reads ''<Text>'' for -TotalCount as a number: <Number>' -ForEach @(
        @{ Text = '12'; Number = $true }
        @{ Text = ' -3 '; Number = $true }
        @{ Text = '0x1F'; Number = $true }
        @{ Text = '1.5e3'; Number = $true }
        @{ Text = '2kb'; Number = $true }
        @{ Text = '10d'; Number = $true }
        @{ Text = '7L'; Number = $true }
        @{ Text = '0b101'; Number = $false }
        @{ Text = '1u'; Number = $false }
        @{ Text = '3y'; Number = $false }
        @{ Text = '12n'; Number = $false }
        @{ Text = 'all'; Number = $false }
    ) {
        $path = Join-Path $TestDrive 'count.ps1'
        [System.IO.File]::WriteAllText($path, "Get-Content -LiteralPath x -Encoding UTF8 -TotalCount '$Text'")
        $findings = @((Get-FrameworkApiReport -Path $path -Api $api).Findings)
        if ($Number) { $findings | Should -BeNullOrEmpty }
        else { $findings.Count | Should -Be 1; $findings[0].Problem | Should -Match 'does not read as a number' }
    }
}
