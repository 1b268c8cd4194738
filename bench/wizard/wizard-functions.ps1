# Dot-source this file to define the wizard script's functions (those of
# WIZARD_SCRIPT, by default assets/wizard.ps1) in the caller's scope, with the
# libraries its extraction needs loaded first, as the wizard loads them. The
# script's top level does not run.
Add-Type -AssemblyName System.IO.Compression
Add-Type -AssemblyName System.IO.Compression.FileSystem

$script = $env:WIZARD_SCRIPT
if (-not $script) { $script = Join-Path $PSScriptRoot '../../assets/wizard.ps1' }
$tokens = $null; $errors = $null
$ast = [System.Management.Automation.Language.Parser]::ParseFile((Resolve-Path $script).Path, [ref]$tokens, [ref]$errors)
foreach ($f in $ast.EndBlock.Statements) {
    if ($f -is [System.Management.Automation.Language.FunctionDefinitionAst]) { . ([scriptblock]::Create($f.Extent.Text)) }
}
