# The script's syntax against the language of Windows PowerShell 5.1, as the
# reference of its System.Management.Automation declares it. The script is
# parsed here by PowerShell 7, whose parser takes syntax that 5.1's refuses
# (a ternary, "??", "?.", "&&", a trailing "&"); 5.1 then parses nothing of
# the file and runs none of it. What 5.1's parser can produce is what its
# System.Management.Automation.Language offers: the members of TokenKind, the
# syntax-tree node types, and each node type's properties. Comparing 7's
# tokens and tree with those by name finds every construct 5.1 lacks without
# a list of operators kept by hand, and keeps finding the next ones 7 adds.
#
# Test-ScriptSyntax is called by Get-FrameworkApiReport with the tokens and
# tree 7 gave for the script; it adds its findings and checks to ctx.

# What 5.1's reference knows of the language, read once per handle: the names
# of TokenKind's members, and for each node type asked about whether 5.1 has
# it and which of 7's public properties it lacks.
function Get-ApiLanguage {
    param($Api)
    if ($null -eq $Api.Language) {
        $kind = Find-ApiType $Api @('System.Management.Automation') 'System.Management.Automation.Language.TokenKind'
        if ($null -eq $kind) { throw "the reference of System.Management.Automation has no TokenKind; is it Windows PowerShell 5.1's?" }
        $kinds = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::Ordinal)
        foreach ($f in $kind.GetFields()) { if ($f.IsStatic) { [void]$kinds.Add($f.Name) } }
        $Api.Language = @{ Kinds = $kinds; Nodes = @{} }
    }
    return $Api.Language
}

# For one of 7's node types: Known (5.1 has a type of that full name) and
# Added (7's public instance properties that 5.1's type, bases included,
# does not have).
function Get-ApiNodeType {
    param($Api, [type]$Type)
    $language = Get-ApiLanguage $Api
    if (-not $language.Nodes.ContainsKey($Type)) {
        $old = Find-ApiType $Api @('System.Management.Automation') $Type.FullName
        $added = @()
        if ($null -ne $old) {
            $names = @($old.GetProperties() | ForEach-Object { $_.Name })
            $added = @($Type.GetProperties([System.Reflection.BindingFlags]'Public, Instance') |
                    Where-Object { $names -notcontains $_.Name } | ForEach-Object { $_.Name } | Sort-Object -Unique)
        }
        $language.Nodes[$Type] = @{ Known = ($null -ne $old); Added = $added }
    }
    return $language.Nodes[$Type]
}

# Whether a property's value is what a node has when the syntax 7 added the
# property for is not used: nothing, false, zero, an enumeration's zero, an
# empty list. Any other value is a construct that 5.1's tree cannot hold.
function Test-DefaultValue {
    param($Value)
    if ($null -eq $Value) { return $true }
    if ($Value -is [bool]) { return -not $Value }
    if ($Value -is [enum]) { return [System.Convert]::ToInt64($Value) -eq 0 }
    if ($Value -is [System.ValueType]) { return $Value -eq 0 }
    if ($Value -is [System.Collections.ICollection]) { return $Value.Count -eq 0 }
    return $false
}

# The text a syntax finding names: the construct's source, its first line
# only when it spans several.
function Get-SyntaxCall {
    param($Node)
    $lines = $Node.Extent.Text -split '\r?\n'
    if ($lines.Count -gt 1) { return $lines[0].TrimEnd() + ' ...' }
    return $lines[0]
}

# Every token (those inside expandable strings included) as a flat list.
function Get-AllTokens {
    param($Tokens)
    $all = [System.Collections.Generic.List[object]]::new()
    $pending = [System.Collections.Generic.Stack[object]]::new()
    foreach ($t in $Tokens) { $pending.Push($t) }
    while ($pending.Count -gt 0) {
        $t = $pending.Pop()
        $all.Add($t)
        if ($t -is [System.Management.Automation.Language.StringExpandableToken] -and $null -ne $t.NestedTokens) {
            foreach ($n in $t.NestedTokens) { $pending.Push($n) }
        }
    }
    return , $all
}

# The deepest node whose source holds the token: the construct it belongs to.
function Find-TokenNode {
    param([object[]]$Nodes, $Token)
    $start = $Token.Extent.StartOffset
    $end = $Token.Extent.EndOffset
    $best = $null
    foreach ($n in $Nodes) {
        $e = $n.Extent
        if ($e.StartOffset -le $start -and $e.EndOffset -ge $end) {
            # Nodes come parent first, so of equal spans the later is deeper.
            if ($null -eq $best -or ($e.EndOffset - $e.StartOffset) -le ($best.Extent.EndOffset - $best.Extent.StartOffset)) { $best = $n }
        }
    }
    return $best
}

# One finding for each construct 5.1 cannot parse, at its line and naming its
# source: a node of a type 5.1 lacks; else a property 7 added to the node's
# type, set; else a token of a kind 5.1's TokenKind lacks, reported on the
# deepest node around it unless that node is already reported. A keyword 5.1
# does not know is a plain word to its tokenizer ("default" in a switch,
# read by its text there), so such a token is a finding only through what 7
# makes of it in the tree (a clean block is a property 5.1's ScriptBlockAst
# lacks).
function Test-ScriptSyntax {
    param($ctx, $Ast, $Tokens)
    $api = $ctx.Api
    $language = Get-ApiLanguage $api
    $nodes = @($Ast.FindAll({ $true }, $true))
    $reported = [System.Collections.Generic.HashSet[object]]::new()
    $seen = @{}
    foreach ($node in $nodes) {
        $type = $node.GetType()
        $info = $seen[$type]
        if ($null -eq $info) {
            $info = Get-ApiNodeType $api $type
            $seen[$type] = $info
            if ($info.Known) {
                $line = $node.Extent.StartLineNumber
                Add-Checked $ctx $line (Get-SyntaxCall $node) 'node' $type.FullName $null
                foreach ($p in $info.Added) { Add-Checked $ctx $line (Get-SyntaxCall $node) 'node property' $type.FullName $p }
            }
        }
        if (-not $info.Known) {
            $line = $node.Extent.StartLineNumber
            Add-Finding $ctx $line (Get-SyntaxCall $node) "Windows PowerShell 5.1 has no syntax-tree node $($type.Name): its parser refuses this, so it runs nothing of the script"
            [void]$reported.Add($node)
            continue
        }
        foreach ($p in $info.Added) {
            $value = $node.$p
            # Most nodes leave them unset: spared the call.
            if ($null -eq $value -or ($value -is [bool] -and -not $value)) { continue }
            if (-not (Test-DefaultValue $value)) {
                Add-Finding $ctx $node.Extent.StartLineNumber (Get-SyntaxCall $node) "Windows PowerShell 5.1's $($type.Name) has no property $p, which this sets: its parser refuses this, so it runs nothing of the script"
                [void]$reported.Add($node)
                break
            }
        }
    }
    $kinds = @{}
    foreach ($token in (Get-AllTokens $Tokens)) {
        $kind = $token.Kind.ToString()
        if ($language.Kinds.Contains($kind)) {
            if (-not $kinds.ContainsKey($kind)) {
                $kinds[$kind] = $true
                Add-Checked $ctx $token.Extent.StartLineNumber $token.Text 'token' 'System.Management.Automation.Language.TokenKind' $kind
            }
            continue
        }
        if ($token.TokenFlags.HasFlag([System.Management.Automation.Language.TokenFlags]::Keyword)) { continue }
        $node = Find-TokenNode $nodes $token
        if ($null -ne $node -and $reported.Contains($node)) { continue }
        $call = if ($null -ne $node) { Get-SyntaxCall $node } else { $token.Text }
        Add-Finding $ctx $token.Extent.StartLineNumber $call "Windows PowerShell 5.1's TokenKind has no $kind (the token $($token.Text)): its parser refuses this, so it runs nothing of the script"
        if ($null -ne $node) { [void]$reported.Add($node) }
    }
}
