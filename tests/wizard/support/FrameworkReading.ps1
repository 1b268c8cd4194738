# What Windows PowerShell 5.1 reads differently in lines that it parses: the
# file is taken, the script runs, and a string, a number, a variable or an
# operator means something else there than in PowerShell 7, where every
# other suite runs the script. Nothing here refuses the file as a whole; that
# is FrameworkSyntax.ps1's part.
#
# 5.1's tokenizer follows the Windows PowerShell 3.0 language reference
# for escapes and numbers (chapter 2, "Lexical structure"), so each token is
# read again here by that chapter's rules and compared with what 7's
# tokenizer made of it: where the two differ, 7 added the form. Which
# automatic and preference variables 5.1 has, which modules it ships and
# which editions it is, no reference assembly says, so those come from 5.1's
# reference pages, as the cmdlet table does.
#
# Test-ScriptReading is called by Get-FrameworkApiReport with the tokens and
# tree 7 gave for the script, after the types and members are checked (so the
# libraries the script loads are known when a value's type is asked); it adds
# its findings and checks to ctx.

# The escapes of the 3.0 language reference, 2.3.7, by the character after the
# backtick (case matters: `N is N). A backtick before any other character
# stands for that character itself.
$script:ReadingEscapes = [System.Collections.Generic.Dictionary[char, char]]::new()
foreach ($pair in @(@('0', 0x00), @('a', 0x07), @('b', 0x08), @('f', 0x0C), @('n', 0x0A), @('r', 0x0D), @('t', 0x09), @('v', 0x0B))) {
    $script:ReadingEscapes[[char]$pair[0]] = [char]$pair[1]
}

# A numeric literal as the 3.0 language reference, 2.3.5.1, writes it: decimal
# digits with l or d after them, 0x and hexadecimal digits with l, or a real
# number (digits with a point, an exponent or both) with d or l; then one of
# the multipliers kb, mb, gb, tb, pb. Letters in any case, as everywhere in
# the language; a leading sign is the tokenizer's for a negative argument.
# The examples of 2.3.5.1.2 have "1." as a real literal, so the fraction's
# digits may be missing after a point that follows digits. One place it is
# more lenient than 2.3.5.1: it takes l after a real number ("1.5l"), where
# the grammar's real-literal has d alone, so such a number is never
# reported; it errs towards no finding, never a false one.
$script:ReadingDash = '[-\u2013\u2014\u2015]'
$script:ReadingNumber = [regex]::new(
    ('^[+]?(?:{0})?(?:0x[0-9a-f]+l?|(?:[0-9]+\.[0-9]*|\.[0-9]+)(?:e(?:[+]|{0})?[0-9]+)?[dl]?|[0-9]+(?:e(?:[+]|{0})?[0-9]+)?[dl]?)(?:kb|mb|gb|tb|pb)?$' -f $script:ReadingDash),
    [System.Text.RegularExpressions.RegexOptions]::IgnoreCase)

# The automatic variables of 5.1, as its about_Automatic_Variables page
# (https://learn.microsoft.com/powershell/module/microsoft.powershell.core/about/about_automatic_variables?view=powershell-5.1)
# lists them, and its preference variables, as about_Preference_Variables
# (same place, about_preference_variables?view=powershell-5.1) lists them.
# A variable the script reads, sets nowhere and that is not here is $null on
# 5.1, whatever 7 gives it.
$script:ReadingVariables = [System.Collections.Generic.HashSet[string]]::new([string[]]@(
        # automatic
        '$', '?', '^', '_', 'args', 'ConsoleFileName', 'Error', 'Event', 'EventArgs', 'EventSubscriber',
        'ExecutionContext', 'false', 'foreach', 'HOME', 'Host', 'input', 'LASTEXITCODE', 'Matches',
        'MyInvocation', 'NestedPromptLevel', 'null', 'PID', 'PROFILE', 'PSBoundParameters', 'PSCmdlet',
        'PSCommandPath', 'PSCulture', 'PSDebugContext', 'PSEdition', 'PSHOME', 'PSItem', 'PSScriptRoot',
        'PSSenderInfo', 'PSUICulture', 'PSVersionTable', 'PWD', 'Sender', 'ShellId', 'StackTrace', 'switch',
        'this', 'true',
        # preference
        'ConfirmPreference', 'DebugPreference', 'ErrorActionPreference', 'ErrorView', 'FormatEnumerationLimit',
        'InformationPreference', 'LogCommandHealthEvent', 'LogCommandLifecycleEvent', 'LogEngineHealthEvent',
        'LogEngineLifecycleEvent', 'LogProviderLifecycleEvent', 'LogProviderHealthEvent', 'MaximumAliasCount',
        'MaximumDriveCount', 'MaximumErrorCount', 'MaximumFunctionCount', 'MaximumHistoryCount',
        'MaximumVariableCount', 'OFS', 'OutputEncoding', 'ProgressPreference', 'PSDefaultParameterValues',
        'PSEmailServer', 'PSModuleAutoLoadingPreference', 'PSSessionApplicationName', 'PSSessionConfigurationName',
        'PSSessionOption', 'Transcript', 'VerbosePreference', 'WarningPreference', 'WhatIfPreference'),
    [System.StringComparer]::OrdinalIgnoreCase)

# The modules Windows PowerShell 5.1 ships, as the "Release history of modules
# and cmdlets" page marks them for 5.1
# (https://learn.microsoft.com/powershell/scripting/whats-new/cmdlet-versions).
# Its edition is Desktop (about_Automatic_Variables, $PSVersionTable.PSEdition).
$script:ReadingModules = [System.Collections.Generic.HashSet[string]]::new([string[]]@(
        'CimCmdlets', 'ISE', 'Microsoft.PowerShell.Archive', 'Microsoft.PowerShell.Core',
        'Microsoft.PowerShell.Diagnostics', 'Microsoft.PowerShell.Host', 'Microsoft.PowerShell.LocalAccounts',
        'Microsoft.PowerShell.Management', 'Microsoft.PowerShell.ODataUtils', 'Microsoft.PowerShell.Operation.Validation',
        'Microsoft.PowerShell.Security', 'Microsoft.PowerShell.Utility', 'Microsoft.WSMan.Management',
        'PackageManagement', 'PowerShellGet', 'PSDesiredStateConfiguration', 'PSDiagnostics', 'PSReadLine',
        'PSScheduledJob', 'PSWorkflow', 'PSWorkflowUtility'),
    [System.StringComparer]::OrdinalIgnoreCase)
$script:ReadingVersion = [version]'5.1'
$script:ReadingEdition = 'Desktop'

# The variables a fresh session of this PowerShell has, asked once: the ones
# 5.1's pages lack are the preferences and states that only 7 keeps, so a
# script that sets one expects an effect that 5.1 does not have.
$script:ReadingSessionVariables = $null
function Get-SessionVariableNames {
    if ($null -eq $script:ReadingSessionVariables) {
        $script:ReadingSessionVariables = Get-FreshSessionSet 'Get-Variable | ForEach-Object { $_.Name }'
    }
    return , $script:ReadingSessionVariables
}

# ---- strings and words: escapes ----

# The characters a double-quoted string may start and end with (3.0 language
# reference, 2.3.5.2: the ASCII quote and three typographic ones).
function Test-DoubleQuote {
    param([char]$Char)
    return $Char -eq [char]0x22 -or $Char -eq [char]0x201C -or $Char -eq [char]0x201D -or $Char -eq [char]0x201E
}

# Where a token's content starts and ends inside its text: inside the quotes of
# a string, inside the lines of a here-string, the whole of a word.
function Get-TokenContent {
    param($Token)
    $text = $Token.Text
    switch ($Token.Kind.ToString()) {
        'StringExpandable' { return @{ Start = 1; End = $text.Length - 1; Quoted = $true } }
        'HereStringExpandable' {
            $start = $text.IndexOf("`n") + 1
            $end = $text.Length - 2
            if ($end -gt 0 -and $text[$end - 1] -eq "`n") { $end-- }
            if ($end -gt 0 -and $text[$end - 1] -eq "`r") { $end-- }
            if ($end -lt $start) { $end = $start }
            return @{ Start = $start; End = $end; Quoted = $false }
        }
        default { return @{ Start = 0; End = $text.Length; Quoted = $false } }
    }
}

# The spans of a token's text (relative to it) that are variables and
# subexpressions: 7 keeps their text as written in the token's value, and so
# does this reading; their own strings are tokens read on their own.
function Get-NestedSpans {
    param($Token)
    $spans = [System.Collections.Generic.List[object]]::new()
    if ($Token -isnot [System.Management.Automation.Language.StringExpandableToken] -or $null -eq $Token.NestedTokens) { return , $spans }
    $base = $Token.Extent.StartOffset
    $depth = 0
    $open = 0
    foreach ($n in $Token.NestedTokens) {
        $kind = $n.Kind.ToString()
        $start = $n.Extent.StartOffset - $base
        $end = $n.Extent.EndOffset - $base
        if ($depth -eq 0 -and $kind -ne 'DollarParen') {
            $spans.Add(@{ Start = $start; End = $end })
            continue
        }
        if ($depth -eq 0) { $open = $start }
        if ($kind -eq 'DollarParen' -or $kind -eq 'AtParen' -or $kind -eq 'LParen') { $depth++ }
        elseif ($kind -eq 'RParen') {
            $depth--
            if ($depth -eq 0) { $spans.Add(@{ Start = $open; End = $end }) }
        }
    }
    return , $spans
}

# A token's content read as 5.1 reads it: a list of pieces, each with the
# text it was written as (Source, at Offset in the token), what 5.1 makes of
# it (Value) and whether it is an escape.
function Read-TokenPieces {
    param($Token)
    $text = $Token.Text
    $content = Get-TokenContent $Token
    $spans = Get-NestedSpans $Token
    $pieces = [System.Collections.Generic.List[object]]::new()
    $i = $content.Start
    while ($i -lt $content.End) {
        $span = $null
        foreach ($s in $spans) { if ($s.Start -eq $i) { $span = $s; break } }
        if ($null -ne $span) {
            $raw = $text.Substring($span.Start, $span.End - $span.Start)
            $pieces.Add(@{ Offset = $i; Source = $raw; Value = $raw; Escape = $false })
            $i = $span.End
            continue
        }
        $c = $text[$i]
        if ($c -eq '`' -and $i + 1 -lt $content.End) {
            $next = $text[$i + 1]
            $value = if ($script:ReadingEscapes.ContainsKey($next)) { [string]$script:ReadingEscapes[$next] } else { [string]$next }
            $pieces.Add(@{ Offset = $i; Source = $text.Substring($i, 2); Value = $value; Escape = $true })
            $i += 2
            continue
        }
        # In a quoted string two quotes in a row stand for the second one.
        if ($content.Quoted -and (Test-DoubleQuote $c) -and $i + 1 -lt $content.End -and (Test-DoubleQuote $text[$i + 1])) {
            $pieces.Add(@{ Offset = $i; Source = $text.Substring($i, 2); Value = [string]$text[$i + 1]; Escape = $false })
            $i += 2
            continue
        }
        $pieces.Add(@{ Offset = $i; Source = [string]$c; Value = [string]$c; Escape = $false })
        $i++
    }
    return , $pieces
}

# How an escape is named in a finding: as written, with the braces that follow
# it when they do (the text 5.1 then keeps as it stands).
function Get-EscapeCall {
    param([string]$Text, [int]$Offset)
    $end = $Offset + 2
    if ($end -lt $Text.Length -and $Text[$end] -eq '{') {
        $close = $Text.IndexOf('}', $end)
        if ($close -gt 0) { $end = $close + 1 }
    }
    return $Text.Substring($Offset, $end - $Offset)
}

# The line of a token's text at an offset in it.
function Get-TokenLine {
    param($Token, [int]$Offset)
    $before = $Token.Text.Substring(0, $Offset)
    return $Token.Extent.StartLineNumber + ($before.Length - $before.Replace("`n", '').Length)
}

# Strings with expansion and words (a command's name and bare arguments) are
# read piece by piece as 5.1 reads them and compared with the value 7 gave
# the token; the first piece where they part is 5.1's other reading. Reported
# once per token, at the piece's line.
function Test-TokenEscapes {
    param($ctx, $Token, $Seen)
    $pieces = Read-TokenPieces $Token
    $value = [string]$Token.Value
    $at = 0
    foreach ($piece in $pieces) {
        if ($piece.Escape -and -not $Seen.ContainsKey($piece.Source)) {
            $Seen[$piece.Source] = $true
            Add-Checked $ctx (Get-TokenLine $Token $piece.Offset) $piece.Source 'escape' $piece.Source $null
        }
        if ([string]::CompareOrdinal($value, $at, $piece.Value, 0, $piece.Value.Length) -eq 0) {
            $at += $piece.Value.Length
            continue
        }
        $line = Get-TokenLine $Token $piece.Offset
        if ($piece.Escape) {
            $call = Get-EscapeCall $Token.Text $piece.Offset
            $kept = $call.Substring(1)
            Add-Finding $ctx $line $call ("Windows PowerShell 5.1 reads $call as the text $kept`: its escapes are ``0 ``a ``b ``f ``n ``r ``t ``v, and a backtick before any other character stands for that character " +
                '(3.0 language reference, 2.3.7), so the text differs from the one PowerShell 7 makes')
        } else {
            Add-Finding $ctx $line $Token.Text "Windows PowerShell 5.1 reads $($piece.Source) here as itself (3.0 language reference, 2.3.7), where PowerShell 7 reads the text otherwise"
        }
        return
    }
    if ($at -ne $value.Length) {
        Add-Finding $ctx $Token.Extent.StartLineNumber $Token.Text 'Windows PowerShell 5.1 reads this text shorter than PowerShell 7 does (3.0 language reference, 2.3.7)'
    }
}

# ---- numbers ----

# A number token whose text is no numeric literal of 5.1's: its tokenizer
# reads the text as a word, so where a command may start it runs a command of
# that name, as an argument it is that text, and elsewhere its parser refuses
# the line.
function Test-NumberToken {
    param($ctx, $Token, $Seen)
    $text = $Token.Text
    if ($script:ReadingNumber.IsMatch($text)) {
        # The form, and the letters after the digits (for hexadecimal, after
        # its digits a to f).
        $form = if ($text -match '0x') { 'hexadecimal' } elseif ($text -match '[.e]') { 'real' } else { 'decimal' }
        $suffix = if ($form -eq 'hexadecimal') { $text -replace '^.*?0x[0-9a-f]+', '' } else { [regex]::Match($text, '[a-z]*$', 'IgnoreCase').Value }
        $key = "$form $suffix"
        if (-not $Seen.ContainsKey($key)) {
            $Seen[$key] = $true
            Add-Checked $ctx $Token.Extent.StartLineNumber $text 'number' $form $suffix
        }
        return
    }
    $where = 'so it takes the word for a command''s name where a command may start, and refuses the line elsewhere'
    $node = Find-TokenNode $ctx.ReadingNodes $Token
    if ($null -ne $node -and $node.Parent -is [System.Management.Automation.Language.CommandAst] -and $node.Parent.CommandElements[0] -ne $node) {
        $where = "so this command gets the text '$text', not a number"
    }
    Add-Finding $ctx $Token.Extent.StartLineNumber $text ("Windows PowerShell 5.1 has no number $text`: its numbers are decimal digits or 0x and hexadecimal digits, " +
        "with only l or d after them and then kb, mb, gb, tb or pb (3.0 language reference, 2.3.5.1), $where")
}

# ---- #requires ----

# Each #requires line, read on its own as 7 reads it, against what 5.1 is:
# version 5.1, the Desktop edition, the modules it ships.
function Test-ScriptRequirements {
    param($ctx, $Tokens)
    foreach ($token in $Tokens) {
        if ($token.Kind.ToString() -ne 'Comment' -or $token.Text -notmatch '^#requires\s') { continue }
        $line = $token.Extent.StartLineNumber
        $t = $null
        $e = $null
        $one = [System.Management.Automation.Language.Parser]::ParseInput($token.Text, [ref]$t, [ref]$e)
        $needs = $one.ScriptRequirements
        if ($null -eq $needs) { continue }
        $version = $needs.RequiredPSVersion
        if ($null -ne $version) {
            Add-Checked $ctx $line $token.Text 'requires' 'version' ([string]$version)
            if ([version]::new($version.Major, [math]::Max($version.Minor, 0)) -gt $script:ReadingVersion) {
                Add-Finding $ctx $line $token.Text "the script asks for PowerShell $version, and Windows PowerShell is $($script:ReadingVersion): it refuses to run any of the script"
            }
        }
        # The editions listed are the ones the script runs on: 5.1 runs it
        # when Desktop is among them.
        $editions = @($needs.RequiredPSEditions)
        foreach ($edition in $editions) { Add-Checked $ctx $line $token.Text 'requires' 'edition' $edition }
        if ($editions.Count -gt 0 -and $editions -notcontains $script:ReadingEdition) {
            $asked = if ($editions.Count -eq 1) { "the $($editions[0]) edition" } else { "the editions $($editions -join ', ')" }
            Add-Finding $ctx $line $token.Text "the script asks for $asked, and Windows PowerShell 5.1 is $($script:ReadingEdition): it refuses to run any of the script"
        }
        foreach ($module in @($needs.RequiredModules)) {
            Add-Checked $ctx $line $token.Text 'requires' 'module' $module.Name
            if (-not $script:ReadingModules.Contains($module.Name)) {
                Add-Finding $ctx $line $token.Text "the script asks for the module $($module.Name), which Windows PowerShell 5.1 does not ship: where no one installed it, 5.1 refuses to run any of the script"
            }
        }
    }
}

# ---- variables ----

# The name a variable node stands for, without its scope (script:, global:
# ...), or $null for another drive's item ($env:APPDATA, $function:f).
function Get-ReadingVariableName {
    param($Node)
    $path = $Node.VariablePath
    if ($path.IsDriveQualified -and $path.DriveName -ne 'variable') { return $null }
    return ($path.UserPath -replace '^[^:]*:', '')
}

# The variable nodes the script assigns to (Targets), every name it gives a
# value somewhere (Names: assignments, parameters, foreach loops, [ref]
# arguments, the common parameters that name a variable, New-Variable,
# Set-Variable and Tee-Object -Variable), and the names it gives nothing but script blocks written
# out (Blocks: "$sb = { ... }" wherever it is assigned).
function Read-SetVariables {
    param($ctx)
    $targets = [System.Collections.Generic.HashSet[object]]::new()
    $names = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
    $blocks = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
    $others = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
    $variableKinds = @{
        'OutVariable' = $true; 'ov' = $true; 'ErrorVariable' = $true; 'ev' = $true; 'WarningVariable' = $true; 'wv' = $true
        'InformationVariable' = $true; 'iv' = $true; 'PipelineVariable' = $true; 'pv' = $true
    }
    foreach ($node in $ctx.ReadingNodes) {
        $found = @()
        if ($node -is [System.Management.Automation.Language.AssignmentStatementAst]) {
            $left = $node.Left
            while ($left -is [System.Management.Automation.Language.AttributedExpressionAst]) { $left = $left.Child }
            if ($left -is [System.Management.Automation.Language.ArrayLiteralAst]) { $found = @($left.Elements) } else { $found = @($left) }
            $right = $node.Right
            if ($right -is [System.Management.Automation.Language.PipelineAst] -and $right.PipelineElements.Count -eq 1) { $right = $right.PipelineElements[0] }
            $block = $node.Operator.ToString() -eq 'Equals' -and $found.Count -eq 1 -and $found[0] -is [System.Management.Automation.Language.VariableExpressionAst] -and
                $right -is [System.Management.Automation.Language.CommandExpressionAst] -and
                $right.Expression -is [System.Management.Automation.Language.ScriptBlockExpressionAst]
            foreach ($v in $found) {
                while ($v -is [System.Management.Automation.Language.AttributedExpressionAst]) { $v = $v.Child }
                if ($v -is [System.Management.Automation.Language.VariableExpressionAst]) {
                    [void]$targets.Add($v)
                    $n = Get-ReadingVariableName $v
                    if ($null -ne $n) {
                        [void]$names.Add($n)
                        if ($block) { [void]$blocks.Add($n) } else { [void]$others.Add($n) }
                    }
                }
            }
        } elseif ($node -is [System.Management.Automation.Language.ParameterAst]) {
            [void]$targets.Add($node.Name)
            [void]$others.Add((Get-ReadingVariableName $node.Name))
        } elseif ($node -is [System.Management.Automation.Language.ForEachStatementAst]) {
            [void]$targets.Add($node.Variable)
            [void]$others.Add((Get-ReadingVariableName $node.Variable))
        } elseif ($node -is [System.Management.Automation.Language.ConvertExpressionAst] -and $node.Type.TypeName.FullName -eq 'ref' -and
            $node.Child -is [System.Management.Automation.Language.VariableExpressionAst]) {
            [void]$targets.Add($node.Child)
            $n = Get-ReadingVariableName $node.Child
            if ($null -ne $n) { [void]$others.Add($n) }
        } elseif ($node -is [System.Management.Automation.Language.CommandAst]) {
            $elements = $node.CommandElements
            $command = Get-CommandBaseName $node
            for ($k = 1; $k -lt $elements.Count; $k++) {
                $element = $elements[$k]
                if ($element -isnot [System.Management.Automation.Language.CommandParameterAst]) { continue }
                $argument = $element.Argument
                if ($null -eq $argument -and $k + 1 -lt $elements.Count) { $argument = $elements[$k + 1] }
                $named = $variableKinds.ContainsKey($element.ParameterName) -or
                    (($command -eq 'New-Variable' -or $command -eq 'Set-Variable') -and $element.ParameterName -eq 'Name') -or
                    ($command -eq 'Tee-Object' -and $element.ParameterName.Length -ge 2 -and 'Variable'.StartsWith($element.ParameterName, [System.StringComparison]::OrdinalIgnoreCase))
                if ($named -and $argument -is [System.Management.Automation.Language.StringConstantExpressionAst]) {
                    [void]$others.Add(($argument.Value -replace '^\+', ''))
                }
            }
            if (($command -eq 'New-Variable' -or $command -eq 'Set-Variable') -and $elements.Count -gt 1 -and
                $elements[1] -is [System.Management.Automation.Language.StringConstantExpressionAst]) {
                [void]$others.Add($elements[1].Value)
            }
        }
    }
    $names.UnionWith($others)
    $blocks.ExceptWith($others)
    return @{ Targets = $targets; Names = $names; Blocks = $blocks }
}

# A variable the script reads, gives no value anywhere and 5.1's pages do not
# list is $null on 5.1, silently ($IsWindows, $PSStyle); one that it sets and
# that is a variable of a fresh 7 session but not on 5.1's pages is a
# preference 5.1 does not have ($PSNativeCommandUseErrorActionPreference),
# so setting it changes nothing there. One finding per name and line.
function Test-ScriptVariables {
    param($ctx)
    $set = $ctx.ReadingSet
    $session = Get-SessionVariableNames
    $reported = @{}
    $checked = @{}
    foreach ($node in $ctx.ReadingNodes) {
        if ($node -isnot [System.Management.Automation.Language.VariableExpressionAst]) { continue }
        $name = Get-ReadingVariableName $node
        if ([string]::IsNullOrEmpty($name)) { continue }
        $line = $node.Extent.StartLineNumber
        $known = $script:ReadingVariables.Contains($name)
        if ($known -and -not $checked.ContainsKey($name)) {
            $checked[$name] = $true
            Add-Checked $ctx $line $node.Extent.Text 'variable' $name $null
        }
        if ($known -or $reported.ContainsKey("$line $name")) { continue }
        if ($set.Targets.Contains($node)) {
            if (-not $session.Contains($name)) { continue }
            $reported["$line $name"] = $true
            Add-Finding $ctx $line $node.Extent.Text ("Windows PowerShell 5.1 has no preference or automatic variable `$$name (about_Automatic_Variables, about_Preference_Variables for 5.1): " +
                'setting it there makes a variable of the script''s own, which changes nothing')
        } elseif (-not $set.Names.Contains($name)) {
            $reported["$line $name"] = $true
            Add-Finding $ctx $line $node.Extent.Text ("Windows PowerShell 5.1 has no automatic or preference variable `$$name (about_Automatic_Variables, about_Preference_Variables for 5.1) " +
                'and the script sets none, so 5.1 reads it as $null, silently')
        }
    }
}

# ---- operators ----

# Whether an expression is a script block where the script makes it plain: a
# script block written there, a variable of type [scriptblock], or one that
# the script gives nothing but script blocks.
function Test-ScriptBlockValue {
    param($ctx, $Expression)
    $e = Unwrap-Paren $Expression
    if ($e -is [System.Management.Automation.Language.ScriptBlockExpressionAst]) { return $true }
    if ($e -is [System.Management.Automation.Language.VariableExpressionAst]) {
        $name = Get-ReadingVariableName $e
        if ($null -ne $name -and $ctx.ReadingSet.Blocks.Contains($name)) { return $true }
    }
    $type = Get-ExpressionType $ctx $e
    return $null -ne $type -and $type.FullName -eq 'System.Management.Automation.ScriptBlock'
}

# -replace whose replacement is a script block: 5.1's right operand is a
# pattern, or a pattern and a replacement string (3.0 language
# reference, 7.8.4.3, which gives -split a script block form and -replace none;
# about_Comparison_Operators for 5.1 likewise), so it replaces with the
# block's source text rather than running it for each match.
# A range with an end that is a string that is no number, or with characters
# at both ends: 5.1 converts both ends to int (3.0 language reference,
# 7.4), so a string such as 'a' stops the script and a [char] gives the
# character's code, where 7 gives characters.
function Test-ScriptOperators {
    param($ctx)
    $replace = @('Replace', 'Ireplace', 'Creplace')
    foreach ($node in $ctx.ReadingNodes) {
        if ($node -isnot [System.Management.Automation.Language.BinaryExpressionAst]) { continue }
        $op = $node.Operator.ToString()
        $line = $node.Extent.StartLineNumber
        if ($replace -contains $op) {
            Add-Checked $ctx $line $node.Extent.Text 'operator' $node.ErrorPosition.Text $null
            $right = Unwrap-Paren $node.Right
            if ($right -is [System.Management.Automation.Language.ArrayLiteralAst] -and $right.Elements.Count -ge 2 -and
                (Test-ScriptBlockValue $ctx $right.Elements[1])) {
                Add-Finding $ctx $line (Get-SyntaxCall $node) ("Windows PowerShell 5.1's -replace takes a replacement string, not a script block (3.0 language reference, 7.8.4.3): " +
                    'it puts the block''s source text in place of each match instead of running it')
            }
        } elseif ($op -eq 'DotDot') {
            Add-Checked $ctx $line $node.Extent.Text 'operator' '..' $null
            $ends = @((Unwrap-Paren $node.Left), (Unwrap-Paren $node.Right))
            $problem = $null
            foreach ($e in $ends) {
                $number = 0
                if ($e -is [System.Management.Automation.Language.StringConstantExpressionAst] -and
                    -not [System.Management.Automation.LanguagePrimitives]::TryConvertTo($e.Value, [int], [ref]$number)) {
                    $problem = "converts $($e.Extent.Text) to a number, which fails and stops the script"
                    break
                }
            }
            # 7 gives characters only when both ends are characters (a cast,
            # a typed variable, a string's element); from a character and a
            # number it gives numbers, as 5.1 does.
            $chars = @($ends | Where-Object { $t = Get-ExpressionType $ctx $_; $null -ne $t -and $t.FullName -eq 'System.Char' })
            if ($null -eq $problem -and $chars.Count -eq 2) {
                $problem = "converts the characters $($chars[0].Extent.Text) and $($chars[1].Extent.Text) to their codes, so the range gives numbers, not characters"
            }
            if ($null -ne $problem) {
                Add-Finding $ctx $line (Get-SyntaxCall $node) "Windows PowerShell 5.1's range operator takes numbers only (3.0 language reference, 7.4): it $problem"
            }
        }
    }
}

# ---- the whole ----

# All of the above for one script: its tokens (those inside strings too) read
# again by 5.1's rules, its #requires lines, the variables it reads and sets,
# and the operators whose 5.1 form differs.
function Test-ScriptReading {
    param($ctx, $Ast, $Tokens)
    $ctx.ReadingNodes = @($Ast.FindAll({ $true }, $true))
    $ctx.ReadingSet = Read-SetVariables $ctx
    $escapes = @{}
    $numbers = @{}
    foreach ($token in (Get-AllTokens $Tokens)) {
        $kind = $token.Kind.ToString()
        if ($kind -eq 'Number') {
            Test-NumberToken $ctx $token $numbers
        } elseif (($kind -eq 'StringExpandable' -or $kind -eq 'HereStringExpandable' -or $kind -eq 'Generic') -and $token.Text.Contains('`')) {
            Test-TokenEscapes $ctx $token $escapes
        }
    }
    Test-ScriptRequirements $ctx $Tokens
    Test-ScriptVariables $ctx
    Test-ScriptOperators $ctx
}
