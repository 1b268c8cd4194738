# The defaults Windows PowerShell 5.1 sets otherwise than PowerShell 7: a
# line that 5.1 parses, binds and runs without complaint, and that writes a
# file in another encoding, reads one in another, adds a line to a CSV
# file, asks Internet Explorer to parse a web page or lets -Verbose
# override the script's error preference, because it leaves a parameter to
# its default. The tests run 7, so they see 7's default; the users' machines
# run 5.1's. Each such line is reported with what 5.1 does and the explicit
# form that both read alike; a line that gives the parameter a value that
# both read alike is not.
#
# What "read alike" means for an encoding: both write (or read) the
# characters in the same encoding. The byte-order mark is the one thing
# left apart: 5.1 writes one for every Unicode encoding but UTF-7
# (about_Character_Encoding (5.1)), 7 writes none for utf8, and a reader
# that takes the mark as the encoding's sign (both PowerShells, .NET's
# readers) reads the same characters from either. So -Encoding UTF8 reads
# alike; -Encoding Default does not: it is the ANSI code page in 5.1 and
# UTF-8 in 7 (whose .NET has UTF-8 as Encoding.Default).
#
# The calls are bound as FrameworkCmdlets.ps1 binds them; Test-CmdletDefaults
# is called by Test-Command for each call of a table's cmdlet that 5.1 binds
# without a finding, Read-ScriptDefaults before the commands are checked
# (the values the script gives $PSDefaultParameterValues) and
# Test-ScriptDefaults after (the redirection operators, .NET's defaults).
# Their findings are held apart and reported by Add-DefaultFindings only for
# lines that have no other finding: 5.1 stops at those lines or reads them
# otherwise already, and that finding is the one to mend first.

# The cmdlets whose default encoding differs, with what 5.1 does by default
# (Does), what 7 does (Seven), and the page each comes from. The explicit
# form is -Encoding with a value both read alike (UTF8 for the text the
# wizard writes; Note, what it adds for a file written), or Explicit where
# 5.1's cmdlet has no -Encoding. Unless, Only: the parameters that choose
# a set that reads or writes no text (a file's bytes shown by Format-Hex),
# or that do. Provider: the encoding is the file system provider's, whose
# -Encoding another drive's items lack (about_FileSystem_Provider (5.1)),
# so a path on another drive (env:, variable:, HKCU: ...) has no default
# to name.
$script:FrameworkDefaultEncodings = @(
    @{
        # about_Character_Encoding (5.1), "When the target file is empty or
        # doesn't exist, Set-Content and Add-Content use Default encoding",
        # the active system locale's ANSI code page; 7 "defaults to
        # utf8NoBOM for all output".
        Command = 'Set-Content'; Source = 'about_Character_Encoding (5.1)'; Provider = $true
        Does    = 'writes a new or empty file in the ANSI code page (the system locale''s: GBK on a Chinese Windows, question marks for what it lacks)'
        Seven   = 'UTF-8 without a byte-order mark'
    }
    @{
        # about_Character_Encoding (5.1): Add-Content takes the existing
        # file's encoding from its byte-order mark, and without one Default;
        # 7 does the same "except the default encoding is Utf8".
        Command = 'Add-Content'; Source = 'about_Character_Encoding (5.1)'; Provider = $true
        Does    = 'appends in the encoding of the file''s byte-order mark, and without one (or to a new file) in the ANSI code page'
        Seven   = 'UTF-8 there'
    }
    @{
        # about_Character_Encoding (5.1): "Out-File and the redirection
        # operators > and >> create UTF-16LE"; with -Append it "makes no
        # attempt to match the encoding of the existing target file".
        Command = 'Out-File'; Source = 'about_Character_Encoding (5.1)'
        Does    = 'writes UTF-16LE with a byte-order mark, also when it appends to a file in another encoding'
        Seven   = 'UTF-8 without a byte-order mark'
    }
    @{
        # about_Character_Encoding (5.1): "Export-Csv creates Ascii files",
        # and with -Append matches a byte-order mark or else uses UTF-8.
        Command = 'Export-Csv'; Source = 'about_Character_Encoding (5.1)'
        Does    = 'writes ASCII (every other character as a question mark), and appends in the encoding of the file''s byte-order mark or else UTF-8'
        Seven   = 'UTF-8 without a byte-order mark'
    }
    @{
        # about_Character_Encoding (5.1): "New-ModuleManifest and
        # Export-CliXml also create UTF-16LE files".
        Command = 'Export-Clixml'; Source = 'about_Character_Encoding (5.1)'
        Does    = 'writes UTF-16LE with a byte-order mark'
        Seven   = 'UTF-8 without a byte-order mark'
    }
    @{
        # about_Character_Encoding (5.1): "Send-MailMessage uses Default
        # encoding by default"; its own 5.1 page says "ASCII is the
        # default", which 7's is (its cmdlet's Encoding starts as ASCII).
        # Where 5.1's pages part, the row follows the one that differs from
        # 7: the explicit form is right under either reading.
        Command = 'Send-MailMessage'; Source = 'about_Character_Encoding (5.1); Send-MailMessage (5.1) says ASCII'
        Does    = 'encodes the message in the ANSI code page'
        Seven   = 'ASCII'; Note = ''
    }
    @{
        # Format-Hex (5.1), Encoding: "Default value: ASCII", and "Non-ASCII
        # characters in the input are output as literal ? characters"; 7's
        # cmdlet starts with UTF-8. A file's bytes (Path, LiteralPath) are
        # shown as they are in both.
        Command = 'Format-Hex'; Source = 'Format-Hex (5.1)'; Unless = @('Path', 'LiteralPath')
        Does    = 'shows the bytes of a string''s ASCII encoding (every other character as a question mark)'
        Seven   = 'its UTF-8'; Note = ''
    }
    @{
        # Tee-Object (5.1), NOTES: "Tee-Object uses Unicode encoding when it
        # writes to files ... To specify the encoding, use the Out-File
        # cmdlet": 5.1's has no -Encoding (7's has, and UTF-8 as its
        # default). Only its file sets write a file.
        Command = 'Tee-Object'; Source = 'Tee-Object (5.1)'; Only = @('FilePath', 'LiteralPath')
        Does    = 'writes its file in UTF-16LE with a byte-order mark and has no -Encoding'
        Seven   = 'UTF-8 without a byte-order mark'
        Explicit = 'tee to a variable (-Variable) and write it with Out-File -Encoding UTF8, which both read alike'
    }
    @{
        # about_Character_Encoding (5.1), "For cmdlets that read string data
        # in the absence of a BOM: Get-Content ... uses the Default ANSI
        # encoding"; 7 reads UTF-8 there.
        Command = 'Get-Content'; Source = 'about_Character_Encoding (5.1)'; Provider = $true
        Does    = 'reads a file without a byte-order mark in the ANSI code page'
        Seven   = 'UTF-8 there'; Note = ''
    }
)

# The encodings' names that mean another encoding in 5.1 than in 7, and
# why; every other name of 5.1's reads alike (Unicode and its String and
# Unknown, BigEndianUnicode, UTF32, BigEndianUTF32, UTF7, Ascii, Oem,
# UTF8 with the byte-order mark apart). Byte (the file system cmdlets') is
# refused by 7, so the tests show it; it is no silent default.
$script:FrameworkDefaultOtherNames = @{
    # about_Character_Encoding (5.1): "Default Uses the encoding that
    # corresponds to the system's active code page (usually ANSI)"; 7
    # takes the name for .NET's Encoding.Default, which is UTF-8 there.
    'Default' = 'names the ANSI code page in Windows PowerShell 5.1 and UTF-8 in PowerShell 7'
}

# Switches whose default was turned over, and the behaviours a 5.1 default
# takes from what the machine has: each by command, the parameter that sets
# it, what 5.1 does without it, the explicit form and the page. Unless: the
# parameters given that make the default not matter.
$script:FrameworkDefaultSwitches = @(
    @{
        # Export-Csv (5.1), NoTypeInformation: "By default, the first line of
        # the CSV file contains #TYPE followed by the fully-qualified name of
        # the type"; the differences page: "-NoTypeInformation is the
        # default on Export-Csv" in 7. 7 writes the line for
        # -NoTypeInformation:$false as 5.1 does, so the switch given with
        # any value reads alike.
        Command = 'Export-Csv'; Parameter = 'NoTypeInformation'; Source = 'Export-Csv (5.1); Differences between Windows PowerShell 5.1 and PowerShell 7.x'
        Does    = 'writes "#TYPE" and the objects'' type name as the file''s first line'
        Seven   = 'writes none'
        Write   = '-NoTypeInformation'
    }
    @{
        # ConvertTo-Csv (5.1): the same first line, which -NoTypeInformation
        # leaves out; 7 leaves it out by default.
        Command = 'ConvertTo-Csv'; Parameter = 'NoTypeInformation'; Source = 'ConvertTo-Csv (5.1); Differences between Windows PowerShell 5.1 and PowerShell 7.x'
        Does    = 'gives "#TYPE" and the objects'' type name as the first line'
        Seven   = 'gives none'
        Write   = '-NoTypeInformation'
    }
    @{
        # Invoke-WebRequest (5.1): "By default, Invoke-WebRequest parses the
        # content of the web page", through Internet Explorer's engine
        # ("This parameter is required when Internet Explorer is not
        # installed"), and since the update of December 2025 (CVE-2025-54100)
        # it asks for confirmation first; the differences page: 7
        # "supports basic HTML Parsing only". The response is parsed for
        # the object written to the pipeline: with -OutFile and no
        # -PassThru there is none.
        Command = 'Invoke-WebRequest'; Parameter = 'UseBasicParsing'; Source = 'Invoke-WebRequest (5.1); Differences between Windows PowerShell 5.1 and PowerShell 7.x'
        Does    = 'parses the response with Internet Explorer''s engine, which fails where Internet Explorer or its first-launch configuration is missing and, since the update of December 2025, asks for confirmation first'
        Seven   = 'parses it without'
        Write   = '-UseBasicParsing'
        Unless  = 'OutFile'
    }
)

# ---- the script's values for $PSDefaultParameterValues ----

# The defaults the script gives through $PSDefaultParameterValues, which both
# versions apply to a cmdlet's parameter it leaves out (and, for
# "Out-File:Encoding", to the redirection operators: about_Character_Encoding
# (5.1), "Changing the default encoding"): each as Command (the key's
# pattern before the colon), Parameter and Value (the value's syntax tree),
# from an assignment of a key ($PSDefaultParameterValues['Out-File:Encoding']
# = 'UTF8'), of a hashtable written out, or .Add(key, value), anywhere in
# the script: the check does not follow which statement runs first.
function Read-ScriptDefaults {
    param($ctx, $Ast)
    $found = [System.Collections.Generic.List[object]]::new()
    $add = {
        param($Key, $Value)
        $key = Unwrap-Paren $Key
        if ($key -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) { return }
        $command, $parameter = $key.Value -split ':', 2
        if ($null -eq $parameter) { return }
        $found.Add([pscustomobject]@{ Command = $command.Trim(); Parameter = $parameter.Trim(); Value = $Value })
    }
    $isDefaults = {
        param($Node)
        $Node -is [System.Management.Automation.Language.VariableExpressionAst] -and (Get-ReadingVariableName $Node) -eq 'PSDefaultParameterValues'
    }
    foreach ($node in $Ast.FindAll({ $true }, $true)) {
        if ($node -is [System.Management.Automation.Language.AssignmentStatementAst] -and $node.Operator.ToString() -eq 'Equals') {
            $right = $node.Right
            if ($right -is [System.Management.Automation.Language.PipelineAst] -and $right.PipelineElements.Count -eq 1) { $right = $right.PipelineElements[0] }
            if ($right -is [System.Management.Automation.Language.CommandExpressionAst]) { $right = $right.Expression }
            if ($node.Left -is [System.Management.Automation.Language.IndexExpressionAst] -and (& $isDefaults $node.Left.Target)) {
                & $add $node.Left.Index $right
            } elseif ((& $isDefaults $node.Left) -and $right -is [System.Management.Automation.Language.HashtableAst]) {
                foreach ($pair in $right.KeyValuePairs) {
                    $value = $pair.Item2
                    if ($value -is [System.Management.Automation.Language.PipelineAst] -and $value.PipelineElements.Count -eq 1 -and
                        $value.PipelineElements[0] -is [System.Management.Automation.Language.CommandExpressionAst]) { $value = $value.PipelineElements[0].Expression }
                    & $add $pair.Item1 $value
                }
            }
        } elseif ($node -is [System.Management.Automation.Language.InvokeMemberExpressionAst] -and (& $isDefaults $node.Expression) -and
            $node.Member.Extent.Text -eq 'Add' -and @($node.Arguments).Count -eq 2) {
            & $add $node.Arguments[0] $node.Arguments[1]
        }
    }
    $ctx.ScriptDefaults = $found
    $ctx.DefaultFindings = [System.Collections.Generic.List[object]]::new()
    $ctx.ScriptProtocols = Read-ScriptProtocols $Ast
}

# What the script gives [System.Net.ServicePointManager]::SecurityProtocol,
# anywhere: 'none', 'tls12' (a value that names TLS 1.2: Tls12 or its
# number 3072, alone or with others), 'unknown' (a value the script does not
# make plain, taken as given) or 'other' (constants without TLS 1.2).
function Read-ScriptProtocols {
    param($Ast)
    $result = 'none'
    $sets = $Ast.FindAll({
            $args[0] -is [System.Management.Automation.Language.AssignmentStatementAst] -and
            $args[0].Left -is [System.Management.Automation.Language.MemberExpressionAst] -and $args[0].Left.Static -and
            $args[0].Left.Member.Extent.Text -eq 'SecurityProtocol' -and
            $args[0].Left.Expression -is [System.Management.Automation.Language.TypeExpressionAst] -and
            @('System.Net.ServicePointManager', 'Net.ServicePointManager') -contains $args[0].Left.Expression.TypeName.FullName }, $true)
    foreach ($set in $sets) {
        $text = $set.Right.Extent.Text
        if ($text -match 'Tls12|\b3072\b') { return 'tls12' }
        $constants = @($set.Right.FindAll({ $args[0] -is [System.Management.Automation.Language.VariableExpressionAst] -or
                    $args[0] -is [System.Management.Automation.Language.CommandAst] }, $true))
        $result = if ($constants.Count -gt 0) { 'unknown' } else { 'other' }
    }
    return $result
}

# Whether the script leaves TLS 1.2 to the machine for a web request to that
# address (the argument, $null where none is given): a constant address
# that is no https one uses no TLS; 'unknown' is taken as given.
function Test-ProtocolDefault {
    param($ctx, $Address)
    if ($ctx.ScriptProtocols -eq 'tls12' -or $ctx.ScriptProtocols -eq 'unknown') { return $false }
    $a = Unwrap-Paren $Address
    if ($a -is [System.Management.Automation.Language.StringConstantExpressionAst] -and $a.Value -notmatch '^\s*https:') { return $false }
    return $true
}

# ServicePointManager.SecurityProtocol (.NET API reference): "Starting with
# the .NET Framework 4.7, the default value of this property is
# SecurityProtocolType.SystemDefault", for the applications that target it;
# Windows PowerShell 5.1 does not, so the protocols it offers are those the
# installed .NET Framework and its registry settings give. The differences
# page: in 7, "System.Net.ServicePointManager settings are no longer
# honored", and the operating system's protocols are used.
function Get-ProtocolProblem {
    param($ctx, [string]$What)
    $offers = if ($ctx.ScriptProtocols -eq 'other') {
        'offers only the TLS versions the script gives [System.Net.ServicePointManager]::SecurityProtocol, TLS 1.2 not among them'
    } else {
        'offers the TLS versions that the machine''s .NET Framework and its registry settings give (.NET Framework takes the system''s own only for applications built for 4.7 and later, ServicePointManager.SecurityProtocol, .NET API reference), which may lack TLS 1.2'
    }
    return ("Windows PowerShell 5.1's $What $offers, where PowerShell 7 leaves that setting and offers the operating system's (Differences between Windows PowerShell 5.1 and PowerShell 7.x); " +
        'set [System.Net.ServicePointManager]::SecurityProtocol = [System.Net.SecurityProtocolType]::Tls12 before it, which 5.1 follows and 7 does not need')
}

# The value a call gets for a parameter it leaves out from the script's
# $PSDefaultParameterValues (the last one given), or $null. The key's
# command part is a pattern (about_Parameters_Default_Values: "*:Encoding").
function Get-ScriptDefault {
    param($ctx, [string]$Command, $Parameter)
    $value = $null
    foreach ($d in $ctx.ScriptDefaults) {
        if ($Command -like $d.Command -and $Parameter.Names -contains $d.Parameter) { $value = $d.Value }
    }
    return $value
}

# ---- judging a value ----

# What an -Encoding value means for both: 'alike' (a name both read as the
# same encoding), or the reason it differs; $null for a value the script
# does not make plain (a variable), which is judged by neither.
function Get-EncodingReading {
    param($Value)
    $e = Unwrap-Paren $Value
    $name = $null
    if ($e -is [System.Management.Automation.Language.StringConstantExpressionAst]) { $name = $e.Value }
    elseif ($e -is [System.Management.Automation.Language.ConstantExpressionAst] -and $null -ne $e.Value) {
        # A number is the file system encodings' value (FrameworkCmdlets.ps1).
        foreach ($pair in $script:FrameworkApiPageEnumerations['Microsoft.PowerShell.Commands.FileSystemCmdletProviderEncoding'] -split '\s+') {
            $label, $number = $pair -split '=', 2
            if ([string]$e.Value -eq $number) { $name = $label }
        }
    }
    if ($null -eq $name) { return $null }
    foreach ($other in $script:FrameworkDefaultOtherNames.GetEnumerator()) {
        if ($name -eq $other.Key) { return $other.Value }
    }
    return 'alike'
}

# Whether a switch's value is on: written alone, $true, a number other than
# 0; $false for $false or 0; $null where the script does not make it plain.
function Get-SwitchValue {
    param($Value)
    if ($null -eq $Value) { return $true }
    $e = Unwrap-Paren $Value
    if ($e -is [System.Management.Automation.Language.VariableExpressionAst]) {
        $n = $e.VariablePath.UserPath
        if ($n -eq 'true') { return $true }
        if ($n -eq 'false') { return $false }
        return $null
    }
    if ($e -is [System.Management.Automation.Language.ConstantExpressionAst] -and $e.Value -is [int]) { return $e.Value -ne 0 }
    return $null
}

function Add-DefaultFinding {
    param($ctx, [int]$Line, [string]$Call, [string]$Problem)
    $ctx.DefaultFindings.Add([pscustomobject]@{ Line = $Line; Call = $Call; Problem = $Problem })
}

# ---- the cmdlets' calls ----

# A call of a table's cmdlet that binds in 5.1, against each default of its
# cmdlet: the encoding, the switches, and what -Verbose and -Debug change.
# The parameter is given by the call (Bound) or by the script's
# $PSDefaultParameterValues; a value the script does not make plain is taken
# as given.
function Test-CmdletDefaults {
    param($ctx, [string]$Name, $Entry, $Binding, $Command)
    if ($null -eq $Binding.Set -or $Binding.Open) { return }
    $line = $Command.Extent.StartLineNumber
    $given = {
        param([string]$Parameter)
        if ($Binding.Bound.ContainsKey($Parameter)) { return , @{ Value = $Binding.Bound[$Parameter] } }
        $p = @($Entry.Parameters | Where-Object { $_.Name -eq $Parameter })
        if ($p.Count -eq 0) { return $null }
        $value = Get-ScriptDefault $ctx $Entry.Name $p[0]
        if ($null -ne $value) { return , @{ Value = $value } }
        return $null
    }
    foreach ($row in $script:FrameworkDefaultEncodings) {
        if ($row.Command -ne $Entry.Name) { continue }
        if (@($row.Unless | Where-Object { $_ -and $Binding.Bound.ContainsKey($_) }).Count -gt 0) { continue }
        if ($row.Only -and @($row.Only | Where-Object { $Binding.Bound.ContainsKey($_) }).Count -eq 0) { continue }
        if ($row.Provider -and (Test-OtherDrive $Binding)) { continue }
        $encoding = if ($row.Explicit) { $null } else { & $given 'Encoding' }
        $head = "Windows PowerShell 5.1's $Name $($row.Does) ($($row.Source)), where PowerShell 7 uses $($row.Seven)"
        $note = if ($null -ne $row.Note) { $row.Note } else { ' (5.1 adds a byte-order mark, which readers take as UTF-8''s sign)' }
        $explicit = if ($row.Explicit) { $row.Explicit } else { "name the encoding both read alike: -Encoding UTF8$note" }
        if ($null -eq $encoding) {
            Add-DefaultFinding $ctx $line $Name "$head; $explicit"
            continue
        }
        $reading = Get-EncodingReading $encoding.Value
        if ($null -ne $reading -and $reading -ne 'alike') {
            Add-DefaultFinding $ctx $line "$Name -Encoding $($encoding.Value.Extent.Text)" "-Encoding $($encoding.Value.Extent.Text) $reading (about_Character_Encoding (5.1)); $explicit"
            continue
        }
        Add-Checked $ctx $line $Name 'default' $Entry.Name 'Encoding'
    }
    foreach ($row in $script:FrameworkDefaultSwitches) {
        if ($row.Command -ne $Entry.Name) { continue }
        if ($row.Unless -and $Binding.Bound.ContainsKey($row.Unless) -and -not $Binding.Bound.ContainsKey('PassThru')) {
            Add-Checked $ctx $line $Name 'default' $Entry.Name $row.Unless
            continue
        }
        $switch = & $given $row.Parameter
        if ($null -ne $switch -and ($row.Parameter -eq 'NoTypeInformation' -or $false -ne (Get-SwitchValue $switch.Value))) {
            Add-Checked $ctx $line $Name 'default' $Entry.Name $row.Parameter
            continue
        }
        Add-DefaultFinding $ctx $line $Name "Windows PowerShell 5.1's $Name without -$($row.Parameter) $($row.Does) ($($row.Source)), where PowerShell 7 $($row.Seven); write $($row.Write), which both read alike"
    }
    if (@('Invoke-WebRequest', 'Invoke-RestMethod') -contains $Entry.Name) {
        if (Test-ProtocolDefault $ctx $Binding.Bound['Uri']) {
            Add-DefaultFinding $ctx $line $Name (Get-ProtocolProblem $ctx $Name)
        } else {
            Add-Checked $ctx $line $Name 'default' $Entry.Name 'SecurityProtocol'
        }
    }
    # Differences between Windows PowerShell 5.1 and PowerShell 7.x, "-Verbose
    # and -Debug no longer overrides $ErrorActionPreference", and "the
    # -Debug parameter sets $DebugPreference to Continue instead of Inquire".
    $source = 'Differences between Windows PowerShell 5.1 and PowerShell 7.x'
    # The cmdlets that only write messages write no error for -Verbose to
    # let through otherwise; Write-Debug -Debug asks in 5.1 as any does.
    $quiet = @('Write-Verbose', 'Write-Host', 'Write-Output', 'Write-Progress', 'Write-Information', 'Write-Warning', 'Write-Debug')
    if ($Binding.Bound.ContainsKey('Debug') -and $false -ne (Get-SwitchValue $Binding.Bound['Debug'])) {
        Add-DefaultFinding $ctx $line "$Name -Debug" ("Windows PowerShell 5.1's -Debug sets the call's debug preference to Inquire, so it stops at each debug message to ask, and overrides `$ErrorActionPreference ($source), " +
            "where PowerShell 7 sets Continue and leaves the error preference; leave -Debug out and set `$DebugPreference = 'Continue', which both read alike")
    } elseif ($Binding.Bound.ContainsKey('Verbose') -and $false -ne (Get-SwitchValue $Binding.Bound['Verbose']) -and -not $Binding.Bound.ContainsKey('ErrorAction') -and
        $quiet -notcontains $Entry.Name) {
        Add-DefaultFinding $ctx $line "$Name -Verbose" ("Windows PowerShell 5.1 lets -Verbose override `$ErrorActionPreference for this call ($source), so the script's error preference does not hold there, " +
            'where PowerShell 7 keeps it; give the call its -ErrorAction (-ErrorAction Stop), which both read alike')
    }
}

# Whether a call's path is a constant on a drive of another provider than
# the file system: 5.1's own drives (about_Providers (5.1)) or a
# provider-qualified path of another provider.
function Test-OtherDrive {
    param($Binding)
    foreach ($name in 'Path', 'LiteralPath') {
        foreach ($path in @(Get-ConstantStrings $Binding.Bound[$name])) {
            if ($path -match '^\s*(?:env|variable|function|alias|hkcu|hklm|cert|wsman):' -or
                ($path -match '::' -and $path -notmatch '^\s*(?:Microsoft\.PowerShell\.Core\\)?FileSystem::')) { return $true }
        }
    }
    return $false
}

# ---- the script's own: redirections, .NET's defaults ----

# The redirection operators stand for Out-File (about_Character_Encoding
# (5.1): "Beginning in PowerShell 5.1, the redirection operators (> and >>)
# call the Out-File cmdlet"), so each that writes a file (not $null, not a
# stream merged into another) is Out-File's row: UTF-16LE in 5.1, unless the
# script gives "Out-File:Encoding" a value both read alike. Text piped into
# a program is encoded by $OutputEncoding, ASCII in 5.1. Encoding.Default
# is the ANSI code page on .NET Framework and UTF-8 on .NET; a
# ProcessStartInfo or Process.Start starts a document or address through
# the shell on .NET Framework and only programs on .NET; a WebClient takes
# its TLS versions from the machine's .NET Framework.
function Test-ScriptDefaults {
    param($ctx, $Ast)
    $outFile = Get-CmdletEntry 'Out-File'
    $encoding = @($outFile.Parameters | Where-Object { $_.Name -eq 'Encoding' })[0]
    $row = @($script:FrameworkDefaultEncodings | Where-Object { $_.Command -eq 'Out-File' })[0]
    $setsShell = @($Ast.FindAll({
                $args[0] -is [System.Management.Automation.Language.AssignmentStatementAst] -and
                $args[0].Left -is [System.Management.Automation.Language.MemberExpressionAst] -and
                $args[0].Left.Member.Extent.Text -eq 'UseShellExecute' }, $true)).Count -gt 0
    foreach ($node in $Ast.FindAll({ $true }, $true)) {
        $line = $node.Extent.StartLineNumber
        if ($node -is [System.Management.Automation.Language.FileRedirectionAst]) {
            $to = Unwrap-Paren $node.Location
            if ($to -is [System.Management.Automation.Language.VariableExpressionAst] -and $to.VariablePath.UserPath -eq 'null') { continue }
            $op = $node.Extent.Text -replace '\s.*$', ''
            $call = $node.Extent.Text
            $value = Get-ScriptDefault $ctx 'Out-File' $encoding
            $reading = if ($null -ne $value) { Get-EncodingReading $value } else { 'none' }
            if ($reading -eq 'alike' -or ($null -eq $reading -and $null -ne $value)) {
                Add-Checked $ctx $line $call 'default' 'Out-File' 'Encoding'
                continue
            }
            $append = if ($node.Append) { ' -Append' } else { '' }
            $explicit = "write | Out-File -FilePath $($node.Location.Extent.Text) -Encoding UTF8$append, or give the script `$PSDefaultParameterValues['Out-File:Encoding'] = 'UTF8', which both read alike"
            $why = if ($reading -eq 'none') { '' } else { " ('Out-File:Encoding' $reading)" }
            Add-DefaultFinding $ctx $line $call ("Windows PowerShell 5.1's $op writes the file as its Out-File does: $($row.Does -replace '^writes ', '')$why ($($row.Source)), where PowerShell 7 uses $($row.Seven); $explicit")
        } elseif ($node -is [System.Management.Automation.Language.MemberExpressionAst] -and $node.Static -and
            $node.Expression -is [System.Management.Automation.Language.TypeExpressionAst] -and $node.Member.Extent.Text -eq 'Default' -and
            (@('System.Text.Encoding', 'Text.Encoding') -contains $node.Expression.TypeName.FullName)) {
            # Encoding.Default (.NET API reference): "On .NET Framework, the
            # Default property ... the active code page"; "On .NET Core, the
            # Default property always returns the UTF8Encoding".
            Add-DefaultFinding $ctx $line $node.Extent.Text (".NET Framework's Encoding.Default is the ANSI code page of the system locale, and .NET's (PowerShell 7's) UTF-8 without a byte-order mark (Encoding.Default, .NET API reference); " +
                'name the encoding both read alike: [System.Text.UTF8Encoding]::new($false) or [System.Text.Encoding]::UTF8')
        } elseif ($node -is [System.Management.Automation.Language.InvokeMemberExpressionAst] -and $node.Static -and
            $node.Expression -is [System.Management.Automation.Language.TypeExpressionAst] -and $node.Member.Extent.Text -eq 'Start' -and
            (@('System.Diagnostics.Process', 'Diagnostics.Process') -contains $node.Expression.TypeName.FullName) -and @($node.Arguments).Count -in 1, 2) {
            $first = Get-ExpressionType $ctx $node.Arguments[0]
            if ($null -eq $first -or $first.FullName -ne 'System.String') { continue }
            Add-DefaultFinding $ctx $line (Get-SyntaxCall $node) (Get-ShellProblem 'Process.Start with a file name' 'start it from a ProcessStartInfo whose UseShellExecute the script sets, or with Start-Process')
        } elseif ($node -is [System.Management.Automation.Language.CommandAst] -and $node.InvocationOperator.ToString() -eq 'Ampersand' -and
            -not $ctx.ReadingSet.Names.Contains('OutputEncoding') -and (Test-ProgramFed $ctx $node)) {
            # about_Preference_Variables (5.1), $OutputEncoding: "Default:
            # ASCIIEncoding object"; the differences page: 7 uses "UTF-8
            # NoBOM encoding rather than ASCII".
            Add-DefaultFinding $ctx $line (Get-SyntaxCall $node) ("Windows PowerShell 5.1 sends the text piped into a program in ASCII (`$OutputEncoding, about_Preference_Variables (5.1)), every other character as a question mark, " +
                'where PowerShell 7 sends UTF-8 (Differences between Windows PowerShell 5.1 and PowerShell 7.x); set $OutputEncoding = [System.Text.UTF8Encoding]::new($false) before it, which both read alike')
        } elseif ((Test-WebClientCreation $node) -and (Test-ProtocolDefault $ctx $null)) {
            Add-DefaultFinding $ctx $line (Get-SyntaxCall $node) (Get-ProtocolProblem $ctx 'WebClient')
        } elseif (-not $setsShell -and (Test-StartInfoCreation $node)) {
            Add-DefaultFinding $ctx $line (Get-SyntaxCall $node) (Get-ShellProblem 'a ProcessStartInfo whose UseShellExecute the script leaves as it is' 'set its UseShellExecute ($true or $false), which both read alike')
        }
    }
}

# ProcessStartInfo.UseShellExecute (.NET API reference): "The default is
# true on .NET Framework apps and false on .NET Core apps".
function Get-ShellProblem {
    param([string]$What, [string]$Explicit)
    return (".NET Framework starts $What through the shell (UseShellExecute is true there: a document or an address opens in its program, and no stream can be redirected), " +
        "where .NET (PowerShell 7) starts programs alone (false) (ProcessStartInfo.UseShellExecute, .NET API reference); $Explicit")
}

# Whether a call "& <name>" runs a program fed from the pipeline: what it
# names is a string (a script block, the script's own, is not). A program
# named by a constant is a command the cmdlet table lacks, a finding of its
# own already.
function Test-ProgramFed {
    param($ctx, $Command)
    $pipeline = $Command.Parent
    if ($pipeline -isnot [System.Management.Automation.Language.PipelineAst] -or [array]::IndexOf([object[]]@($pipeline.PipelineElements), $Command) -le 0) { return $false }
    $type = Get-ExpressionType $ctx (Unwrap-Paren $Command.CommandElements[0])
    return $null -ne $type -and $type.FullName -eq 'System.String'
}

# Whether a node makes a WebClient, as Test-StartInfoCreation tells.
function Test-WebClientCreation {
    param($Node)
    return Test-StartInfoCreation $Node @('System.Net.WebClient', 'Net.WebClient')
}

# Whether a node makes an object of one of those type names (a
# ProcessStartInfo by default): New-Object with that type, or its ::new().
function Test-StartInfoCreation {
    param($Node, [string[]]$Names = @('System.Diagnostics.ProcessStartInfo', 'Diagnostics.ProcessStartInfo'))
    $names = $Names
    if ($Node -is [System.Management.Automation.Language.InvokeMemberExpressionAst] -and $Node.Static -and
        $Node.Expression -is [System.Management.Automation.Language.TypeExpressionAst] -and $Node.Member.Extent.Text -eq 'new') {
        return $names -contains $Node.Expression.TypeName.FullName
    }
    if ($Node -is [System.Management.Automation.Language.CommandAst] -and (Get-CommandBaseName $Node) -eq 'New-Object') {
        $type = Get-ConstantStrings (Get-CmdletArgument $Node 'TypeName')
        return $type -is [string] -and $names -contains $type
    }
    return $false
}

# The findings held apart, each for a line that has no other finding.
function Add-DefaultFindings {
    param($ctx)
    $taken = @{}
    foreach ($f in $ctx.Findings) { $taken[$f.Line] = $true }
    foreach ($f in $ctx.DefaultFindings) {
        if ($taken.ContainsKey($f.Line)) { continue }
        $ctx.Findings.Add($f)
    }
}
